#pragma once
// BreathingTopPanel: the header of the breathing scene. It names the plant, counts the opening
// (`PickedJustBreatheSessions`, saved at once) and from the fourth opening on raises the
// pause-and-breathe explanation channel; it fades out when a time card is chosen.

#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <memory>

class CanvasGroupFader;
class GameEvent;
class GameManager;

namespace Orvane::Tessary::PlayerState {
class IProvider;
}
namespace Platform::Engine::UI {
class Text;
}

namespace Orvane::Tessary::KindnessActivities::Breathing {

struct JustBreatheSettings;

class BreathingTopPanel final : public Platform::Engine::Component {
public:
    // The openings after which the explanation shows.
    static constexpr uint32_t ExplanationAfterSessions = 3;
    static constexpr float FadeOutSeconds = 0.5f;

    std::shared_ptr<const JustBreatheSettings> settings;
    Platform::Engine::Ref<Platform::Engine::UI::Text> headerText;
    Platform::Engine::Ref<CanvasGroupFader> fader;
    std::shared_ptr<GameEvent> startPauseAndBreathe;

    // The game state; the game manager, when there is one, for the current plant's name.
    void InjectDependencies(std::shared_ptr<PlayerState::IProvider> state,
                            Platform::DI::Optional<GameManager> gameManager);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<PlayerState::IProvider> state_;
    std::shared_ptr<GameManager> gameManager_;
    Platform::SubscriptionBag subscriptions_;
};

} // namespace Orvane::Tessary::KindnessActivities::Breathing
