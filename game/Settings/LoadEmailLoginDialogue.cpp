/*
 * Runs the e-mail dialogue as a chain of button presses, backend calls and replies. Start
 * subscribes to the fields and asks for the account's info; the id and address it brings decide
 * later whether a login is foreign and whether a password change may run. Replies reach the
 * dialogue through a Ref that turns empty once it is destroyed, so each handler checks it first.
 * Failures of the account info, login, token and script calls meet in DisplayError, where closing_
 * lets one through. A foreign login is only marked while the dialogue lives and is dropped in
 * OnDestroy.
 */
#include "game/Settings/LoadEmailLoginDialogue.h"

#include "game/Backend/AccountManager/IManager.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "platform/Backend/IClient.h"
#include "platform/Core/Console.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Localization/StringTables.h"

namespace {

namespace Backend = Platform::Backend;
using Platform::Core::Console;
using Platform::Engine::GameObject;
using Platform::Engine::Ref;
using Platform::Engine::UI::InputField;

// A missing field reads as empty text. The static string gives the returned reference something to
// refer to after the call.
const std::string& TextOf(const Ref<InputField>& field) {
    static const std::string none;
    auto* f = field.Get();
    return f ? f->GetText() : none;
}

// Shows or hides the object that holds `child` (a field with its label, an error text).
template <typename T>
void ShowParent(const Ref<T>& child, bool shown) {
    // An unset reference is skipped, so a dialogue without this part still works.
    auto* c = child.Get();
    if (!c)
        return;
    // Without a parent the child's own object is switched instead.
    GameObject* parent = c->GetGameObject().Parent();
    (parent ? *parent : c->GetGameObject()).SetActive(shown);
}

void SetLabel(const Ref<Platform::Engine::UI::Button>& button, const std::string& text) {
    if (auto* b = button.Get())
        if (auto* label = b->GetGameObject().GetComponentInChildren<Platform::Engine::UI::Text>(true))
            label->SetText(text);
}

// The older script road reports a script's own failure in its reply: as an error of the call, so that
// it reaches the player's error like any other.
Backend::Error ScriptFailure(const Backend::ScriptExecutionError& failure) {
    // The script's two texts become one message: Error "A" and Message "B" give "A: B". The code
    // is Unknown, which is what ErrorCallback then receives.
    Backend::Error error =
        Backend::MakeError(Backend::ErrorCodes::Unknown, failure.Error + ": " + failure.Message);
    error.ApiEndpoint = "/Client/ExecuteCloudScript";
    return error;
}

// Drops a login that is not the device's own account's (`own` empty: not known, so not trusted).
void DropForeignLogin(const std::shared_ptr<Orvane::Tessary::Network::AccountManager::IManager>& accounts,
                      const std::shared_ptr<Backend::IClient>& client) {
    // The account service goes first and the client is the fallback when no service is bound; the
    // two are not both called.
    Console::Log("The e-mail login of another account is dropped: the device keeps its own account");
    if (accounts)
        accounts->ClearCredentials();
    else if (client)
        client->ForgetAllCredentials();
}

} // namespace

// Each dependency may be absent: without a client the actions return early, without the account
// service the client forgets the login itself, and without string tables the built-in texts are
// used.
void LoadEmailLoginDialogue::InjectDependencies(
    Platform::DI::Optional<Backend::IClient> client,
    Platform::DI::Optional<Orvane::Tessary::Network::AccountManager::IManager> accounts,
    Platform::DI::Optional<Platform::Localization::StringTables> strings) {
    client_ = client;
    accounts_ = accounts;
    strings_ = strings;
}

// The fallback covers both a missing table and a key the table does not hold.
std::string LoadEmailLoginDialogue::Text(const char* key, const char* fallback) const {
    if (strings_)
        if (auto text = strings_->Find(StringTable, key))
            return *text;
    return fallback;
}

