#pragma once
// The root of the friends client's exceptions, and the one the shared call road raises itself:
// a reply code 1 means the calling player is not a valid social user, whatever the function.
// The friends client adds one class per social reply code.

#include <exception>
#include <stdexcept>
#include <string>

namespace Orvane::Tessary::Network::Social::Error {

class Base : public std::runtime_error {
public:
    Base() : std::runtime_error("") {}
    explicit Base(const std::string& message) : std::runtime_error(message) {}
    Base(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), inner_(std::move(inner)) {}
    const std::exception_ptr& Inner() const { return inner_; }

private:
    std::exception_ptr inner_;
};

class InvalidUser : public Base {
public:
    InvalidUser() = default;
};

} // namespace Orvane::Tessary::Network::Social::Error
