/*
 * Signs a desktop player in from a local identity file and derives a repeatable token from the
 * service and the name. Facebook and Google Play requests are posted to the scheduler; the posted
 * work reads the identity, updates the client's shared state and then calls back. The Apple client
 * instead keeps its error callback until Update. With Identities::None the file is not consulted,
 * and the login ends with the fixed NotAvailable reason.
 */
#include "platform/Device/SignIn/DesktopSignIn.h"

#include "platform/Async/Scheduler.h"
#include "platform/Core/Console.h"
#include "platform/Core/JsonInput.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <cstdio>

namespace Platform::Device::SignIn {

namespace {

constexpr const char* NotAvailable = "not available on this platform against the backend service";

// Defers the work to the current scheduler, so a scheduler must be running when a Facebook or
// Google Play request is made.
void PostSignInResult(std::function<void()> work) {
    Async::Scheduler::Current().Post(std::move(work));
}

// Length counts bytes, not characters, so a name in accented or non-Latin letters reaches the
// limit of 64 sooner. Only ASCII control characters and DEL are refused; bytes from 0x80 up pass,
// which lets UTF-8 through.
bool IsPrintableSignInName(const std::string& name) {
    if (name.empty() || name.size() > SignInIdentities::MaxNameBytes)
        return false;
    // unsigned char matters: as a signed char, a UTF-8 byte such as 0xC3 would be negative and
    // fail the < 0x20 test.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F)
            return false;
    return true;
}

} // namespace

const char* NameOf(GooglePlaySignInStatus status) {
    switch (status) {
    case GooglePlaySignInStatus::Success:
        return "Success";
    case GooglePlaySignInStatus::UiSignInRequired:
        return "UiSignInRequired";
    case GooglePlaySignInStatus::DeveloperError:
        return "DeveloperError";
    case GooglePlaySignInStatus::NetworkError:
        return "NetworkError";
    case GooglePlaySignInStatus::InternalError:
        return "InternalError";
    case GooglePlaySignInStatus::Canceled:
        return "Canceled";
    case GooglePlaySignInStatus::AlreadyInProgress:
        return "AlreadyInProgress";
    case GooglePlaySignInStatus::Failed:
        return "Failed";
    case GooglePlaySignInStatus::NotAuthenticated:
        return "NotAuthenticated";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

// Each check that fails returns at once with no Name and a Why that the callers print, so a
// missing or malformed file is an ordinary result.
SignInIdentities::Entry SignInIdentities::Read(const std::filesystem::path& dataFolder,
                                               const std::string& service) {
    const auto path = dataFolder / FileName;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return {std::nullopt, std::string("there is no readable ") + FileName + " in the data folder"};
    // Checked before reading, so an oversized file is not loaded into memory. A file of exactly
    // 65536 bytes still passes.
    if (size > MaxFileBytes)
        return {std::nullopt, std::string(FileName) + " is larger than it may be"};
    auto text = Files::ReadAllText(path);
    if (!text)
        return {std::nullopt, std::string(FileName) + " cannot be read"};
    nlohmann::json json;
    try {
        json = JsonInput::Parse(*text);
    } catch (const nlohmann::json::exception&) {
        return {std::nullopt, std::string(FileName) + " is not JSON"};
    }
    if (!json.is_object())
        return {std::nullopt, std::string(FileName) + " is not an object"};
    auto it = json.find(service);
    if (it == json.end())
        return {std::nullopt, std::string(FileName) + " names no " + service + " identity"};
    // The type is tested first because get<std::string>() throws on a number, object or null.
    if (!it->is_string() || !IsPrintableSignInName(it->get<std::string>()))
        return {std::nullopt,
                std::string(FileName) + "'s " + service + " identity is not a name of 1 to 64 bytes"};
    return {it->get<std::string>(), {}};
}

// Hashes a prefix, the service and the name with SHA-256, giving 64 hex digits. "Facebook" with
// "ana" hashes "tessary-desktop-sign-in/Facebook/ana", so the same name gets a different token for
// each service. The result is empty if the digest fails.
std::string SignInIdentities::TokenFor(const std::string& service, const std::string& name) {
    const std::string input = "tessary-desktop-sign-in/" + service + "/" + name;
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(input.data(), input.size(), out, &length, EVP_sha256(), nullptr) != 1)
        return {};
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // Two hex digits and the terminating zero; the byte 0x0A becomes "0a", keeping its leading
        // zero.
        char b[3];
        std::snprintf(b, sizeof b, "%02x", out[i]);
        hex += b;
    }
    return hex;
}

// --- Apple ---

void DesktopAppleSignIn::LoginWithAppleId(bool, bool, std::function<void(const AppleCredential&)>,
                                          std::function<void(const AppleError&)> onError) {
    pendingError_ = std::move(onError);
}

void DesktopAppleSignIn::Update() {
    if (auto onError = std::move(pendingError_)) {
        // A moved-from std::function has an unspecified value, so it is cleared explicitly;
        // otherwise the next Update might answer again. Clearing before the call also keeps a
        // login started inside onError.
        pendingError_ = nullptr;
        onError({1, "Sign in with Apple is not available on this device"});
    }
}

// --- Facebook ---

void DesktopFacebookSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
    // The task holds the shared state rather than this, so it can still run after the client is
    // destroyed.
    PostSignInResult([state = state_, onInitComplete = std::move(onInitComplete)] {
        state->initialized = true;
        if (onInitComplete)
            onInitComplete();
    });
}

