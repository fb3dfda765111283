#include "game/Progression/XPToast/Controller.h"

#include "platform/Async/Scheduler.h"
#include "platform/Async/Task.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Ref.h"

#include <cmath>
#include <cstdint>

namespace Orvane::Tessary::XPToast {

namespace {

Platform::Async::Task<void> HideAfter(Platform::Engine::Ref<Controller> toast, int64_t milliseconds,
                                      Platform::Async::CancellationToken token) {
    co_await Platform::Async::Delay(static_cast<double>(milliseconds) / 1000.0, false, token);
    if (auto* t = toast.Get())
        t->RequestState(IController::State::Hide);
}

} // namespace

void Controller::InstallBindings(Platform::DI::Container& container) {
    container.Bind<Controller, IController>().FromInstance(Platform::Engine::NonOwning(*this));
}

void Controller::InjectDependencies(Platform::DI::Optional<PlayerState::IProgression> progression) {
    progressionTracker_ = progression;
}

void Controller::SetData(const PlayerState::IProgression::IXPGainMessage& message) {
    xpData_ = GainData{message.PreviousLevel(), message.PreviousProgress(), message.PreviousXP(),
                       message.XPAmount()};
    onDataUpdated_.Invoke();
}

void Controller::Show() {
    RequestState(IController::State::Show);
}

void Controller::Hide() {
    RequestState(IController::State::Hidden);
}

void Controller::RequestState(IController::State state) {
    onStateRequested_.Invoke(state);
}

Platform::Subscription Controller::OnDataUpdated(std::function<void()> handler) {
    return onDataUpdated_.Add(std::move(handler));
}

Platform::Subscription Controller::OnStateRequested(std::function<void(IController::State)> handler) {
    return onStateRequested_.Add(std::move(handler));
}

uint32_t Controller::XPAmount() const {
    return xpData_ ? xpData_->xpAmount : 0;
}

uint32_t Controller::XPToNextLevel() const {
    if (!progressionTracker_)
        return 0;
    const uint32_t next = progressionTracker_->NextLevelXP();
    const uint32_t current = progressionTracker_->CurrentXP();
    return next > current ? next - current : 0;
}

float Controller::ProgressToNextLevel() const {
    return progressionTracker_ ? progressionTracker_->ProgressToNextLevel() : 0.0f;
}

bool Controller::LevelGained() const {
    return xpData_ && progressionTracker_ && xpData_->previousLevel != progressionTracker_->CurrentLevel();
}

IController::RewardType Controller::Reward() const {
    if (!progressionTracker_)
        return RewardType::Letter;
    const auto* level = progressionTracker_->ConfigForLevel(progressionTracker_->CurrentLevel());
    return level && level->Reward() == PlayerState::IProgressionConfig::RewardType::Plant
               ? RewardType::Plant
               : RewardType::Letter;
}

void Controller::AnimationStateReached(IController::State state) {
    if (state != IController::State::Showing)
        return;
    // Seconds to whole milliseconds, towards zero; a negative or absurd time is no wait at all.
    const double ms = std::trunc(static_cast<double>(showTimeInSeconds) * 1000.0);
    const int64_t milliseconds =
        std::isfinite(ms) && ms > 0 && ms < 86'400'000.0 ? static_cast<int64_t>(ms) : 0;
    HideAfter(Platform::Engine::Ref<Controller>(this), milliseconds, DestroyToken()).Forget();
}

} // namespace Orvane::Tessary::XPToast
