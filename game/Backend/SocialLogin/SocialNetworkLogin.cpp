#include "game/Backend/SocialLogin/SocialNetworkLogin.h"

#include "platform/Backend/IClient.h"

namespace SocialLoginDetail {

Orvane::Tessary::AccountManager::Error::Base BackendFailure(const Platform::Backend::Error& error) {
    return Orvane::Tessary::AccountManager::Error::Base(error.Code, error.GenerateErrorReport());
}

void Report(const SocialLoginCallbacks::Failure& callback, int code, const std::string& text) {
    if (callback)
        callback(Orvane::Tessary::AccountManager::Error::Base(code, text));
}

void LinkIdentity(const std::shared_ptr<Platform::Backend::IClient>& client,
                  Platform::Backend::LoginProvider provider, const std::string& token, int duplicateCode,
                  SocialLoginCallbacks::Success success, SocialLoginCallbacks::Duplicated duplicated,
                  SocialLoginCallbacks::Failure failure, LoginToken loginToken) {
    namespace Backend = Platform::Backend;
    Backend::LinkProviderRequest request;
    request.Provider = provider;
    request.Token = token;
    std::weak_ptr<Backend::IClient> weak = client;
    client->LinkProvider(
        request,
        [success](const Backend::EmptyResult&) {
            if (success)
                success();
        },
        [weak, provider, token, duplicateCode, duplicated, failure, loginToken](const Backend::Error& error) {
            auto client = weak.lock();
            // Without a duplicated callback nobody could take that login: the claim is a failure.
            if (error.Code != duplicateCode || !client || !duplicated) {
                if (failure)
                    failure(BackendFailure(error));
                return;
            }
            auto logIn = [weak, provider, duplicated, failure](const std::string& loginWith) {
                auto client = weak.lock();
                if (!client)
                    return;
                Backend::LoginWithProviderRequest login;
                login.Provider = provider;
                login.Token = loginWith;
                Backend::GetPlayerCombinedInfoRequestParams info;
                info.GetUserData = true;
                login.InfoRequestParameters = info;
                client->LoginWithProvider(
                    login,
                    [duplicated](const Backend::LoginResult& result) {
                        if (duplicated)
                            duplicated(result);
                    },
                    [failure](const Backend::Error& e) {
                        if (failure)
                            failure(BackendFailure(e));
                    });
            };
            if (loginToken)
                loginToken(logIn);
            else
                logIn(token);
        });
}

void UnlinkIdentity(const std::shared_ptr<Platform::Backend::IClient>& client,
                    Platform::Backend::LoginProvider provider, SocialLoginCallbacks::Success success,
                    SocialLoginCallbacks::Failure failure) {
    namespace Backend = Platform::Backend;
    Backend::UnlinkProviderRequest request;
    request.Provider = provider;
    client->UnlinkProvider(
        request,
        [success](const Backend::EmptyResult&) {
            if (success)
                success();
        },
        [failure](const Backend::Error& error) {
            if (failure)
                failure(BackendFailure(error));
        });
}

} // namespace SocialLoginDetail
