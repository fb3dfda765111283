#include "game/UI/Animation/AnimationHelper.h"

#include "game/Telemetry/IBackend.h"
#include "game/Util/Log.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Tween/TransformTweens.h"

#include <cmath>

namespace Engine = Platform::Engine;
using Platform::Core::Color;
using Platform::Tween::Ease;
using Platform::Tween::TweenHandle;

Engine::Ref<AnimationHelper> AnimationHelper::instance;

namespace {

constexpr const char* TelemetryCategory = "AnimationHelper";

// The graphic of a panel (its image, or any graphic on it).
Engine::UI::Graphic* PanelGraphic(Engine::GameObject& panel) {
    return panel.GetComponent<Engine::UI::Graphic>();
}

} // namespace

void AnimationHelper::InjectDependencies(
    Platform::DI::Optional<Orvane::Tessary::Telemetry::IBackend> telemetry) {
    telemetry_ = telemetry;
}

void AnimationHelper::Awake() {
    if (instance && instance.Get() != this) {
        GetGameObject().Destroy();
        return;
    }
    instance = this;
}

void AnimationHelper::OnDestroy() {
    if (instance.Get() == this)
        instance.Reset();
}

int AnimationHelper::TypedCharacterCount(double value) {
    if (!(value > 0))
        return 0;
    const double floor = std::floor(value);
    const double rest = value - floor;
    auto whole = static_cast<int>(floor);
    if (rest > 0.5 || (rest == 0.5 && whole % 2 != 0))
        ++whole;
    return whole;
}

void AnimationHelper::SceneFadeout(Engine::GameObject& blackPanel, const std::string& sceneName) {
    if (!App().Scenes().IsRegistered(sceneName)) {
        if (telemetry_) {
            telemetry_->AddBreadCrumb("Scene fade-out to: " + sceneName, std::string(TelemetryCategory));
            telemetry_->LogMessage("Tried to fade out to scene " + sceneName +
                                       " but no such scene is registered",
                                   Orvane::Tessary::Telemetry::LogLevel::Error);
        } else {
            Log::Error("Tried to fade out to scene " + sceneName + " but no such scene is registered");
        }
        return;
    }
    auto* graphic = PanelGraphic(blackPanel);
    if (!graphic)
        return;
    graphic->SetColor({0, 0, 0, 0});
    SceneNameToLoad = sceneName;
    BlackPanelObject = blackPanel;
    Engine::Ref<AnimationHelper> self(this);
    Engine::UI::FadeGraphic(App().Tweens(), *graphic, 1, FadeSeconds)
        .SetEase(Ease::OutCirc)
        .SetLink([self, panel = Engine::Ref<Engine::UI::Graphic>(graphic)] { return self && panel; })
        .OnComplete([this, sceneName] {
            NeedSceneFadeIn = true;
            App().Scenes().LoadScene(sceneName);
        });
}

void AnimationHelper::SceneFadeIn(Engine::GameObject& blackPanel) {
    auto* graphic = PanelGraphic(blackPanel);
    if (!graphic)
        return;
    graphic->SetColor({0, 0, 0, 1});
    BlackPanelObject = blackPanel;
    Engine::Ref<AnimationHelper> self(this);
    Engine::Ref<Engine::GameObject> panel(blackPanel);
    Engine::UI::FadeGraphic(App().Tweens(), *graphic, 0, FadeSeconds)
        .SetEase(Ease::OutCirc)
        .SetLink([self, panel] { return self && panel; })
        .OnComplete([this, panel] {
            NeedSceneFadeIn = false;
            if (auto* p = panel.Get())
                p->Destroy();
        });
}

void AnimationHelper::ObjectFadeout(Engine::GameObject& blackPanel, std::function<void()> callback) {
    auto* graphic = PanelGraphic(blackPanel);
    if (!graphic)
        return;
    graphic->SetColor({0, 0, 0, 0});
    Engine::Ref<AnimationHelper> self(this);
    Engine::UI::FadeGraphic(App().Tweens(), *graphic, 1, FadeSeconds)
        .SetEase(Ease::OutCirc)
        .SetLink([self, panel = Engine::Ref<Engine::UI::Graphic>(graphic)] { return self && panel; })
        .OnComplete([callback = std::move(callback)] {
            if (callback)
                callback();
        });
}

