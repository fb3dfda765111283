/*
 * Supplies the event's displays with the referral code and the two redemption counts, and keeps
 * the save entries behind them. OnEnable subscribes to claims and redemptions and starts Refresh,
 * which awaits the code, the community count and the personal count in turn, then raises Updated.
 * A claim or redemption repeats just one count step. Each step stores its values before raising
 * its own event, so listeners can also use the getters. The manager may be destroyed during a
 * wait, so the tasks test a reference to it before touching members again.
 */
#include "game/SpecialEvents/KindClippings/KindClippingsManager.h"

#include "game/Hub/GameManager.h"
#include "game/Network/Voucher/IManager.h"
#include "game/SaveSystem/Classic/EventSaveData.h"
#include "game/SpecialEvents/KindClippings/KindClippingsRewardButton.h"
#include "game/SpecialEvents/KindClippings/RedeemCodeButton.h"
#include "game/Util/MetricsLog.h"
#include "game/Voucher/IManager.h"
#include "platform/Engine/GameObject.h"

#include <algorithm>

namespace Orvane::Tessary::SpecialEvents::KindClippings {

namespace {
constexpr auto ReferralCode = Tessary::Voucher::Type::ReferralCode;

} // namespace

const char* RewardModeName(RewardMode mode) {
    switch (mode) {
    case RewardMode::Personal:
        return "Personal";
    case RewardMode::Community:
        return "Community";
    }
    // Reached only when a number cast to RewardMode matches none of the cases.
    return "Unknown";
}

// A missing manager, a missing record and a short array all read as 0, so callers can pass a null
// pointer and cannot tell these cases from a stored 0.
int32_t KindClippingsEntry(const GameManager* gameManager, size_t index) {
    if (!gameManager || !gameManager->EventSaveData)
        return 0;
    const auto& unlocks = gameManager->EventSaveData->kindClippingsUnlocks;
    return index < unlocks.size() ? unlocks[index] : 0;
}

// Without a manager or a record the value is dropped silently and nothing is saved.
void SetKindClippingsEntry(GameManager* gameManager, size_t index, int32_t value) {
    if (!gameManager || !gameManager->EventSaveData)
        return;
    auto& unlocks = gameManager->EventSaveData->kindClippingsUnlocks;
    // Grows but never shrinks, and keeps the existing values: writing index 2 to an empty array
    // makes three entries, index 5 makes six, and the new ones start at 0.
    if (unlocks.size() <= index)
        unlocks.resize(std::max<size_t>(index + 1, 3), 0);
    unlocks[index] = value;
    gameManager->EventSaveData->Save();
}

// Both redemption events lead here, so a second call must not count twice: 0 and 1 both become 1.
// A negative entry becomes 0, the same as adding one and then clamping.
void MarkReferralCodeRedeemed(GameManager* gameManager) {
    // One more redemption, held to 0..1 (no overflow at the top of the range).
    SetKindClippingsEntry(gameManager, 2, KindClippingsEntry(gameManager, 2) >= 0 ? 1 : 0);
}

Platform::Engine::Ref<KindClippingsManager> KindClippingsManager::Instance;

// One event shared by every manager instance. It is created on first use and does not depend on a
// manager being alive, so listeners may subscribe early.
Platform::Event<>& KindClippingsManager::Updated() {
    static Platform::Event<> updated;
    return updated;
}

void KindClippingsManager::InjectDependencies(
    Platform::DI::Optional<GameManager> gameManager,
    Platform::DI::Optional<Network::Voucher::IManager> vouchers,
    Platform::DI::Optional<Tessary::Voucher::IManager> redemptions) {
    gameManager_ = gameManager;
    vouchers_ = vouchers;
    redemptions_ = redemptions;
}

void KindClippingsManager::Awake() {
    // The first live manager keeps the place; an empty reference, as after its destruction, lets
    // the next one take over.
    if (Instance && Instance.Get() != this) {
        // OnEnable and Start test this flag, so a surplus manager neither subscribes nor fetches
        // if they still run after the Destroy call.
        duplicate_ = true;
        GetGameObject().Destroy();
        return;
    }
    Instance = this;
    // Held as a component reference so that its destruction can be noticed; GenerateVoucher casts
    // it back to the interface. An implementation that is not a component leaves the reference
    // empty.
    if (auto* share = GetComponent<IExternalSharing>())
        externalShare_ = dynamic_cast<Platform::Engine::Component*>(share);
}

void KindClippingsManager::OnEnable() {
    if (duplicate_)
        return;
    Platform::Engine::Ref<KindClippingsManager> self(this);
    claimed_ = KindClippingsRewardButton::RewardClaimed().Add([self](RewardMode mode) {
        if (self)
            self->OnRewardClaimed(mode);
    });
    buttonRedeemed_ = RedeemCodeButton::RedeemedCode().Add([self] {
        if (self)
            self->OnRedeemedCode();
    });
    // The redemption service is optional. Without it, redemptions are still noticed through the
    // button's event.
    if (redemptions_)
        voucherRedeemed_ = redemptions_->OnReferralCodeRedeemed().Add([self] {
            if (self)
                self->OnRedeemedCode();
        });
    // Comes after the subscriptions, so a claim or redemption raised during the fetch is not
    // missed.
    Generate();
}

void KindClippingsManager::Start() {
    if (!duplicate_)
        Generate();
}

// Ends the subscriptions but not a running refresh, which checks only that the manager still
// exists and so may finish and raise its events while disabled.
void KindClippingsManager::OnDisable() {
    claimed_.Reset();
    buttonRedeemed_.Reset();
    voucherRedeemed_.Reset();
}

void KindClippingsManager::Run(Platform::Async::Task<void> task) {
    task.Forget();
}

void KindClippingsManager::Generate() {
    Run(Refresh());
}

// The steps run strictly one after another. If one throws, the rest and Updated are skipped: a
// failed code request leaves both counts at their previous values.
Platform::Async::Task<void> KindClippingsManager::Refresh() {
    Platform::Engine::Ref<KindClippingsManager> self(this);
    co_await GenerateVoucher();
    if (!self)
        co_return;
    co_await UpdateGlobalRedemptionGoal();
    if (!self)
        co_return;
    co_await UpdatePersonalRedemptionGoal();
    if (self)
        Updated().Invoke();
}

Platform::Async::Task<void> KindClippingsManager::GenerateVoucher() {
    if (!vouchers_)
        throw std::logic_error("The referral event has no voucher client");
    Platform::Engine::Ref<KindClippingsManager> self(this);
    std::string code = co_await vouchers_->GetOrCreateVoucher(ReferralCode);
    if (!self)
        co_return;
    // Stored first because the share text and the event below both use it.
    voucherCode_ = std::move(code);
    // Sharing is optional: without a live sharer the code is still announced.
    if (auto* share = dynamic_cast<IExternalSharing*>(externalShare_.Get()))
        share->SetExternalShareString(FormatIndexed(messageBody.sharedString, {voucherCode_}));
    voucherGenerated_.Invoke(voucherCode_);
}

Platform::Async::Task<void> KindClippingsManager::UpdateGlobalRedemptionGoal() {
    if (!vouchers_)
        throw std::logic_error("The referral event has no voucher client");
    Platform::Engine::Ref<KindClippingsManager> self(this);
    // The flag true asks for everyone's redemptions; UpdatePersonalRedemptionGoal passes false for
    // the player's own.
    const uint32_t count = co_await vouchers_->GetRedemptions(ReferralCode, true);
    if (!self)
        co_return;
    communityCurrent_ = count;
    // The next unclaimed rung's threshold (the last one once every rung is claimed).
    const int32_t claimed =
        KindClippingsEntry(gameManager_.get(), static_cast<size_t>(RewardMode::Community));
    // With no rung claimed this picks index 0, with two claimed index 2, the third rung. Five
    // claimed is held to index 4, and the clamp also keeps a negative saved value inside the
    // array.
    communityGoal_ = CommunityGoals[static_cast<size_t>(std::clamp(claimed, 0, 4))];
    communityGoalUpdated_.Invoke(communityCurrent_, communityGoal_);
}

Platform::Async::Task<void> KindClippingsManager::UpdatePersonalRedemptionGoal() {
    if (!vouchers_)
        throw std::logic_error("The referral event has no voucher client");
    Platform::Engine::Ref<KindClippingsManager> self(this);
    const uint32_t own = co_await vouchers_->GetRedemptions(ReferralCode, false);
    if (!self)
        co_return;
    // Whatever the save holds, this adds at most one: a stored 7 counts as 1 and a stored -2 as 0.
    // The sum below is taken in 64 bits so that a very large count cannot wrap.
    const int32_t redeemed = std::clamp(KindClippingsEntry(gameManager_.get(), 2), 0, 1);
    // Counts beyond the 32-bit range stay at its top.
    const int64_t total = std::min<int64_t>(static_cast<int64_t>(own) + redeemed, INT32_MAX);
    personalCurrent_ = static_cast<int32_t>(total);
    MetricsLog::SetProperty(ReferralsProperty, personalCurrent_);
    // The goal is one above the count until the top: 0 gives 1, 3 gives 4, and 5 or 9 give 5.
    // Comparing first also means that one is never added to a count at the top of its range.
    personalGoal_ = personalCurrent_ >= MaxPersonalGoal ? MaxPersonalGoal : personalCurrent_ + 1;
    personalGoalUpdated_.Invoke(personalCurrent_, personalGoal_);
}

// Repeats the personal step alone, without asking for the code again. Listeners get the step's own
// event first, then Updated.
Platform::Async::Task<void> KindClippingsManager::RefreshPersonal() {
    Platform::Engine::Ref<KindClippingsManager> self(this);
    co_await UpdatePersonalRedemptionGoal();
    if (self)
        Updated().Invoke();
}

Platform::Async::Task<void> KindClippingsManager::RefreshCommunity() {
    Platform::Engine::Ref<KindClippingsManager> self(this);
    co_await UpdateGlobalRedemptionGoal();
    if (self)
        Updated().Invoke();
}

void KindClippingsManager::OnRewardClaimed(RewardMode mode) {
    switch (mode) {
    case RewardMode::Personal:
        Run(RefreshPersonal());
        break;
    // The community step reads the claimed rung from the save again, so the goal moves on only if
    // the save holds the new rung by then.
    case RewardMode::Community:
        Run(RefreshCommunity());
        break;
    }
}

void KindClippingsManager::OnRedeemedCode() {
    // Must come before the refresh, which adds this entry to the player's count; in the other
    // order the new redemption could be left out.
    MarkReferralCodeRedeemed(gameManager_.get());
    Run(RefreshPersonal());
}

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