void LoadEmailLoginDialogue::Start() {
    if (auto* helper = AnimationHelper::instance.Get(); helper && DialogueObject && BlackPanel)
        helper->ObjectScaleAndGreyBackgroundFadeIn(*DialogueObject.Get(), *BlackPanel.Get());
    // The callbacks below hold this Ref, not the bare pointer, because a reply may arrive after
    // the dialogue is destroyed.
    Ref<LoadEmailLoginDialogue> self(this);
    // All three fields share one handler, since the button's state depends on them together.
    // Subscribing before the info request means the address filled in later also updates the
    // button.
    for (const auto* field : {&EmailInput, &PasswordInput, &VerifyPasswordInput})
        if (auto* f = field->Get())
            edits_ += f->OnValueChanged.Add([self](const std::string&) {
                if (auto* d = self.Get())
                    d->TextChanged();
            });
    // Done before the client check, so that labels and button state are right even when there is
    // no backend.
    ShowMode(SwitchButtonText.Get());
    if (!client_) {
        Console::Error("LoadEmailLoginDialogue has no backend client");
        return;
    }
    client_->GetAccountInfo(
        {},
        [self](const Backend::GetAccountInfoResult& result) {
            auto* d = self.Get();
            if (!d)
                return;
            const auto& info = result.AccountInfo;
            std::string email;
            // Each level of the info is optional. Anything missing leaves the address empty, which
            // AccountInfoArrived takes as an account without one.
            if (info && info->PrivateInfo && info->PrivateInfo->Email)
                email = *info->PrivateInfo->Email;
            d->AccountInfoArrived(info ? info->PlayFabId : std::string(), email);
        },
        [self](const Backend::Error& error) {
            // Failing to get the info closes the dialogue, like any other failure that goes
            // through DisplayError.
            if (auto* d = self.Get())
                d->DisplayError(error);
        });
}

void LoadEmailLoginDialogue::OnDestroy() {
    edits_.Clear();
    // The mark is cleared before the drop, so one foreign login is dropped once.
    if (foreignLogin_) {
        foreignLogin_ = false;
        DropForeignLogin(accounts_, client_);
    }
}

void LoadEmailLoginDialogue::AccountInfoArrived(const std::string& playFabId, const std::string& email) {
    // Stored before the address check, because an account without an address still needs its id
    // for the foreign login test.
    ownPlayFabId_ = playFabId;
    if (email.empty())
        return;
    ownEmail_ = email;
    // Link mode's action depends on this flag; it stays false when the info names no address.
    accountEmailExisted_ = true;
    if (auto* field = EmailInput.Get())
        field->SetText(email);
}

// Two empty texts match too, so callers check separately that something was typed.
bool LoadEmailLoginDialogue::RepeatMatches() const {
    return TextOf(VerifyPasswordInput) == TextOf(PasswordInput);
}

void LoadEmailLoginDialogue::TextChanged() {
    const std::string& repeat = TextOf(VerifyPasswordInput);
    // Both modes need these two texts. With "secret1" as password, link mode stays off for the
    // repeats "" and "secret2" and turns on for "secret1"; login mode ignores the repeat.
    bool possible = !TextOf(EmailInput).empty() && !TextOf(PasswordInput).empty();
    // Linking sets the password: only a repeat that matches may do that.
    if (createAccount_)
        possible = possible && !repeat.empty() && RepeatMatches();
    if (auto* button = ActionButton.Get())
        button->SetInteractable(possible);
    // An empty repeat shows no message, so the player is not told of a difference before typing
    // it.
    if (auto* error = VerifyPasswordErrorText.Get())
        error->SetText(createAccount_ && !repeat.empty() && !RepeatMatches()
                           ? Text("EmailPasswordsDiffer", "The passwords do not match")
                           : std::string());
}

void LoadEmailLoginDialogue::ShowMode(Platform::Engine::UI::Text* switchText) {
    ShowParent(VerifyPasswordInput, createAccount_);
    ShowParent(VerifyPasswordErrorText, createAccount_);
    if (auto* forget = ForgetPasswordButton.Get())
        forget->GetGameObject().SetActive(!createAccount_);
    SetLabel(ActionButton,
             createAccount_ ? Text("EmailConfirm", ConfirmText) : Text("EmailLogIn", LogInText));
    if (switchText)
        switchText->SetText(createAccount_ ? Text("EmailSwitchToLogin", SwitchToLoginText)
                                           : Text("EmailSwitchToLink", SwitchToLinkText));
    // The button's rule depends on the mode, so it is applied again although no text has changed.
    TextChanged();
}

// The typed texts are kept across the switch; only the mode and what it shows change.
void LoadEmailLoginDialogue::SwitchButtonPressed(Platform::Engine::UI::Text& switchText) {
    createAccount_ = !createAccount_;
    ShowMode(&switchText);
}

