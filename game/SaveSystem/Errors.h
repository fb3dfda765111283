#pragma once
// Error kinds raised by the versioned save layer.
//
// - InvalidOperationError: an operation not allowed in the current state.
// - NotImplementedError: an operation a cipher does not offer.
// - JsonError: stored JSON that does not have the expected shape.
// Argument errors are std::invalid_argument.

#include <stdexcept>

namespace Orvane::Tessary::SaveSystem {

class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Orvane::Tessary::SaveSystem
