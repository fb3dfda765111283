#pragma once
// XPToast::UI: the toast's view. On new data it shows either the level-gained face or the progress
// face (XP earned, XP to go, the bar, and the next reward's icon); a requested state sets the
// animator's "visible" and, to jump, fires "instant". The animator's "ToastShowing" and "ToastHidden"
// events report the toast shown and hidden to the controller; other events are ignored.

#include "game/Progression/XPToast/IController.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Ref.h"
#include "platform/Media/Animator.h"

#include <memory>
#include <string>

namespace Platform::Engine::UI {
class Slider;
class Text;
} // namespace Platform::Engine::UI

namespace Orvane::Tessary::XPToast {

class UI final : public Platform::Engine::Component, public Platform::Media::IAnimationEventListener {
public:
    static constexpr const char* VisibleParameter = "visible";
    static constexpr const char* InstantParameter = "instant";
    static constexpr const char* ShowingEvent = "ToastShowing";
    static constexpr const char* HiddenEvent = "ToastHidden";

    Platform::Engine::Ref<Platform::Engine::UI::Text> xpEarnedText;
    Platform::Engine::Ref<Platform::Engine::UI::Text> xpToGoText;
    Platform::Engine::Ref<Platform::Engine::UI::Slider> xpProgressSlider;
    Platform::Engine::Ref<Platform::Engine::GameObject> progressRoot;
    Platform::Engine::Ref<Platform::Engine::GameObject> levelGainedRoot;
    Platform::Engine::Ref<Platform::Engine::GameObject> letterReward;
    Platform::Engine::Ref<Platform::Engine::GameObject> plantReward;
    Platform::Engine::Ref<Platform::Media::Animator> animator;

    void InjectDependencies(Platform::DI::Optional<IController> controller);
    void OnAnimationEvent(const std::string& name) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void DataUpdated();
    void StateRequested(IController::State state);

    std::shared_ptr<IController> controller_;
    Platform::Subscription data_;
    Platform::Subscription state_;
};

} // namespace Orvane::Tessary::XPToast
