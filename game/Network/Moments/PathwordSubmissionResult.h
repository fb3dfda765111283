#pragma once
// Network::Moments: what a redeemed pathword gives the game.
//   PathwordSubmissionResult   the moment, whether this player redeemed the pathword for the first
//                              time, and the expedition part with the new community progress
//   PathwordNotFoundException  the backend does not know the pathword (no message of its own; not one
//                              of the network failures, so the error screen shows its general texts)

#include "game/Network/Moments/IMoment.h"
#include "game/Network/ZuzidOzavirodor/EventProgress.h"

#include <memory>
#include <stdexcept>

namespace Orvane::Tessary::Config::Data {
class Woodlands;
}
namespace Orvane::Tessary::Model::Shared::Endpoints::Moments::SubmitPathword {
class Response;
}

namespace Orvane::Tessary::Network::Moments {

class PathwordSubmissionResult {
public:
    class ZuzidOzavirodorContainer {
    public:
        bool DidContributeToGlobalCount = false;
        Woodlands::EventProgress NewProgress;
    };

    std::shared_ptr<Woodlands::IMoment> Moment; // never empty
    bool IsFirstTimeSubmission = false;
    ZuzidOzavirodorContainer ZuzidOzavirodor;

    // The result of a success reply, its progress worked out with `config`. A reply without a moment
    // or without its expedition part fails as invalid data (Error::InvalidResponseData), as does a
    // moment the converter cannot make.
    static PathwordSubmissionResult
    From(const Model::Shared::Endpoints::Moments::SubmitPathword::Response& reply,
         const Config::Data::Woodlands& config, const Woodlands::MomentConverter& converter);
};

namespace Error {

class PathwordNotFoundException : public std::runtime_error {
public:
    PathwordNotFoundException() : std::runtime_error("") {}
};

} // namespace Error

} // namespace Orvane::Tessary::Network::Moments
