/*
 * Takes the player from an activity back to the close-up: it records the scene being left on the
 * previous-screen stack, then fades to black and loads the close-up scene.
 */
#include "game/Kindness/ReturnToKindnessActivitiesButton.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/PreviousScreenTracker.h"
#include "game/Kindness/CloseUpScene.h"
#include "game/Kindness/KindnessHost.h"
#include "game/Kindness/KindnessPanels.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/SceneManager.h"

void ReturnToKindnessActivitiesButton::InjectDependencies(
    std::shared_ptr<Platform::DI::Container> container,
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    // May be null when the container binds neither a host nor a game manager.
    host_ = ResolveKindnessHost(*container);
    factory_ = std::move(factory);
}

void ReturnToKindnessActivitiesButton::ReturnToKindnessActivities() {
    // The name is read before the load starts, while the activity is still the active scene.
    // Without a host nothing is recorded, but the fade and load still go ahead.
    if (host_)
        host_->PreviousScreens().AddToPreviousScreens(App().Scenes().ActiveSceneName());
    Kindness::FadeToBlackThenLoad(factory_.get(), BlackPanel,
                                  Kindness::InterfaceCanvasOf(InterfaceCanvas.Get(), GetGameObject()),
                                  Orvane::Tessary::Kindness::CloseUpSceneName);
}
