// moments_reply: a "MomentsSubmitPathword" function result as the moments client reads, checks and
// builds it. Reading gives the record or refuses with the runner's invalid-data failure; the check
// of a record that read passes (a code below 0), raises the unknown-pathword failure (404) or the
// runner's own; a result built from a record that passed always holds a moment.
#include "fuzz/FuzzTarget.h"

#include "game/Config/ConfigRoot.h"
#include "game/Model/Shared/Endpoints/Moments/SubmitPathword.h"
#include "game/Network/Moments/MomentsTestSupport.h"
#include "game/Network/Moments/PlayFabAzureManager.h"
#include "platform/Core/JsonInput.h"

#include <stdexcept>

namespace {
constexpr const char* Name = "moments_reply";
namespace Network = Orvane::Tessary::Network;
using Reply = Orvane::Tessary::Model::Shared::Endpoints::Moments::SubmitPathword::Response;
} // namespace

TESSARY_FUZZ_TARGET(MomentsReply) {
    TessaryFuzz::Input in(data, size);
    Platform::Backend::ExecuteFunctionResult result;
    try {
        result.FunctionResult = Platform::JsonInput::ParseOrdered(in.RestText());
    } catch (const nlohmann::json::exception&) {
        return 0; // the transport refuses a body that is not JSON
    }
    std::optional<Reply> reply;
    try {
        reply.emplace(Orvane::Tessary::PlayFabWrappers::ExecuteCloudFunction::ReadReply<Reply>(result));
    } catch (const Network::Error::InvalidResponseData&) {
        return 0;
    } catch (const std::exception& e) {
        TessaryFuzz::Fail(Name, std::string("the reader let another failure through: ") + e.what());
    }
    try {
        Orvane::Tessary::PlayFabWrappers::ExecuteCloudFunction::ThrowForErrorCode(
            *reply, &Network::Moments::PlayFabAzureManager::MapErrorCode);
    } catch (const Network::Moments::Error::PathwordNotFoundException&) {
        TessaryFuzz::Check(reply->ErrorCode == 404, Name, "an unknown pathword for another code");
        return 0;
    } catch (const std::exception&) {
        TessaryFuzz::Check(reply->ErrorCode >= 0 && reply->ErrorCode != 404, Name,
                           "a success code was refused");
        return 0;
    }
    static const Network::Moments::Testing::MomentConversion conversion;
    try {
        auto built = Network::Moments::PathwordSubmissionResult::From(
            *reply, Orvane::Tessary::Config::Data::Woodlands(), *conversion.converter);
        TessaryFuzz::Check(built.Moment != nullptr, Name, "a result without a moment");
        const float progress = built.ZuzidOzavirodor.NewProgress.ProgressToNextMilestone();
        TessaryFuzz::Check(progress >= 0 && progress <= 1, Name, "a progress outside 0 to 1");
    } catch (const Network::Error::InvalidResponseData&) {
    }
    return 0;
}
