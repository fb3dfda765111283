#pragma once
// Network::Moments::MockManager (development builds only): the moments client's fake. It ignores the
// pathword and answers from the woodlands MockSettings after a random 100-999 ms of frames: a failure
// when every call fails, an unknown pathword when so set, else the configured moment (a special
// guest's with one items reward when `momentGrantedItemId` is not -1) built into a result exactly as
// the backend client builds its replies.

#include "game/Network/Moments/IManager.h"
#include "game/Network/ZuzidOzavirodor/MockManager.h"

#include <memory>

#if TESSARY_DEV_TOOLS
namespace Orvane::Tessary::Model::Shared::Endpoints::Moments::SubmitPathword {
class Response;
}

namespace Orvane::Tessary::Network::Moments {

// The wire reply the fake's settings describe.
Model::Shared::Endpoints::Moments::SubmitPathword::Response
MockReply(const ZuzidOzavirodor::MockSettings& settings);

class MockManager final : public IManager {
public:
    MockManager(std::shared_ptr<Config::IContainer> config,
                std::shared_ptr<Woodlands::MomentConverter> converter,
                ZuzidOzavirodor::MockSettings settings);

    Platform::Async::Task<PathwordSubmissionResult>
    SubmitPathword(std::string pathword, bool isParticipatingInZuzidOzavirodor) override;

private:
    std::shared_ptr<Config::IContainer> config_;
    std::shared_ptr<Woodlands::MomentConverter> converter_;
    ZuzidOzavirodor::MockSettings settings_;
};

} // namespace Orvane::Tessary::Network::Moments
#endif
