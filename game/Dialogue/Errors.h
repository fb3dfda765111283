#pragma once
// The failures of dialogue variables:
//   InvalidCastException  a variable read or updated as a type it does not hold
//   ArgumentException     a variable name without its leading "$"

#include <stdexcept>

namespace Orvane::Tessary::Dialogue {

class InvalidCastException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ArgumentException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

} // namespace Orvane::Tessary::Dialogue
