#pragma once
// Device::SignIn: the outside sign-in services' clients. Every result arrives on a later frame on
// the main thread, never inside the call (Apple's only inside its per-frame Update).
//
//   AppleCredential / AppleError   what Sign in with Apple answers
//   IAppleSignIn                   supported here?, login with the Apple ID, the per-frame update
//   FacebookLoginResult            a read-permission login's end: cancelled, error text, or neither
//   IFacebookSdk                   init (completion and hide handlers), app activation, login, token,
//                                  advertiser tracking
//   IAppTrackingStatus             the device's app-tracking authorisation
//   GooglePlayConfiguration        scopes and the server-auth-code request of the Google client
//   GooglePlaySignInStatus         how an authentication ended
//   IGooglePlayGames               configuration, debug log, local user, sign out, authenticate,
//                                  server auth codes
//
// Tokens, credentials and server auth codes are login secrets: nothing here logs them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Device::SignIn {

struct AppleCredential {
    std::string User;
    std::vector<uint8_t> IdentityToken; // UTF-8 text as bytes
};
struct AppleError {
    int Code = 0;
    std::string Text;
};

class IAppleSignIn {
public:
    virtual ~IAppleSignIn() = default;
    virtual bool IsSupported() const = 0;
    // Starts a login with the Apple ID; one of the two callbacks runs inside a later Update.
    virtual void LoginWithAppleId(bool requestFullName, bool requestEmail,
                                  std::function<void(const AppleCredential&)> onSuccess,
                                  std::function<void(const AppleError&)> onError) = 0;
    // Pumps the client once; called every frame while a login may be pending.
    virtual void Update() = 0;
};

struct FacebookLoginResult {
    bool Cancelled = false;
    std::string Error; // empty on success
};

class IFacebookSdk {
public:
    virtual ~IFacebookSdk() = default;
    virtual bool IsInitialized() const = 0;
    // onHide is told whether the game is shown again (false while the client's interface covers it).
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHide) = 0;
    virtual void ActivateApp() = 0;
    virtual bool IsLoggedIn() const = 0;
    // An empty list asks for the client's default permissions.
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const FacebookLoginResult&)> onResult) = 0;
    // The current access token's text; none when logged out.
    virtual std::optional<std::string> CurrentAccessToken() const = 0;
    virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
};

enum class AppTrackingAuthorization { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

class IAppTrackingStatus {
public:
    virtual ~IAppTrackingStatus() = default;
    virtual AppTrackingAuthorization Status() const = 0;
};

struct GooglePlayConfiguration {
    std::vector<std::string> OAuthScopes;
    bool RequestServerAuthCode = false;
    bool ForceRefresh = false;
};

enum class GooglePlaySignInStatus {
    Success = 0,
    UiSignInRequired = 1,
    DeveloperError = 2,
    NetworkError = 3,
    InternalError = 4,
    Canceled = 5,
    AlreadyInProgress = 6,
    Failed = 7,
    NotAuthenticated = 8
};
const char* NameOf(GooglePlaySignInStatus status);

class IGooglePlayGames {
public:
    virtual ~IGooglePlayGames() = default;
    virtual void InitializeInstance(const GooglePlayConfiguration& configuration) = 0;
    virtual void SetDebugLogEnabled(bool enabled) = 0;
    // The signed-in user's display name; none while nobody is signed in.
    virtual std::optional<std::string> LocalUserName() const = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void SignOut() = 0;
    // alwaysPrompt: the player always sees the account chooser.
    virtual void Authenticate(bool alwaysPrompt, std::function<void(GooglePlaySignInStatus)> onEnd) = 0;
    // The server auth code of the last successful authentication; empty without one.
    virtual std::string GetServerAuthCode() const = 0;
    virtual void GetAnotherServerAuthCode(bool reAuthenticate,
                                          std::function<void(const std::string&)> onCode) = 0;
};

} // namespace Platform::Device::SignIn
