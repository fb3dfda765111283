#pragma once
// CustomJsonSerializers::GuidJson: writes an identifier, or a list of them, as the 22-character
// URL-safe text of Helpers::GuidExtensions, and reads it back.
//
//   GuidJson::WriteJson(json["Id"], id);
//   auto id = GuidJson::ReadJson<Platform::Core::Guid>(json["Id"]);
//   auto blocked = GuidJson::ReadJson<std::vector<Platform::Core::Guid>>(json["BlockedList"]);

#include "platform/Core/Guid.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Orvane::Tessary::CustomJsonSerializers {

// Raised when a value cannot be written.
class JsonSerializationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised when the JSON read does not hold what was asked for.
class JsonReaderException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GuidJson {
public:
    using GuidList = std::vector<Platform::Core::Guid>;

    template <typename T>
    static constexpr bool CanConvert() {
        return std::is_same_v<T, Platform::Core::Guid> || std::is_same_v<T, GuidList>;
    }
    static bool CanConvert(std::type_index type) {
        return type == std::type_index(typeid(Platform::Core::Guid)) ||
               type == std::type_index(typeid(GuidList));
    }

    static void WriteJson(nlohmann::json& writer, const Platform::Core::Guid& value);
    static void WriteJson(nlohmann::json& writer, const GuidList& value);
    // Any other value cannot be written.
    template <typename T>
    static void WriteJson(nlohmann::json&, const T&) {
        throw JsonSerializationException("Unable to serialize specified " + TypeName(typeid(T)));
    }

    // Reads the current token as T (an identifier or a list of them); throws JsonReaderException.
    template <typename T>
    static T ReadJson(const nlohmann::json& reader) {
        if constexpr (std::is_same_v<T, Platform::Core::Guid>)
            return ReadGuid(reader);
        else if constexpr (std::is_same_v<T, GuidList>)
            return ReadList(reader);
        else
            throw JsonReaderException("Unable to deserialize to " + TypeName(typeid(T)));
    }

    // The names used in error texts for a token's value type and its kind.
    static std::string ValueTypeName(const nlohmann::json& token);
    static std::string TokenKindName(const nlohmann::json& token);
    // A readable name of a C++ type.
    static std::string TypeName(const std::type_info& type);

private:
    static Platform::Core::Guid ReadGuid(const nlohmann::json& reader);
    static GuidList ReadList(const nlohmann::json& reader);
};

} // namespace Orvane::Tessary::CustomJsonSerializers
