#pragma once
// WateringProgressionLink: every growth of the player's plant earns `xpForWatering` progression XP.
// It is a growth observer of the plant display model only while enabled, so a growth after its scene
// closed never reaches it.

#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"

#include <cstdint>
#include <memory>

class LSystemPlantDisplayModel;
class GameManager;

namespace Orvane::Tessary::PlayerState {
class IProgression;
}

namespace Orvane::Tessary::Experiments::LinearProgression {

class WateringProgressionLink final : public Platform::Engine::Component {
public:
    uint32_t xpForWatering = 50;

    void InjectDependencies(Platform::DI::Optional<PlayerState::IProgression> progression,
                            Platform::DI::Optional<GameManager> gameManager);
    // Tests: the model to observe instead of the game manager's.
    void SetModel(LSystemPlantDisplayModel* model) { model_ = model; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    class Observer;

    LSystemPlantDisplayModel* Model() const;

    std::shared_ptr<PlayerState::IProgression> progression_;
    std::shared_ptr<GameManager> gameManager_;
    LSystemPlantDisplayModel* model_ = nullptr;
    std::shared_ptr<Observer> observer_;
    LSystemPlantDisplayModel* observed_ = nullptr; // where observer_ is registered
};

} // namespace Orvane::Tessary::Experiments::LinearProgression
