#pragma once
// LoadEmailLoginDialogue: the older e-mail dialogue. It opens in the mode that links a new e-mail
// (createAccount), whose action changes the account's password; the switch button turns it into the
// login mode, whose action logs in with e-mail and password, and back. It talks to the backend client
// itself, so that a failure reaches ErrorCallback with the backend's own code and report.
//
//   Start                  the popup entrance, then the account's info: its own address goes into
//                          EmailInput (accountEmailExisted)
//   TextChanged            ActionButton is interactable with an e-mail and a password and, in link
//                          mode, a repeated password equal to the password
//   SwitchButtonPressed    link mode: the repeated password shown, "Confirm", "Switch to Login", no
//                          forgot-password button; login mode: the repeat hidden, "Log In", "Switch to
//                          Link New Email", the forgot-password button shown
//   ActionButtonPressed    login mode: LoginWithEmailAddress ("Login succeeded, ID is: " and the
//                          backend's player id); link mode, only when the account has an address: its
//                          entity token, then the script "changePassword" {token, password}
//                          ("Executed cloud script to change password")
//   ForgetPasswordButtonPressed   one recovery request to the account's own address (the typed one,
//                          else the account's), with the title id setting; only logged
//   DisplayError           ErrorCallback(code, report) once, then the dialogue goes
//   CloseButtonPressed     the dialogue goes
//
// A login that names an account other than the device's own is dropped when the dialogue goes
// (AccountManager::IManager::ClearCredentials), so the device never stays on an account it does not
// own. The password fields are masked and their texts are never logged.

#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform::Backend {
class IClient;
struct Error;
} // namespace Platform::Backend
namespace Platform::Engine::UI {
class Button;
class InputField;
class Text;
} // namespace Platform::Engine::UI
namespace Platform::Localization {
class StringTables;
}
namespace Orvane::Tessary::Network::AccountManager {
class IManager;
}

class LoadEmailLoginDialogue final : public Platform::Engine::Component {
public:
    static constexpr const char* StringTable = "Account";
    // The texts, also the string table's fallbacks.
    static constexpr const char* LogInText = "Log In";
    static constexpr const char* ConfirmText = "Confirm";
    static constexpr const char* SwitchToLinkText = "Switch to Link New Email";
    static constexpr const char* SwitchToLoginText = "Switch to Login";
    static constexpr const char* ChangePasswordScript = "changePassword";

    Platform::Engine::Ref<Platform::Engine::GameObject> BlackPanel;
    Platform::Engine::Ref<Platform::Engine::GameObject> DialogueObject;
    Platform::Engine::Ref<Platform::Engine::UI::InputField> EmailInput;
    Platform::Engine::Ref<Platform::Engine::UI::InputField> PasswordInput;
    Platform::Engine::Ref<Platform::Engine::UI::InputField> VerifyPasswordInput;
    Platform::Engine::Ref<Platform::Engine::UI::Text> PasswordErrorText;
    Platform::Engine::Ref<Platform::Engine::UI::Text> VerifyPasswordErrorText;
    Platform::Engine::Ref<Platform::Engine::UI::Text> TitleText;
    Platform::Engine::Ref<Platform::Engine::UI::Button> ActionButton;
    Platform::Engine::Ref<Platform::Engine::UI::Button> ForgetPasswordButton;
    // The switch button's label, set to the first mode's way back when the dialogue starts.
    Platform::Engine::Ref<Platform::Engine::UI::Text> SwitchButtonText;
    // The backend title the recovery e-mail names (a setting).
    std::string titleId;
    // Takes the backend's error code and its report.
    std::function<void(int errorCode, const std::string& errorReport)> ErrorCallback;

    void
    InjectDependencies(Platform::DI::Optional<Platform::Backend::IClient> client,
                       Platform::DI::Optional<Orvane::Tessary::Network::AccountManager::IManager> accounts,
                       Platform::DI::Optional<Platform::Localization::StringTables> strings);

    void TextChanged();
    // `switchText` is the switch button's own text, which reads the way back.
    void SwitchButtonPressed(Platform::Engine::UI::Text& switchText);
    void ActionButtonPressed();
    void ForgetPasswordButtonPressed();
    void DisplayError(const Platform::Backend::Error& error);
    void CloseButtonPressed();

    bool CreateAccount() const { return createAccount_; }
    bool AccountEmailExisted() const { return accountEmailExisted_; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void AccountInfoArrived(const std::string& playFabId, const std::string& email);
    void LoggedIn(const std::string& playFabId);
    void ChangePassword(const std::string& token);
    // Shows the current mode; `switchText`, when given, reads the way back.
    void ShowMode(Platform::Engine::UI::Text* switchText);
    bool RepeatMatches() const;
    std::string Text(const char* key, const char* fallback) const;

    std::shared_ptr<Platform::Backend::IClient> client_;
    std::shared_ptr<Orvane::Tessary::Network::AccountManager::IManager> accounts_;
    std::shared_ptr<Platform::Localization::StringTables> strings_;
    bool createAccount_ = true;
    bool accountEmailExisted_ = false;
    // The device's own account, from its info; a login as anyone else is dropped when the dialogue goes.
    std::string ownPlayFabId_;
    std::string ownEmail_;
    bool foreignLogin_ = false;
    bool closing_ = false;
    Platform::SubscriptionBag edits_;
};
