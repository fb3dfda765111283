#pragma once
// ErrorDetailsOf: what an error dialogue shows of a failure: a backend error's code and report, or 1
// and the exception's text for anything else.

#include <exception>
#include <string>

namespace Orvane::Tessary::PlayFabWrappers {

struct ErrorDetails {
    int code = 1;
    std::string message;
};

ErrorDetails ErrorDetailsOf(const std::exception_ptr& error);

} // namespace Orvane::Tessary::PlayFabWrappers
