#pragma once
// BreathingGuide: the dot of the breathing exercise. Once the container has faded in it traces the
// container's rectangle, one edge per phase (breathe in, hold, breathe out, hold), cycle after cycle,
// until the exercise length has been traced. While it exists the device screen does not sleep.
//
// The trace is one routine advanced once per frame. At the start of each cycle it checks the length:
// reached, it records "KindnessActivityPerformed" (ExitEarly "N") and raises the end channel. Within a
// phase the dot is the blend of the phase's corners by phase time / durationPerTrace (clamped); a
// phase whose time has reached durationPerTrace at the start of a frame ends, and the next phase
// raises its channel and takes its first step in that frame.

#include "game/Kindness/BreathingSettings.h"
#include "platform/Core/Event.h"
#include "platform/Core/Vector.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class GameEvent;

namespace Platform::Device {
class IScreenSleep;
}
namespace Platform::Engine::UI {
class RectTransform;
}

namespace Orvane::Tessary::KindnessActivities::Breathing {

class BreathingGuide final : public Platform::Engine::Component {
public:
    static constexpr float DefaultDurationPerTrace = 4;
    static constexpr float DefaultExerciseLength = 60;

    // The rectangle traced; the dot (this object) is its child, anchored at its centre, and the
    // container's pivot is its centre.
    Platform::Engine::Ref<Platform::Engine::UI::RectTransform> container;
    float durationPerTrace = DefaultDurationPerTrace;
    float exerciseLength = DefaultExerciseLength;

    std::shared_ptr<GameEvent> startOfExercise;
    std::shared_ptr<GameEvent> inhale;
    std::shared_ptr<GameEvent> holdAfterInhale;
    std::shared_ptr<GameEvent> exhale;
    std::shared_ptr<GameEvent> holdAfterExhale;
    std::shared_ptr<GameEvent> endOfExercise;

    void InjectDependencies(std::shared_ptr<Platform::Device::IScreenSleep> screenSleep);

    void OnBreathingCardSelected(const BreathingTimeData& data);
    // The container is in: the start channel, then the trace's first step in this frame.
    void BeginBreathingExercise();
    // Stops the running trace, if any.
    void CancelTraceAnimation();
    bool IsTracing() const { return trace_.has_value(); }
    // The phase being traced (0 inhale .. 3 hold after exhale); none between traces.
    std::optional<int> CurrentPhase() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Trace {
        std::array<Platform::Core::Vector2, 4> corners; // top-left, top-right, bottom-right, bottom-left
        float traced = 0;
        float phaseTime = 0;
        int phase = -1; // -1: at the start of a cycle
    };

    void Step(float deltaSeconds);
    // The length check and the first phase; false when the exercise ended.
    bool StartCycle();
    void Raise(const std::shared_ptr<GameEvent>& channel);
    std::array<Platform::Core::Vector2, 4> Corners() const;
    void PlaceDot(Platform::Core::Vector2 position);

    std::shared_ptr<Platform::Device::IScreenSleep> screenSleep_;
    std::optional<Trace> trace_;
    uint64_t steppedFrame_ = 0;
    bool steppedThisFrameValid_ = false;
    Platform::SubscriptionBag subscriptions_;
};

} // namespace Orvane::Tessary::KindnessActivities::Breathing
