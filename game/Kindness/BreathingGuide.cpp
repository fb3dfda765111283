/*
 * Moves a dot around the container's rectangle, one side per breathing phase, and raises a channel
 * as each phase begins. A chosen card sets the length, the container's ready event starts the
 * trace, and Step then advances it once a frame until StartCycle finds enough time traced or
 * CancelTraceAnimation drops it. The optional trace_ holds the whole running state, and since
 * responses to a channel may clear it, it is checked again after raising.
 */
#include "game/Kindness/BreathingGuide.h"

#include "game/Kindness/BreathingContainer.h"
#include "game/Kindness/BreathingTimeCard.h"
#include "game/Util/MetricsLog.h"
#include "game/ValueObjects/GameEvent.h"
#include "platform/Device/ScreenSleep.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/RectTransform.h"

#include <algorithm>
#include <stdexcept>

namespace Orvane::Tessary::KindnessActivities::Breathing {

using Platform::Core::Vector2;

void BreathingGuide::InjectDependencies(std::shared_ptr<Platform::Device::IScreenSleep> screenSleep) {
    if (!screenSleep)
        throw std::invalid_argument("BreathingGuide needs the device's screen-sleep setting");
    screenSleep_ = std::move(screenSleep);
}

void BreathingGuide::Awake() {
    PlaceDot(Corners()[0]);
    subscriptions_.Add(BreathingTimeCard::BreathingCardSelected.Add(
        [this](const BreathingTimeData& data) { OnBreathingCardSelected(data); }));
    subscriptions_.Add(BreathingContainer::BreathingExerciseReady.Add([this] { BeginBreathingExercise(); }));
    // The screen stays awake for the whole life of this component, not just during a trace;
    // OnDestroy gives control back to the system setting.
    if (screenSleep_)
        screenSleep_->SetSleepTimeout(Platform::Device::SleepTimeout::NeverSleep);
}

void BreathingGuide::OnDestroy() {
    subscriptions_.Clear();
    trace_.reset();
    SetFrameCalls(Platform::Engine::FrameCall::None);
    if (screenSleep_)
        screenSleep_->SetSleepTimeout(Platform::Device::SleepTimeout::SystemSetting);
}

void BreathingGuide::OnBreathingCardSelected(const BreathingTimeData& data) {
    exerciseLength = static_cast<float>(data.durationInSeconds);
}

void BreathingGuide::BeginBreathingExercise() {
    Raise(startOfExercise);
    // The corners are taken once, so a container resized during the exercise does not bend the
    // running trace.
    trace_ = Trace{Corners()};
    SetFrameCalls(Platform::Engine::FrameCall::Update);
    steppedFrame_ = App().Time().frameCount;
    steppedThisFrameValid_ = true;
    Step(App().Time().deltaTime);
}

void BreathingGuide::CancelTraceAnimation() {
    trace_.reset();
    SetFrameCalls(Platform::Engine::FrameCall::None);
}

std::optional<int> BreathingGuide::CurrentPhase() const {
    // The phase is negative until the first step has started a cycle, and that counts as no phase.
    if (!trace_ || trace_->phase < 0)
        return std::nullopt;
    return trace_->phase;
}

void BreathingGuide::Update() {
    // The frame the trace started in has had its step.
    if (steppedThisFrameValid_ && steppedFrame_ == App().Time().frameCount)
        return;
    steppedThisFrameValid_ = false;
    Step(App().Time().deltaTime);
}

void BreathingGuide::Step(float deltaSeconds) {
    if (!trace_)
        return;
    if (trace_->phase < 0) {
        if (!StartCycle())
            return;
    } else if (trace_->phaseTime >= durationPerTrace) {
        // Adds the time really spent, including any overshoot of the last frame, so the total
        // follows the clock and not the nominal side length.
        trace_->traced += trace_->phaseTime;
        trace_->phaseTime = 0;
        if (trace_->phase == 3) {
            if (!StartCycle())
                return;
        } else {
            ++trace_->phase;
            // Indexed by phase. Entry 0 is not reached from here, since the phase has just been
            // raised to 1, 2 or 3; StartCycle raises inhale itself.
            static const std::shared_ptr<GameEvent> BreathingGuide::*channels[] = {
                &BreathingGuide::inhale, &BreathingGuide::holdAfterInhale, &BreathingGuide::exhale,
                &BreathingGuide::holdAfterExhale};
            Raise(this->*channels[trace_->phase]);
        }
    }
    // A response to a channel may have cancelled the trace.
    if (!trace_)
        return;
    // Taken only after the channels have been raised, because a response that resets trace_ would
    // leave an earlier reference dangling.
    Trace& t = *trace_;
    t.phaseTime += deltaSeconds;
    const float blend = durationPerTrace > 0 ? std::clamp(t.phaseTime / durationPerTrace, 0.0f, 1.0f) : 1.0f;
    const Vector2 from = t.corners[t.phase];
    // The remainder brings phase 3 back to corner 0, which closes the rectangle.
    const Vector2 to = t.corners[(t.phase + 1) % 4];
    PlaceDot({from.x + (to.x - from.x) * blend, from.y + (to.y - from.y) * blend});
}

bool BreathingGuide::StartCycle() {
    // Checked only between cycles, so a cycle once begun is completed. With a length of 60 and
    // sides of exactly 4 seconds, the totals are 16, 32, 48 and 64, and the exercise ends at 64. A
    // length of 0 ends it before the first inhale.
    if (trace_->traced >= exerciseLength) {
        // Ended by itself: stop first, so a response that cancels the trace finds nothing to cancel
        // and nothing can carry the trace on to a second end.
        CancelTraceAnimation();
        MetricsLog::Event("KindnessActivityPerformed",
                          {{"ActivityType", std::string("Breathing")}, {"ExitEarly", std::string("N")}});
        Raise(endOfExercise);
        return false;
    }
    trace_->phase = 0;
    Raise(inhale);
    // False when a response to inhale cancelled the trace, which tells Step to stop.
    return trace_.has_value();
}

void BreathingGuide::Raise(const std::shared_ptr<GameEvent>& channel) {
    if (channel)
        channel->Raise();
}

std::array<Vector2, 4> BreathingGuide::Corners() const {
    if (!container)
        return {};
    const auto rect = container->LocalRect();
    // Starts at the minimum x and maximum y and goes round by neighbours; Step relies on this
    // order, as each phase runs from its own corner to the next.
    return {Vector2{rect.XMin(), rect.YMax()}, Vector2{rect.XMax(), rect.YMax()},
            Vector2{rect.XMax(), rect.YMin()}, Vector2{rect.XMin(), rect.YMin()}};
}

void BreathingGuide::PlaceDot(Vector2 position) {
    if (auto* rect = GetComponent<Platform::Engine::UI::RectTransform>())
        rect->SetAnchoredPosition(position);
}

} // namespace Orvane::Tessary::KindnessActivities::Breathing
