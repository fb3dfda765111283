#pragma once
// Voucher::IManager: redeems a code for the player and shows the outcome in the classic dialog.
//   OnReferralCodeRedeemed   raised after a referral code was redeemed
//   Redeem                   completes once the outcome has been shown

#include "platform/Async/Task.h"
#include "platform/Core/Event.h"

#include <string>

namespace Orvane::Tessary::Voucher {

class IManager {
public:
    virtual ~IManager() = default;
    virtual Platform::Event<>& OnReferralCodeRedeemed() = 0;
    virtual Platform::Async::Task<void> Redeem(std::string voucherCode) = 0;
};

} // namespace Orvane::Tessary::Voucher
