#pragma once
// UI::CanvasGroupDisplay: an awaitable alpha fade of the canvas group on its object.
//
//   Show / Hide       tween the alpha to 1 / 0 over fadeDuration with easeType; the task completes when
//                     the fade ends, after the group's interactivity is set (on after Show, off after
//                     Hide); a callback given runs after that
//   SetVisible        at once, no tween: alpha 1, interactable and blocking taps, or alpha 0 and neither;
//                     a running fade goes on
//   StopFade          stops a running fade where it is
//   IsInFade          a fade is running
//
// A fade started while another runs takes over from the current alpha; the earlier fade's callback
// never runs and its task ends cancelled (OperationCanceledException), as a stopped fade's does. With
// interactableDuringShow, Show makes the group interactable at once; otherwise the group takes taps
// only once the fade has ended. During Hide the group stays as interactable as it was.
// The fade dies with the component or its canvas group: nothing is called back afterwards, and
// whoever awaited it is released without being resumed.

#include "platform/Async/Task.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Tween/Ease.h"
#include "platform/Tween/Runner.h"

#include <functional>
#include <memory>

namespace Platform::Engine::UI {
class CanvasGroup;
}

namespace Orvane::Tessary::UI {

class CanvasGroupDisplay final : public Platform::Engine::Component {
public:
    float fadeDuration = 1;
    Platform::Tween::Ease easeType = Platform::Tween::Ease::InOutCubic;
    bool hideOnCreate = false;
    bool interactableDuringShow = false;

    Platform::Async::Task<void> Show();
    Platform::Async::Task<void> Show(std::function<void()> callback);
    Platform::Async::Task<void> Hide();
    Platform::Async::Task<void> Hide(std::function<void()> callback);
    void SetVisible(bool visible);
    void StopFade();
    bool IsInFade() const { return isInFade_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Async::Task<void> Fade(bool show, std::function<void()> callback);
    void FadeEnded(bool shown, const std::function<void()>& callback);
    bool FindCanvasGroup();
    void SetInteraction(bool on);

    Platform::Engine::Ref<Platform::Engine::UI::CanvasGroup> canvasGroup_;
    bool initialised_ = false;
    Platform::Tween::TweenHandle tween_;
    bool isInFade_ = false;
    // The pending fade's source; none between fades. Held by pointer: a move hands it over whole and
    // leaves none behind.
    std::unique_ptr<Platform::Async::CompletionSource<void>> completionSource_;
};

} // namespace Orvane::Tessary::UI
