/*
 * Decides once, in Start, whether to fade in the skeleton fader on its own object; later changes
 * of the plant's status are not followed.
 */
#include "game/Plants/ShowPlantThirstyIndicator.h"

#include "game/Animation/SkeletonAnimationFader.h"
#include "game/LSystem/LSystemPlant.h"

namespace Orvane::Tessary::Runtime::LSystem {

void ShowPlantThirstyIndicator::InjectDependencies(
    Platform::DI::Optional<UIManagementModel::IHost> gameManager) {
    gameManager_ = gameManager;
}

void ShowPlantThirstyIndicator::Start() {
    auto* fader = GetComponent<Orvane::Tessary::Animation::Skeletal::SkeletonAnimationFader>();
    const ::LSystemPlant* plant = gameManager_ ? gameManager_->CurrentPlantForPots() : nullptr;
    // A missing fader, game manager or plant leaves the indicator as it was.
    if (fader && plant && plant->Status == PlantStatus::Thirsty)
        fader->FadeIn();
}

} // namespace Orvane::Tessary::Runtime::LSystem
