#include "game/Kindness/KindnessPanels.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/Util/Log.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/UITweens.h"

namespace Kindness {

Platform::Engine::GameObject*
CreateBlackPanel(Orvane::Tessary::DependencyInjection::SceneObjectFactory* factory,
                 const Platform::Engine::Template& panel, Platform::Engine::GameObject* parent) {
    const Platform::Engine::Template* chosen = &panel;
    if (!chosen->IsValid() && AnimationHelper::instance)
        chosen = &AnimationHelper::instance->GenericBlackPanel();
    if (!chosen->IsValid() || !factory || !parent)
        return nullptr;
    Platform::Engine::GameObject& copy = factory->Instantiate(*chosen, parent->GetTransform());
    copy.GetTransform().SetAsLastSibling();
    return &copy;
}

Platform::Engine::GameObject* InterfaceCanvasOf(Platform::Engine::GameObject* chosen,
                                                Platform::Engine::GameObject& from) {
    if (chosen)
        return chosen;
    auto* canvas = from.GetComponentInParent<Platform::Engine::UI::Canvas>(true);
    return canvas ? &canvas->GetGameObject() : nullptr;
}

void FadeInWhenDue(Orvane::Tessary::DependencyInjection::SceneObjectFactory* factory,
                   Platform::Engine::GameObject* canvas) {
    auto* helper = AnimationHelper::instance.Get();
    if (!helper || !helper->NeedSceneFadeIn)
        return;
    if (auto* panel = CreateBlackPanel(factory, {}, canvas))
        helper->SceneFadeIn(*panel);
}

bool FadeOutToScene(Orvane::Tessary::DependencyInjection::SceneObjectFactory* factory,
                    Platform::Engine::GameObject* canvas, const std::string& sceneName) {
    auto* helper = AnimationHelper::instance.Get();
    auto* panel = CreateBlackPanel(factory, {}, canvas);
    if (!helper || !panel) {
        Log::Error("Cannot fade out to " + sceneName);
        return false;
    }
    helper->SceneFadeout(*panel, sceneName);
    return true;
}

void FadeToBlackThenLoad(Orvane::Tessary::DependencyInjection::SceneObjectFactory* factory,
                         const Platform::Engine::Template& panel, Platform::Engine::GameObject* canvas,
                         const std::string& sceneName) {
    auto& app = Platform::Engine::Application::Current();
    auto load = [&app, sceneName] { app.Scenes().LoadScene(sceneName); };
    auto* copy = CreateBlackPanel(factory, panel, canvas);
    auto* graphic = copy ? copy->GetComponent<Platform::Engine::UI::Graphic>() : nullptr;
    if (!graphic) {
        load();
        return;
    }
    graphic->SetAlpha(0);
    Platform::Engine::UI::FadeGraphic(app.Tweens(), *graphic, 1, AnimationHelper::FadeSeconds)
        .SetEase(Platform::Tween::Ease::OutCirc)
        .SetLink([ref = Platform::Engine::Ref<Platform::Engine::UI::Graphic>(graphic)] {
            return static_cast<bool>(ref);
        })
        .OnComplete(load);
}

} // namespace Kindness
