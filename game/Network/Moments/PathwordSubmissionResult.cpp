#include "game/Network/Moments/PathwordSubmissionResult.h"

#include "game/Config/ConfigRoot.h"
#include "game/Model/Shared/Endpoints/Moments/SubmitPathword.h"
#include "game/Network/Error/NetworkErrors.h"

namespace Orvane::Tessary::Network::Moments {

PathwordSubmissionResult
PathwordSubmissionResult::From(const Model::Shared::Endpoints::Moments::SubmitPathword::Response& reply,
                               const Config::Data::Woodlands& config,
                               const Woodlands::MomentConverter& converter) {
    // A moment of an unknown "type" reads as none.
    if (!reply.Moment)
        throw Network::Error::InvalidResponseData("the reply holds no moment the game knows");
    if (!reply.ZuzidOzavirodor)
        throw Network::Error::InvalidResponseData("the reply holds no expedition part");
    std::shared_ptr<Woodlands::IMoment> moment;
    try {
        moment = converter.Convert(*reply.Moment);
    } catch (const std::exception&) {
        throw Network::Error::InvalidResponseData("the reply's moment could not be made",
                                                  std::current_exception());
    }
    return PathwordSubmissionResult{
        std::move(moment), reply.IsFirstTimeSubmission,
        ZuzidOzavirodorContainer{reply.ZuzidOzavirodor->DidContributeToGlobalCount,
                                 Woodlands::EventProgress(config, reply.ZuzidOzavirodor->GlobalCount)}};
}

} // namespace Orvane::Tessary::Network::Moments
