// voucher_reply: a "RedeemVoucher" function result as the voucher client reads and checks it. Reading
// gives the reply or refuses with the client's unreadable-reply failure; the error text of a reply that
// read passes (empty), raises one of the voucher failures or the unexpected "Unknown error '...'".
#include "fuzz/FuzzTarget.h"

#include "game/Network/Voucher/PlayFabAzureManager.h"
#include "game/Network/Voucher/Responses.h"
#include "game/Network/Voucher/VoucherErrors.h"
#include "platform/Core/JsonInput.h"

#include <stdexcept>

namespace {
constexpr const char* VoucherFuzzName = "voucher_reply";
namespace Voucher = Orvane::Tessary::Network::Voucher;
using RedeemReplyRecord = Voucher::AzureResponses::RedeemVoucher;
} // namespace

TESSARY_FUZZ_TARGET(VoucherReply) {
    TessaryFuzz::Input in(data, size);
    Platform::Backend::Json result;
    try {
        result = Platform::JsonInput::ParseOrdered(in.RestText());
    } catch (const nlohmann::json::exception&) {
        return 0; // the transport refuses a body that is not JSON
    }
    std::optional<RedeemReplyRecord> reply;
    try {
        reply.emplace(Voucher::PlayFabAzureManager::ReadReply<RedeemReplyRecord>(result));
    } catch (const Voucher::Error::InvalidResponseData&) {
        return 0;
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(VoucherFuzzName,
                          std::string("the reader let another failure through: ") + e.what());
    }
    try {
        Voucher::Error::ThrowForErrorText(reply->Error);
    } catch (const Voucher::Error::Base&) {
        return 0;
    } catch (const Voucher::Error::ServerError&) {
        return 0;
    } catch (const std::runtime_error& e) {
        TessaryFuzz::Check(std::string(e.what()).rfind("Unknown error '", 0) == 0, VoucherFuzzName,
                           "an unexpected text failed otherwise");
        return 0;
    }
    TessaryFuzz::Check(reply->Error.empty(), VoucherFuzzName, "a refusal text passed");
    return 0;
}
