#pragma once
// The event's redeem-a-friend's-code button and its entry popup:
//   RedeemPopup       the code-entry popup (with a CloseablePopup on its object): its submit button
//                     raises Submitted with the typed text, then closes the popup
//   RedeemCodeButton  dims the screen and opens the entry popup; a submitted code (trimmed) is
//                     redeemed with the voucher client. A referral code marks the redeemed-a-code
//                     entry of the event record and raises RedeemedCode; every other outcome, every
//                     failure included, ends in an error popup whose text the failure's kind picks.
//                     Closing any popup fades the dimming panel out.

#include "game/SpecialEvents/KindClippings/KindClippingsContent.h"
#include "game/UI/OnButtonBase.h"
#include "platform/Async/Task.h"
#include "platform/Engine/Template.h"

#include <exception>
#include <memory>
#include <string>

class CloseablePopup;
class ICancellable;
namespace Platform::Engine {
class GameObject;
namespace UI {
class InputField;
}
} // namespace Platform::Engine
namespace Orvane::Tessary::Network::Voucher {
class IManager;
}

namespace Orvane::Tessary::SpecialEvents::KindClippings {

class RedeemPopup final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::InputField> inputField;
    Platform::Event<const std::string&> Submitted;

    // Bound to the popup's submit button.
    void OnSubmitButton();
    CloseablePopup* Closeable() const { return closeablePopup_.Get(); }

protected:
    void Awake() override;

private:
    Platform::Engine::Ref<CloseablePopup> closeablePopup_;
};

class RedeemCodeButton final : public OnButtonBase {
public:
    static constexpr double FadeDuration = 0.5;
    static constexpr const char* AnalyticsEventName = "RedeemedCode";
    static constexpr const char* SuccessStateName = "Success";

    // Raised after a successful redemption.
    static Platform::Event<>& RedeemedCode();

    Platform::Engine::Template blackPanelTemplate;
    float blackPanelAlpha = 0.49f;
    Platform::Engine::Template redeemPopupTemplate;
    Platform::Engine::Template successPopupTemplate;
    Platform::Engine::Template errorPopupTemplate;
    KindClippingsPopupTexts texts;
    // Put into the success popup when it carries a header and body.
    PopupText successText;

    void InjectDependencies(Platform::DI::Optional<GameManager> gameManager,
                            std::shared_ptr<DependencyInjection::SceneObjectFactory> factory,
                            Platform::DI::Optional<Network::Voucher::IManager> vouchers);

    void Open();
    void OnRedeemSubmitted(const std::string& text);
    void OnRedeemCancelled();
    void OnResultClosed();
    void ShowSuccessPopup();
    void ShowErrorPopup(const std::exception_ptr& failure);
    void ShowErrorPopup(const PopupText& text);
    void Close();
    void LogAnalytics(const std::string& state);

    const std::string& VoucherCode() const { return voucherCode_; }
    Platform::Engine::GameObject* BlackPanel() const { return blackPanel_.Get(); }

protected:
    void Awake() override;
    void OnPressed() override { Open(); }

private:
    Platform::Async::Task<void> Redeem(std::string code);
    void ForgetEntryPopup();
    void WatchResultPopup(Platform::Engine::GameObject& popup);

    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory_;
    std::shared_ptr<Network::Voucher::IManager> vouchers_;
    Platform::Engine::Ref<Platform::Engine::GameObject> parent_;
    Platform::Engine::Ref<Platform::Engine::GameObject> blackPanel_;
    Platform::Engine::Ref<RedeemPopup> redeemPopup_;
    Platform::Engine::Ref<ICancellable> cancellablePopup_;
    Platform::Subscription submitted_;
    Platform::Subscription cancelled_;
    std::string voucherCode_;
};

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
