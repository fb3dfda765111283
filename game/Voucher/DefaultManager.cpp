/*
 * Carries a redemption from the waiting dialog through the client call towards a closing dialog.
 * Redeem awaits the client and keeps either its data or its exception, then passes on to
 * ShowOutcome, which tells the kinds of data apart by run-time class and grants what they carry,
 * or to ShowFailure, which picks a dialog by exception type. The manager stores nothing about a
 * running redemption.
 */
#include "game/Voucher/DefaultManager.h"

#include "game/Analytics/Events/Experiments.h"
#include "game/Backend/AccountManager/IManager.h"
#include "game/Network/Error/NetworkErrors.h"
#include "game/Network/Voucher/VoucherErrors.h"
#include "game/SaveSystem/TypeName.h"
#include "game/UI/ModalClassic/ModalData.h"

#include <fmt/format.h>
#include <stdexcept>

namespace Orvane::Tessary::Voucher {

namespace VoucherError = Network::Voucher::Error;

DefaultManager::DefaultManager(std::shared_ptr<UI::ModalClassic::IManager> modalManager,
                               std::shared_ptr<Network::Voucher::IManager> voucherClient,
                               std::shared_ptr<Analytics::IService> analytics,
                               std::shared_ptr<PlayerState::IInventory> inventory,
                               std::shared_ptr<const Settings> settings)
    : modalManager_(std::move(modalManager)), voucherClient_(std::move(voucherClient)),
      analytics_(std::move(analytics)), inventory_(std::move(inventory)), settings_(std::move(settings)) {
    // Tests the members, since the parameters have been moved from by now. A missing collaborator
    // fails here, so the other methods use them without null tests.
    if (!modalManager_ || !voucherClient_ || !analytics_ || !inventory_ || !settings_)
        throw std::invalid_argument("the voucher service needs the dialogs, the voucher client, analytics, "
                                    "the inventory and its settings");
}

// The code is taken by value so that the coroutine owns it: it is read again after the co_await,
// when a caller's string could be gone. The manager itself is not kept alive by the coroutine and
// must outlive the call.
Platform::Async::Task<void> DefaultManager::Redeem(std::string voucherCode) {
    // The waiting dialog shows its message from data: without any it would read "NO DATA".
    auto waiting = std::make_shared<UI::ModalClassic::ModalDataDictionary>();
    waiting->AddValue(modalManager_->WaitingModalMessageKey(),
                      Platform::Localization::LocalizedString(VouchersTable, "VoucherChecking"));
    modalManager_->ShowWaitingModal(waiting);
    std::shared_ptr<Data::Base> data;
    std::exception_ptr failure;
    // Only the client call is inside the try. An exception from adding items or showing the
    // outcome therefore leaves Redeem and is not shown as a refused code.
    try {
        data = co_await voucherClient_->RedeemVoucher(voucherCode);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        ShowFailure(failure);
    else
        ShowOutcome(voucherCode, data);
}

// The class of the data decides the branch; its Type field is read only to name a kind that
// matched no class.
void DefaultManager::ShowOutcome(const std::string& voucherCode, const std::shared_ptr<Data::Base>& data) {
    if (!data) {
        modalManager_->ShowModal(settings_->ServerError(), nullptr);
        return;
    }
    if (dynamic_cast<const Data::ReferralCode*>(data.get())) {
        analytics_->Record(Analytics::Events::Experiments::RedeemedCode(Type::ReferralCode, voucherCode));
        onReferralCodeRedeemed_.Invoke();
        modalManager_->ShowGenericSimple(
            Platform::Localization::LocalizedString(VouchersTable, "VoucherCodeAccepted"));
        return;
    }
    if (auto* bundle = dynamic_cast<const Data::ItemBundle*>(data.get())) {
        // Recorded before the first item is added, so the event stands even if an addition throws.
        analytics_->Record(Analytics::Events::Experiments::RedeemedCode(Type::ItemBundle, voucherCode));
        // Must be paired with DisableRecentlyAdded on both the normal and the throwing path, or
        // later additions would be made with the tally still on.
        inventory_->EnableRecentlyAdded();
        try {
            for (const auto& item : bundle->Items)
                inventory_->AddItem(item.Id, item.Count);
        } catch (...) {
            // Closes the tally only: items added before the failure are not taken back, and the
            // same exception goes on to the caller.
            inventory_->DisableRecentlyAdded();
            throw;
        }
        inventory_->DisableRecentlyAdded();
        modalManager_->ShowModal(settings_->ItemDisplay(), nullptr);
        return;
    }
    auto values = std::make_shared<UI::ModalClassic::ModalDataDictionary>();
    values->AddValue(settings_->VoucherType(), Analytics::NameOf(data->Type));
    modalManager_->ShowModal(settings_->UnknownVoucherError(), values);
}

// Rethrows the stored exception so that the catch clauses can sort it by type. The first match
// wins, so a derived type has to stand before its base, and std::exception after the named ones.
void DefaultManager::ShowFailure(const std::exception_ptr& failure) {
    auto show = [&](const Platform::Engine::Template& dialog) { modalManager_->ShowModal(dialog, nullptr); };
    try {
        std::rethrow_exception(failure);
    } catch (const AccountManager::Error::Base&) {
        show(settings_->LoginError());
    } catch (const Network::Error::ServerError&) {
        show(settings_->ServerError());
    } catch (const Network::Error::InvalidResponseData&) {
        show(settings_->ServerError());
    } catch (const VoucherError::AlreadyRedeemed&) {
        show(settings_->AlreadyRedeemedError());
    } catch (const VoucherError::AlreadyRedeemedType&) {
        show(settings_->AlreadyRedeemedTypeError());
    } catch (const VoucherError::ExpiredVoucher&) {
        show(settings_->ExpiredError());
    } catch (const VoucherError::Invalid&) {
        show(settings_->InvalidError());
    } catch (const VoucherError::NewUsersOnlyVoucher&) {
        show(settings_->NewUsersOnlyError());
    } catch (const VoucherError::OutOfRedemptions&) {
        show(settings_->OutOfRedemptionsError());
    } catch (const VoucherError::OwnVoucher&) {
        show(settings_->OwnVoucherError());
    } catch (const std::exception& e) {
        auto values = std::make_shared<UI::ModalClassic::ModalDataDictionary>();
        // typeid on the reference gives the thrown class, not std::exception: a std::runtime_error
        // gives the title "Uncaught: std::runtime_error".
        values->AddValue(modalManager_->GenericErrorTitleKey(),
                         fmt::format(fmt::runtime(UncaughtTitle), SaveSystem::TypeNameOf(typeid(e))));
        values->AddValue(modalManager_->GenericErrorMessageKey(), std::string(e.what()));
        modalManager_->ShowGenericError(values);
    } catch (...) {
        // A thrown value outside std::exception has no what() to ask, so the title reads
        // "Uncaught: unknown" and the message is empty.
        auto values = std::make_shared<UI::ModalClassic::ModalDataDictionary>();
        values->AddValue(modalManager_->GenericErrorTitleKey(),
                         fmt::format(fmt::runtime(UncaughtTitle), "unknown"));
        values->AddValue(modalManager_->GenericErrorMessageKey(), std::string());
        modalManager_->ShowGenericError(values);
    }
}

} // namespace Orvane::Tessary::Voucher
