#pragma once
// Voucher::DefaultManager: redeems a code through the voucher client and shows one dialog for the
// outcome, replacing the waiting dialog it opened first:
//   no data                    serverError
//   a referral code            RedeemedCode is recorded, OnReferralCodeRedeemed raised, then the
//                              simple dialog "code accepted" (so the waiting dialog never stays)
//   an item bundle             RedeemedCode is recorded, the items added in order while the inventory
//                              tallies them as recently added, then itemDisplay
//   another kind               unknownVoucherError with the kind's name under voucherType
// Failures of the call, first match wins: a login failure, then a server-side or unreadable reply,
// then each refusal its own dialog; anything else the generic error dialog "Uncaught: <type name>"
// with the failure's message. A failure never grants anything nor records an event.

#include "game/Analytics/IService.h"
#include "game/Network/Voucher/IManager.h"
#include "game/PlayerState/IInventory.h"
#include "game/UI/ModalClassic/IManager.h"
#include "game/Voucher/IManager.h"
#include "game/Voucher/Settings.h"

#include <memory>

namespace Orvane::Tessary::Voucher {

class DefaultManager final : public IManager {
public:
    static constexpr const char* UncaughtTitle = "Uncaught: {0}";

    DefaultManager(std::shared_ptr<UI::ModalClassic::IManager> modalManager,
                   std::shared_ptr<Network::Voucher::IManager> voucherClient,
                   std::shared_ptr<Analytics::IService> analytics,
                   std::shared_ptr<PlayerState::IInventory> inventory,
                   std::shared_ptr<const Settings> settings);

    Platform::Event<>& OnReferralCodeRedeemed() override { return onReferralCodeRedeemed_; }
    Platform::Async::Task<void> Redeem(std::string voucherCode) override;

private:
    void ShowOutcome(const std::string& voucherCode, const std::shared_ptr<Data::Base>& data);
    void ShowFailure(const std::exception_ptr& failure);

    std::shared_ptr<UI::ModalClassic::IManager> modalManager_;
    std::shared_ptr<Network::Voucher::IManager> voucherClient_;
    std::shared_ptr<Analytics::IService> analytics_;
    std::shared_ptr<PlayerState::IInventory> inventory_;
    std::shared_ptr<const Settings> settings_;
    Platform::Event<> onReferralCodeRedeemed_;
};

} // namespace Orvane::Tessary::Voucher
