/*
 * Carries a code from the button press through entry, redemption and result, with the dimming
 * panel spanning all of it. Submitting drops the entry popup's subscriptions before the request
 * starts, so that popup's own closing is not mistaken for a cancel. The awaited reply or exception
 * then selects a result popup, whose closing fades the panel. Both stages reuse cancelled_ and
 * cancellablePopup_, so the entry stage must let go of them before the result stage fills them.
 * Callbacks and the coroutine check a Ref to the button, since it may be gone by the time they
 * run.
 */
#include "game/SpecialEvents/KindClippings/RedeemCodeButton.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Network/Error/NetworkErrors.h"
#include "game/Network/Voucher/IManager.h"
#include "game/Network/Voucher/VoucherErrors.h"
#include "game/SpecialEvents/KindClippings/KindClippingsManager.h"
#include "game/UI/Popups.h"
#include "game/Util/MetricsLog.h"
#include "platform/Core/Console.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/InputField.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace Orvane::Tessary::SpecialEvents::KindClippings {

namespace {

namespace EngineUI = Platform::Engine::UI;
namespace VoucherError = Network::Voucher::Error;

// The demangler allocates its result with malloc, so it is copied and then freed here; freeing
// null is harmless. If demangling fails, the raw type name is used.
std::string FullClassName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

// "std::logic_error" becomes "logic_error"; a name without "::" is returned whole.
std::string ShortClassName(const std::string& full) {
    auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

// The failure's class by its full name; "unknown" for one that is not an exception.
std::string FailureClassName(const std::exception_ptr& failure) {
    try {
        // Rethrowing gives access to the held object, and typeid on the polymorphic reference then
        // yields its actual class, not std::exception.
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return FullClassName(typeid(e));
    } catch (...) {
        return "unknown";
    }
}

std::string Trimmed(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    // Text of nothing but whitespace ends here, so the second search below always finds a
    // character. For "  KIND7\n", first is 2 and last is 6, giving length 5.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

} // namespace

void RedeemPopup::Awake() {
    closeablePopup_ = GetComponent<CloseablePopup>();
}

// Raises Submitted before closing, which lets the button unsubscribe first and keeps Cancel from
// reaching OnRedeemCancelled. A listener may destroy this popup, hence the check of self before
// its member is used.
void RedeemPopup::OnSubmitButton() {
    Platform::Engine::Ref<RedeemPopup> self(this);
    Submitted.Invoke(inputField ? inputField->GetText() : std::string());
    if (self)
        if (auto* closeable = closeablePopup_.Get())
            closeable->Cancel();
}

// One event shared by all buttons, created on first use, so listeners can subscribe without
// holding a button.
Platform::Event<>& RedeemCodeButton::RedeemedCode() {
    static Platform::Event<> redeemed;
    return redeemed;
}

void RedeemCodeButton::InjectDependencies(Platform::DI::Optional<GameManager> gameManager,
                                          std::shared_ptr<DependencyInjection::SceneObjectFactory> factory,
                                          Platform::DI::Optional<Network::Voucher::IManager> vouchers) {
    OnButtonBase::InjectDependencies(gameManager);
    factory_ = std::move(factory);
    vouchers_ = vouchers;
}

void RedeemCodeButton::Awake() {
    OnButtonBase::Awake();
    // Without an enclosing canvas parent_ stays empty, and Open then shows nothing.
    if (auto* canvas = GetGameObject().GetComponentInParent<EngineUI::Canvas>(true))
        parent_ = &canvas->GetGameObject();
}

void RedeemCodeButton::Open() {
    voucherCode_.clear();
    auto* parent = parent_.Get();
    if (!parent || !factory_)
        return;
    if (blackPanelTemplate.IsValid()) {
        auto& panel = factory_->Instantiate(blackPanelTemplate, parent->GetTransform());
        blackPanel_ = &panel;
        FadeBlackPanelIn(panel, blackPanelAlpha, FadeDuration);
    }
    if (!redeemPopupTemplate.IsValid())
        return;
    auto& popup = factory_->Instantiate(redeemPopupTemplate, parent->GetTransform());
    auto* entry = popup.GetComponent<RedeemPopup>();
    if (!entry)
        return;
    redeemPopup_ = entry;
    Platform::Engine::Ref<RedeemCodeButton> self(this);
    submitted_ = entry->Submitted.Add([self](const std::string& text) {
        if (self)
            self->OnRedeemSubmitted(text);
    });
    if (auto* closeable = entry->Closeable()) {
        cancellablePopup_ = static_cast<ICancellable*>(closeable);
        cancelled_ = closeable->Cancelled().Add([self] {
            if (self)
                self->OnRedeemCancelled();
        });
    }
}

// Only drops the links to the entry popup; it does not close it.
void RedeemCodeButton::ForgetEntryPopup() {
    submitted_.Reset();
    cancelled_.Reset();
    redeemPopup_ = nullptr;
    cancellablePopup_ = nullptr;
}

void RedeemCodeButton::OnRedeemSubmitted(const std::string& text) {
    // Must precede Redeem: a reply that is ready at once can show the result popup inside that
    // call, and forgetting afterwards would drop the new popup's subscription.
    ForgetEntryPopup();
    voucherCode_ = Trimmed(text);
    Redeem(voucherCode_).Forget();
}

// Takes the code by value so that the coroutine owns its copy across the suspension.
Platform::Async::Task<void> RedeemCodeButton::Redeem(std::string code) {
    Platform::Engine::Ref<RedeemCodeButton> self(this);
    std::exception_ptr failure;
    try {
        if (!vouchers_)
            throw std::logic_error("The redeem button has no voucher client");
        auto result = co_await vouchers_->RedeemVoucher(code);
        // The button may have been destroyed during the wait, so no member may be touched before
        // this check.
        if (!self)
            co_return;
        // The cast of a null reply is null too, so it takes the error branch and is logged as
        // "null".
        if (std::dynamic_pointer_cast<Tessary::Voucher::Data::ReferralCode>(result)) {
            ShowSuccessPopup();
        } else {
            Platform::Core::Console::Error("Unknown voucher type: " +
                                           (result ? Analytics::NameOf(result->Type) : std::string("null")));
            ShowErrorPopup(texts.unknownVoucherTypeText);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Every failure ends in a popup, so the dimmed panel never stays.
    if (failure && self)
        ShowErrorPopup(failure);
}

void RedeemCodeButton::ShowSuccessPopup() {
    // Logging, the saved mark and the event come before the popup, so the redemption takes effect
    // even when no popup can be shown.
    LogAnalytics(SuccessStateName);
    MarkReferralCodeRedeemed(gameManager_.get());
    RedeemedCode().Invoke();
    auto* parent = parent_.Get();
    if (!parent || !factory_ || !successPopupTemplate.IsValid()) {
        Close();
        return;
    }
    auto& popup = factory_->Instantiate(successPopupTemplate, parent->GetTransform());
    WatchResultPopup(popup);
    // An empty header leaves the popup's existing text alone.
    if (auto* body = popup.GetComponent<PopupWithHeaderAndBody>(); body && !successText.header.empty())
        body->SetText(successText);
}

// Analytics gets the short class name and the console the full one. A std::logic_error, for
// example, logs the state "logic_error", keeps the connection text and writes "Unhandled error:
// std::logic_error".
void RedeemCodeButton::ShowErrorPopup(const std::exception_ptr& failure) {
    const std::string className = FailureClassName(failure);
    LogAnalytics(ShortClassName(className));
    const PopupText* text = &texts.connectionErrorText;
    try {
        std::rethrow_exception(failure);
    } catch (const VoucherError::Invalid&) {
        text = &texts.notFoundErrorText;
    } catch (const VoucherError::AlreadyRedeemed&) {
        text = &texts.onlyOnceErrorText;
    } catch (const VoucherError::AlreadyRedeemedType&) {
        text = &texts.onlyOnceErrorText;
    } catch (const VoucherError::OutOfRedemptions&) {
        text = &texts.noRedemptionsRemaining;
    } catch (const VoucherError::OwnVoucher&) {
        text = &texts.ownCodeErrorText;
    } catch (const VoucherError::ExpiredVoucher&) {
        text = &texts.eventFinishedErrorText;
    } catch (const VoucherError::NewUsersOnlyVoucher&) {
        text = &texts.notEligibleErrorText;
    } catch (...) {
        Platform::Core::Console::Error("Unhandled error: " + className);
    }
    ShowErrorPopup(*text);
}

void RedeemCodeButton::ShowErrorPopup(const PopupText& text) {
    auto* parent = parent_.Get();
    // With no popup to close, nothing would later fade the panel, so it is faded now.
    if (!parent || !factory_ || !errorPopupTemplate.IsValid()) {
        Close();
        return;
    }
    auto& popup = factory_->Instantiate(errorPopupTemplate, parent->GetTransform());
    WatchResultPopup(popup);
    if (auto* body = popup.GetComponent<PopupWithHeaderAndBody>())
        body->SetText(text);
}

// Ties the panel's fade to the result popup's closing. A popup without a CloseablePopup would
// never report that, so the panel fades at once.
void RedeemCodeButton::WatchResultPopup(Platform::Engine::GameObject& popup) {
    auto* closeable = popup.GetComponent<CloseablePopup>();
    if (!closeable) {
        Close();
        return;
    }
    cancellablePopup_ = static_cast<ICancellable*>(closeable);
    Platform::Engine::Ref<RedeemCodeButton> self(this);
    cancelled_ = closeable->Cancelled().Add([self] {
        if (self)
            self->OnResultClosed();
    });
}

void RedeemCodeButton::OnRedeemCancelled() {
    ForgetEntryPopup();
    Close();
}

void RedeemCodeButton::OnResultClosed() {
    cancelled_.Reset();
    cancellablePopup_ = nullptr;
    Close();
}

// Fades only the dimming panel; popups close themselves. It does nothing when no panel exists.
void RedeemCodeButton::Close() {
    if (auto* panel = blackPanel_.Get())
        FadeBlackPanelOutAndDestroy(*panel, FadeDuration);
}

// Reads the code from voucherCode_, so OnRedeemSubmitted must store it before redeeming; rejected
// codes are logged too.
void RedeemCodeButton::LogAnalytics(const std::string& state) {
    MetricsLog::Event(AnalyticsEventName, {{"State", state}, {"Code", voucherCode_}});
}

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
