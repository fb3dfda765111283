#pragma once
// The voucher client's failures.
//
//   Base                 the voucher-specific failures (a refused redemption or an unknown kind)
//   AlreadyRedeemed ... UnknownType  one per refusal text of the backend
//   ServerError          the function failed, or its reply names a server-side failure
//   InvalidResponseData  the reply could not be read ("Unable to parse response")
// ServerError and InvalidResponseData belong to the network family, so callers that handle network
// failures handle them too.

#include "game/Network/Error/NetworkErrors.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace Orvane::Tessary::Network::Voucher::Error {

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

#define TESSARY_VOUCHER_ERROR(Name)                                                                          \
    class Name final : public Base {                                                                         \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
    };
TESSARY_VOUCHER_ERROR(AlreadyRedeemed)
TESSARY_VOUCHER_ERROR(AlreadyRedeemedType)
TESSARY_VOUCHER_ERROR(ExpiredVoucher)
TESSARY_VOUCHER_ERROR(Invalid)
TESSARY_VOUCHER_ERROR(NewUsersOnlyVoucher)
TESSARY_VOUCHER_ERROR(OutOfRedemptions)
TESSARY_VOUCHER_ERROR(OwnVoucher)
TESSARY_VOUCHER_ERROR(UnknownType)
#undef TESSARY_VOUCHER_ERROR

class ServerError final : public Network::Error::ServerError {
public:
    using Network::Error::ServerError::ServerError;
};

class InvalidResponseData final : public Network::Error::InvalidResponseData {
public:
    static constexpr const char* Message = "Unable to parse response";
    InvalidResponseData() : Network::Error::InvalidResponseData(Message) {}
    explicit InvalidResponseData(std::exception_ptr inner)
        : Network::Error::InvalidResponseData(Message, std::move(inner)) {}
};

// Raises the failure a reply's error text names: nothing for an empty text; the table's class for a
// known text (matched exactly, case included); std::runtime_error "Unknown error '<text>'" otherwise.
void ThrowForErrorText(const std::string& error);

} // namespace Orvane::Tessary::Network::Voucher::Error
