#pragma once
// Pieces shared by the offline title's function sets: the replies' error-code envelope, reading a
// caller's payload member by member (every member is outside input), and checked player texts.

#include "platform/Backend/LocalTitle.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Orvane::Tessary::Network::LocalFunctions {

using Platform::Backend::Json;
using Platform::Backend::LocalTitle;

// The code of a successful reply.
inline constexpr int32_t SuccessCode = -1;

// A reply record: `body`'s members with the error envelope. A refused call carries its code.
Json Reply(Json body, int32_t errorCode = SuccessCode);

// The payload's member `key` when the payload is an object holding it (null members count as absent).
const Json* Member(const Json& payload, const char* key);
// A text member; none when absent or not a text.
std::optional<std::string> TextMember(const Json& payload, const char* key);
// A whole-number member checked against the 32-bit range; none when absent, not a whole number or
// out of range.
std::optional<int32_t> WholeMember(const Json& payload, const char* key);
// A boolean member, `fallback` when absent or not a boolean.
bool BoolMember(const Json& payload, const char* key, bool fallback);

// Valid UTF-8 without control characters.
bool IsCleanText(std::string_view text);

// Reads one piece of the title's stored state; a stored value of the wrong shape throws (the call
// then fails as an execution error and changes nothing).
class StoredShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
const Json& StoredArray(const Json& object, const char* key);
std::string StoredText(const Json& object, const char* key);
int32_t StoredWhole(const Json& object, const char* key, int32_t fallback);
Platform::Core::DateTime StoredDate(const Json& object, const char* key);

} // namespace Orvane::Tessary::Network::LocalFunctions
