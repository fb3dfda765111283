#pragma once
// The network exception family: what a backend call fails with before its reply could be used.
//
//   Base                 the family (message and optional inner exception)
//   Connection           the backend could not be reached
//   ServerError          the backend or a cloud function reported a failure
//   Generic              any other backend failure
//   InvalidResponseData  a reply that does not fit its record ("payload parsing error")
//   Authentication       reserved

#include <exception>
#include <stdexcept>
#include <string>

namespace Orvane::Tessary::Network::Error {

class Base : public std::runtime_error {
public:
    // The exception this one wraps, if any.
    const std::exception_ptr& Inner() const { return inner_; }

protected:
    Base() : std::runtime_error("") {}
    explicit Base(const std::string& message) : std::runtime_error(message) {}
    Base(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), inner_(std::move(inner)) {}

private:
    std::exception_ptr inner_;
};

class Connection : public Base {
public:
    explicit Connection(const std::string& message) : Base(message) {}
    Connection(const std::string& message, std::exception_ptr inner) : Base(message, std::move(inner)) {}
};

class ServerError : public Base {
public:
    explicit ServerError(const std::string& message) : Base(message) {}
    ServerError(const std::string& message, std::exception_ptr inner) : Base(message, std::move(inner)) {}
};

class Generic : public Base {
public:
    explicit Generic(const std::string& message) : Base(message) {}
    Generic(const std::string& message, std::exception_ptr inner) : Base(message, std::move(inner)) {}
};

class InvalidResponseData : public Base {
public:
    explicit InvalidResponseData(const std::string& message) : Base(message) {}
    InvalidResponseData(const std::string& message, std::exception_ptr inner)
        : Base(message, std::move(inner)) {}
};

class Authentication : public Base {
public:
    explicit Authentication(const std::string& message) : Base(message) {}
};

} // namespace Orvane::Tessary::Network::Error
