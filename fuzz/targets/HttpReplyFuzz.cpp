// http_reply: a reply body as the HTTP backend client reads it: the envelope through the game's
// serializer plug-in, an error envelope made into an Error at several statuses, and the "data" of a
// success read as each result the client delivers. A result either reads or is refused with an
// exception; one that reads writes and reads back to the same.
#include "fuzz/FuzzTarget.h"

#include "game/Network/PlayFabNetworkInstaller.h"
#include "platform/Backend/Http/Wire.h"

#include <nlohmann/json.hpp>

#include <string>

namespace {

constexpr const char* HttpReplyName = "http_reply";
using Platform::Backend::Json;
namespace Wire = Platform::Backend::Wire;
namespace Backend = Platform::Backend;

template <class Result>
void ReadsBackTheSame(const Json& data, const char* what) {
    Result first;
    try {
        Wire::Decode(data, first);
    } catch (const std::exception&) {
        return;
    }
    const Json written = Wire::Encode(first);
    Result second;
    try {
        Wire::Decode(written, second);
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(HttpReplyName, std::string(what) + " written does not read again: " + e.what());
    }
    TessaryFuzz::Check(Wire::Encode(second) == written, HttpReplyName,
                       std::string(what) + " reads back different: " + written.dump());
}

} // namespace

TESSARY_FUZZ_TARGET(HttpReply) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    Orvane::Tessary::Network::PlayFabSerializerPlugin plugin;
    Json envelope;
    try {
        envelope = plugin.DeserializeObject(body);
    } catch (const std::exception&) {
        return 0;
    }
    for (int status : {200, 400, 401, 429, 503})
        if (auto error = Wire::ErrorFromEnvelope(envelope, status))
            TessaryFuzz::Check(error->HttpCode == status, HttpReplyName, "an error keeps its HTTP status");
    if (!envelope.is_object())
        return 0;
    const auto found = envelope.find("data");
    if (found == envelope.end() || !found->is_object())
        return 0;
    const Json& payload = *found;
    ReadsBackTheSame<Backend::LoginResult>(payload, "LoginResult");
    ReadsBackTheSame<Backend::GetEntityTokenResult>(payload, "GetEntityTokenResult");
    ReadsBackTheSame<Backend::SendAccountRecoveryEmailResult>(payload, "SendAccountRecoveryEmailResult");
    ReadsBackTheSame<Backend::LinkCustomIDResult>(payload, "LinkCustomIDResult");
    ReadsBackTheSame<Backend::GetAccountInfoResult>(payload, "GetAccountInfoResult");
    ReadsBackTheSame<Backend::GetTitleDataResult>(payload, "GetTitleDataResult");
    ReadsBackTheSame<Backend::GetUserDataResult>(payload, "GetUserDataResult");
    ReadsBackTheSame<Backend::UpdateUserDataResult>(payload, "UpdateUserDataResult");
    ReadsBackTheSame<Backend::ExecuteFunctionResult>(payload, "ExecuteFunctionResult");
    ReadsBackTheSame<Backend::ExecuteCloudScriptResult>(payload, "ExecuteCloudScriptResult");
    ReadsBackTheSame<Backend::GetCatalogItemsResult>(payload, "GetCatalogItemsResult");
    ReadsBackTheSame<Backend::GetStoreItemsResult>(payload, "GetStoreItemsResult");
    ReadsBackTheSame<Backend::GetUserInventoryResult>(payload, "GetUserInventoryResult");
    ReadsBackTheSame<Backend::ConsumeItemResult>(payload, "ConsumeItemResult");
    ReadsBackTheSame<Backend::PurchaseItemResult>(payload, "PurchaseItemResult");
    ReadsBackTheSame<Backend::ModifyUserVirtualCurrencyResult>(payload, "ModifyUserVirtualCurrencyResult");
    ReadsBackTheSame<Backend::GetTreatmentAssignmentResult>(payload, "GetTreatmentAssignmentResult");
    return 0;
}
