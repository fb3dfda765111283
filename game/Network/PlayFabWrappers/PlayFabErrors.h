#pragma once
// Backend errors as exceptions.
//
//   PlayFabErrorException               carries the client's error; its message is the error's report
//   PlayFabToNetworkError::GenerateNetworkError   the network exception for a backend error

#include "platform/Backend/Types.h"

#include <exception>
#include <stdexcept>

namespace Orvane::Tessary::PlayFabWrappers {

class PlayFabErrorException : public std::runtime_error {
public:
    explicit PlayFabErrorException(Platform::Backend::Error error)
        : std::runtime_error(error.GenerateErrorReport()), PlayFabError(std::move(error)) {}
    Platform::Backend::Error PlayFabError;
};

class PlayFabToNetworkError {
public:
    // 2 -> Connection; 1110, 1123 -> ServerError; 1, 1039 -> Generic; any other code -> Generic after
    // the console warning "Unhandled PlayFab error: <name>". The message is the error's report.
    static std::exception_ptr GenerateNetworkError(const Platform::Backend::Error& error);
};

} // namespace Orvane::Tessary::PlayFabWrappers
