/*
 * Writes identifiers as URL-safe Base64 strings in JSON and reads them back. ReadJson picks
 * ReadGuid or ReadList by the requested type; each first checks the kind of token, then hands
 * strings to ParseOrThrow, so text that does not decode gives the same message alone or in a list.
 * The naming functions only serve the error texts.
 */
#include "game/Util/GuidJson.h"

#include "game/Util/GuidExtensions.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Orvane::Tessary::CustomJsonSerializers {

using Platform::Core::Guid;

void GuidJson::WriteJson(nlohmann::json& writer, const Guid& value) {
    writer = Helpers::GuidExtensions::ToBase64UrlSafe(value);
}

void GuidJson::WriteJson(nlohmann::json& writer, const GuidList& value) {
    // Starting from an array drops what the writer held and makes an empty list come out as []
    // instead of null.
    writer = nlohmann::json::array();
    for (const auto& g : value)
        writer.push_back(Helpers::GuidExtensions::ToBase64UrlSafe(g));
}

std::string GuidJson::TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it must be released with free, not delete.
    // If it fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string GuidJson::ValueTypeName(const nlohmann::json& token) {
    switch (token.type()) {
    case nlohmann::json::value_t::string:
        return "String";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "Int64"; // JSON integers read as 64-bit
    case nlohmann::json::value_t::number_float:
        return "Double";
    case nlohmann::json::value_t::boolean:
        return "Boolean";
    case nlohmann::json::value_t::object:
        return "Object";
    case nlohmann::json::value_t::array:
        return "Array";
    case nlohmann::json::value_t::binary:
        return "Bytes";
    default:
        return ""; // null or nothing: there is no value to name
    }
}

// Names the token that opens the value, so an object is "StartObject" here but "Object" in
// ValueTypeName.
std::string GuidJson::TokenKindName(const nlohmann::json& token) {
    switch (token.type()) {
    case nlohmann::json::value_t::string:
        return "String";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "Integer";
    case nlohmann::json::value_t::number_float:
        return "Float";
    case nlohmann::json::value_t::boolean:
        return "Boolean";
    case nlohmann::json::value_t::object:
        return "StartObject";
    case nlohmann::json::value_t::array:
        return "StartArray";
    case nlohmann::json::value_t::binary:
        return "Bytes";
    case nlohmann::json::value_t::null:
        return "Null";
    default:
        return "None";
    }
}

namespace {

// The text of a token as it would be quoted in an error.
std::string TokenText(const nlohmann::json& token) {
    // Taken directly, because dump would put quotes and escapes around the string.
    if (token.is_string())
        return token.get<std::string>();
    if (token.is_null() || token.is_discarded())
        return "";
    return token.dump();
}

Guid ParseOrThrow(const nlohmann::json& token) {
    Guid g;
    // The kind is tested first: get<std::string> on a number would throw the JSON library's own
    // exception instead of JsonReaderException.
    if (!token.is_string() || !Helpers::GuidExtensions::TryGuidFromBase64UrlSafe(token.get<std::string>(), g))
        throw JsonReaderException("Unable to parse " + TokenText(token));
    return g;
}

} // namespace

Guid GuidJson::ReadGuid(const nlohmann::json& reader) {
    if (!reader.is_string())
        throw JsonReaderException("Unable to deserialize " + ValueTypeName(reader));
    return ParseOrThrow(reader);
}

// All or nothing: the first bad element throws and no partial list is returned.
GuidJson::GuidList GuidJson::ReadList(const nlohmann::json& reader) {
    if (!reader.is_array())
        throw JsonReaderException("Array must start with array, this starts with " + TokenKindName(reader));
    GuidList out;
    out.reserve(reader.size());
    for (const auto& item : reader)
        out.push_back(ParseOrThrow(item));
    return out;
}

} // namespace Orvane::Tessary::CustomJsonSerializers
