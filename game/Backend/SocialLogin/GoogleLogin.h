#pragma once
// GoogleLogin (development builds only, bound nowhere): a plain Google account as a social-network
// login. Login opens Google's authorisation page in the browser; the code the player copies from it
// is linked by DebugLogin. The code is a login secret: it is never logged.

#if TESSARY_DEV_TOOLS

#include "game/Backend/SocialLogin/SocialNetworkLogin.h"
#include "platform/DI/Interfaces.h"
#include "platform/Device/UrlOpener.h"

#include <memory>
#include <string>

namespace GoogleAuthenticator {
inline constexpr const char* RedirectUri = "urn:ietf:wg:oauth:2.0:oob";
inline constexpr const char* AuthorizationPage = "https://accounts.google.com/o/oauth2/v2/auth";
// The authorisation page's address for the OAuth client id.
std::string AuthCodeUrl(const std::string& clientId);
// Opens that page in the browser.
void GetAuthCode(Platform::Device::IUrlOpener& opener, const std::string& clientId);
} // namespace GoogleAuthenticator

class GoogleLogin final : public ISocialNetworkLogin {
public:
    using Dependencies = Platform::DI::Deps<Platform::Device::IUrlOpener, Platform::Backend::IClient>;
    GoogleLogin(std::shared_ptr<Platform::Device::IUrlOpener> opener,
                std::shared_ptr<Platform::Backend::IClient> client)
        : opener_(std::move(opener)), client_(std::move(client)) {}

    // The OAuth client id: a setting.
    std::string ClientId;
    std::string debugCode;

    Orvane::Tessary::Analytics::AccountType AccountType() const override {
        return Orvane::Tessary::Analytics::AccountType::GoogleAccount;
    }
    std::string GetSocialNetworkName() const override { return "Google Account"; }
    // Opens the authorisation page; calls neither callback.
    void Login(SocialLoginCallbacks::Success successCallback,
               SocialLoginCallbacks::Failure errorCallback) override;
    // Links `debugCode`; a failure calls nothing.
    void PlayFabLinkAccount(SocialLoginCallbacks::Success successCallback,
                            SocialLoginCallbacks::Duplicated duplicatedCallback,
                            SocialLoginCallbacks::Failure errorCallback) override;
    void PlayFabUnlinkAccount(SocialLoginCallbacks::Success, SocialLoginCallbacks::Failure) override {}
    // Links `debugCode`, logging the outcome (never the code) as warnings.
    void DebugLogin();

private:
    std::shared_ptr<Platform::Device::IUrlOpener> opener_;
    std::shared_ptr<Platform::Backend::IClient> client_;
};

#endif
