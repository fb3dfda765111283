/*
 * Decides at start whether a referral reward is waiting and announces it through a static event.
 * Start launches Check without waiting for it; Check compares the saved personal claims with the
 * redemptions reported by the voucher client and raises RewardsFound when some are unclaimed. The
 * event is shared by the whole program, so listeners need no reference to the checker.
 */
#include "game/SpecialEvents/KindClippings/KindClippingsAlertChecker.h"

#include "game/Hub/GameManager.h"
#include "game/Network/Voucher/IManager.h"
#include "game/SpecialEvents/KindClippings/KindClippingsManager.h"

namespace Orvane::Tessary::SpecialEvents::KindClippings {

Platform::Event<>& KindClippingsAlertChecker::RewardsFound() {
    static Platform::Event<> found;
    return found;
}

void KindClippingsAlertChecker::InjectDependencies(
    Platform::DI::Optional<GameManager> gameManager,
    Platform::DI::Optional<Network::Voucher::IManager> vouchers) {
    gameManager_ = gameManager;
    vouchers_ = vouchers;
}

void KindClippingsAlertChecker::Start() {
    CheckForRewards();
}

void KindClippingsAlertChecker::CheckForRewards() {
    Check().Forget();
}

Platform::Async::Task<void> KindClippingsAlertChecker::Check() {
    // The component may be destroyed while the request is pending, so self is tested before
    // another member is called. RewardsFound is static and needs no such test.
    Platform::Engine::Ref<KindClippingsAlertChecker> self(this);
    if (co_await FoundPersonalReward()) {
        RewardsFound().Invoke();
        co_return;
    }
    if (self)
        co_await FoundCommunityReward();
}

Platform::Async::Task<bool> KindClippingsAlertChecker::FoundPersonalReward() {
    const int32_t claimed = KindClippingsEntry(gameManager_.get(), static_cast<size_t>(RewardMode::Personal));
    // A finished ladder returns before the client is needed, which also saves the request.
    if (claimed >= MaxGoal)
        co_return false;
    if (!vouchers_)
        throw std::logic_error("The referral alert has no voucher client");
    const uint32_t own = co_await vouchers_->GetRedemptions(Tessary::Voucher::Type::ReferralCode, false);
    // Both counts are widened to 64 bits so that signed and unsigned compare by value. Only locals
    // are used after the wait.
    co_return static_cast<int64_t>(claimed) < static_cast<int64_t>(own);
}

Platform::Async::Task<bool> KindClippingsAlertChecker::FoundCommunityReward() {
    co_return false;
}

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
