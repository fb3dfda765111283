#pragma once
// FacebookLogin: the Facebook client as a social-network login, and the room scene's start-up
// initialisation of that client (Orvane::Tessary::FacebookLogin::IProvider). The game's time stands
// still while the client's interface covers it. A login the player cancelled goes to the linking
// flow's cancel path (absent in the room scene's copy), never to a callback.

#include "game/Backend/FacebookLogin/FacebookLogin.h"
#include "game/Backend/SocialLogin/SocialNetworkLogin.h"
#include "platform/DI/Interfaces.h"
#include "platform/Device/SignIn/SignIn.h"

#include <memory>

class FacebookLogin final : public ISocialNetworkLogin, public Orvane::Tessary::FacebookLogin::IProvider {
public:
    using Dependencies =
        Platform::DI::Deps<Platform::Device::SignIn::IFacebookSdk,
                           Platform::Device::SignIn::IAppTrackingStatus, Platform::Backend::IClient,
                           Platform::DI::Optional<Orvane::Tessary::AccountLinking::ILinkCancel>>;
    FacebookLogin(std::shared_ptr<Platform::Device::SignIn::IFacebookSdk> facebook,
                  std::shared_ptr<Platform::Device::SignIn::IAppTrackingStatus> tracking,
                  std::shared_ptr<Platform::Backend::IClient> client,
                  std::shared_ptr<Orvane::Tessary::AccountLinking::ILinkCancel> linking);

    Orvane::Tessary::Analytics::AccountType AccountType() const override {
        return Orvane::Tessary::Analytics::AccountType::Facebook;
    }
    std::string GetSocialNetworkName() const override { return "Facebook"; }
    void Login(SocialLoginCallbacks::Success successCallback,
               SocialLoginCallbacks::Failure errorCallback) override;
    void PlayFabLinkAccount(SocialLoginCallbacks::Success successCallback,
                            SocialLoginCallbacks::Duplicated duplicatedCallback,
                            SocialLoginCallbacks::Failure errorCallback) override;
    void PlayFabUnlinkAccount(SocialLoginCallbacks::Success successCallback,
                              SocialLoginCallbacks::Failure errorCallback) override;

    // The room scene's start: a failure is written to the console.
    void InitialiseFacebook() override;
    void InitialiseFacebook(SocialLoginCallbacks::Success successCallback,
                            SocialLoginCallbacks::Failure errorCallback);

private:
    void InitCallback(const SocialLoginCallbacks::Success& successCallback,
                      const SocialLoginCallbacks::Failure& errorCallback);
    void LogInWith(const std::vector<std::string>& permissions, SocialLoginCallbacks::Success successCallback,
                   SocialLoginCallbacks::Failure errorCallback);
    void OnFacebookLoggedIn(const Platform::Device::SignIn::FacebookLoginResult& result,
                            const SocialLoginCallbacks::Success& successCallback,
                            const SocialLoginCallbacks::Failure& errorCallback);

    std::shared_ptr<Platform::Device::SignIn::IFacebookSdk> facebook_;
    std::shared_ptr<Platform::Device::SignIn::IAppTrackingStatus> tracking_;
    std::shared_ptr<Platform::Backend::IClient> client_;
    std::weak_ptr<Orvane::Tessary::AccountLinking::ILinkCancel> linking_;
    bool loginRequest_ = false;
    // Lets the client's later callbacks find out whether this provider still lives.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
