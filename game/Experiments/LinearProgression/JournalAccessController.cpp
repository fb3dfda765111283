#include "game/Experiments/LinearProgression/JournalAccessController.h"

#include "game/Analytics/Events/Experiments.h"
#include "game/Analytics/IService.h"
#include "game/Progression/IProgression.h"

namespace Orvane::Tessary::Experiments::LinearProgression {

void JournalAccessController::InjectDependencies(
    Platform::DI::Optional<PlayerState::IProgression> progression,
    Platform::DI::Optional<Analytics::IService> analytics) {
    progression_ = progression;
    analytics_ = analytics;
}

void JournalAccessController::Awake() {
    UpdateState();
}

void JournalAccessController::OnEnable() {
    if (!progression_)
        return;
    groupChanged_ = progression_->OnGroupAssignmentChanged([this] { UpdateState(); });
    rewardPending_ = progression_->OnRewardPending([this] { UpdateAlert(); });
}

void JournalAccessController::OnDisable() {
    groupChanged_.Reset();
    rewardPending_.Reset();
}

void JournalAccessController::UpdateState() {
    if (auto* v = visuals.Get())
        v->SetActive(progression_ && progression_->ShowProgressionUI());
    UpdateAlert();
}

void JournalAccessController::UpdateAlert() {
    if (auto* a = alert.Get())
        a->SetActive(progression_ && progression_->RewardPending());
}

void JournalAccessController::SendEnterAnalytics() {
    if (analytics_)
        analytics_->Record(Analytics::Events::Experiments::ExperimentEnterProgressJournal(source));
}

} // namespace Orvane::Tessary::Experiments::LinearProgression
