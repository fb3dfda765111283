#pragma once
// LocalTitle: an in-process backend title behind the IClient interface. It keeps accounts, title
// data, player data, the catalogue and stores, inventories and virtual currency in memory, and in
// a JSON file when given one; cloud functions and older scripts are handlers registered by name.
// It is the offline default of the program and the test double of every backend test: replies can
// be delayed, failed or shaped per operation.
//
// Every reply is delivered through the current Async::Scheduler (posted, or after the scripted
// delay on the unscaled clock), never inside the calling function, and no operation throws. A call
// that changes the title writes its file when its reply is delivered; when that write fails, that
// call alone fails (InternalServerError) and the change, kept in memory, goes with the next write.
// Reads never write. A file that cannot be read is moved aside, never written over. Custom ids and
// provider tokens are login secrets: the title never logs them, and its call log (the latest calls
// only) shows custom ids in bodies as "<custom id>". Tokens are kept only as SHA-256 digests; an
// account keeps its custom id beside its digest, as the real service does, and answers it only to
// its own login (GetAccountInfo's CustomIdInfo). An account of an older file, digest only, records
// its id at its next custom-id login.
//
// OpenClient gives further clients of the same title (other devices): they share its data, file,
// functions, scripted failures and call log, and each keeps a login of its own. Internal data
// (per player and title-wide JSON values) is the server's own: no client call returns it and the
// call log never shows it.

#include "platform/Backend/IClient.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Event.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Backend {

class LocalTitle final : public IClient {
public:
    // The name of the offline title's file in the data folder.
    static constexpr const char* DefaultFileName = "LocalTitle.json";
    // UpdateUserData refuses a request with more keys than this (InvalidParams), as the backend does.
    static constexpr size_t MaxUserDataKeysPerUpdate = 10;

    struct Options {
        // The title's file in the data folder; none keeps everything in memory.
        std::optional<std::filesystem::path> FilePath;
        // Registers the title's own functions ("DeleteAccount").
        bool RegisterDefaultFunctions = true;
        // The title's wall clock (creation and update times); the system clock when none.
        std::shared_ptr<Core::IClock> Clock;
    };

    // What a cloud function or script handler is given.
    struct FunctionCall {
        std::string PlayFabId; // the calling player
        std::string FunctionName;
        Json Parameter; // the payload as it arrived through the serializer
        bool GenerateEvent = false;
    };
    // What it answers: a result, an execution error, or a result too large to return.
    struct FunctionReply {
        Json Result;
        std::optional<std::string> ExecutionError;
        bool TooLarge = false;
        static FunctionReply Ok(Json result) { return FunctionReply{std::move(result), std::nullopt, false}; }
        static FunctionReply Failed(std::string error) {
            return FunctionReply{nullptr, std::move(error), false};
        }
        static FunctionReply TooLargeResult() { return FunctionReply{nullptr, std::nullopt, true}; }
    };
    using FunctionHandler = std::function<FunctionReply(LocalTitle& title, const FunctionCall& call)>;

    // One operation as it reached the title; Body is the serialized request of function calls, with
    // custom ids hidden.
    struct CallRecord {
        std::string Operation; // "LoginWithCustomID", "ExecuteFunction", ...
        std::string Body;
        std::string FunctionName;
    };

    LocalTitle();
    explicit LocalTitle(Options options);
    ~LocalTitle() override;
    LocalTitle(const LocalTitle&) = delete;
    LocalTitle& operator=(const LocalTitle&) = delete;

    // Another client of this title with a login of its own (a second device); it may outlive this one.
    std::unique_ptr<LocalTitle> OpenClient() const;

    // --- scripting ---
    void RegisterFunction(const std::string& name, FunctionHandler handler);
    void RegisterScript(const std::string& name, FunctionHandler handler);
    // Replies arrive after this many unscaled seconds (0: on the next frame).
    void SetReplyDelay(double seconds);
    // The next call of `operation` fails with `error` (queued: one entry per call).
    void FailNext(const std::string& operation, Error error);
    // Every call of `operation` fails with `error` until cleared with none.
    void FailAlways(const std::string& operation, std::optional<Error> error);
    // The next `count` successful logins reply success but leave the client logged out.
    void DropNextLogins(int count);
    int CallCount(const std::string& operation) const;
    const std::vector<CallRecord>& Calls() const;
    void ClearCalls();

