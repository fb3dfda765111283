/*
 * Fades a canvas group in or out over several frames and keeps it closed to input until a fade in
 * has finished. Both directions go through Begin, which replaces a running fade, and Update then
 * calls Step until it reports the end.
 */
#include "game/Kindness/BreathingContainer.h"

#include "game/Kindness/BreathingTimeCard.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/UI/Canvas.h"

#include <algorithm>

namespace Orvane::Tessary::KindnessActivities::Breathing {

Platform::Event<> BreathingContainer::BreathingExerciseReady;

void BreathingContainer::Awake() {
    SetTakesInput(false);
    subscriptions_.Add(BreathingTimeCard::BreathingCardSelected.Add(
        [this](const BreathingTimeData&) { FadeInBreathingContainer(); }));
}

void BreathingContainer::OnDestroy() {
    subscriptions_.Clear();
    fade_.reset();
}

void BreathingContainer::FadeInBreathingContainer() {
    Begin(true);
}

void BreathingContainer::FadeOutBreathingContainer() {
    Begin(false);
}

// While it is not fully in, nothing in it (the skip button) takes a tap meant for what is below.
void BreathingContainer::SetTakesInput(bool takes) {
    if (canvasGroup) {
        canvasGroup->interactable = takes;
        canvasGroup->blocksRaycasts = takes;
    }
}

// The fade's first step is taken in the frame it starts.
void BreathingContainer::Begin(bool in) {
    SetTakesInput(false);
    fade_ = Fade{in};
    SetFrameCalls(Platform::Engine::FrameCall::Update);
    // Remembered so that Update does not step a second time in this frame.
    startedFrame_ = App().Time().frameCount;
    if (!Step(App().Time().deltaTime))
        fade_.reset();
}

void BreathingContainer::Update() {
    if (!fade_) {
        SetFrameCalls(Platform::Engine::FrameCall::None);
        return;
    }
    if (startedFrame_ == App().Time().frameCount)
        return;
    if (!Step(App().Time().deltaTime)) {
        const bool in = fade_->in;
        // Cleared before the event, so a listener sees no fade running and a fade it starts is not
        // wiped out afterwards.
        fade_.reset();
        SetFrameCalls(Platform::Engine::FrameCall::None);
        if (in) {
            SetTakesInput(true);
            BreathingExerciseReady.Invoke();
        }
    }
}

bool BreathingContainer::Step(float deltaSeconds) {
    Fade& fade = *fade_;
    // Tested before the time is added, so the end comes after full alpha has been set. With a
    // duration of 0.5 and steps of 0.25, alpha goes 0.5, 1, 1 and the fourth call returns false.
    if (fade.timer > fadeDuration)
        return false;
    fade.timer += deltaSeconds;
    const float value = fadeDuration > 0 ? std::min(fade.timer / fadeDuration, 1.0f) : 1.0f;
    if (canvasGroup)
        canvasGroup->alpha = fade.in ? value : 1 - value;
    return true;
}

} // namespace Orvane::Tessary::KindnessActivities::Breathing
