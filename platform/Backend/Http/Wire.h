#pragma once
// The backend's wire form: each request and reply shape of Types.h as the JSON member of the service's
// REST bodies, both ways (the HTTP client writes requests and reads replies; the loopback title reads
// requests and writes replies). Readers check every member's type and range and throw WireError for a
// body of the wrong shape; the JSON itself arrives depth-checked from the serializer.
//
//   WireError                    a body of the wrong shape
//   Operation                    one IClient operation: endpoint, whose credentials it carries, retries
//   Encode / Decode              one overload pair per request and reply type
//   EnvelopeFor / ErrorEnvelope  the service's reply envelopes

#include "platform/Backend/Types.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace Platform::Backend::Wire {

struct WireError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a call carries: nothing (logins), the session ticket, or the entity token.
enum class Credentials { None, SessionTicket, EntityToken };
// Whether a call that may have reached the service can be sent again: reads and logins can, calls
// that change the title cannot.
enum class Resend { Safe, Never };

struct Operation {
    const char* Name;     // the IClient operation ("GetUserData")
    const char* Endpoint; // "/Client/GetUserData"
    Credentials Carries;
    Resend Retries;
};

// The operation answering at `endpoint`; nullptr for an unknown one.
const Operation* FindOperation(std::string_view endpoint);
// The operation of that name (every IClient operation but the provider ones, which have an endpoint
// per provider: see ProviderLogin, ProviderLink and ProviderUnlink).
const Operation& OperationNamed(std::string_view name);
const Operation& ProviderLogin(LoginProvider provider);
const Operation& ProviderLink(LoginProvider provider);
const Operation& ProviderUnlink(LoginProvider provider);
// The request member that carries a provider's token ("IdentityToken", "AccessToken", "ServerAuthCode").
const char* ProviderTokenMember(LoginProvider provider);

// --- requests ---
Json Encode(const LoginWithCustomIDRequest& r);
Json Encode(const LoginWithProviderRequest& r);
Json Encode(const LoginWithEmailAddressRequest& r);
Json Encode(const GetEntityTokenRequest& r);
Json Encode(const SendAccountRecoveryEmailRequest& r);
Json Encode(const LinkProviderRequest& r);
Json Encode(const LinkCustomIDRequest& r);
Json Encode(const UnlinkProviderRequest& r);
Json Encode(const GetAccountInfoRequest& r);
Json Encode(const GetTitleDataRequest& r);
Json Encode(const GetUserDataRequest& r);
Json Encode(const UpdateUserDataRequest& r);
Json Encode(const ExecuteFunctionRequest& r);
Json Encode(const ExecuteCloudScriptRequest& r);
Json Encode(const GetCatalogItemsRequest& r);
Json Encode(const GetStoreItemsRequest& r);
Json Encode(const GetUserInventoryRequest& r);
Json Encode(const ConsumeItemRequest& r);
Json Encode(const PurchaseItemRequest& r);
Json Encode(const ModifyUserVirtualCurrencyRequest& r);
Json Encode(const GetTreatmentAssignmentRequest& r);

// Provider requests are read knowing the endpoint's provider.
void Decode(const Json& j, LoginWithProviderRequest& r, LoginProvider provider);
void Decode(const Json& j, LinkProviderRequest& r, LoginProvider provider);
void Decode(const Json& j, LoginWithCustomIDRequest& r);
void Decode(const Json& j, LoginWithEmailAddressRequest& r);
void Decode(const Json& j, GetEntityTokenRequest& r);
void Decode(const Json& j, SendAccountRecoveryEmailRequest& r);
void Decode(const Json& j, LinkCustomIDRequest& r);
void Decode(const Json& j, UnlinkProviderRequest& r);
void Decode(const Json& j, GetAccountInfoRequest& r);
void Decode(const Json& j, GetTitleDataRequest& r);
void Decode(const Json& j, GetUserDataRequest& r);
void Decode(const Json& j, UpdateUserDataRequest& r);
void Decode(const Json& j, ExecuteFunctionRequest& r);
void Decode(const Json& j, ExecuteCloudScriptRequest& r);
void Decode(const Json& j, GetCatalogItemsRequest& r);
void Decode(const Json& j, GetStoreItemsRequest& r);
void Decode(const Json& j, GetUserInventoryRequest& r);
void Decode(const Json& j, ConsumeItemRequest& r);
void Decode(const Json& j, PurchaseItemRequest& r);
void Decode(const Json& j, ModifyUserVirtualCurrencyRequest& r);
void Decode(const Json& j, GetTreatmentAssignmentRequest& r);

// --- replies (the envelope's "data") ---
Json Encode(const LoginResult& r);
Json Encode(const GetEntityTokenResult& r);
Json Encode(const SendAccountRecoveryEmailResult& r);
Json Encode(const EmptyResult& r);
Json Encode(const LinkCustomIDResult& r);
Json Encode(const GetAccountInfoResult& r);
Json Encode(const GetTitleDataResult& r);
Json Encode(const GetUserDataResult& r);
Json Encode(const UpdateUserDataResult& r);
Json Encode(const ExecuteFunctionResult& r);
Json Encode(const ExecuteCloudScriptResult& r);
Json Encode(const GetCatalogItemsResult& r);
Json Encode(const GetStoreItemsResult& r);
Json Encode(const GetUserInventoryResult& r);
Json Encode(const ConsumeItemResult& r);
Json Encode(const PurchaseItemResult& r);
Json Encode(const ModifyUserVirtualCurrencyResult& r);
Json Encode(const GetTreatmentAssignmentResult& r);

void Decode(const Json& j, LoginResult& r);
void Decode(const Json& j, GetEntityTokenResult& r);
void Decode(const Json& j, SendAccountRecoveryEmailResult& r);
void Decode(const Json& j, EmptyResult& r);
void Decode(const Json& j, LinkCustomIDResult& r);
void Decode(const Json& j, GetAccountInfoResult& r);
void Decode(const Json& j, GetTitleDataResult& r);
void Decode(const Json& j, GetUserDataResult& r);
void Decode(const Json& j, UpdateUserDataResult& r);
void Decode(const Json& j, ExecuteFunctionResult& r);
void Decode(const Json& j, ExecuteCloudScriptResult& r);
void Decode(const Json& j, GetCatalogItemsResult& r);
void Decode(const Json& j, GetStoreItemsResult& r);
void Decode(const Json& j, GetUserInventoryResult& r);
void Decode(const Json& j, ConsumeItemResult& r);
void Decode(const Json& j, PurchaseItemResult& r);
void Decode(const Json& j, ModifyUserVirtualCurrencyResult& r);
void Decode(const Json& j, GetTreatmentAssignmentResult& r);

// --- envelopes ---
// The HTTP status's name as the service writes it ("OK", "BadRequest", "Unauthorized" ...).
std::string StatusName(int httpCode);
// {code, status, data}.
Json SuccessEnvelope(Json data);
// {code, status, error, errorCode, errorMessage, errorDetails}.
Json ErrorEnvelope(const Error& error);
// The error of an error envelope; none when `envelope` is not one (no whole "errorCode").
std::optional<Error> ErrorFromEnvelope(const Json& envelope, int httpCode);

} // namespace Platform::Backend::Wire
