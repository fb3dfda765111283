/*
 * Builds replies and reads JSON with two degrees of strictness. The Member functions are lenient
 * towards a caller's payload: a wrong type comes back as no value or as the fallback, and the
 * calling function decides how to refuse. The Stored functions are strict towards the title's own
 * data: a missing value may have a default, but one of another type throws, so that damaged state
 * is not taken for empty state and overwritten.
 */
#include "game/Network/LocalFunctions/FunctionSupport.h"

#include "platform/Core/JsonInput.h"
#include "platform/Text/Utf8.h"

namespace Orvane::Tessary::Network::LocalFunctions {

Json Reply(Json body, int32_t errorCode) {
    Json reply = Json::object();
    reply["Error"] = nullptr;
    reply["ErrorCode"] = errorCode;
    // The body is copied after the envelope, so a body member named Error or ErrorCode would
    // replace the envelope's own. A body that is not an object adds nothing.
    if (body.is_object())
        for (auto& [key, value] : body.items())
            reply[key] = value;
    return reply;
}

// The pointer leads into the payload and holds only while the payload lives unchanged.
const Json* Member(const Json& payload, const char* key) {
    if (!payload.is_object())
        return nullptr;
    auto it = payload.find(key);
    if (it == payload.end() || it->is_null())
        return nullptr;
    return &*it;
}

std::optional<std::string> TextMember(const Json& payload, const char* key) {
    const Json* member = Member(payload, key);
    if (!member || !member->is_string())
        return std::nullopt;
    return member->get<std::string>();
}

std::optional<int32_t> WholeMember(const Json& payload, const char* key) {
    const Json* member = Member(payload, key);
    if (!member)
        return std::nullopt;
    return Platform::JsonInput::WholeNumber<int32_t>(*member);
}

bool BoolMember(const Json& payload, const char* key, bool fallback) {
    const Json* member = Member(payload, key);
    return member && member->is_boolean() ? member->get<bool>() : fallback;
}

bool IsCleanText(std::string_view text) {
    if (!Platform::Text::Utf8::IsValid(text))
        return false;
    // Besides the control ranges below 0x20 and from 0x7F to 0x9F, the Unicode line and paragraph
    // separators are refused, as they can break a line too.
    for (char32_t c : Platform::Text::Utf8::Decode(text))
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029)
            return false;
    return true;
}

const Json& StoredArray(const Json& object, const char* key) {
    // Static, because the function returns a reference: the empty list must outlive the call. In
    // the other case the reference leads into object and depends on its lifetime.
    static const Json empty = Json::array();
    if (!object.is_object())
        throw StoredShapeError("stored state is not an object");
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return empty;
    if (!it->is_array())
        throw StoredShapeError(std::string("stored ") + key + " is not a list");
    return *it;
}

std::string StoredText(const Json& object, const char* key) {
    if (!object.is_object())
        throw StoredShapeError("stored state is not an object");
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return {};
    if (!it->is_string())
        throw StoredShapeError(std::string("stored ") + key + " is not a text");
    return it->get<std::string>();
}

int32_t StoredWhole(const Json& object, const char* key, int32_t fallback) {
    if (!object.is_object())
        throw StoredShapeError("stored state is not an object");
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    auto value = Platform::JsonInput::WholeNumber<int32_t>(*it);
    if (!value)
        throw StoredShapeError(std::string("stored ") + key + " is not a whole number in range");
    return *value;
}

// There is no fallback for dates. A missing one goes on as empty text, and text that does not
// parse throws.
Platform::Core::DateTime StoredDate(const Json& object, const char* key) {
    auto text = StoredText(object, key);
    auto date = Platform::Core::DateTime::TryParseIso(text);
    if (!date)
        throw StoredShapeError(std::string("stored ") + key + " is not a date");
    return *date;
}

} // namespace Orvane::Tessary::Network::LocalFunctions
