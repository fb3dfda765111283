#pragma once
// AccountLinking::Modals: the flow's screens, which only forward their buttons to the controller,
// and their shipped templates (texts from the "Account" string table).
//
//   PlatformPickerPopup              LinkFacebook, LinkApple, LinkGooglePlay, Close
//   LoadLinkAccountConfirmation      Submit (ConfirmLink), SignOut (Logout); each then hides the screen
//   LoadDuplicatedAccountDialogue    KeepCurrentButtonPressed, ReplaceButtonPressed, Close
//   LoadDuplicatedConfirmationPopUp  ConfirmButtonPressed, CancelButtonPressed
//   Screens                          the five templates: the picker, the link confirmation, the
//                                    information text, the duplicate dialogue (both accounts side by
//                                    side) and its confirmation

#include "game/UI/DisplayableScreen/IDisplayableScreen.h"
#include "game/UI/Modal/IManager.h"
#include "platform/Engine/Component.h"

#include <memory>

class AppleLogin;
class FacebookLogin;
class GooglePlayLogin;

namespace Orvane::Tessary::AccountLinking {
class AccountLinkingController;
}

namespace Orvane::Tessary::AccountLinking::Modals {

class PlatformPickerPopup final : public Platform::Engine::Component {
public:
    void InjectDependencies(std::shared_ptr<AccountLinkingController> controller,
                            std::shared_ptr<::FacebookLogin> facebook, std::shared_ptr<::AppleLogin> apple,
                            std::shared_ptr<::GooglePlayLogin> googlePlay);
    void LinkFacebook();
    void LinkApple();
    void LinkGooglePlay();
    void Close();

private:
    std::weak_ptr<AccountLinkingController> controller_;
    std::shared_ptr<::FacebookLogin> facebook_;
    std::shared_ptr<::AppleLogin> apple_;
    std::shared_ptr<::GooglePlayLogin> googlePlay_;
};

class LoadLinkAccountConfirmation final : public Platform::Engine::Component {
public:
    void InjectDependencies(std::shared_ptr<AccountLinkingController> controller,
                            std::shared_ptr<UI::DisplayableScreen::IDisplayableScreen> screen);
    void Submit();
    void SignOut();

private:
    std::weak_ptr<AccountLinkingController> controller_;
    std::weak_ptr<UI::DisplayableScreen::IDisplayableScreen> screen_;
};

class LoadDuplicatedAccountDialogue final : public Platform::Engine::Component {
public:
    void InjectDependencies(std::shared_ptr<AccountLinkingController> controller);
    void KeepCurrentButtonPressed();
    void ReplaceButtonPressed();
    void Close();

private:
    std::weak_ptr<AccountLinkingController> controller_;
};

class LoadDuplicatedConfirmationPopUp final : public Platform::Engine::Component {
public:
    void InjectDependencies(std::shared_ptr<AccountLinkingController> controller);
    void ConfirmButtonPressed();
    void CancelButtonPressed();

private:
    std::weak_ptr<AccountLinkingController> controller_;
};

struct Screens {
    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen> PlatformPicker;
    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen> LinkConfirmation;
    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen> Information;
    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen> DuplicatedAccount;
    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen> DuplicatedConfirmation;
    static const Screens& Shipped();
};

} // namespace Orvane::Tessary::AccountLinking::Modals
