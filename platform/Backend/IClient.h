/*
 * Declares one asynchronous call per backend operation, so game code can run against any title
 * without knowing which one answers. A caller fills a request struct, passes a result callback and
 * an error callback, and may attach customData to recognise the reply. Because the reply comes
 * after the call has returned, an implementation must not keep the request reference for later. A
 * login has to come first for operations that act on the logged-in player, while the three
 * login-state methods answer at once, without callbacks.
 */
#pragma once
// IClient: the game's road to the backend title. Every operation answers through exactly one of
// its two callbacks, always on the main thread through the frame driver and never inside the
// calling function. `customData` comes back unchanged in the reply's or the error's CustomData.
//
// LocalTitle (LocalTitle.h) is the in-process title; a client speaking the backend's HTTP
// protocol implements the same interface.

#include "platform/Backend/Types.h"

#include <any>
#include <functional>
#include <optional>

namespace Platform::Backend {

// The result arrives by const reference, so a callback that needs it after returning takes a copy.
template <typename R>
using ResultCallback = std::function<void(const R&)>;
using ErrorCallback = std::function<void(const Error&)>;

// customData defaults to an empty std::any. Default arguments of virtual functions follow the
// static type, so these defaults apply to calls made through IClient.
class IClient {
public:
    virtual ~IClient() = default;

    // --- login state ---
    // A valid login is held now.
    virtual bool IsClientLoggedIn() const = 0;
    // The entity of the current login (none when logged out).
    virtual std::optional<EntityKey> CurrentEntity() const = 0;
    // Forgets the current login and any stored login data.
    virtual void ForgetAllCredentials() = 0;

    // --- login and linking ---
    virtual void LoginWithCustomID(const LoginWithCustomIDRequest& request,
                                   ResultCallback<LoginResult> onResult, ErrorCallback onError,
                                   std::any customData = {}) = 0;
    // The provider and its token together name the identity. In LocalTitle an unknown identity is
    // an error unless the request sets CreateAccount.
    virtual void LoginWithProvider(const LoginWithProviderRequest& request,
                                   ResultCallback<LoginResult> onResult, ErrorCallback onError,
                                   std::any customData = {}) = 0;
    virtual void LoginWithEmailAddress(const LoginWithEmailAddressRequest& request,
                                       ResultCallback<LoginResult> onResult, ErrorCallback onError,
                                       std::any customData = {}) = 0;
    // The current login's entity token.
    virtual void GetEntityToken(const GetEntityTokenRequest& request,
                                ResultCallback<GetEntityTokenResult> onResult, ErrorCallback onError,
                                std::any customData = {}) = 0;
    virtual void SendAccountRecoveryEmail(const SendAccountRecoveryEmailRequest& request,
                                          ResultCallback<SendAccountRecoveryEmailResult> onResult,
                                          ErrorCallback onError, std::any customData = {}) = 0;
    // With ForceLink an identity held by another account moves to the caller; without it
    // LocalTitle answers an error and changes nothing.
    virtual void LinkProvider(const LinkProviderRequest& request, ResultCallback<EmptyResult> onResult,
                              ErrorCallback onError, std::any customData = {}) = 0;
    // A custom id can be refused for two reasons: another account has it, or the caller already
    // has a different one. ForceLink overrides both.
    virtual void LinkCustomID(const LinkCustomIDRequest& request, ResultCallback<LinkCustomIDResult> onResult,
                              ErrorCallback onError, std::any customData = {}) = 0;
    virtual void UnlinkProvider(const UnlinkProviderRequest& request, ResultCallback<EmptyResult> onResult,
                                ErrorCallback onError, std::any customData = {}) = 0;
    // Without a PlayFabId the caller's own account is described; another player's reply leaves out
    // the custom id and the email address.
    virtual void GetAccountInfo(const GetAccountInfoRequest& request,
                                ResultCallback<GetAccountInfoResult> onResult, ErrorCallback onError,
                                std::any customData = {}) = 0;

    // --- data ---
    virtual void GetTitleData(const GetTitleDataRequest& request, ResultCallback<GetTitleDataResult> onResult,
                              ErrorCallback onError, std::any customData = {}) = 0;
    virtual void GetUserData(const GetUserDataRequest& request, ResultCallback<GetUserDataResult> onResult,
                             ErrorCallback onError, std::any customData = {}) = 0;
    // Uses the same request and result types as GetUserData and differs only in which set of
    // records is read.
    virtual void GetUserReadOnlyData(const GetUserDataRequest& request,
                                     ResultCallback<GetUserDataResult> onResult, ErrorCallback onError,
                                     std::any customData = {}) = 0;
    // LocalTitle refuses the whole request when it sets or removes more than 10 keys, so larger
    // updates have to be split.
    virtual void UpdateUserData(const UpdateUserDataRequest& request,
                                ResultCallback<UpdateUserDataResult> onResult, ErrorCallback onError,
                                std::any customData = {}) = 0;

    // --- server logic ---
    virtual void ExecuteFunction(const ExecuteFunctionRequest& request,
                                 ResultCallback<ExecuteFunctionResult> onResult, ErrorCallback onError,
                                 std::any customData = {}) = 0;
    // A script that fails or doesn't exist is reported in the result's Error field and so reaches
    // onResult; a caller has to check that field too. ExecuteFunction works the same way.
    virtual void ExecuteCloudScript(const ExecuteCloudScriptRequest& request,
                                    ResultCallback<ExecuteCloudScriptResult> onResult, ErrorCallback onError,
                                    std::any customData = {}) = 0;

    // --- store, inventory, currency ---
    virtual void GetCatalogItems(const GetCatalogItemsRequest& request,
                                 ResultCallback<GetCatalogItemsResult> onResult, ErrorCallback onError,
                                 std::any customData = {}) = 0;
    virtual void GetStoreItems(const GetStoreItemsRequest& request,
                               ResultCallback<GetStoreItemsResult> onResult, ErrorCallback onError,
                               std::any customData = {}) = 0;
    virtual void GetUserInventory(const GetUserInventoryRequest& request,
                                  ResultCallback<GetUserInventoryResult> onResult, ErrorCallback onError,
                                  std::any customData = {}) = 0;
    virtual void ConsumeItem(const ConsumeItemRequest& request, ResultCallback<ConsumeItemResult> onResult,
                             ErrorCallback onError, std::any customData = {}) = 0;
    // The caller states the price it expects to pay, and the purchase is refused when that differs
    // from the title's price.
    virtual void PurchaseItem(const PurchaseItemRequest& request, ResultCallback<PurchaseItemResult> onResult,
                              ErrorCallback onError, std::any customData = {}) = 0;
    virtual void AddUserVirtualCurrency(const ModifyUserVirtualCurrencyRequest& request,
                                        ResultCallback<ModifyUserVirtualCurrencyResult> onResult,
                                        ErrorCallback onError, std::any customData = {}) = 0;
    // Shares its request type with AddUserVirtualCurrency. Amount is not negative in either; the
    // method chosen sets the direction.
    virtual void SubtractUserVirtualCurrency(const ModifyUserVirtualCurrencyRequest& request,
                                             ResultCallback<ModifyUserVirtualCurrencyResult> onResult,
                                             ErrorCallback onError, std::any customData = {}) = 0;

    // --- experiments ---
    virtual void GetTreatmentAssignment(const GetTreatmentAssignmentRequest& request,
                                        ResultCallback<GetTreatmentAssignmentResult> onResult,
                                        ErrorCallback onError, std::any customData = {}) = 0;
};

} // namespace Platform::Backend
