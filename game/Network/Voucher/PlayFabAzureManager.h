#pragma once
// Network::Voucher::PlayFabAzureManager: the voucher client over the cloud functions
// "GenerateVoucher", "CountVoucherRedemptions" and "RedeemVoucher".
//
// Every call: logs in when needed (a login failure propagates as it is); runs the function; an
// execution error raises Error::ServerError with its text; the result must be a JSON object read
// as the reply (else Error::InvalidResponseData "Unable to parse response", the read failure inside);
// then the reply's Error text is mapped (Error::ThrowForErrorText). A redeem reply with Valid false
// raises Error::Invalid. Nothing is retried or cached.

#include "game/Backend/AccountManager/IManager.h"
#include "game/Network/Voucher/IManager.h"
#include "game/Network/Voucher/VoucherErrors.h"
#include "platform/Backend/IClient.h"
#include "platform/Core/JsonInput.h"
#include "platform/DI/Interfaces.h"

#include <memory>

namespace Orvane::Tessary::Network::Voucher {

class PlayFabAzureManager final : public IManager {
public:
    using Dependencies = Platform::DI::Deps<Platform::Backend::IClient, AccountManager::IManager>;
    PlayFabAzureManager(std::shared_ptr<Platform::Backend::IClient> client,
                        std::shared_ptr<AccountManager::IManager> accountManager);

    Platform::Async::Task<std::string> GetOrCreateVoucher(Tessary::Voucher::Type type) override;
    Platform::Async::Task<uint32_t> GetRedemptions(std::string voucherCode) override;
    Platform::Async::Task<uint32_t> GetRedemptions(Tessary::Voucher::Type type, bool allUsers) override;
    Platform::Async::Task<std::shared_ptr<Tessary::Voucher::Data::Base>>
    RedeemVoucher(std::string voucherCode) override;

    // A function result read as the reply: an object (depth-checked) read by the client's reader, else
    // Error::InvalidResponseData with the read failure inside.
    template <typename Reply>
    static Reply ReadReply(const Platform::Backend::Json& result);

private:
    template <typename Reply>
    Platform::Async::Task<Reply> Call(const char* functionName, Platform::Backend::Json payload);
    Platform::Async::Task<uint32_t> CountRedemptions(Platform::Backend::Json payload);

    std::shared_ptr<Platform::Backend::IClient> client_;
    std::shared_ptr<AccountManager::IManager> accountManager_;
};

template <typename Reply>
Reply PlayFabAzureManager::ReadReply(const Platform::Backend::Json& result) {
    std::exception_ptr failure;
    try {
        if (!result.is_object())
            throw Model::Json::ReadError("the function result is not a JSON object");
        if (Platform::JsonInput::IsDeeperThan(result))
            throw Model::Json::ReadError("the function result is nested too deep");
        return Model::Json::Read<Reply>(result);
    } catch (...) {
        failure = std::current_exception();
    }
    throw Error::InvalidResponseData(failure);
}

} // namespace Orvane::Tessary::Network::Voucher