void LoadEmailLoginDialogue::ActionButtonPressed() {
    if (closing_ || !client_)
        return;
    Ref<LoadEmailLoginDialogue> self(this);
    // Shared by the login and the token request, so either failure reports and closes in the same
    // way.
    const auto onError = [self](const Backend::Error& error) {
        if (auto* d = self.Get())
            d->DisplayError(error);
    };
    if (!createAccount_) {
        // The button's rule is checked again here, since this public method can be called without
        // going through the button.
        if (TextOf(EmailInput).empty() || TextOf(PasswordInput).empty())
            return;
        Backend::LoginWithEmailAddressRequest request{TextOf(EmailInput), TextOf(PasswordInput),
                                                      std::nullopt};
        // A reply after the dialogue went still may not leave the device on another account.
        client_->LoginWithEmailAddress(
            request,
            [self, own = ownPlayFabId_, accounts = accounts_,
             client = client_](const Backend::LoginResult& r) {
                if (auto* d = self.Get())
                    d->LoggedIn(r.PlayFabId);
                else if (own.empty() || r.PlayFabId != own)
                    DropForeignLogin(accounts, client);
            },
            onError);
        return;
    }
    // With a non-empty password, a match also proves that the repeat is not empty.
    if (!accountEmailExisted_ || TextOf(PasswordInput).empty() || !RepeatMatches())
        return;
    // The script wants the account's entity token, so the change takes two calls in turn: this
    // one, then ChangePassword from its reply.
    client_->GetEntityToken(
        {},
        [self](const Backend::GetEntityTokenResult& r) {
            if (auto* d = self.Get())
                d->ChangePassword(r.EntityToken);
        },
        onError);
}

void LoadEmailLoginDialogue::LoggedIn(const std::string& playFabId) {
    Console::Log("Login succeeded, ID is: " + playFabId);
    // Set anew by each login: one as another account marks it, and a later one as the device's own
    // account clears it again.
    foreignLogin_ = ownPlayFabId_.empty() || playFabId != ownPlayFabId_;
}

void LoadEmailLoginDialogue::ChangePassword(const std::string& token) {
    // Checked again because the dialogue may have been closed while the token was on its way.
    if (closing_ || !client_)
        return;
    Backend::ExecuteCloudScriptRequest request;
    request.FunctionName = ChangePasswordScript;
    request.FunctionParameter = {{"token", token}, {"password", TextOf(PasswordInput)}};
    Ref<LoadEmailLoginDialogue> self(this);
    client_->ExecuteCloudScript(
        request,
        [self](const Backend::ExecuteCloudScriptResult& r) {
            auto* d = self.Get();
            if (!d)
                return;
            // A call that succeeded can still carry a script error, so success is logged only when
            // r.Error is empty.
            if (r.Error)
                d->DisplayError(ScriptFailure(*r.Error));
            else
                Console::Log("Executed cloud script to change password");
        },
        [self](const Backend::Error& error) {
            if (auto* d = self.Get())
                d->DisplayError(error);
        });
}

void LoadEmailLoginDialogue::ForgetPasswordButtonPressed() {
    if (!client_)
        return;
    // Only the account's own address: the one typed for it, else the one its info gave.
    std::string address = TextOf(EmailInput);
    if (address.empty())
        address = ownEmail_;
    if (address.empty()) {
        Console::Warning("Send failed: no e-mail address to send the recovery e-mail to");
        return;
    }
    // These callbacks capture nothing, so they can run after the dialogue is gone.
    client_->SendAccountRecoveryEmail(
        {address, titleId},
        [](const Backend::SendAccountRecoveryEmailResult&) { Console::Log("send succeeded"); },
        [](const Backend::Error& error) { Console::Warning("Send failed " + error.GenerateErrorReport()); });
}

void LoadEmailLoginDialogue::DisplayError(const Backend::Error& error) {
    if (closing_)
        return;
    // Set before the callback runs, so a second failure, or a callback that leads back here,
    // returns at the check above.
    closing_ = true;
    if (ErrorCallback)
        ErrorCallback(error.Code, error.GenerateErrorReport());
    GetGameObject().Destroy();
}

void LoadEmailLoginDialogue::CloseButtonPressed() {
    // Keeps a failure that arrives before the object is gone from reaching ErrorCallback: the
    // player has already closed the dialogue.
    closing_ = true;
    GetGameObject().Destroy();
}
