/*
 * Builds the address of Google's authorisation page, opens it, and links the code held in
 * debugCode to the backend account. Login ends once the page is open, so nothing here receives the
 * code: debugCode must be filled in from outside before either linking method runs.
 */
#include "game/Backend/SocialLogin/GoogleLogin.h"

#if TESSARY_DEV_TOOLS

#include "platform/Backend/IClient.h"
#include "platform/Core/Console.h"

#include <cctype>
#include <cstdio>

namespace GoogleAuthenticator {

namespace {
// Percent-encodes each byte except letters, digits and - _ . ~, so that a value cannot split the
// query string. For example "client id&1" becomes "client%20id%261".
std::string Escaped(const std::string& text) {
    std::string out;
    // Read as unsigned because std::isalnum is undefined for negative values, and %02X would print
    // more than two digits for them.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminating zero.
            char b[4];
            std::snprintf(b, sizeof b, "%%%02X", c);
            out += b;
        }
    }
    return out;
}
} // namespace

std::string AuthCodeUrl(const std::string& clientId) {
    return std::string(AuthorizationPage) + "?client_id=" + Escaped(clientId) +
           "&redirect_uri=" + Escaped(RedirectUri) + "&response_type=code&scope=email";
}

void GetAuthCode(Platform::Device::IUrlOpener& opener, const std::string& clientId) {
    opener.OpenUrl(AuthCodeUrl(clientId));
}

} // namespace GoogleAuthenticator

void GoogleLogin::Login(SocialLoginCallbacks::Success, SocialLoginCallbacks::Failure) {
    Platform::Core::Console::Log("Login Google Account");
    if (opener_)
        GoogleAuthenticator::GetAuthCode(*opener_, ClientId);
}

void GoogleLogin::PlayFabLinkAccount(SocialLoginCallbacks::Success successCallback,
                                     SocialLoginCallbacks::Duplicated, SocialLoginCallbacks::Failure) {
    Platform::Backend::LinkProviderRequest request;
    request.Provider = Platform::Backend::LoginProvider::GooglePlay;
    request.Token = debugCode;
    client_->LinkProvider(
        request,
        [successCallback](const Platform::Backend::EmptyResult&) {
            if (successCallback)
                successCallback();
        },
        [](const Platform::Backend::Error&) {});
}

void GoogleLogin::DebugLogin() {
    Platform::Core::Console::Warning("Linking the Google account's code");
    Platform::Backend::LinkProviderRequest request;
    request.Provider = Platform::Backend::LoginProvider::GooglePlay;
    request.Token = debugCode;
    client_->LinkProvider(
        request, [](const Platform::Backend::EmptyResult&) { Platform::Core::Console::Warning("Success!"); },
        [](const Platform::Backend::Error& error) {
            Platform::Core::Console::Warning(error.GenerateErrorReport());
        });
}

#endif