    // --- the title's own data ---
    // Makes an account for the custom id (or finds it) and returns its player id.
    std::string CreateAccount(const std::string& customId);
    bool HasAccountFor(const std::string& customId) const;
    // The account's e-mail login (for tests and the title's operators). The password is kept as a
    // salted PBKDF2-SHA256 digest and never logged; false when there is no such account.
    bool SetEmailLogin(const std::string& playFabId, const std::string& email, const std::string& password);
    // A new password for the account's e-mail login; false without one.
    bool SetPassword(const std::string& playFabId, const std::string& password);
    // True when `token` is an entity token this title gave to a login of the account and still holds.
    bool IsEntityTokenOf(const std::string& playFabId, const std::string& token) const;
    // The recovery e-mails asked for, in order (address, title id); none is ever sent.
    const std::vector<std::pair<std::string, std::string>>& RecoveryEmailsRequested() const;
    std::optional<std::string> PlayFabIdFor(const std::string& customId) const;
    size_t AccountCount() const;
    // The player ids of every account, in creation order.
    std::vector<std::string> AccountIds() const;
    // Raises OnAccountDeleted, then removes the account; false when there is none.
    bool DeleteAccount(const std::string& playFabId);
    // Raised with the player id before an account goes, so the title's functions can drop what
    // refers to it.
    Event<LocalTitle&, const std::string&>& OnAccountDeleted();
    // The title's clock.
    DateTime UtcNow() const;
    // When the account was made; none for an unknown player.
    std::optional<DateTime> AccountCreated(const std::string& playFabId) const;
    // The server's own data: a player's (null when absent; SetInternalData throws for an unknown
    // player) and the title's. Setting null removes the key.
    Json InternalData(const std::string& playFabId, const std::string& key) const;
    void SetInternalData(const std::string& playFabId, const std::string& key, Json value);
    Json TitleInternalData(const std::string& key) const;
    void SetTitleInternalData(const std::string& key, Json value);
    std::optional<std::string> TitleDataValue(const std::string& key) const;
    // Adds what the title lacks of `titleWide`, which has the title file's own form for its title-wide
    // members ("TitleData", "Catalog", "Stores", "TitleInternalData"; others are ignored): every key,
    // catalogue item and store that is absent. Present ones stay as they are. A value of the wrong shape
    // throws std::exception before anything is added. Answers how many entries were added.
    size_t AddMissing(const Json& titleWide);
    void SetTitleData(const std::string& key, const std::string& value);
    void RemoveTitleData(const std::string& key);
    void SetUserData(const std::string& playFabId, const std::string& key, const std::string& value,
                     bool readOnly = false);
    std::optional<std::string> UserDataValue(const std::string& playFabId, const std::string& key,
                                             bool readOnly = false) const;
    void AddCatalogItem(CatalogItem item);
    void SetStore(const std::string& storeId, std::vector<StoreItem> items);
    // A purchase the device's store completed: the logged-in buyer gets the product's bundle items, or
    // the product itself, as instances of the catalogue (version ""). A transaction delivers once; with
    // no login nothing is delivered and the store offers the transaction again later. Real-money
    // purchases are granted without a receipt check, as the backend's protocol has it.
    enum class Delivery { Delivered, AlreadyDelivered, WaitingForLogin, UnknownProduct };
    static constexpr const char* RealMoneyCurrency = "RM";
    Delivery DeliverPurchase(const std::string& productId, const std::string& transactionId);
    // The server gives the player one instance of the catalogue item (version ""; the item id alone when
    // the catalogue lacks it) and answers its instance id. Throws std::invalid_argument for an unknown
    // player.
    std::string GrantItem(const std::string& playFabId, const std::string& itemId);
    void SetCurrency(const std::string& playFabId, const std::string& code, int amount);
    int Currency(const std::string& playFabId, const std::string& code) const;
    std::vector<ItemInstance> Inventory(const std::string& playFabId) const;
    // What GetTreatmentAssignment answers; kept in the file ("Treatment"), empty by default.
    void SetTreatment(std::vector<std::string> variants, std::vector<TreatmentVariable> variables);
    // The player id of the current login, if any.
    std::optional<std::string> LoggedInPlayFabId() const;
    // Writes the title's file now (it is also written after every change). Throws Files::FileError.
    void Save() const;

    // --- IClient ---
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

    struct Data;
    struct Login;

private:
    LocalTitle(std::shared_ptr<Data> data);
    // The shared data, with this client's login as the one the call acts for.
    Data& Use() const;

    std::shared_ptr<Data> data_;
    std::shared_ptr<Login> login_;
};

} // namespace Platform::Backend
