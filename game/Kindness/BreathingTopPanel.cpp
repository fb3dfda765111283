/*
 * Runs the header of the breathing scene. Awake writes the header once and subscribes to the time
 * cards' shared event, which starts the fade. Start then counts this opening in the game state and
 * decides whether to raise the explanation channel. Dependencies must be injected first, since
 * Start uses the game state without a check.
 */
#include "game/Kindness/BreathingTopPanel.h"

#include "game/Hub/GameManager.h"
#include "game/Kindness/BreathingSettings.h"
#include "game/Kindness/BreathingTimeCard.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/PlayerState/IProvider.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/UI/Animation/CanvasGroupFader.h"
#include "game/ValueObjects/GameEvent.h"
#include "platform/Engine/UI/Text.h"

#include <stdexcept>

namespace Orvane::Tessary::KindnessActivities::Breathing {

void BreathingTopPanel::InjectDependencies(std::shared_ptr<PlayerState::IProvider> state,
                                           Platform::DI::Optional<GameManager> gameManager) {
    if (!state)
        throw std::invalid_argument("BreathingTopPanel needs the game state");
    state_ = std::move(state);
    gameManager_ = gameManager;
}

void BreathingTopPanel::Awake() {
    if (headerText && settings) {
        // Without a game manager or a current plant the name is empty, so "Breathe with {0}" shows
        // as "Breathe with ".
        const std::string name =
            gameManager_ && gameManager_->CurrentPlant ? gameManager_->CurrentPlant->Name : std::string();
        headerText->SetText(FormatBreathingHeader(settings->HeaderText, name, headerText->RichText()));
    }
    subscriptions_.Add(BreathingTimeCard::BreathingCardSelected.Add([this](const BreathingTimeData&) {
        if (fader)
            fader->FadeOut(FadeOutSeconds);
    }));
}

void BreathingTopPanel::Start() {
    GameStateNew& state = state_->GameState();
    // The count includes this opening: a stored 2 becomes 3 and raises nothing, a stored 3 becomes
    // 4 and raises the channel.
    const uint32_t sessions = state.PickedJustBreatheSessions + 1;
    state.SetGameStateValue("PickedJustBreatheSessions", sessions);
    if (sessions > ExplanationAfterSessions && startPauseAndBreathe)
        startPauseAndBreathe->Raise();
}

void BreathingTopPanel::OnDestroy() {
    subscriptions_.Clear();
}

} // namespace Orvane::Tessary::KindnessActivities::Breathing
