/*
 * Ties the presence of two objects to emotional naming. One listens to a static event between
 * enable and disable; the other decides once, at start, from the game state of the injected host,
 * so injection has to come before Start.
 */
#include "game/Kindness/Experiments.h"

#include "game/Kindness/KindnessHost.h"
#include "game/Kindness/StartingWateringButton.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "platform/Engine/GameObject.h"

namespace Orvane::Tessary::Experiments {

void DestroyAfterWatering::OnEnable() {
    finished_ = StartingWateringButton::FinishedEmotionalNaming.Add([this] { GetGameObject().Destroy(); });
}

void DestroyAfterWatering::OnDisable() {
    finished_.Reset();
}

void HideUnlessDailyGratitudeUnlocked::InjectDependencies(
    std::shared_ptr<Platform::DI::Container> container) {
    host_ = ResolveKindnessHost(*container);
}

void HideUnlessDailyGratitudeUnlocked::Start() {
    // Without a host there is no state, and the object is hidden.
    const GameStateNew* state = host_ ? &host_->GameState() : nullptr;
    if (!state || !state->EmotionalNamingUnlocked ||
        state->OtherTutorialElementState.DisplayEmotionalNamingTutorial)
        GetGameObject().SetActive(false);
}

} // namespace Orvane::Tessary::Experiments
