#pragma once
// ResponseBase: what every cloud-function reply carries. An ErrorCode below 0 is success (success
// replies carry -1); a reply without ErrorCode keeps the value its record's constructor gives.

#include "game/Model/Json/WireJson.h"

#include <string>

namespace Orvane::Tessary::Model::Shared::Endpoints {

class ResponseBase {
public:
    virtual ~ResponseBase() = default;

    std::string Error;
    int32_t ErrorCode = 0;

    static auto BaseFields() {
        return std::make_tuple(Json::Field{"Error", &ResponseBase::Error},
                               Json::Field{"ErrorCode", &ResponseBase::ErrorCode});
    }

protected:
    ResponseBase() = default;
    explicit ResponseBase(std::string error) : Error(std::move(error)) {}
    explicit ResponseBase(int32_t errorCode) : ErrorCode(errorCode) {}
    ResponseBase(const ResponseBase&) = default;
    ResponseBase& operator=(const ResponseBase&) = default;
};

// A reply with nothing beyond the error members.
class ErrorResponse : public ResponseBase {
public:
    ErrorResponse() = default;
    explicit ErrorResponse(std::string error) : ResponseBase(std::move(error)) {}
    explicit ErrorResponse(int32_t errorCode) : ResponseBase(errorCode) {}

    static auto WireFields() { return BaseFields(); }
};

} // namespace Orvane::Tessary::Model::Shared::Endpoints
