/*
 * Keeps one reward button in step with the saved claims and the event manager's counts, and
 * carries out a claim when it is pressed. CheckState derives the state from three inputs: the
 * claimed entry for the button's ladder, the rung's threshold and the current count. It runs from
 * Start, from OnEnable when a manager exists, and on either of the two events subscribed to there.
 * A press goes through OnPressed to ClaimPrize, which writes the entry and then raises the static
 * events, so that the other enabled buttons recompute too.
 */
#include "game/SpecialEvents/KindClippings/KindClippingsRewardButton.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/Plants/PlantCard.h"
#include "game/Plants/PlantCardRepository.h"
#include "game/Plants/PlantCardUnlockController.h"
#include "game/Plants/PlantCardUnlocker.h"
#include "game/SpecialEvents/KindClippings/KindClippingsManager.h"
#include "game/UI/Popups.h"
#include "game/Util/Log.h"
#include "game/Util/MetricsLog.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Selectable.h"

#include <algorithm>

namespace Orvane::Tessary::SpecialEvents::KindClippings {

// The function-local static is built on first use and shared by all buttons, so one button's claim
// reaches the rest.
Platform::Event<>& KindClippingsRewardButton::Refreshed() {
    static Platform::Event<> refreshed;
    return refreshed;
}

Platform::Event<RewardMode>& KindClippingsRewardButton::RewardClaimed() {
    static Platform::Event<RewardMode> claimed;
    return claimed;
}

void KindClippingsRewardButton::InjectDependencies(
    Platform::DI::Optional<GameManager> gameManager,
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    OnButtonBase::InjectDependencies(gameManager);
    factory_ = std::move(factory);
}

void KindClippingsRewardButton::OnEnable() {
    OnButtonBase::OnEnable();
    // The callback holds a Ref and tests it, so a late event does not call into a button that is
    // gone.
    Platform::Engine::Ref<KindClippingsRewardButton> self(this);
    auto check = [self] {
        if (self)
            self->CheckState();
    };
    refreshed_ = Refreshed().Add(check);
    updated_ = KindClippingsManager::Updated().Add(check);
    if (KindClippingsManager::Instance)
        CheckState();
}

void KindClippingsRewardButton::Start() {
    OnButtonBase::Start();
    CheckState();
}

void KindClippingsRewardButton::OnDisable() {
    OnButtonBase::OnDisable();
    // OnEnable subscribes again, so dropping both here keeps a disabled button from reacting.
    refreshed_.Reset();
    updated_.Reset();
}

uint32_t KindClippingsRewardButton::GetGoal() const {
    auto* manager = KindClippingsManager::Instance.Get();
    if (!manager)
        return 0;
    // Rungs 1 to 5 map to indices 0 to 4. The clamp keeps the array access in range: a goalNumber
    // of 0 reads the first threshold, 7 reads the last.
    const auto i = static_cast<size_t>(std::clamp(goalNumber - 1, 0, 4));
    switch (mode) {
    case RewardMode::Community:
        return manager->CommunityGoals[i];
    case RewardMode::Personal:
        return static_cast<uint32_t>(KindClippingsManager::PersonalGoals()[i]);
    }
    return 0;
}

uint32_t KindClippingsRewardButton::GetCurrentValue() const {
    auto* manager = KindClippingsManager::Instance.Get();
    if (!manager)
        return 0;
    switch (mode) {
    case RewardMode::Community:
        return manager->CommunityCurrent();
    case RewardMode::Personal:
        return static_cast<uint32_t>(manager->PersonalCurrent());
    }
    return 0;
}

void KindClippingsRewardButton::CheckState() {
    auto* button = OwnButton();
    if (button)
        button->SetInteractable(false);
    const int32_t claimed = KindClippingsEntry(gameManager_.get(), static_cast<size_t>(ModeIndex()));
    const uint32_t goal = GetGoal();
    const uint32_t current = GetCurrentValue();
    // With 1 claimed and both thresholds reached, rung 2 unlocks (2 == 1 + 1), rung 3 stays locked
    // and rung 1 is redeemed. Widening to 64 bits keeps the + 1 from overflowing on an extreme
    // stored entry.
    if (goal != 0 && current >= goal && static_cast<int64_t>(goalNumber) == static_cast<int64_t>(claimed) + 1)
        state_ = RewardState::Unlocked;
    else if (claimed < goalNumber)
        state_ = RewardState::Locked;
    else
        state_ = RewardState::Redeemed;
    stateChanged_.Invoke(state_);
    if (button)
        button->SetInteractable(state_ == RewardState::Unlocked);
}

// Returns false only when the stage condition fails, which stops the claim. A missing card or
// controller is logged and still returns true, so the claim goes ahead.
bool KindClippingsRewardButton::UnlockFirstReward() {
    auto* repository =
        gameManager_ ? dynamic_cast<PlantCardRepository*>(gameManager_->plantCardRepository.get()) : nullptr;
    auto monstera = repository ? repository->GetCard(MonsteraId) : nullptr;
    const bool firstStageClaimed =
        monstera && !monstera->GetAllStages().empty() &&
        monstera->GetAllStages().front().GetCardStageType() == CardStageType::Unlocked;
    if (!firstStageClaimed) {
        if (auto* popup = GetComponent<ShowErrorPopup>())
            popup->Open();
        return false;
    }
    // gameManager_ is not null here, because the stage check passes only with a repository taken
    // from it.
    auto controller =
        std::dynamic_pointer_cast<PlantCardUnlockController>(gameManager_->PlantUnlockController);
    auto card = repository->FindCardByID(plantCardID);
    if (!card || !controller) {
        Log::Error("The referral reward finds no card " + std::to_string(plantCardID) + " to unlock");
        return true;
    }
    // The card's data lives as long as the card that holds it.
    PlantCardUnlocker unlocker(std::shared_ptr<const PlantCardSO>(card, &card->Data()),
                               std::move(controller));
    PlantCardUnlocker::Popups popups;
    popups.factory = factory_;
    popups.canvas = canvas;
    popups.newPlantDialogue = newPlantDialogue;
    popups.fullCardImage = fullCardImage;
    popups.confirmation = confirmation;
    popups.repository = repository;
    popups.host = gameManager_.get();
    unlocker.UnlockPlant(popups);
    return true;
}

void KindClippingsRewardButton::OnPressed() {
    if (mode == RewardMode::Personal && goalNumber == 1 && !UnlockFirstReward())
        return;
    ClaimPrize();
}

void KindClippingsRewardButton::ClaimPrize() {
    // The entry must be written before Refreshed is raised, since its listeners recompute their
    // state from that entry.
    SetKindClippingsEntry(gameManager_.get(), static_cast<size_t>(ModeIndex()), goalNumber);
    Refreshed().Invoke();
    RewardClaimed().Invoke(mode);
    MetricsLog::Event(ClaimedEvent,
                      {{"Type", std::string(RewardModeName(mode))}, {"GoalNumber", goalNumber}});
}

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
