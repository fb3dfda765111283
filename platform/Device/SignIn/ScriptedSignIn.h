/*
 * Lets a test play the sign-in services by hand. A request is logged and its callback stored;
 * nothing answers until the test calls the matching Finish method or, for Apple, queues an answer
 * and then calls Update. The Finish methods change the visible state first, then take the callback
 * out and run it, so code inside the callback sees the finished state. Each client stores one
 * callback per kind of request, so a repeated request replaces the one before. Public fields let a
 * test set up or inspect state directly.
 */
#pragma once
// Scriptable sign-in clients for tests: each records what it was asked, in order, in Log(), and
// holds its callbacks until the test finishes them (Apple's only inside Update, as the real one).
//
//   ScriptedAppleSignIn, ScriptedFacebookSdk, ScriptedAppTrackingStatus, ScriptedGooglePlayGames

#include "platform/Device/SignIn/SignIn.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Device::SignIn {

// Answers in two steps: Succeed or Fail stores answer_, and the next Update delivers it. Only one
// answer is stored, so a Fail straight after a Succeed replaces it.
class ScriptedAppleSignIn final : public IAppleSignIn {
public:
    bool supported = true;
    std::vector<std::string> log;
    int updates = 0;

    bool IsSupported() const override { return supported; }
    void LoginWithAppleId(bool, bool, std::function<void(const AppleCredential&)> onSuccess,
                          std::function<void(const AppleError&)> onError) override {
        log.push_back("LoginWithAppleId");
        onSuccess_ = std::move(onSuccess);
        onError_ = std::move(onError);
    }
    // The next Update answers with this.
    void Succeed(AppleCredential credential) {
        // The credential is copied now, but onSuccess_ is looked up when Update runs, so the
        // answer may be queued before LoginWithAppleId is called. The lambda captures this, so a
        // copied client would answer through the original.
        answer_ = [this, credential] {
            if (onSuccess_)
                onSuccess_(credential);
        };
    }
    void Fail(AppleError error) {
        answer_ = [this, error] {
            if (onError_)
                onError_(error);
        };
    }
    void Update() override {
        // Counted even when no answer is queued, so a test can tell whether the client is being
        // pumped.
        ++updates;
        // Emptying answer_ before the call delivers each answer once and lets the callback queue
        // another for a later Update.
        if (auto answer = std::exchange(answer_, nullptr))
            answer();
    }

private:
    std::function<void(const AppleCredential&)> onSuccess_;
    std::function<void(const AppleError&)> onError_;
    std::function<void()> answer_;
};

// Init and login each wait for their own Finish method, so a test can end them in either order.
class ScriptedFacebookSdk final : public IFacebookSdk {
public:
    bool initialized = false;
    bool loggedIn = false;
    std::string token = "facebook-token-of-the-test";
    std::vector<std::string> log;
    // One entry per login request, in order; an empty inner list means that request named no
    // permissions.
    std::vector<std::vector<std::string>> permissionsAsked;
    // Empty until SetAdvertiserTrackingEnabled is called, which separates never asked from set to
    // false.
    std::optional<bool> advertiserTracking;

    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHide) override {
        log.push_back("Init");
        onInit_ = std::move(onInitComplete);
        // Kept in a public field so that a test can call it to act out the game being covered and
        // shown again.
        hide = std::move(onHide);
    }
    void ActivateApp() override { log.push_back("ActivateApp"); }
    bool IsLoggedIn() const override { return loggedIn; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const FacebookLoginResult&)> onResult) override {
        log.push_back("LogInWithReadPermissions");
        permissionsAsked.push_back(permissions);
        onLogin_ = std::move(onResult);
    }
    std::optional<std::string> CurrentAccessToken() const override {
        // The token field always holds text, but callers see it only while loggedIn is true.
        return loggedIn ? std::optional<std::string>(token) : std::nullopt;
    }
    void SetAdvertiserTrackingEnabled(bool enabled) override { advertiserTracking = enabled; }

    // Ends the initialisation; `ok` false leaves the client uninitialised.
    void FinishInit(bool ok) {
        initialized = ok;
        // The completion callback runs even when ok is false, so the caller has to check
        // IsInitialized to learn the outcome.
        if (auto done = std::exchange(onInit_, nullptr))
            done();
    }
    void FinishLogin(FacebookLoginResult result) {
        // Only a result that is neither cancelled nor in error logs in. Any other result leaves
        // loggedIn as it was, so an earlier login survives a later cancelled one.
        if (!result.Cancelled && result.Error.empty())
            loggedIn = true;
        if (auto done = std::exchange(onLogin_, nullptr))
            done(result);
    }
    std::function<void(bool)> hide;

