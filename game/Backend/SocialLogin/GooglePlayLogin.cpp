/*
 * Signs the player in to Google Play Games and keeps the server auth code that linking later sends
 * to the backend. Login refuses a second window and remembers its callbacks; LoginToGooglePlay
 * does the sign-in, and Logout runs it again with the remembered callbacks. The answer comes
 * through a lambda that clears the open flag, stores the code and only then tells the caller, so a
 * caller can link from inside its success callback.
 */
#include "game/Backend/SocialLogin/GooglePlayLogin.h"

#include "platform/Backend/IClient.h"
#include "platform/Core/Console.h"

#include <fmt/format.h>

namespace SignIn = Platform::Device::SignIn;

GooglePlayLogin::GooglePlayLogin(std::shared_ptr<SignIn::IGooglePlayGames> games,
                                 std::shared_ptr<Platform::Backend::IClient> client,
                                 std::shared_ptr<Orvane::Tessary::Telemetry::IBackend> telemetry)
    : games_(std::move(games)), client_(std::move(client)), telemetry_(std::move(telemetry)) {}

void GooglePlayLogin::Breadcrumb(const std::string& message) const {
    if (telemetry_)
        telemetry_->AddBreadCrumb(message, std::string("GooglePlayLogin"),
                                  Orvane::Tessary::Telemetry::LogLevel::Info);
}

std::string GooglePlayLogin::GetSocialNetworkName() const {
    // A signed-in player whose name is not available falls through to the plain name as well.
    if (games_->IsAuthenticated())
        if (auto name = games_->LocalUserName())
            return *name + "\n(Google Play)";
    return "Google Play";
}

void GooglePlayLogin::Login(SocialLoginCallbacks::Success successCallback,
                            SocialLoginCallbacks::Failure errorCallback) {
    // Written ahead of the test below, so that ignored calls leave a trace too.
    Breadcrumb(fmt::format("Try login. Is the window already open? {0}", isOpen_ ? "True" : "False"));
    if (isOpen_)
        return;
    isOpen_ = true;
    // Copied for Logout before the parameters are moved away two lines below.
    successCallback_ = successCallback;
    errorCallback_ = errorCallback;
    LoginToGooglePlay(std::move(successCallback), std::move(errorCallback));
}

void GooglePlayLogin::LoginToGooglePlay(SocialLoginCallbacks::Success successCallback,
                                        SocialLoginCallbacks::Failure errorCallback) {
    Breadcrumb("Create config");
    SignIn::GooglePlayConfiguration configuration;
    configuration.OAuthScopes.push_back("profile");
    configuration.RequestServerAuthCode = true;
    configuration.ForceRefresh = false;
    Breadcrumb("Initialize");
    games_->InitializeInstance(configuration);
    Breadcrumb("Enable logs");
#if TESSARY_DEV_TOOLS
    games_->SetDebugLogEnabled(true);
#else
    games_->SetDebugLogEnabled(false);
#endif
    // The name is read before SignOut so that the breadcrumb tells who was signed in; "null"
    // stands for nobody.
    Breadcrumb("Sign out from local user: " + games_->LocalUserName().value_or("null"));
    games_->SignOut();
    Breadcrumb("Check authentication");
    // Both answers below may come after this object is destroyed, so they test this before using a
    // member.
    std::weak_ptr<bool> alive = alive_;
    // Comes after SignOut, so this branch runs only if the client still reports a signed-in
    // player.
    if (games_->IsAuthenticated()) {
        Breadcrumb("Is authenticated");
        games_->GetAnotherServerAuthCode(false, [this, alive, successCallback](const std::string& code) {
            if (!alive.lock())
                return;
            Breadcrumb("Received a new auth code");
            isOpen_ = false;
            serverAuthCode_ = code;
            if (successCallback)
                successCallback();
        });
        return;
    }
    Breadcrumb("Is NOT authenticated");
    games_->Authenticate(
        true, [this, alive, successCallback, errorCallback](SignIn::GooglePlaySignInStatus status) {
            if (!alive.lock())
                return;
            // Cleared before the status is looked at: a failed sign-in also frees Login, and a
            // callback may start a new one.
            isOpen_ = false;
            if (status != SignIn::GooglePlaySignInStatus::Success) {
                // The exact status goes to the console only; the caller gets code 1 and a fixed
                // text.
                Platform::Core::Console::Error(
                    fmt::format("Google Play Authenticate failed with status: {0}", SignIn::NameOf(status)));
                SocialLoginDetail::Report(errorCallback, 1, "Authentication with Google Play failed.");
                return;
            }
            Breadcrumb("Signed in");
            serverAuthCode_ = games_->GetServerAuthCode();
            if (successCallback)
                successCallback();
        });
}

// Continues with the callbacks of the last Login that was accepted; an ignored one never stored
// its own.
void GooglePlayLogin::Logout() {
    Breadcrumb("Logout");
    games_->SignOut();
    LoginToGooglePlay(successCallback_, errorCallback_);
}

void GooglePlayLogin::PlayFabLinkAccount(SocialLoginCallbacks::Success successCallback,
                                         SocialLoginCallbacks::Duplicated duplicatedCallback,
                                         SocialLoginCallbacks::Failure errorCallback) {
    Breadcrumb("Trying account link");
    // The lambda shares ownership of the client instead of holding `this`, so it stays usable
    // after this object is gone.
    auto games = games_;
    SocialLoginDetail::LinkIdentity(
        client_, Platform::Backend::LoginProvider::GooglePlay, serverAuthCode_,
        Platform::Backend::ErrorCodes::LinkedAccountAlreadyClaimed, std::move(successCallback),
        std::move(duplicatedCallback), std::move(errorCallback),
        [games](std::function<void(const std::string&)> logIn) {
            games->GetAnotherServerAuthCode(true, [logIn](const std::string& code) { logIn(code); });
        });
}

void GooglePlayLogin::PlayFabUnlinkAccount(SocialLoginCallbacks::Success successCallback,
                                           SocialLoginCallbacks::Failure errorCallback) {
    SocialLoginDetail::UnlinkIdentity(client_, Platform::Backend::LoginProvider::GooglePlay,
                                      std::move(successCallback), std::move(errorCallback));
}
