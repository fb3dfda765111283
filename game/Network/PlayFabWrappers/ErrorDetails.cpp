#include "game/Network/PlayFabWrappers/ErrorDetails.h"

#include "game/Network/PlayFabWrappers/PlayFabErrors.h"
#include "platform/Async/Task.h"

namespace Orvane::Tessary::PlayFabWrappers {

ErrorDetails ErrorDetailsOf(const std::exception_ptr& error) {
    ErrorDetails details;
    try {
        std::rethrow_exception(error);
    } catch (const PlayFabErrorException& e) {
        details.code = e.PlayFabError.Code;
        details.message = e.what();
    } catch (const std::exception& e) {
        details.message = e.what();
    } catch (...) {
        details.message = Platform::Async::DescribeException(error);
    }
    return details;
}

} // namespace Orvane::Tessary::PlayFabWrappers
