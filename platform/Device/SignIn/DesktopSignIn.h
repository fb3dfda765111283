#pragma once
// The desktop program's sign-in stand-ins. There is no outside service here: each signs in as the
// local identity named in "SignIn.json" of the data folder ({"GooglePlay": "ana", "Facebook":
// "ana"}), read at each sign-in, with a token made from the service and the name (the same name
// gives the same token on every device). Without a readable entry the sign-in fails, saying why on
// the console. Sign in with Apple is not supported off the Apple platforms. Against the real backend
// service (`Identities::None`) no stand-in signs in: each fails as not available on this platform,
// since the service would take no made-up token.
//
//   SignInIdentities::Read   the name for a service, or why there is none
//   DesktopAppleSignIn, DesktopFacebookSdk, DesktopAppTrackingStatus, DesktopGooglePlayGames

#include "platform/Device/SignIn/SignIn.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Platform::Device::SignIn {

// Where the stand-ins' identities come from.
enum class Identities { FromFile, None };

struct SignInIdentities {
    static constexpr const char* FileName = "SignIn.json";
    static constexpr size_t MaxFileBytes = 64 * 1024;
    static constexpr size_t MaxNameBytes = 64;
    struct Entry {
        std::optional<std::string> Name;
        std::string Why; // when there is no name
    };
    // `service` is "GooglePlay" or "Facebook". A name is 1..64 bytes of printable text.
    static Entry Read(const std::filesystem::path& dataFolder, const std::string& service);
    // The stand-in token of a name: stable, and never the name itself.
    static std::string TokenFor(const std::string& service, const std::string& name);
};

class DesktopAppleSignIn final : public IAppleSignIn {
public:
    bool IsSupported() const override { return false; }
    // Never started on the desktop (IsSupported); answers the error at the next Update if asked.
    void LoginWithAppleId(bool requestFullName, bool requestEmail,
                          std::function<void(const AppleCredential&)> onSuccess,
                          std::function<void(const AppleError&)> onError) override;
    void Update() override;

private:
    std::function<void(const AppleError&)> pendingError_;
};

class DesktopFacebookSdk final : public IFacebookSdk {
public:
    explicit DesktopFacebookSdk(std::filesystem::path dataFolder,
                                Identities identities = Identities::FromFile)
        : dataFolder_(std::move(dataFolder)), identities_(identities) {}
    bool IsInitialized() const override { return state_->initialized; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHide) override;
    void ActivateApp() override {}
    bool IsLoggedIn() const override { return state_->token.has_value(); }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const FacebookLoginResult&)> onResult) override;
    std::optional<std::string> CurrentAccessToken() const override { return state_->token; }
    void SetAdvertiserTrackingEnabled(bool) override {}

private:
    struct State {
        bool initialized = false;
        std::optional<std::string> token;
    };
    std::filesystem::path dataFolder_;
    Identities identities_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

class DesktopAppTrackingStatus final : public IAppTrackingStatus {
public:
    AppTrackingAuthorization Status() const override { return AppTrackingAuthorization::Denied; }
};

class DesktopGooglePlayGames final : public IGooglePlayGames {
public:
    explicit DesktopGooglePlayGames(std::filesystem::path dataFolder,
                                    Identities identities = Identities::FromFile)
        : dataFolder_(std::move(dataFolder)), identities_(identities) {}
    void InitializeInstance(const GooglePlayConfiguration&) override {}
    void SetDebugLogEnabled(bool) override {}
    std::optional<std::string> LocalUserName() const override { return state_->user; }
    bool IsAuthenticated() const override { return state_->user.has_value(); }
    void SignOut() override;
    void Authenticate(bool alwaysPrompt, std::function<void(GooglePlaySignInStatus)> onEnd) override;
    std::string GetServerAuthCode() const override { return state_->code; }
    void GetAnotherServerAuthCode(bool reAuthenticate,
                                  std::function<void(const std::string&)> onCode) override;

private:
    struct State {
        std::optional<std::string> user;
        std::string code;
    };
    std::filesystem::path dataFolder_;
    Identities identities_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace Platform::Device::SignIn
