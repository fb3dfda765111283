#pragma once
// GooglePlayLogin: Google Play Games as a social-network login. The player always sees the account
// chooser; signing out (AccountLinking::ILogout) opens it again and the flow continues where the
// first sign-in would have. Every step leaves a "GooglePlayLogin" breadcrumb; no server auth code
// ever reaches one.

#include "game/Backend/SocialLogin/SocialNetworkLogin.h"
#include "game/Telemetry/IBackend.h"
#include "platform/DI/Interfaces.h"
#include "platform/Device/SignIn/SignIn.h"

#include <memory>

class GooglePlayLogin final : public ISocialNetworkLogin, public Orvane::Tessary::AccountLinking::ILogout {
public:
    using Dependencies = Platform::DI::Deps<Platform::Device::SignIn::IGooglePlayGames,
                                            Platform::Backend::IClient, Orvane::Tessary::Telemetry::IBackend>;
    GooglePlayLogin(std::shared_ptr<Platform::Device::SignIn::IGooglePlayGames> games,
                    std::shared_ptr<Platform::Backend::IClient> client,
                    std::shared_ptr<Orvane::Tessary::Telemetry::IBackend> telemetry);

    Orvane::Tessary::Analytics::AccountType AccountType() const override {
        return Orvane::Tessary::Analytics::AccountType::GooglePlay;
    }
    // The signed-in player's name and "\n(Google Play)"; "Google Play" while nobody is signed in.
    std::string GetSocialNetworkName() const override;
    // Ignored while a sign-in window is open.
    void Login(SocialLoginCallbacks::Success successCallback,
               SocialLoginCallbacks::Failure errorCallback) override;
    void PlayFabLinkAccount(SocialLoginCallbacks::Success successCallback,
                            SocialLoginCallbacks::Duplicated duplicatedCallback,
                            SocialLoginCallbacks::Failure errorCallback) override;
    void PlayFabUnlinkAccount(SocialLoginCallbacks::Success successCallback,
                              SocialLoginCallbacks::Failure errorCallback) override;
    void Logout() override;

    bool IsOpen() const { return isOpen_; }

private:
    void LoginToGooglePlay(SocialLoginCallbacks::Success successCallback,
                           SocialLoginCallbacks::Failure errorCallback);
    void Breadcrumb(const std::string& message) const;

    std::shared_ptr<Platform::Device::SignIn::IGooglePlayGames> games_;
    std::shared_ptr<Platform::Backend::IClient> client_;
    std::shared_ptr<Orvane::Tessary::Telemetry::IBackend> telemetry_;
    bool isOpen_ = false;
    std::string serverAuthCode_;
    SocialLoginCallbacks::Success successCallback_;
    SocialLoginCallbacks::Failure errorCallback_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
