#pragma once
// Network::Moments::IManager: redeems a pathword ("MomentsSubmitPathword").
//   PlayFabAzureManager  the backend client: the pathword exactly as typed and the participant flag
//   MockManager          (development builds) answers from MockSettings after 100-999 ms of frames

#include "game/Network/Moments/PathwordSubmissionResult.h"
#include "platform/Async/Task.h"

#include <string>

namespace Orvane::Tessary::Network::Moments {

class IManager {
public:
    virtual ~IManager() = default;
    // Fails with Error::PathwordNotFoundException for a pathword the backend does not know, else with
    // the common runner's failures.
    virtual Platform::Async::Task<PathwordSubmissionResult>
    SubmitPathword(std::string pathword, bool isParticipatingInZuzidOzavirodor) = 0;
};

} // namespace Orvane::Tessary::Network::Moments
