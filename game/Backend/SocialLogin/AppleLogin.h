#pragma once
// AppleLogin: Sign in with Apple as a social-network login. Ticked every frame, so the Apple
// client's callbacks (which arrive only inside its update) reach the flow.

#include "game/Backend/SocialLogin/SocialNetworkLogin.h"
#include "platform/DI/Interfaces.h"
#include "platform/Device/SignIn/SignIn.h"

#include <memory>
#include <optional>

class AppleLogin final : public ISocialNetworkLogin, public Platform::DI::ITickable {
public:
    using Dependencies =
        Platform::DI::Deps<Platform::Device::SignIn::IAppleSignIn, Platform::Backend::IClient>;
    AppleLogin(std::shared_ptr<Platform::Device::SignIn::IAppleSignIn> apple,
               std::shared_ptr<Platform::Backend::IClient> client);

    Orvane::Tessary::Analytics::AccountType AccountType() const override {
        return Orvane::Tessary::Analytics::AccountType::Apple;
    }
    std::string GetSocialNetworkName() const override { return "Apple ID"; }
    void Login(SocialLoginCallbacks::Success successCallback,
               SocialLoginCallbacks::Failure errorCallback) override;
    void PlayFabLinkAccount(SocialLoginCallbacks::Success successCallback,
                            SocialLoginCallbacks::Duplicated duplicatedCallback,
                            SocialLoginCallbacks::Failure errorCallback) override;
    void PlayFabUnlinkAccount(SocialLoginCallbacks::Success successCallback,
                              SocialLoginCallbacks::Failure errorCallback) override;
    void Tick() override;

private:
    std::shared_ptr<Platform::Device::SignIn::IAppleSignIn> apple_;
    std::shared_ptr<Platform::Backend::IClient> client_;
    bool authManager_ = false; // a login was started, so the client is pumped
    std::shared_ptr<std::optional<Platform::Device::SignIn::AppleCredential>> credential_ =
        std::make_shared<std::optional<Platform::Device::SignIn::AppleCredential>>();
};
