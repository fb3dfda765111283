#pragma once
// The referral event's shared vocabulary:
//   RewardMode           which ladder: Personal (own referrals) or Community (everyone's); its value is
//                        its index in EventSaveData.kindClippingsUnlocks
//   RewardState          Locked, Unlocked (claimable now), Redeemed (claimed)
//   IVoucherGenerator    the player's referral code and its announcement
//   ICommunityEventGoal  everyone's redemptions and the next community threshold
//   IPersonalEventGoal   the player's referral count and the next personal target
//   IRewardClaimer       a reward button's state and its changes
//   IExternalSharing     the share text and the share action

#include "platform/Core/Event.h"

#include <cstdint>
#include <string>

namespace Orvane::Tessary::SpecialEvents::KindClippings {

enum class RewardMode : int32_t { Personal = 0, Community = 1 };
enum class RewardState : int32_t { Locked = 0, Unlocked = 1, Redeemed = 2 };

const char* RewardModeName(RewardMode mode);

class IVoucherGenerator {
public:
    virtual ~IVoucherGenerator() = default;
    virtual const std::string& VoucherCode() const = 0;
    virtual Platform::Event<const std::string&>& VoucherGenerated() = 0;
};

class ICommunityEventGoal {
public:
    virtual ~ICommunityEventGoal() = default;
    virtual uint32_t CommunityCurrent() const = 0;
    virtual uint32_t CommunityGoal() const = 0;
    virtual Platform::Event<uint32_t, uint32_t>& CommunityGoalUpdated() = 0;
};

class IPersonalEventGoal {
public:
    virtual ~IPersonalEventGoal() = default;
    virtual int32_t PersonalCurrent() const = 0;
    virtual int32_t PersonalGoal() const = 0;
    virtual Platform::Event<int32_t, int32_t>& PersonalGoalUpdated() = 0;
};

class IRewardClaimer {
public:
    virtual ~IRewardClaimer() = default;
    virtual RewardState State() const = 0;
    virtual Platform::Event<RewardState>& StateChanged() = 0;
};

class IExternalSharing {
public:
    virtual ~IExternalSharing() = default;
    virtual void SetExternalShareString(const std::string& text) = 0;
    virtual void ShareText() = 0;
};

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
