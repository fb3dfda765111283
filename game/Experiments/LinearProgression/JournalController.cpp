#include "game/Experiments/LinearProgression/JournalController.h"

#include "game/Experiments/LinearProgression/LinearProgressionController.h"
#include "game/Progression/IProgression.h"
#include "platform/DI/Container.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

namespace Orvane::Tessary::Experiments::LinearProgression {

namespace {

using PlayerState::IProgressionConfig;

void ActivateIf(const Platform::Engine::Ref<Platform::Engine::GameObject>& object, bool active) {
    if (auto* o = object.Get())
        o->SetActive(active);
}

} // namespace

void JournalController::InstallBindings(Platform::DI::Container& container) {
    container.Bind<JournalController>().FromInstance(Platform::Engine::NonOwning(*this));
}

void JournalController::InjectDependencies(Platform::DI::Optional<PlayerState::IProgression> progression) {
    progression_ = progression;
}

void JournalController::Start() {
    if (!progression_)
        return;
    const uint32_t level = progression_->CurrentLevel();
    if (level == FinalLevel) {
        ActivateIf(xpActive, false);
        ActivateIf(xpCompleted, true);
        return;
    }
    ActivateIf(xpActive, true);
    ActivateIf(xpCompleted, false);
    const uint32_t next = progression_->NextLevelXP();
    const uint32_t current = progression_->CurrentXP();
    if (auto* slider = xpSlider.Get())
        slider->SetValue(next == 0 ? 1.0f : static_cast<float>(current) / static_cast<float>(next));
    if (auto* text = xpNextText.Get())
        text->SetText(std::to_string(next > current ? next - current : 0));
    if (auto* text = xpCurrentText.Get())
        text->SetText(std::to_string(current));
    ActivateIf(xpRewardLetter, level != PlantLevel);
    ActivateIf(xpRewardPlant, level == PlantLevel);
}

void JournalRewardState::InjectDependencies(Platform::DI::Optional<PlayerState::IProgression> progression,
                                            Platform::DI::Optional<LinearProgressionController> controller) {
    progression_ = progression;
    controller_ = controller;
}

void JournalRewardState::Awake() {
    // A row past the configured table has no XP mark and no reward: it is not shown at all.
    inTable_ = progression_ != nullptr;
    uint64_t sum = 0;
    for (uint32_t level = 0; inTable_ && level <= levelId; ++level) {
        const auto* config = progression_->ConfigForLevel(level);
        if (!config)
            inTable_ = false;
        else
            sum += config->XPAmount();
    }
    if (!inTable_) {
        GetGameObject().SetActive(false);
        return;
    }
    for (auto& display : xpDisplays)
        if (auto* text = display.Get())
            text->SetText(xpPrefix + std::to_string(sum));
    UpdateState();
}

void JournalRewardState::UpdateState() {
    if (!inTable_)
        return;
    if (levelId >= progression_->CurrentLevel())
        state_ = State::Locked;
    else if (progression_->PendingForLevel(levelId))
        state_ = State::Unclaimed;
    else
        state_ = State::Completed;
    ActivateIf(lockedObject, state_ == State::Locked);
    ActivateIf(unclaimedObject, state_ == State::Unclaimed);
    ActivateIf(completedObject, state_ == State::Completed);
}

void JournalRewardState::RequestReward() {
    if (!inTable_ || !controller_)
        return;
    const auto* level = progression_->ConfigForLevel(levelId);
    if (!level)
        return;
    if (level->Reward() == IProgressionConfig::RewardType::Plant) {
        controller_->RewardCalathea();
        return;
    }
    controller_->RewardLetter(level->RewardId(), true);
    progression_->CollectedRewardForLevel(levelId);
    SetFrameCalls(Platform::Engine::FrameCall::EndOfFrame);
}

void JournalRewardState::EndOfFrame() {
    SetFrameCalls(Platform::Engine::FrameCall::None);
    UpdateState();
}

} // namespace Orvane::Tessary::Experiments::LinearProgression
