#include "game/Network/Voucher/PlayFabAzureManager.h"

#include "game/Network/PlayFabWrappers/ExecuteCloudFunction.h"
#include "game/Network/Voucher/Responses.h"
#include "game/Network/Voucher/VoucherErrors.h"
#include "platform/Core/JsonInput.h"

#include <map>
#include <stdexcept>

namespace Orvane::Tessary::Network::Voucher {

namespace Replies = AzureResponses;

namespace FunctionNames {
constexpr const char* Generate = "GenerateVoucher";
constexpr const char* Count = "CountVoucherRedemptions";
constexpr const char* Redeem = "RedeemVoucher";
} // namespace FunctionNames

void Error::ThrowForErrorText(const std::string& error) {
    if (error.empty())
        return;
    enum class Kind {
        AlreadyRedeemed,
        AlreadyRedeemedType,
        Expired,
        Invalid,
        NewUsersOnly,
        OutOfRedemptions,
        Own,
        UnknownType,
        Server
    };
    static const std::map<std::string, Kind> table{
        {"voucher not found", Kind::Invalid},
        {"invalid code supplied", Kind::Invalid},
        {"voucher already redeemed", Kind::AlreadyRedeemed},
        {"user has already redeemed a voucher of this type", Kind::AlreadyRedeemedType},
        {"this voucher has expired", Kind::Expired},
        {"this voucher is only for new users", Kind::NewUsersOnly},
        {"this voucher has no available redemptions", Kind::OutOfRedemptions},
        {"cannot redeem your own voucher", Kind::Own},
        {"unknown voucher type", Kind::UnknownType},
        {"could not get voucher", Kind::Server},
        {"Could not fetch user keys", Kind::Server},
        {"Could not update user keys", Kind::Server},
    };
    auto it = table.find(error);
    if (it == table.end())
        throw std::runtime_error("Unknown error '" + error + "'");
    switch (it->second) {
    case Kind::AlreadyRedeemed:
        throw AlreadyRedeemed(error);
    case Kind::AlreadyRedeemedType:
        throw AlreadyRedeemedType(error);
    case Kind::Expired:
        throw ExpiredVoucher(error);
    case Kind::Invalid:
        throw Invalid(error);
    case Kind::NewUsersOnly:
        throw NewUsersOnlyVoucher(error);
    case Kind::OutOfRedemptions:
        throw OutOfRedemptions(error);
    case Kind::Own:
        throw OwnVoucher(error);
    case Kind::UnknownType:
        throw UnknownType(error);
    case Kind::Server:
        break;
    }
    throw ServerError(error);
}

PlayFabAzureManager::PlayFabAzureManager(std::shared_ptr<Platform::Backend::IClient> client,
                                         std::shared_ptr<AccountManager::IManager> accountManager)
    : client_(std::move(client)), accountManager_(std::move(accountManager)) {
    if (!client_ || !accountManager_)
        throw std::invalid_argument("the voucher client needs the backend and the account service");
}

template <typename Reply>
Platform::Async::Task<Reply> PlayFabAzureManager::Call(const char* functionName,
                                                       Platform::Backend::Json payload) {
    auto request = std::make_shared<PlayFabWrappers::ExecuteCloudFunction>(client_);
    request->Name = functionName;
    request->GenerateEvent = true;
    request->Parameter = std::move(payload);
    co_await PlayFabWrappers::ExecuteCloudFunction::EnsureLoggedIn(accountManager_);
    request->Run();
    PlayFabWrappers::FunctionOutcome outcome = co_await request->LoopTask();
    if (outcome.Error)
        throw Error::ServerError(*outcome.Error);

    Reply reply = ReadReply<Reply>(outcome.Result->FunctionResult);
    Error::ThrowForErrorText(reply.Error);
    co_return reply;
}

Platform::Async::Task<std::string> PlayFabAzureManager::GetOrCreateVoucher(Tessary::Voucher::Type type) {
    // Payloads are built before the co_await: g++ 12 cannot keep brace-initialised temporaries there.
    Platform::Backend::Json payload = {{"Type", Analytics::NameOf(type)}};
    auto reply = co_await Call<Replies::GetOrCreateVoucher>(FunctionNames::Generate, std::move(payload));
    co_return std::move(reply.VoucherCode);
}

Platform::Async::Task<uint32_t> PlayFabAzureManager::CountRedemptions(Platform::Backend::Json payload) {
    auto reply = co_await Call<Replies::CountVoucherRedemptions>(FunctionNames::Count, std::move(payload));
    co_return reply.Count;
}

Platform::Async::Task<uint32_t> PlayFabAzureManager::GetRedemptions(std::string voucherCode) {
    return CountRedemptions({{"VoucherCode", std::move(voucherCode)}});
}

Platform::Async::Task<uint32_t> PlayFabAzureManager::GetRedemptions(Tessary::Voucher::Type type,
                                                                    bool allUsers) {
    return CountRedemptions({{"VoucherType", static_cast<int32_t>(type)}, {"Total", allUsers}});
}

Platform::Async::Task<std::shared_ptr<Tessary::Voucher::Data::Base>>
PlayFabAzureManager::RedeemVoucher(std::string voucherCode) {
    Platform::Backend::Json payload = {{"VoucherCode", std::move(voucherCode)}};
    auto reply = co_await Call<Replies::RedeemVoucher>(FunctionNames::Redeem, std::move(payload));
    if (!reply.Valid)
        throw Error::Invalid();
    co_return std::move(reply.Data);
}

} // namespace Orvane::Tessary::Network::Voucher
