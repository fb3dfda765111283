/*
 * Turns camera and cinematic events into fades of garden elements. The base class subscribes on
 * enable and calls the Hide and Show of its subclasses, with inCinematic_ letting a cinematic
 * outrank the camera. Injection must come before OnEnable, which uses the camera service
 * unchecked. Fades run on without being awaited, so the nameplate's tweens hold Refs and are
 * linked to their target's life.
 */
#include "game/Multiplayer/FriendshipGarden/HideElements/HideElements.h"

#include "game/CameraService/ICameraService.h"
#include "game/Multiplayer/FriendshipGarden/Controller.h"
#include "game/UI/CanvasGroupDisplay.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Tween/Runner.h"

namespace Orvane::Tessary::FriendshipGarden::HideElements {

namespace Engine = Platform::Engine;

void HideElementsBase::InjectDependencies(std::shared_ptr<CameraService::ICameraService> cameraService,
                                          std::shared_ptr<Controller> garden) {
    cameraService_ = std::move(cameraService);
    // Kept as a Ref rather than the shared pointer, so that later code can test whether the garden
    // still exists.
    garden_ = Engine::Ref<Controller>(garden.get());
}

void HideElementsBase::OnEnable() {
    subscriptions_ += cameraService_->StartedFocus().Add([this] {
        if (!inCinematic_)
            Hide();
    });
    subscriptions_ += cameraService_->StartedResetToPrimary().Add([this] {
        if (!inCinematic_)
            Show();
    });
    if (auto* garden = garden_.Get())
        subscriptions_ += garden->InCinematicChanged().Add([this](bool on) {
            // Set before Hide or Show so that InCinematic() already gives the new state in them.
            // Camera events during a cinematic are dropped, not replayed, so its end shows the
            // elements wherever the camera is by then.
            inCinematic_ = on;
            if (on)
                Hide();
            else
                Show();
        });
}

void HideElementsBase::OnDisable() {
    // The handlers capture this, so they must not outlast the enabled component.
    subscriptions_.Clear();
}

void HideActionButtons::Awake() {
    display_ = Engine::Ref<UI::CanvasGroupDisplay>(GetComponent<UI::CanvasGroupDisplay>());
}

void HideActionButtons::Show() {
    if (auto* d = display_.Get())
        d->Show().Forget();
}

void HideActionButtons::Hide() {
    if (auto* d = display_.Get())
        d->Hide().Forget();
}

// Each fade starts from the present value, so a reversal does not jump: a Show that comes when
// alpha is 0.5 runs from 0.5 to 1, over the full duration.
void HideNameplate::AnimateTo(float alpha) {
    auto& tweens = App().Tweens();
    if (auto* group = nameplate.Get()) {
        Engine::Ref<Engine::UI::CanvasGroup> target(group);
        // Ends an earlier fade of the same group, which would otherwise write alpha against the
        // new one. It is found through SetTarget below.
        tweens.KillAll(group);
        tweens
            .To<float>([target] { return target.Get() ? target->alpha : 0.f; },
                       [target](float a) {
                           if (auto* g = target.Get())
                               g->alpha = a;
                       },
                       alpha, duration)
            .SetTarget(group)
            .SetLink([target] { return target.Get() != nullptr; });
    }
    if (auto* t = text.Get()) {
        Engine::Ref<Engine::UI::Text> target(t);
        tweens.KillAll(t);
        // Copies the present colour so that only its alpha differs in the goal and the fade leaves
        // red, green and blue as they are.
        auto goal = t->Color();
        goal.a = alpha;
        tweens
            .To<Platform::Core::Color>(
                [target] { return target.Get() ? target->Color() : Platform::Core::Color{}; },
                [target](Platform::Core::Color c) {
                    if (auto* x = target.Get())
                        x->SetColor(c);
                },
                goal, duration)
            .SetTarget(t)
            .SetLink([target] { return target.Get() != nullptr; });
    }
}

void ShowImageDuringCinematics::InjectDependencies(std::shared_ptr<Controller> garden) {
    garden_ = Engine::Ref<Controller>(garden.get());
}

void ShowImageDuringCinematics::Awake() {
    image_ = Engine::Ref<Engine::UI::Image>(GetComponent<Engine::UI::Image>());
    // Off from the start, since the first event may come late or, without a garden, not at all.
    if (auto* image = image_.Get())
        image->SetEnabled(false);
}

void ShowImageDuringCinematics::OnEnable() {
    if (auto* garden = garden_.Get())
        subscription_ = garden->InCinematicChanged().Add([this](bool on) {
            if (auto* image = image_.Get())
                image->SetEnabled(on);
        });
}

} // namespace Orvane::Tessary::FriendshipGarden::HideElements
