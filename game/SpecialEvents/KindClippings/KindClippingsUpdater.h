#pragma once
// KindClippingsUpdater: at its start, turns the claimed community rungs into the plant rules' rare
// leaves: one rare-leaf variant per claimed rung (at most five), and the authored rare-leaf chance once
// any rung is claimed (else 0). A missing or short record is replaced by three zeros, saved and logged.

#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"

#include <memory>

class GameManager;
namespace Orvane::Tessary::ValueObjects {
class FloatObject;
class IntObject;
} // namespace Orvane::Tessary::ValueObjects

namespace Orvane::Tessary::SpecialEvents::KindClippings {

class KindClippingsUpdater final : public Platform::Engine::Component {
public:
    static constexpr int32_t MaxRareLeafVariants = 5;
    static constexpr const char* InvalidDataError = "Kind clippings event data was invalid.";
    // The data assets of the two value objects, as HoyaKerrii's species file names them.
    static constexpr const char* RareLeafChanceKey = "KindClippings/RareLeafChance";
    static constexpr const char* RareLeafVariantsKey = "KindClippings/RareLeafVariants";

    std::shared_ptr<ValueObjects::IntObject> rareLeafVariantsObject;
    std::shared_ptr<ValueObjects::FloatObject> rareLeafChanceObject;

    void InjectDependencies(Platform::DI::Optional<GameManager> gameManager);

protected:
    void Start() override;

private:
    std::shared_ptr<GameManager> gameManager_;
};

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