void AnimationHelper::FadeSceneInAndOut(Engine::GameObject& blackPanel, std::function<void()> callback) {
    auto* graphic = PanelGraphic(blackPanel);
    if (!graphic)
        return;
    graphic->SetAlpha(0);
    Engine::Ref<AnimationHelper> self(this);
    Engine::Ref<Engine::UI::Graphic> panelGraphic(graphic);
    Engine::Ref<Engine::GameObject> panel(blackPanel);
    auto link = [self, panelGraphic] { return self && panelGraphic; };
    Engine::UI::FadeGraphic(App().Tweens(), *graphic, 1, FadeSeconds)
        .SetEase(Ease::OutCirc)
        .SetLink(link)
        .OnComplete([callback = std::move(callback)] {
            if (callback)
                callback();
        });
    Engine::UI::FadeGraphic(App().Tweens(), *graphic, 0, FadeSeconds)
        .SetEase(Ease::OutCirc)
        .SetDelay(FadeSeconds)
        .SetLink(link)
        .OnComplete([panel] {
            if (auto* p = panel.Get())
                p->Destroy();
        });
}

AnimationHelper::Entrance& AnimationHelper::EntranceOf(Engine::GameObject& object, float authoredAlpha) {
    std::erase_if(entrances_, [](const Entrance& e) { return !e.object; });
    for (Entrance& e : entrances_)
        if (e.object.Get() == &object)
            return e;
    return entrances_.emplace_back(Entrance{Engine::Ref<Engine::GameObject>(&object), authoredAlpha, 0});
}

void AnimationHelper::ObjectScaleAndGreyBackgroundFadeIn(Engine::GameObject& dialogue,
                                                         Engine::GameObject& blackPanel) {
    Engine::Ref<AnimationHelper> self(this);
    if (auto* graphic = PanelGraphic(blackPanel)) {
        Entrance& panel = EntranceOf(blackPanel, graphic->Alpha());
        App().Tweens().Kill(panel.tweenId);
        graphic->SetColor({0, 0, 0, 0});
        panel.tweenId =
            Engine::UI::FadeGraphic(App().Tweens(), *graphic, panel.authoredAlpha, FadeSeconds)
                .SetEase(Ease::InCirc)
                .SetLink([self, g = Engine::Ref<Engine::UI::Graphic>(graphic)] { return self && g; })
                .Id();
    }
    Entrance& growing = EntranceOf(dialogue, 1);
    App().Tweens().Kill(growing.tweenId);
    dialogue.GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
    growing.tweenId = Platform::Tween::ScaleTo(App().Tweens(), dialogue.GetTransform(), 1.0f, 0.3)
                          .SetEase(Ease::InOutCirc)
                          .Id();
}

void AnimationHelper::ObjectFadeInAndScale(Engine::GameObject& object, Engine::GameObject& whitePanel) {
    FadeInAndScale(object, whitePanel, true);
}

void AnimationHelper::RectTransformObjectFadeInAndScale(Engine::GameObject& object,
                                                        Engine::GameObject& whitePanel) {
    FadeInAndScale(object, whitePanel, false);
}

void AnimationHelper::FadeInAndScale(Engine::GameObject& object, Engine::GameObject& whitePanel,
                                     bool whiteFlash) {
    object.GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
    WhitePanelObject = whitePanel;
    if (auto* graphic = PanelGraphic(whitePanel)) {
        if (whiteFlash)
            graphic->SetColor(Color(1, 1, 1, 0.6f));
        Engine::Ref<Engine::GameObject> panel(whitePanel);
        Engine::Ref<AnimationHelper> self(this);
        Engine::UI::FadeGraphic(App().Tweens(), *graphic, 0, 0.8)
            .SetEase(Ease::InSine)
            .SetLink([self, g = Engine::Ref<Engine::UI::Graphic>(graphic)] { return self && g; })
            .OnComplete([panel] {
                if (auto* p = panel.Get())
                    p->Destroy();
            });
    }
    Platform::Tween::ScaleTo(App().Tweens(), object.GetTransform(), 1.0f, 0.5).SetEase(Ease::InOutCirc);
}

Platform::Tween::TweenHandle AnimationHelper::PlayTypingTextAnimation(Engine::UI::Text& text,
                                                                      std::function<void()> callback) {
    // The text stays in the field; the visible count reveals it a whole character at a time.
    const int length = text.CharacterCount();
    text.SetMaxVisibleCharacters(0);
    text.SetAlignment(Engine::UI::Text::HorizontalAlignment::Left, text.Vertical());
    Engine::Ref<AnimationHelper> self(this);
    Engine::Ref<Engine::UI::Text> field(text);
    return App()
        .Tweens()
        .FromTo<float>(0, static_cast<float>(length), TypingSeconds,
                       [field](float value) {
                           if (auto* t = field.Get())
                               t->SetMaxVisibleCharacters(TypedCharacterCount(value));
                       })
        .SetDelay(TypingDelaySeconds)
        .SetTarget(&text)
        .SetLink([self, field] { return self && field; })
        .OnComplete([field, callback = std::move(callback)] {
            if (auto* t = field.Get())
                t->SetMaxVisibleCharacters(-1);
            if (callback)
                callback();
        });
}