void DesktopFacebookSdk::LogInWithReadPermissions(const std::vector<std::string>&,
                                                  std::function<void(const FacebookLoginResult&)> onResult) {
    // The folder and identity mode are copied in, but the file is read when the task runs, so an
    // edit made before that frame counts.
    PostSignInResult([state = state_, folder = dataFolder_, identities = identities_,
                      onResult = std::move(onResult)] {
        auto entry = identities == Identities::FromFile ? SignInIdentities::Read(folder, "Facebook")
                                                        : SignInIdentities::Entry{std::nullopt, NotAvailable};
        FacebookLoginResult result;
        if (entry.Name) {
            state->token = SignInIdentities::TokenFor("Facebook", *entry.Name);
        } else {
            Core::Console::Warning("Facebook sign-in stand-in: " + entry.Why);
            result.Error = entry.Why;
        }
        if (onResult)
            onResult(result);
    });
}

// --- Google Play Games ---

void DesktopGooglePlayGames::SignOut() {
    state_->user.reset();
    state_->code.clear();
}

void DesktopGooglePlayGames::Authenticate(bool, std::function<void(GooglePlaySignInStatus)> onEnd) {
    // user and code are set before onEnd runs, so the callback can already read LocalUserName and
    // GetServerAuthCode.
    PostSignInResult([state = state_, folder = dataFolder_, identities = identities_,
                      onEnd = std::move(onEnd)] {
        auto entry = identities == Identities::FromFile ? SignInIdentities::Read(folder, "GooglePlay")
                                                        : SignInIdentities::Entry{std::nullopt, NotAvailable};
        auto status = GooglePlaySignInStatus::Success;
        if (entry.Name) {
            state->user = *entry.Name;
            state->code = SignInIdentities::TokenFor("GooglePlay", *entry.Name);
        } else {
            Core::Console::Warning("Google Play sign-in stand-in: " + entry.Why);
            // Whatever kept the name from being read, the caller sees Canceled; the specific
            // reason goes to the console alone.
            status = GooglePlaySignInStatus::Canceled;
        }
        if (onEnd)
            onEnd(status);
    });
}

void DesktopGooglePlayGames::GetAnotherServerAuthCode(bool, std::function<void(const std::string&)> onCode) {
    // Hands back the code stored by Authenticate, without making a new one. It is read when the
    // task runs, so a SignOut in between yields an empty string.
    PostSignInResult([state = state_, onCode = std::move(onCode)] {
        if (onCode)
            onCode(state->code);
    });
}

} // namespace Platform::Device::SignIn
