#include "game/Experiments/LinearProgression/DeliverLetters.h"

#include "game/Experiments/LinearProgression/LinearProgressionController.h"
#include "game/PlayerState/IProvider.h"
#include "game/Progression/IProgression.h"
#include "game/SaveSystem/Classic/GameStateNew.h"

#include <cstddef>
#include <cstdint>

namespace Orvane::Tessary::Experiments::LinearProgression {

void DeliverLetters::InjectDependencies(Platform::DI::Optional<PlayerState::IProgression> progression,
                                        Platform::DI::Optional<LinearProgressionController> controller,
                                        Platform::DI::Optional<PlayerState::IProvider> gameState,
                                        Platform::DI::Optional<UI::Modal::IManager> modals) {
    progression_ = progression;
    controller_ = controller;
    gameState_ = gameState;
    modals_ = modals;
}

void DeliverLetters::OnEnable() {
    if (progression_)
        pending_ = progression_->OnRewardPending([this] { Deliver(); });
}

void DeliverLetters::OnDisable() {
    pending_.Reset();
}

void DeliverLetters::Deliver() {
    if (!progression_ || !controller_ || !gameState_ || !progression_->ShowLettersOnly())
        return;
    bool delivered = false;
    for (size_t position = 0;; ++position) {
        const auto& pending = gameState_->GameState().LinearProgressionRewardsPending;
        if (!pending || position >= pending->size())
            break;
        const uint32_t level = (*pending)[position];
        const auto* config = progression_->ConfigForLevel(level);
        if (!config || config->Reward() != PlayerState::IProgressionConfig::RewardType::Letter)
            continue;
        const int32_t letter = config->RewardId();
        controller_->RewardLetter(letter, true);
        delivered = true;
        progression_->CollectedRewardForLevel(level);
    }
    // A run delivers one letter itself: the runs started inside it deliver the rest, each pushing once.
    if (delivered && modals_ && screen.IsValid())
        modals_->PushModal(screen);
}

} // namespace Orvane::Tessary::Experiments::LinearProgression
