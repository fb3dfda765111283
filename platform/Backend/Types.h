#pragma once
// Request and reply shapes of the backend client. Member names follow the backend's own API so
// that an HTTP implementation can map them one to one.
//
//   Json                       the JSON value type of bodies (keeps member order as written)
//   Error                      a failed call: code, name, message, details, custom data, report
//   EntityKey                  the entity the logged-in player acts as
//   ...Request / ...Result     one pair per operation of IClient

#include "platform/Core/DateTime.h"

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Backend {

using Json = nlohmann::ordered_json;
using Core::DateTime;

// A failed call as the client reports it.
struct Error {
    int HttpCode = 400;
    std::string HttpStatus = "BadRequest";
    int Code = 1;             // number from the backend's published error list
    std::string Name;         // that number's name ("ConnectionError", "AccountNotFound" ...)
    std::string ErrorMessage; // the backend's text
    std::map<std::string, std::vector<std::string>> ErrorDetails;
    std::string ApiEndpoint; // the operation that failed, e.g. "/Client/LoginWithCustomID"
    std::any CustomData;     // what the caller passed as custom data

    // The report text the client generates: "<endpoint>: <message>" and one line per detail.
    std::string GenerateErrorReport() const;
};

// Names of the error numbers this client knows; "Unknown" for the rest.
std::string ErrorNameForCode(int code);
// The number of a name of that table (a stored error read back); none for a name it lacks.
std::optional<int> ErrorCodeForName(std::string_view name);
// An error with its name filled from the table.
Error MakeError(int code, std::string message, int httpCode = 400);

// Codes the game relies on.
namespace ErrorCodes {
inline constexpr int Unknown = 1;
inline constexpr int ConnectionError = 2;
inline constexpr int InvalidParams = 1000;
inline constexpr int AccountNotFound = 1001;
inline constexpr int AccountAlreadyLinked = 1011;
inline constexpr int LinkedAccountAlreadyClaimed = 1012;
inline constexpr int UnknownError = 1039;
inline constexpr int NotAuthenticated = 1074;
inline constexpr int InternalServerError = 1110;
inline constexpr int ServiceUnavailable = 1123;
inline constexpr int LinkedIdentifierAlreadyClaimed = 1184;
inline constexpr int ItemNotFound = 1047;
inline constexpr int InsufficientFunds = 1059;
inline constexpr int NoRemainingUses = 1080;
inline constexpr int InvalidEmailOrPassword = 1142;
} // namespace ErrorCodes

struct EntityKey {
    std::string Id;
    std::string Type;
    bool operator==(const EntityKey&) const = default;
};

// Which login a call acts for; none means the client's current login.
struct AuthContext {
    std::string PlayFabId;
    std::string SessionTicket;
    std::optional<EntityKey> Entity;
};

enum class UserDataPermission { Private = 0, Public = 1 };

struct UserDataRecord {
    std::string Value;
    DateTime LastUpdated;
    std::optional<UserDataPermission> Permission;
    bool operator==(const UserDataRecord&) const = default;
};

// The custom id of an account, answered only to that account's own login.
struct UserCustomIdInfo {
    std::string CustomId;
};

struct UserPrivateAccountInfo {
    std::optional<std::string> Email;
};

struct UserAccountInfo {
    std::string PlayFabId;
    DateTime Created;
    std::optional<std::string> TitlePlayerAccountId;
    std::vector<std::string> LinkedProviders;
    std::optional<UserCustomIdInfo> CustomIdInfo;
    std::optional<UserPrivateAccountInfo> PrivateInfo; // the account's own only
};

// --- login ---

struct GetPlayerCombinedInfoRequestParams {
    bool GetUserAccountInfo = false;
    bool GetUserData = false;
    bool GetUserReadOnlyData = false;
    bool GetUserInventory = false;
    bool GetUserVirtualCurrency = false;
    bool GetTitleData = false;
    std::vector<std::string> UserDataKeys;
};

struct GetPlayerCombinedInfoResultPayload {
    std::optional<UserAccountInfo> AccountInfo;
    std::map<std::string, UserDataRecord> UserData;
    std::map<std::string, UserDataRecord> UserReadOnlyData;
    std::map<std::string, std::string> TitleData;
    std::map<std::string, int> UserVirtualCurrency;
};

struct LoginWithCustomIDRequest {
    std::string CustomId;
    std::optional<bool> CreateAccount;
    std::optional<GetPlayerCombinedInfoRequestParams> InfoRequestParameters;
};

// Outside sign-in services a login or link can come from.
enum class LoginProvider { Apple, Facebook, GooglePlay };
std::string LoginProviderName(LoginProvider provider);

struct LoginWithProviderRequest {
    LoginProvider Provider = LoginProvider::Apple;
    std::string Token; // the provider's identity token (or server auth code)
    std::optional<bool> CreateAccount;
    std::optional<GetPlayerCombinedInfoRequestParams> InfoRequestParameters;
};

struct EntityTokenResponse {
    std::optional<EntityKey> Entity;
    std::string EntityToken;
    std::optional<DateTime> TokenExpiration; // none: the service gave no expiry
};

struct LoginResult {
    std::string PlayFabId;
    std::string SessionTicket;
    bool NewlyCreated = false;
    std::optional<DateTime> LastLoginTime;
    std::optional<EntityTokenResponse> EntityToken;
    std::optional<GetPlayerCombinedInfoResultPayload> InfoResultPayload;
    std::any CustomData;
};

struct LoginWithEmailAddressRequest {
    std::string Email;
    std::string Password;
    std::optional<GetPlayerCombinedInfoRequestParams> InfoRequestParameters;
};

struct GetEntityTokenRequest {};
struct GetEntityTokenResult {
    std::optional<EntityKey> Entity;
    std::string EntityToken;
    std::optional<DateTime> TokenExpiration;
    std::any CustomData;
};

struct SendAccountRecoveryEmailRequest {
    std::string Email;
    std::string TitleId;
};
struct SendAccountRecoveryEmailResult {
    std::any CustomData;
};

struct LinkProviderRequest {
    LoginProvider Provider = LoginProvider::Apple;
    std::string Token;
    bool ForceLink = false;
};
// Links a custom id to the logged-in account; one that another account holds is refused unless
// forced (the other account then loses it).
struct LinkCustomIDRequest {
    std::string CustomId;
    bool ForceLink = false;
};
struct LinkCustomIDResult {
    std::any CustomData;
};
struct UnlinkProviderRequest {
    LoginProvider Provider = LoginProvider::Apple;
};
struct EmptyResult {
    std::any CustomData;
};

struct GetAccountInfoRequest {
    std::optional<std::string> PlayFabId; // none: the logged-in player
};
struct GetAccountInfoResult {
    std::optional<UserAccountInfo> AccountInfo;
    std::any CustomData;
};

// --- title and player data ---

struct GetTitleDataRequest {
    std::shared_ptr<AuthContext> AuthenticationContext;
    std::vector<std::string> Keys; // empty: every key
    std::optional<std::string> OverrideLabel;
};
struct GetTitleDataResult {
    std::map<std::string, std::string> Data;
    std::any CustomData;
};

struct GetUserDataRequest {
    std::shared_ptr<AuthContext> AuthenticationContext;
    std::optional<uint32_t> IfChangedFromDataVersion;
    std::vector<std::string> Keys;        // empty: every key
    std::optional<std::string> PlayFabId; // none: the logged-in player
};
struct GetUserDataResult {
    std::map<std::string, UserDataRecord> Data;
    uint32_t DataVersion = 0;
    std::any CustomData;
};

struct UpdateUserDataRequest {
    std::map<std::string, std::string> Data;
    std::vector<std::string> KeysToRemove;
    std::optional<UserDataPermission> Permission;
};
struct UpdateUserDataResult {
    uint32_t DataVersion = 0;
    std::any CustomData;
};

// --- cloud functions ---

struct ExecuteFunctionRequest {
    std::optional<EntityKey> Entity;
    std::string FunctionName;
    Json FunctionParameter; // null: no parameter
    std::optional<bool> GeneratePlayStreamEvent;
    std::map<std::string, std::string> CustomTags;
};

struct FunctionExecutionError {
    std::string Error;
    std::string Message;
    std::string StackTrace;
};

struct ExecuteFunctionResult {
    std::string FunctionName;
    Json FunctionResult; // the function's reply, read as an untyped value
    std::optional<bool> FunctionResultTooLarge;
    std::optional<FunctionExecutionError> Error;
    int ExecutionTimeMilliseconds = 0;
    std::any CustomData;
};

// The older script road ("addPlayTag", "changePassword").
struct ExecuteCloudScriptRequest {
    std::string FunctionName;
    Json FunctionParameter;
    std::optional<bool> GeneratePlayStreamEvent;
};
struct ScriptExecutionError {
    std::string Error;
    std::string Message;
    std::string StackTrace;
};
struct ExecuteCloudScriptResult {
    std::string FunctionName;
    Json FunctionResult;
    std::optional<ScriptExecutionError> Error;
    std::vector<std::string> Logs;
    std::any CustomData;
};

// --- store, inventory, currency ---

struct CatalogItem {
    std::string ItemId;
    std::string ItemClass;
    std::string CatalogVersion;
    std::string DisplayName;
    std::map<std::string, uint32_t> VirtualCurrencyPrices;
    std::optional<std::string> CustomData;
    std::optional<uint32_t> ConsumableUsageCount; // none: durable
    // A bundle: the catalogue items a purchase of it delivers, one instance per entry (empty: the item
    // itself).
    std::vector<std::string> Bundle = {};
};

struct StoreItem {
    std::string ItemId;
    std::map<std::string, uint32_t> VirtualCurrencyPrices;
};

struct ItemInstance {
    std::string ItemId;
    std::string ItemInstanceId;
    std::string CatalogVersion;
    std::string DisplayName;
    std::optional<int> RemainingUses;
    std::optional<DateTime> PurchaseDate;
    std::string UnitCurrency;
    uint32_t UnitPrice = 0;
};

struct GetCatalogItemsRequest {
    std::optional<std::string> CatalogVersion;
};
struct GetCatalogItemsResult {
    std::vector<CatalogItem> Catalog;
    std::any CustomData;
};

struct GetStoreItemsRequest {
    std::optional<std::string> CatalogVersion;
    std::string StoreId;
};
struct GetStoreItemsResult {
    std::string CatalogVersion;
    std::string StoreId;
    std::vector<StoreItem> Store;
    std::any CustomData;
};

struct GetUserInventoryRequest {};
struct GetUserInventoryResult {
    std::vector<ItemInstance> Inventory;
    std::map<std::string, int> VirtualCurrency;
    std::any CustomData;
};

struct ConsumeItemRequest {
    std::string ItemInstanceId;
    int ConsumeCount = 1;
};
struct ConsumeItemResult {
    std::string ItemInstanceId;
    int RemainingUses = 0;
    std::any CustomData;
};

struct PurchaseItemRequest {
    std::optional<std::string> CatalogVersion;
    std::string ItemId;
    int Price = 0;
    std::optional<std::string> StoreId;
    std::string VirtualCurrency;
};
struct PurchaseItemResult {
    std::vector<ItemInstance> Items;
    std::any CustomData;
};

struct ModifyUserVirtualCurrencyRequest {
    std::string VirtualCurrency;
    int Amount = 0;
};
struct ModifyUserVirtualCurrencyResult {
    std::string PlayFabId;
    std::string VirtualCurrency;
    int Balance = 0;
    int BalanceChange = 0;
    std::any CustomData;
};

// --- experiments ---

struct TreatmentVariable {
    std::string Name;
    std::string Value;
};
struct GetTreatmentAssignmentRequest {
    std::optional<EntityKey> Entity;
};
struct GetTreatmentAssignmentResult {
    std::vector<std::string> Variants;
    std::vector<TreatmentVariable> Variables;
    std::any CustomData;
};

} // namespace Platform::Backend
