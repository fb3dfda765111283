/*
 * Turns plant growth into XP through an observer that is registered on a plant display model while
 * the component is enabled. OnEnable chooses the model, builds the observer and notes where it
 * went; OnDisable takes it back from there. The dependencies, or a test's model, must be set
 * before OnEnable, as nothing here registers later.
 */
#include "game/Experiments/LinearProgression/WateringProgressionLink.h"

#include "game/Hub/GameManager.h"
#include "game/Hub/LSystemPlantDisplayModel.h"
#include "game/LSystem/IPlantGrowthObserver.h"
#include "game/Progression/IProgression.h"

namespace Orvane::Tessary::Experiments::LinearProgression {

class WateringProgressionLink::Observer final : public IPlantGrowthObserver {
public:
    Observer(std::shared_ptr<PlayerState::IProgression> progression, uint32_t xp)
        : progression_(std::move(progression)), xp_(xp) {}
    void OnNotifyGrowth(LSystemPlant&) override { progression_->AddXP(xp_); }

private:
    std::shared_ptr<PlayerState::IProgression> progression_;
    uint32_t xp_;
};

void WateringProgressionLink::InjectDependencies(
    Platform::DI::Optional<PlayerState::IProgression> progression,
    Platform::DI::Optional<GameManager> gameManager) {
    progression_ = progression;
    gameManager_ = gameManager;
}

LSystemPlantDisplayModel* WateringProgressionLink::Model() const {
    if (model_)
        return model_;
    return gameManager_ ? gameManager_->LSystemModel.get() : nullptr;
}

void WateringProgressionLink::OnEnable() {
    auto* model = Model();
    if (!progression_ || !model)
        return;
    // The amount is copied into the observer, so a change to xpForWatering counts from the next
    // enable.
    observer_ = std::make_shared<Observer>(progression_, xpForWatering);
    model->AddGrowthObservers(observer_);
    // Kept because SetModel can change what Model() answers before OnDisable, and removal must
    // reach the model used here.
    observed_ = model;
}

void WateringProgressionLink::OnDisable() {
    // The model is the game manager's, which outlives every scene.
    if (observed_ && observer_)
        observed_->RemoveGrowthObservers(observer_);
    observed_ = nullptr;
    observer_.reset();
}

} // namespace Orvane::Tessary::Experiments::LinearProgression
