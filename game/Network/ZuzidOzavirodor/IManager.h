#pragma once
// Network::ZuzidOzavirodor::IManager: the expedition's backend functions: the community count as an
// EventProgress, and the pathword of the clue the backend hands out next.
//   PlayFabAzureManager  "ZuzidOzavirodorGetProgress" and "ZuzidOzavirodorGetPathwordFromClue", each
//                        logging in when needed, with no payload and no code of their own
//   MockManager          (development builds) answers from MockSettings after 100-999 ms of frames

#include "game/Model/Shared/Endpoints/ZuzidOzavirodor/ZuzidOzavirodor.h"
#include "game/Network/ZuzidOzavirodor/EventProgress.h"
#include "platform/Async/Task.h"

namespace Orvane::Tessary::Network::ZuzidOzavirodor {

using PathwordReply = Model::Shared::Endpoints::ZuzidOzavirodor::GetPathwordFromClue::Response;

class IManager {
public:
    virtual ~IManager() = default;
    virtual Platform::Async::Task<Woodlands::EventProgress> GetProgress() = 0;
    virtual Platform::Async::Task<PathwordReply> GetPathwordFromClue() = 0;
};

} // namespace Orvane::Tessary::Network::ZuzidOzavirodor
