#include "game/Kindness/ReturnToKindnessActivitiesButton.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Kindness/KindnessHost.h"
#include "game/Kindness/KindnessPanels.h"
#include "game/Plants/PlantCloseUpUIManager.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/PreviousScreenTracker.h"
#include "game/Util/Log.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/UITweens.h"

namespace Engine = Platform::Engine;

void ReturnToKindnessActivitiesButton::InjectDependencies(
    std::shared_ptr<Platform::DI::Container> container,
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    host_ = ResolveKindnessHost(*container);
    factory_ = std::move(factory);
}

void ReturnToKindnessActivitiesButton::ReturnToKindnessActivities() {
    if (host_)
        host_->PreviousScreens().AddToPreviousScreens(App().Scenes().ActiveSceneName());
    auto load = [&app = App()] { app.Scenes().LoadScene(PlantCloseUpUIManager::SceneName); };
    auto* panel = Kindness::CreateBlackPanel(
        factory_.get(), BlackPanel, Kindness::InterfaceCanvasOf(InterfaceCanvas.Get(), GetGameObject()));
    auto* graphic = panel ? panel->GetComponent<Engine::UI::Graphic>() : nullptr;
    if (!graphic) {
        load();
        return;
    }
    graphic->SetAlpha(0);
    Engine::UI::FadeGraphic(App().Tweens(), *graphic, 1, AnimationHelper::FadeSeconds)
        .SetEase(Platform::Tween::Ease::OutCirc)
        .SetLink(
            [self = Engine::Ref<ReturnToKindnessActivitiesButton>(this)] { return static_cast<bool>(self); })
        .OnComplete(load);
}
