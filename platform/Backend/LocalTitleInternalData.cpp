/*
 * Turns a map of named JSON values into one JSON object and back.
 */
#include "platform/Backend/LocalTitleInternalData.h"

#include <stdexcept>

namespace Platform::Backend::Detail {

Json InternalDataToJson(const std::map<std::string, Json>& values) {
    Json out = Json::object();
    for (const auto& [key, value] : values)
        out[key] = value;
    return out;
}

std::map<std::string, Json> InternalDataFromJson(const Json& member, const char* name) {
    if (!member.is_object())
        throw std::invalid_argument(std::string(name) + " is not an object");
    std::map<std::string, Json> out;
    // Null members are dropped on reading: {"a":1,"b":null} gives a map holding "a" alone, and the
    // next write no longer has "b".
    for (const auto& [key, value] : member.items())
        if (!value.is_null())
            out[key] = value;
    return out;
}

} // namespace Platform::Backend::Detail
