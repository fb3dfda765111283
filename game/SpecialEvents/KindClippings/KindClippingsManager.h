#pragma once
// KindClippingsManager: the referral event's counts, one per scene. It fetches the player's referral
// code (and hands the share text to the IExternalSharing on its own object), everyone's referral
// redemptions, and the player's own count: own redemptions plus one for having redeemed somebody's
// code. Each full refresh runs on enable and again at start; a claim refreshes its ladder's count,
// and a redemption (through the voucher service or the event's redeem button) the personal one.
// After the community step it announces the count with the next unclaimed rung's threshold.

#include "game/SpecialEvents/KindClippings/KindClippingsContent.h"
#include "game/SpecialEvents/KindClippings/KindClippingsTypes.h"
#include "platform/Async/Task.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <array>
#include <memory>

class GameManager;
namespace Orvane::Tessary::Network::Voucher {
class IManager;
}
namespace Orvane::Tessary::Voucher {
class IManager;
}

namespace Orvane::Tessary::SpecialEvents::KindClippings {

class KindClippingsManager final : public Platform::Engine::Component,
                                   public IVoucherGenerator,
                                   public ICommunityEventGoal,
                                   public IPersonalEventGoal {
public:
    static constexpr int32_t MaxPersonalGoal = 5;
    static constexpr const char* ReferralsProperty = "KindClippings_Referrals";

    // The live manager; empty once it is destroyed.
    static Platform::Engine::Ref<KindClippingsManager> Instance;
    // Raised after each refresh of the counts.
    static Platform::Event<>& Updated();

    ExternalShareString messageBody;
    // Thresholds of community rungs 1 to 5.
    std::array<uint32_t, 5> CommunityGoals{};
    // Always 1 to 5.
    static std::array<int32_t, 5> PersonalGoals() { return {1, 2, 3, 4, 5}; }

    void InjectDependencies(Platform::DI::Optional<GameManager> gameManager,
                            Platform::DI::Optional<Network::Voucher::IManager> vouchers,
                            Platform::DI::Optional<Tessary::Voucher::IManager> redemptions);

    // Starts a full refresh; a failure is reported as unhandled.
    void Generate();
    Platform::Async::Task<void> GenerateVoucher();
    Platform::Async::Task<void> UpdateGlobalRedemptionGoal();
    Platform::Async::Task<void> UpdatePersonalRedemptionGoal();
    void OnRewardClaimed(RewardMode mode);
    void OnRedeemedCode();

    const std::string& VoucherCode() const override { return voucherCode_; }
    Platform::Event<const std::string&>& VoucherGenerated() override { return voucherGenerated_; }
    uint32_t CommunityCurrent() const override { return communityCurrent_; }
    uint32_t CommunityGoal() const override { return communityGoal_; }
    Platform::Event<uint32_t, uint32_t>& CommunityGoalUpdated() override { return communityGoalUpdated_; }
    int32_t PersonalCurrent() const override { return personalCurrent_; }
    int32_t PersonalGoal() const override { return personalGoal_; }
    Platform::Event<int32_t, int32_t>& PersonalGoalUpdated() override { return personalGoalUpdated_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    Platform::Async::Task<void> Refresh();
    Platform::Async::Task<void> RefreshPersonal();
    Platform::Async::Task<void> RefreshCommunity();
    void Run(Platform::Async::Task<void> task);

    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Network::Voucher::IManager> vouchers_;
    std::shared_ptr<Tessary::Voucher::IManager> redemptions_;
    Platform::Engine::Ref<Platform::Engine::Component> externalShare_;
    bool duplicate_ = false;

    std::string voucherCode_;
    uint32_t communityCurrent_ = 0;
    uint32_t communityGoal_ = 0;
    int32_t personalCurrent_ = 0;
    int32_t personalGoal_ = 0;
    Platform::Event<const std::string&> voucherGenerated_;
    Platform::Event<uint32_t, uint32_t> communityGoalUpdated_;
    Platform::Event<int32_t, int32_t> personalGoalUpdated_;
    Platform::Subscription claimed_;
    Platform::Subscription voucherRedeemed_;
    Platform::Subscription buttonRedeemed_;
};

// The stored special-event record's entry `index`, 0 when the record or the entry is missing.
int32_t KindClippingsEntry(const GameManager* gameManager, size_t index);
// Stores `value` at `index` (a short array grows to three entries) and saves the record at once.
void SetKindClippingsEntry(GameManager* gameManager, size_t index, int32_t value);
// The redeemed-a-code entry after one more redemption: 1 from then on; saved at once.
void MarkReferralCodeRedeemed(GameManager* gameManager);

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
