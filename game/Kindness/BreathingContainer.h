#pragma once
// BreathingContainer: the rectangle the dot traces, with its texts. It fades in when a time card is
// chosen (alpha = min(timer / fadeDuration, 1) each frame while the timer is at most the duration)
// and then takes taps and raises the static BreathingExerciseReady; FadeOutBreathingContainer fades it out
// the same way, without an event.

#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <cstdint>
#include <optional>

namespace Platform::Engine::UI {
class CanvasGroup;
}

namespace Orvane::Tessary::KindnessActivities::Breathing {

struct BreathingTimeData;

class BreathingContainer final : public Platform::Engine::Component {
public:
    // Listeners are called in the order they subscribed.
    static Platform::Event<> BreathingExerciseReady;

    Platform::Engine::Ref<Platform::Engine::UI::CanvasGroup> canvasGroup;
    float fadeDuration = 0.5f;

    void FadeInBreathingContainer();
    void FadeOutBreathingContainer();
    bool IsFading() const { return fade_.has_value(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Fade {
        bool in;
        float timer = 0;
    };
    void Begin(bool in);
    void SetTakesInput(bool takes);
    // False once the fade has ended.
    bool Step(float deltaSeconds);

    std::optional<Fade> fade_;
    uint64_t startedFrame_ = 0;
    Platform::SubscriptionBag subscriptions_;
};

} // namespace Orvane::Tessary::KindnessActivities::Breathing
