#include "game/UI/CanvasGroupDisplay.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/UITweens.h"

namespace Orvane::Tessary::UI {

namespace Engine = Platform::Engine;
using Platform::Async::CompletionSource;
using Platform::Async::Task;

void CanvasGroupDisplay::Awake() {
    FindCanvasGroup();
    if (hideOnCreate)
        SetVisible(false);
}

void CanvasGroupDisplay::OnDestroy() {
    tween_.Kill();
    isInFade_ = false;
    // Whoever awaits a fade of a destroyed display is released, not resumed into it.
    completionSource_.reset();
}

bool CanvasGroupDisplay::FindCanvasGroup() {
    canvasGroup_ = GetComponent<Engine::UI::CanvasGroup>();
    initialised_ = static_cast<bool>(canvasGroup_);
    return initialised_;
}

void CanvasGroupDisplay::SetInteraction(bool on) {
    if (auto* group = canvasGroup_.Get()) {
        group->interactable = on;
        group->blocksRaycasts = on;
    }
}

Task<void> CanvasGroupDisplay::Show() {
    return Fade(true, nullptr);
}

Task<void> CanvasGroupDisplay::Show(std::function<void()> callback) {
    return Fade(true, std::move(callback));
}

Task<void> CanvasGroupDisplay::Hide() {
    return Fade(false, nullptr);
}

Task<void> CanvasGroupDisplay::Hide(std::function<void()> callback) {
    return Fade(false, std::move(callback));
}

Task<void> CanvasGroupDisplay::Fade(bool show, std::function<void()> callback) {
    if (!initialised_ || !canvasGroup_)
        FindCanvasGroup();
    tween_.Kill();
    isInFade_ = true;
    auto superseded = std::move(completionSource_);
    completionSource_ = std::make_unique<CompletionSource<void>>();
    Task<void> task = completionSource_->Task();

    if (auto* group = canvasGroup_.Get()) {
        if (show && interactableDuringShow)
            SetInteraction(true);
        Engine::Ref<CanvasGroupDisplay> self(this);
        Engine::Ref<Engine::UI::CanvasGroup> groupRef(group);
        tween_ = Engine::UI::FadeCanvasGroup(App().Tweens(), *group, show ? 1.0f : 0.0f, fadeDuration)
                     .SetEase(easeType)
                     .SetLink([self, groupRef] { return self && groupRef; })
                     .OnComplete([this, show, callback = std::move(callback)] { FadeEnded(show, callback); });
    } else {
        // Nothing to fade: the fade ends at once.
        FadeEnded(show, callback);
    }
    // Last, so an awaiter of the superseded fade that starts another one finds this one in place.
    if (superseded)
        superseded->TrySetCanceled();
    return task;
}

void CanvasGroupDisplay::FadeEnded(bool shown, const std::function<void()>& callback) {
    isInFade_ = false;
    SetInteraction(shown);
    if (auto done = std::move(completionSource_))
        done->TrySetResult();
    if (callback)
        callback();
}

void CanvasGroupDisplay::SetVisible(bool visible) {
    if (!initialised_ || !canvasGroup_)
        FindCanvasGroup();
    if (auto* group = canvasGroup_.Get())
        group->alpha = visible ? 1.0f : 0.0f;
    SetInteraction(visible);
}

void CanvasGroupDisplay::StopFade() {
    if (!isInFade_)
        return;
    tween_.Kill();
    isInFade_ = false;
    if (auto stopped = std::move(completionSource_))
        stopped->TrySetCanceled();
}

} // namespace Orvane::Tessary::UI
