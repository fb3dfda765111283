#pragma once
// HttpClient: the backend client over the service's REST protocol (JSON over HTTPS), one POST per
// operation, driven by libcurl's multi interface on the main thread. While calls are outstanding it
// pumps once per scheduler tick (Async::NextFrame), so it runs under a bare Async::Scheduler as under
// the program, with no threads of its own; replies arrive on the main thread, never inside the call.
//
// - Session: a login keeps its ticket, player id, entity and entity token with its expiry. An entity
//   call within RenewEntityTokenBeforeSeconds of the expiry renews the token once first; a 401 or a
//   NotAuthenticated (1074) reply forgets the login, so the next call's owner logs in again.
// - Faults: no reply at all (refused, name lookup, TLS, timeout) is ConnectionError (2) with libcurl's
//   text; a 5xx without the service's envelope is ServiceUnavailable (1123); a body that cannot be read,
//   or a success without "data", is Unknown (1) "unreadable reply".
// - Retries: at most MaxExtraAttempts more, after RetryDelaySeconds on the unscaled clock, only when
//   the request cannot have reached the service or, for reads and logins, on a timeout, 429, 502, 503
//   or 504. A changing call that may have arrived is never sent again.
// - TLS: peer and host verification are always on, against the system store; CaFile adds a trusted
//   root and never turns verification off. Plain http only to 127.0.0.1, localhost and [::1].
// - Nothing secret is logged: a failed call logs its endpoint, HTTP status, error code and duration.
// - Destroying the client with calls outstanding calls none of them back and frees their transfers.

#include "platform/Backend/IClient.h"
#include "platform/Core/Clock.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Platform::Backend {

class HttpClient final : public IClient {
public:
    struct Options {
        // The service's title; the default address is https://{TitleId}.playfabapi.com.
        std::string TitleId;
        // Another address of the service (a development server, the loopback title); empty: the default.
        std::string BaseUrl;
        // A root certificate trusted beside the system store (tests, a development server).
        std::optional<std::filesystem::path> CaFile;
        double ConnectTimeoutSeconds = 10;
        double CallTimeoutSeconds = 30;
        size_t MaxReplyBytes = 16u * 1024 * 1024;
        int MaxExtraAttempts = 2;
        std::array<double, 2> RetryDelaySeconds = {0.5, 2.0};
        double RenewEntityTokenBeforeSeconds = 300;
        // The clock the entity token's expiry is read against; the system clock when none.
        std::shared_ptr<Core::IClock> Clock;
    };

    explicit HttpClient(Options options);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The address calls go to ("https://T.playfabapi.com").
    const std::string& BaseUrl() const;
    // Calls sent or waiting to be sent again, not yet answered.
    size_t CallsInFlight() const;
    // Drops every outstanding call without answering it and frees its transfer, as the destructor does;
    // later calls are never answered either. An owner whose callbacks hold the client itself breaks that
    // cycle here.
    void Shutdown();
    // The "X-PlayFabSDK" header's value.
    static std::string SdkName();

    bool IsClientLoggedIn() const override;
    std::optional<EntityKey> CurrentEntity() const override;
    void ForgetAllCredentials() override;
    void LoginWithCustomID(const LoginWithCustomIDRequest& request, ResultCallback<LoginResult> onResult,
                           ErrorCallback onError, std::any customData = {}) override;
    void LoginWithProvider(const LoginWithProviderRequest& request, ResultCallback<LoginResult> onResult,
                           ErrorCallback onError, std::any customData = {}) override;
    void LoginWithEmailAddress(const LoginWithEmailAddressRequest& request,
                               ResultCallback<LoginResult> onResult, ErrorCallback onError,
                               std::any customData = {}) override;
    void GetEntityToken(const GetEntityTokenRequest& request, ResultCallback<GetEntityTokenResult> onResult,
                        ErrorCallback onError, std::any customData = {}) override;
    void SendAccountRecoveryEmail(const SendAccountRecoveryEmailRequest& request,
                                  ResultCallback<SendAccountRecoveryEmailResult> onResult,
                                  ErrorCallback onError, std::any customData = {}) override;
    void LinkProvider(const LinkProviderRequest& request, ResultCallback<EmptyResult> onResult,
                      ErrorCallback onError, std::any customData = {}) override;
    void LinkCustomID(const LinkCustomIDRequest& request, ResultCallback<LinkCustomIDResult> onResult,
                      ErrorCallback onError, std::any customData = {}) override;
    void UnlinkProvider(const UnlinkProviderRequest& request, ResultCallback<EmptyResult> onResult,
                        ErrorCallback onError, std::any customData = {}) override;
    void GetAccountInfo(const GetAccountInfoRequest& request, ResultCallback<GetAccountInfoResult> onResult,
                        ErrorCallback onError, std::any customData = {}) override;
    void GetTitleData(const GetTitleDataRequest& request, ResultCallback<GetTitleDataResult> onResult,
                      ErrorCallback onError, std::any customData = {}) override;
    void GetUserData(const GetUserDataRequest& request, ResultCallback<GetUserDataResult> onResult,
                     ErrorCallback onError, std::any customData = {}) override;
    void GetUserReadOnlyData(const GetUserDataRequest& request, ResultCallback<GetUserDataResult> onResult,
                             ErrorCallback onError, std::any customData = {}) override;
    void UpdateUserData(const UpdateUserDataRequest& request, ResultCallback<UpdateUserDataResult> onResult,
                        ErrorCallback onError, std::any customData = {}) override;
    void ExecuteFunction(const ExecuteFunctionRequest& request,
                         ResultCallback<ExecuteFunctionResult> onResult, ErrorCallback onError,
                         std::any customData = {}) override;
    void ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                            ResultCallback<ExecuteCloudScriptResult> onResult, ErrorCallback onError,
                            std::any customData = {}) override;
    void GetCatalogItems(const GetCatalogItemsRequest& request,
                         ResultCallback<GetCatalogItemsResult> onResult, ErrorCallback onError,
                         std::any customData = {}) override;
    void GetStoreItems(const GetStoreItemsRequest& request, ResultCallback<GetStoreItemsResult> onResult,
                       ErrorCallback onError, std::any customData = {}) override;
    void GetUserInventory(const GetUserInventoryRequest& request,
                          ResultCallback<GetUserInventoryResult> onResult, ErrorCallback onError,
                          std::any customData = {}) override;
    void ConsumeItem(const ConsumeItemRequest& request, ResultCallback<ConsumeItemResult> onResult,
                     ErrorCallback onError, std::any customData = {}) override;
    void PurchaseItem(const PurchaseItemRequest& request, ResultCallback<PurchaseItemResult> onResult,
                      ErrorCallback onError, std::any customData = {}) override;
    void AddUserVirtualCurrency(const ModifyUserVirtualCurrencyRequest& request,
                                ResultCallback<ModifyUserVirtualCurrencyResult> onResult,
                                ErrorCallback onError, std::any customData = {}) override;
    void SubtractUserVirtualCurrency(const ModifyUserVirtualCurrencyRequest& request,
                                     ResultCallback<ModifyUserVirtualCurrencyResult> onResult,
                                     ErrorCallback onError, std::any customData = {}) override;
    void GetTreatmentAssignment(const GetTreatmentAssignmentRequest& request,
                                ResultCallback<GetTreatmentAssignmentResult> onResult, ErrorCallback onError,
                                std::any customData = {}) override;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace Platform::Backend
