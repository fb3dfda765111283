/*
 * Takes the Facebook client through initialisation and login, and links its access token to the
 * backend account. Login is the way in: it notes that a login is wanted, then starts
 * initialisation, asks for permissions or succeeds at once, depending on how far the client
 * already is. Initialisation answers later, so InitCallback reads that note to decide whether to
 * go on to a login. Linking is a step of its own that takes the token the client holds at that
 * moment, so it belongs after a successful login.
 */
#include "game/Backend/SocialLogin/FacebookLogin.h"

#include "platform/Backend/IClient.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"

FacebookLogin::FacebookLogin(std::shared_ptr<Platform::Device::SignIn::IFacebookSdk> facebook,
                             std::shared_ptr<Platform::Device::SignIn::IAppTrackingStatus> tracking,
                             std::shared_ptr<Platform::Backend::IClient> client,
                             std::shared_ptr<Orvane::Tessary::AccountLinking::ILinkCancel> linking)
    : facebook_(std::move(facebook)), tracking_(std::move(tracking)), client_(std::move(client)),
      linking_(linking) {}

void FacebookLogin::InitialiseFacebook() {
    // The success callback may be null here, since the initialisation and login paths test it
    // before calling it.
    InitialiseFacebook(nullptr, [](const Orvane::Tessary::AccountManager::Error::Base& error) {
        Platform::Core::Console::Error(error.ErrorReport);
    });
}

void FacebookLogin::InitialiseFacebook(SocialLoginCallbacks::Success successCallback,
                                       SocialLoginCallbacks::Failure errorCallback) {
    // On a client that is already initialised this only repeats the activation and calls neither
    // callback.
    if (facebook_->IsInitialized()) {
        facebook_->ActivateApp();
        return;
    }
    // The client may answer after this object is gone. The weak pointer expires with alive_, so
    // the lambda tests it before it touches `this`.
    std::weak_ptr<bool> alive = alive_;
    facebook_->Init(
        [this, alive, successCallback, errorCallback] {
            if (alive.lock())
                InitCallback(successCallback, errorCallback);
        },
        [](bool isGameShown) {
            // This handler captures nothing of the provider, so it needs no such test; it does
            // nothing when no application is running.
            if (auto* app = Platform::Engine::Application::TryCurrent())
                app->SetTimeScale(isGameShown ? 1.0f : 0.0f);
        });
}

void FacebookLogin::InitCallback(const SocialLoginCallbacks::Success& successCallback,
                                 const SocialLoginCallbacks::Failure& errorCallback) {
    // The client's answer carries no result, so its state is asked again to tell success from
    // failure.
    if (!facebook_->IsInitialized()) {
        SocialLoginDetail::Report(errorCallback, 1,
                                  "Failed to Initialize the Facebook SDK. Please try again later.");
        return;
    }
    // Only Authorized turns tracking on; a different status, or no tracking service, turns it off.
    // It is set ahead of ActivateApp so that activation runs with the choice in place.
    facebook_->SetAdvertiserTrackingEnabled(
        tracking_ && tracking_->Status() == Platform::Device::SignIn::AppTrackingAuthorization::Authorized);
    facebook_->ActivateApp();
    if (!loginRequest_)
        return;
    // This path asks with an empty permission list, while Login on a ready client names its two
    // permissions.
    if (!facebook_->IsLoggedIn())
        LogInWith({}, successCallback, errorCallback);
    else if (successCallback)
        successCallback();
}

void FacebookLogin::Login(SocialLoginCallbacks::Success successCallback,
                          SocialLoginCallbacks::Failure errorCallback) {
    // Must be set before initialisation starts, because InitCallback stops after the activation
    // without it.
    loginRequest_ = true;
    if (!facebook_->IsInitialized())
        InitialiseFacebook(std::move(successCallback), std::move(errorCallback));
    else if (!facebook_->IsLoggedIn())
        LogInWith({"public_profile", "email"}, std::move(successCallback), std::move(errorCallback));
    else if (successCallback)
        successCallback();
}

void FacebookLogin::LogInWith(const std::vector<std::string>& permissions,
                              SocialLoginCallbacks::Success successCallback,
                              SocialLoginCallbacks::Failure errorCallback) {
    std::weak_ptr<bool> alive = alive_;
    facebook_->LogInWithReadPermissions(permissions,
                                        [this, alive, successCallback, errorCallback](
                                            const Platform::Device::SignIn::FacebookLoginResult& r) {
                                            if (alive.lock())
                                                OnFacebookLoggedIn(r, successCallback, errorCallback);
                                        });
}

void FacebookLogin::OnFacebookLoggedIn(const Platform::Device::SignIn::FacebookLoginResult& result,
                                       const SocialLoginCallbacks::Success& successCallback,
                                       const SocialLoginCallbacks::Failure& errorCallback) {
    // Tested before the error text: a cancelled result with an empty error would otherwise count
    // as a success.
    if (result.Cancelled) {
        if (auto linking = linking_.lock())
            linking->CancelLink();
        return;
    }
    if (result.Error.empty()) {
        if (successCallback)
            successCallback();
        return;
    }
    SocialLoginDetail::Report(errorCallback, 1, "Facebook Auth Failed: " + result.Error);
}

void FacebookLogin::PlayFabLinkAccount(SocialLoginCallbacks::Success successCallback,
                                       SocialLoginCallbacks::Duplicated duplicatedCallback,
                                       SocialLoginCallbacks::Failure errorCallback) {
    // The token is read at the time of the call; a client without one passes on an empty string.
    SocialLoginDetail::LinkIdentity(client_, Platform::Backend::LoginProvider::Facebook,
                                    facebook_->CurrentAccessToken().value_or(std::string()),
                                    Platform::Backend::ErrorCodes::LinkedAccountAlreadyClaimed,
                                    std::move(successCallback), std::move(duplicatedCallback),
                                    std::move(errorCallback));
}

void FacebookLogin::PlayFabUnlinkAccount(SocialLoginCallbacks::Success successCallback,
                                         SocialLoginCallbacks::Failure errorCallback) {
    SocialLoginDetail::UnlinkIdentity(client_, Platform::Backend::LoginProvider::Facebook,
                                      std::move(successCallback), std::move(errorCallback));
}
