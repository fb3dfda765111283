#pragma once
// The social-network login providers' shared shapes. A provider signs the player in to an outside
// identity service and attaches that identity to, or detaches it from, the backend account logged
// in now. Every callback may be absent; a provider calls only those present, on the main thread.
//
//   ISocialNetworkLogin            the five operations the account-linking flow drives
//   AccountLinking::ILogout        a provider whose player can sign out and pick another identity
//   AccountLinking::ILinkCancel    the flow's cancel path, for a login the player cancelled
//   SocialLoginCallbacks           the callback types

#include "game/Analytics/Types.h"
#include "game/Backend/AccountManager/IManager.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform::Backend {
struct LoginResult;
struct Error;
class IClient;
enum class LoginProvider;
} // namespace Platform::Backend

namespace SocialLoginCallbacks {
using Success = std::function<void()>;
using Failure = std::function<void(const Orvane::Tessary::AccountManager::Error::Base&)>;
// The login of the account that already owns the identity, with its player data.
using Duplicated = std::function<void(const Platform::Backend::LoginResult&)>;
} // namespace SocialLoginCallbacks

class ISocialNetworkLogin {
public:
    virtual ~ISocialNetworkLogin() = default;
    virtual Orvane::Tessary::Analytics::AccountType AccountType() const = 0;
    virtual std::string GetSocialNetworkName() const = 0;
    virtual void Login(SocialLoginCallbacks::Success successCallback,
                       SocialLoginCallbacks::Failure errorCallback) = 0;
    virtual void PlayFabLinkAccount(SocialLoginCallbacks::Success successCallback,
                                    SocialLoginCallbacks::Duplicated duplicatedCallback,
                                    SocialLoginCallbacks::Failure errorCallback) = 0;
    virtual void PlayFabUnlinkAccount(SocialLoginCallbacks::Success successCallback,
                                      SocialLoginCallbacks::Failure errorCallback) = 0;
};

namespace Orvane::Tessary::AccountLinking {

class ILogout {
public:
    virtual ~ILogout() = default;
    virtual void Logout() = 0;
};

class ILinkCancel {
public:
    virtual ~ILinkCancel() = default;
    virtual void CancelLink() = 0;
};

} // namespace Orvane::Tessary::AccountLinking

namespace SocialLoginDetail {
// The error a failed backend operation hands on: the backend's code and the client's report.
Orvane::Tessary::AccountManager::Error::Base BackendFailure(const Platform::Backend::Error& error);
// Calls the callback when present.
void Report(const SocialLoginCallbacks::Failure& callback, int code, const std::string& text);
// How the login of an owned identity gets its token: at once, or (Google Play) a fresh one.
using LoginToken = std::function<void(std::function<void(const std::string&)>)>;
// Links the identity to the logged-in account. When `duplicateCode` says another account owns it,
// logs in as that account (with its player data) and hands the login to `duplicated`; without a
// `duplicated` callback the claim goes to `failure` and no login is made.
void LinkIdentity(const std::shared_ptr<Platform::Backend::IClient>& client,
                  Platform::Backend::LoginProvider provider, const std::string& token, int duplicateCode,
                  SocialLoginCallbacks::Success success, SocialLoginCallbacks::Duplicated duplicated,
                  SocialLoginCallbacks::Failure failure, LoginToken loginToken = nullptr);
void UnlinkIdentity(const std::shared_ptr<Platform::Backend::IClient>& client,
                    Platform::Backend::LoginProvider provider, SocialLoginCallbacks::Success success,
                    SocialLoginCallbacks::Failure failure);
} // namespace SocialLoginDetail
