#pragma once
// Tester: the development panel's hooks into the progression experiment (development builds only).

#if TESSARY_DEV_TOOLS

#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"

#include <cstdint>
#include <memory>

namespace Orvane::Tessary::PlayerState {
class IProgression;
}

namespace Orvane::Tessary::Experiments::LinearProgression {

class LinearProgressionController;

class Tester final : public Platform::Engine::Component {
public:
    static constexpr int32_t FirstLetter = 60;

    void InjectDependencies(Platform::DI::Optional<PlayerState::IProgression> progression,
                            Platform::DI::Optional<LinearProgressionController> controller);
    // The first letter waits for the room's prop; the collection is left alone.
    void GiveFirstLetter();
    void GiveLetter(int32_t id, bool addToCollection);
    void RewardCalathea();
    // Applies the group even when one was applied already.
    void SetToGroup(int32_t id);

private:
    std::shared_ptr<PlayerState::IProgression> progression_;
    std::shared_ptr<LinearProgressionController> controller_;
};

} // namespace Orvane::Tessary::Experiments::LinearProgression

#endif
