// wire_records: the backend's replies as the request road reads them. The first byte picks the record
// type, the rest is the reply's JSON text. A reply either reads or fails with the road's own parsing
// error; a record that reads writes and reads back equal.
#include "fuzz/FuzzTarget.h"

#include "game/Model/Json/WireJson.h"
#include "game/Model/Rivivi/Shared/ClientPlayerStatus.h"
#include "game/Model/Rivivi/Shared/Message.h"
#include "game/Model/Shared/BlossomBoosts/ReceivedBlossomBoost.h"
#include "game/Model/Shared/Endpoints/BlossomBoosts/BlossomBoosts.h"
#include "game/Model/Shared/Endpoints/Moments/SubmitPathword.h"
#include "game/Model/Shared/Endpoints/ResponseBase.h"
#include "game/Model/Shared/Endpoints/ZuzidOzavirodor/ZuzidOzavirodor.h"
#include "game/Model/Shared/Moments/Moments.h"
#include "game/Model/Shared/Rewards/Rewards.h"
#include "game/Model/Social/FriendInfo.h"
#include "game/Model/Social/Shared/ClientPlayerStatus.h"
#include "game/Model/Social/Shared/SocialSettings.h"
#include "game/Network/Error/NetworkErrors.h"
#include "game/Network/PlayFabWrappers/ExecuteCloudFunction.h"
#include "platform/Core/JsonInput.h"

#include <stdexcept>

namespace {

namespace Model = Orvane::Tessary::Model;
namespace Endpoints = Model::Shared::Endpoints;
using Orvane::Tessary::PlayFabWrappers::ExecuteCloudFunction;
constexpr const char* Name = "wire_records";

// Lists of records declared as interfaces, as the replies hold them.
struct RewardList {
    std::vector<std::shared_ptr<Model::Shared::Rewards::IReward>> Rewards;
    static auto WireFields() { return std::make_tuple(Model::Json::Field{"Rewards", &RewardList::Rewards}); }
};
struct MomentList {
    std::vector<std::shared_ptr<Model::Shared::Moments::IMoment>> Moments;
    static auto WireFields() { return std::make_tuple(Model::Json::Field{"Moments", &MomentList::Moments}); }
};

template <class T>
void ReadsBackEqual(const Platform::Backend::Json& body) {
    Platform::Backend::ExecuteFunctionResult reply;
    reply.FunctionResult = body;
    std::optional<T> record;
    try {
        record.emplace(ExecuteCloudFunction::ReadReply<T>(reply));
    } catch (const Orvane::Tessary::Network::Error::InvalidResponseData&) {
        return;
    }
    const Model::Json::Value written = Model::Json::Write(*record);
    reply.FunctionResult = written;
    std::optional<T> again;
    try {
        again.emplace(ExecuteCloudFunction::ReadReply<T>(reply));
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name,
                          "a record it wrote itself does not read: " + written.dump() + ": " + e.what());
    }
    const Model::Json::Value second = Model::Json::Write(*again);
    TessaryFuzz::Check(second == written, Name,
                       "a record reads back different: " + written.dump() + " / " + second.dump());
}

} // namespace

TESSARY_FUZZ_TARGET(WireRecords) {
    TessaryFuzz::Input in(data, size);
    const uint8_t selector = in.Byte();
    Platform::Backend::Json body;
    try {
        body = Platform::JsonInput::ParseOrdered(in.RestText());
    } catch (const nlohmann::json::exception&) {
        return 0; // the transport refuses a body that is not JSON
    }
    switch (selector % 13) {
    case 0:
        ReadsBackEqual<Endpoints::ErrorResponse>(body);
        break;
    case 1:
        ReadsBackEqual<Endpoints::Moments::SubmitPathword::Response>(body);
        break;
    case 2:
        ReadsBackEqual<Endpoints::ZuzidOzavirodor::GetProgress::Response>(body);
        break;
    case 3:
        ReadsBackEqual<Endpoints::ZuzidOzavirodor::GetPathwordFromClue::Response>(body);
        break;
    case 4:
        ReadsBackEqual<Endpoints::BlossomBoosts::GetAndResetReceivedBlossomBoosts::Response>(body);
        break;
    case 5:
        ReadsBackEqual<Model::Rivivi::Shared::ClientPlayerStatus>(body);
        break;
    case 6:
        ReadsBackEqual<Model::Rivivi::Shared::Message>(body);
        break;
    case 7:
        ReadsBackEqual<Model::Social::FriendInfo>(body);
        break;
    case 8:
        ReadsBackEqual<Model::Social::Shared::SocialSettings>(body);
        break;
    case 9:
        ReadsBackEqual<Model::Social::Shared::ClientPlayerStatus>(body);
        break;
    case 10:
        ReadsBackEqual<Model::Shared::BlossomBoosts::ReceivedBlossomBoost>(body);
        break;
    case 11:
        ReadsBackEqual<RewardList>(body);
        break;
    case 12:
        ReadsBackEqual<MomentList>(body);
        break;
    }
    return 0;
}
