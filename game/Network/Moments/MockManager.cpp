/*
 * Stands in for the backend in development builds by answering pathword submissions from preset
 * settings. The settings are turned into a wire reply, which then goes through the same kind of
 * conversion to a game result that a wire moment needs, so that step is exercised too.
 */
#include "game/Network/Moments/MockManager.h"

#include "game/Config/ConfigRoot.h"
#include "game/Config/IContainer.h"
#include "game/Model/Shared/Endpoints/Moments/SubmitPathword.h"
#include "platform/Async/Scheduler.h"
#include "platform/Core/Random.h"

#include <stdexcept>

#if TESSARY_DEV_TOOLS
namespace Orvane::Tessary::Network::Moments {

namespace Shared = Model::Shared;

Shared::Endpoints::Moments::SubmitPathword::Response
MockReply(const ZuzidOzavirodor::MockSettings& settings) {
    std::shared_ptr<Shared::Moments::IMoment> moment;
    // Any other type value gives a player's moment, so an odd setting still yields a usable reply.
    if (settings.momentType == static_cast<int32_t>(Shared::Moments::MomentType::SpecialGuest)) {
        auto guest = std::make_shared<Shared::Moments::SpecialGuestMoment>();
        guest->SpecialGuestUrl = settings.momentSpecialGuestUrl;
        // -1 stands for no item and leaves the reward list empty.
        if (settings.momentGrantedItemId != -1) {
            auto items = std::make_shared<Shared::Rewards::ItemsReward>();
            items->ItemIds = {settings.momentGrantedItemId};
            guest->Rewards.push_back(std::move(items));
        }
        moment = std::move(guest);
    } else {
        moment = std::make_shared<Shared::Moments::PlayerMoment>();
    }
    moment->Pathword = settings.momentPathword;
    moment->ImageId = settings.momentImageId;
    moment->BodyText = settings.momentBodyText;
    moment->Author = settings.momentAuthor;

    Shared::Endpoints::Moments::SubmitPathword::Response reply;
    reply.Moment = std::move(moment);
    reply.IsFirstTimeSubmission = settings.isFirstTimeSubmission;
    // The part must be created before its fields can be set through the arrow.
    reply.ZuzidOzavirodor.emplace();
    reply.ZuzidOzavirodor->DidContributeToGlobalCount = settings.didContributeToZuzidOzavirodor;
    reply.ZuzidOzavirodor->GlobalCount = settings.newGlobalCount;
    return reply;
}

MockManager::MockManager(std::shared_ptr<Config::IContainer> config,
                         std::shared_ptr<Woodlands::MomentConverter> converter,
                         ZuzidOzavirodor::MockSettings settings)
    : config_(std::move(config)), converter_(std::move(converter)), settings_(std::move(settings)) {
    if (!config_ || !converter_)
        throw std::invalid_argument(
            "the moments fake needs the configuration and moment conversion services");
}

// Ignores the pathword and the flag; the settings alone decide the outcome.
Platform::Async::Task<PathwordSubmissionResult> MockManager::SubmitPathword(std::string, bool) {
    // Copied into the coroutine before it first suspends, so nothing after the delay touches this
    // object, which may be gone by then.
    auto config = config_;
    auto converter = converter_;
    const ZuzidOzavirodor::MockSettings settings = settings_;
    // Dividing by 1000.0 keeps the fraction: 250 becomes a wait of 0.25 seconds.
    co_await Platform::Async::Delay(Platform::Core::Random::Range(100, 1000) / 1000.0);
    // Tested first, so with both switches on the general failure wins over the unknown pathword.
    if (settings.apisShouldFail)
        throw std::runtime_error(ZuzidOzavirodor::MockFailure);
    if (settings.submittedPathwordIsInvalid)
        throw Error::PathwordNotFoundException();
    co_return PathwordSubmissionResult::From(MockReply(settings), config->Config().Woodlands, *converter);
}

} // namespace Orvane::Tessary::Network::Moments
#endif
