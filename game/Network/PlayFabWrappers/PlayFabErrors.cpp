#include "game/Network/PlayFabWrappers/PlayFabErrors.h"

#include "game/Network/Error/NetworkErrors.h"
#include "platform/Core/Console.h"

namespace Orvane::Tessary::PlayFabWrappers {

std::exception_ptr PlayFabToNetworkError::GenerateNetworkError(const Platform::Backend::Error& error) {
    namespace Codes = Platform::Backend::ErrorCodes;
    auto report = error.GenerateErrorReport();
    switch (error.Code) {
    case Codes::ConnectionError:
        return std::make_exception_ptr(Network::Error::Connection(report));
    case Codes::InternalServerError:
    case Codes::ServiceUnavailable:
        return std::make_exception_ptr(Network::Error::ServerError(report));
    case Codes::Unknown:
    case Codes::UnknownError:
        return std::make_exception_ptr(Network::Error::Generic(report));
    default:
        Platform::Core::Console::Warning(
            "Unhandled PlayFab error: " +
            (error.Name.empty() ? Platform::Backend::ErrorNameForCode(error.Code) : error.Name));
        return std::make_exception_ptr(Network::Error::Generic(report));
    }
}

} // namespace Orvane::Tessary::PlayFabWrappers
