#include "game/Backend/SocialLogin/AppleLogin.h"

#include "platform/Backend/IClient.h"

#include <fmt/format.h>

AppleLogin::AppleLogin(std::shared_ptr<Platform::Device::SignIn::IAppleSignIn> apple,
                       std::shared_ptr<Platform::Backend::IClient> client)
    : apple_(std::move(apple)), client_(std::move(client)) {}

void AppleLogin::Login(SocialLoginCallbacks::Success successCallback,
                       SocialLoginCallbacks::Failure errorCallback) {
    if (!apple_->IsSupported()) {
        SocialLoginDetail::Report(errorCallback, 1,
                                  "Non iOS platform is not supported for linking with an Apple ID");
        return;
    }
    authManager_ = true;
    std::weak_ptr<std::optional<Platform::Device::SignIn::AppleCredential>> credential = credential_;
    apple_->LoginWithAppleId(
        true, true,
        [credential, successCallback](const Platform::Device::SignIn::AppleCredential& c) {
            if (auto kept = credential.lock())
                *kept = c;
            if (successCallback)
                successCallback();
        },
        [errorCallback](const Platform::Device::SignIn::AppleError& e) {
            SocialLoginDetail::Report(errorCallback, 1,
                                      fmt::format("Sign in with Apple failed {0} {1}", e.Code, e.Text));
        });
}

void AppleLogin::PlayFabLinkAccount(SocialLoginCallbacks::Success successCallback,
                                    SocialLoginCallbacks::Duplicated duplicatedCallback,
                                    SocialLoginCallbacks::Failure errorCallback) {
    if (!*credential_) {
        SocialLoginDetail::Report(errorCallback, 1, "Sign in with Apple has not signed in");
        return;
    }
    const auto& bytes = (*credential_)->IdentityToken;
    const std::string token(bytes.begin(), bytes.end());
    SocialLoginDetail::LinkIdentity(client_, Platform::Backend::LoginProvider::Apple, token,
                                    Platform::Backend::ErrorCodes::LinkedIdentifierAlreadyClaimed,
                                    std::move(successCallback), std::move(duplicatedCallback),
                                    std::move(errorCallback));
}

void AppleLogin::PlayFabUnlinkAccount(SocialLoginCallbacks::Success successCallback,
                                      SocialLoginCallbacks::Failure errorCallback) {
    SocialLoginDetail::UnlinkIdentity(client_, Platform::Backend::LoginProvider::Apple,
                                      std::move(successCallback), std::move(errorCallback));
}

void AppleLogin::Tick() {
    if (authManager_)
        apple_->Update();
}