private:
    std::function<void()> onInit_;
    std::function<void(const FacebookLoginResult&)> onLogin_;
};

class ScriptedAppTrackingStatus final : public IAppTrackingStatus {
public:
    AppTrackingAuthorization status = AppTrackingAuthorization::Authorized;
    AppTrackingAuthorization Status() const override { return status; }
};

// Authentication and server-code requests are held separately, and the two Pending methods tell a
// test which of them still waits.
class ScriptedGooglePlayGames final : public IGooglePlayGames {
public:
    std::vector<std::string> log;
    std::optional<std::string> user;
    std::string code;
    // Empty until InitializeInstance is called; afterwards it holds a copy of the latest
    // configuration.
    std::optional<GooglePlayConfiguration> configuration;
    std::optional<bool> debugLog;

    void InitializeInstance(const GooglePlayConfiguration& c) override {
        log.push_back("InitializeInstance");
        configuration = c;
    }
    void SetDebugLogEnabled(bool enabled) override {
        log.push_back("SetDebugLogEnabled");
        debugLog = enabled;
    }
    std::optional<std::string> LocalUserName() const override { return user; }
    bool IsAuthenticated() const override { return user.has_value(); }
    void SignOut() override {
        log.push_back("SignOut");
        user.reset();
    }
    void Authenticate(bool alwaysPrompt, std::function<void(GooglePlaySignInStatus)> onEnd) override {
        // The prompt choice is part of the log text, so a test can check it by comparing strings.
        log.push_back(alwaysPrompt ? "Authenticate(always prompt)" : "Authenticate");
        onAuth_ = std::move(onEnd);
    }
    std::string GetServerAuthCode() const override { return code; }
    void GetAnotherServerAuthCode(bool reAuthenticate,
                                  std::function<void(const std::string&)> onCode) override {
        log.push_back(reAuthenticate ? "GetAnotherServerAuthCode(re-authenticate)"
                                     : "GetAnotherServerAuthCode");
        onCode_ = std::move(onCode);
    }

    bool AuthenticationPending() const { return static_cast<bool>(onAuth_); }
    bool CodePending() const { return static_cast<bool>(onCode_); }
    // Ends the sign-in; success signs `name` in with `serverCode`.
    void FinishAuthentication(GooglePlaySignInStatus status, const std::string& name = "ana",
                              const std::string& serverCode = "server-code-1") {
        // Any status but Success leaves user and code untouched; the callback still receives that
        // status.
        if (status == GooglePlaySignInStatus::Success) {
            user = name;
            code = serverCode;
        }
        if (auto done = std::exchange(onAuth_, nullptr))
            done(status);
    }
    void FinishServerAuthCode(const std::string& serverCode) {
        // Stored before the callback runs, so GetServerAuthCode returns the same code that the
        // callback is given.
        code = serverCode;
        if (auto done = std::exchange(onCode_, nullptr))
            done(serverCode);
    }

private:
    std::function<void(GooglePlaySignInStatus)> onAuth_;
    std::function<void(const std::string&)> onCode_;
};

} // namespace Platform::Device::SignIn
