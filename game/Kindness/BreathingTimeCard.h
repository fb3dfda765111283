#pragma once
// The time cards of the breathing activity.
//   BreathingTimeCard            one card (named "BreathingTimeCard" + its seconds): its length and
//                                label; its button raises the static
//                                BreathingCardSelected and records "StartedBreathingActivity"
//   BreathingTimeCardController  the row of cards: one per time option, made from the settings' card
//                                template; once a card is chosen the row stops taking input and fades
//                                out linearly over fadeOutDuration

#include "game/Kindness/BreathingSettings.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <memory>
#include <optional>

namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Platform::Engine::UI {
class CanvasGroup;
class Text;
} // namespace Platform::Engine::UI

namespace Orvane::Tessary::KindnessActivities::Breathing {

class BreathingTimeCard final : public Platform::Engine::Component {
public:
    // Listeners are called in the order they subscribed: the scene's components in creation order.
    static Platform::Event<const BreathingTimeData&> BreathingCardSelected;

    Platform::Engine::Ref<Platform::Engine::UI::Text> label;

    void Init(const BreathingTimeData& data);
    const BreathingTimeData& Data() const { return data_; }
    // The card's button.
    void OnBreathingCardSelected();

private:
    BreathingTimeData data_;
};

class BreathingTimeCardController final : public Platform::Engine::Component {
public:
    std::shared_ptr<const JustBreatheSettings> settings;
    Platform::Engine::Ref<Platform::Engine::UI::CanvasGroup> canvasGroup;
    float fadeOutDuration = 0.5f;

    void InjectDependencies(std::shared_ptr<DependencyInjection::SceneObjectFactory> factory);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnCardSelected();

    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory_;
    struct Fade {
        float from;
        float elapsed = 0;
    };
    std::optional<Fade> fade_;
    Platform::SubscriptionBag subscriptions_;
};

} // namespace Orvane::Tessary::KindnessActivities::Breathing
