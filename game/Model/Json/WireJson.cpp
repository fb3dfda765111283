/*
 * Holds the parts of the wire format that need no templates: turning declared names into JSON
 * names, finding members by name, and converting identifiers. ReadRecord in the header computes a
 * field's name with JsonName and looks it up with FindMember; the Guid codecs use the identifier
 * functions at the end. Failures of the identifier converter leave here as ReadError, the one
 * exception type that ReadRecord extends with the field's name.
 */
#include "game/Model/Json/WireJson.h"

#include "game/Util/GuidExtensions.h"
#include "game/Util/GuidJson.h"

#include <cctype>

namespace Orvane::Tessary::Model::Json {

// "HTTPServer2Go" becomes "http_server2_go": the S ends a run of capitals and the G follows a
// digit. In "UserID" the final D has no lower-case letter after it, so the run stays together as
// "user_id".
std::string ToSnakeCase(std::string_view declared) {
    std::string out;
    out.reserve(declared.size() + 4);
    for (size_t i = 0; i < declared.size(); ++i) {
        // The character functions are undefined for negative values, which a plain char can hold
        // for non-ASCII bytes.
        unsigned char c = static_cast<unsigned char>(declared[i]);
        if (std::isupper(c)) {
            // A new word starts at an upper-case letter after a lower-case one or a digit, or at the
            // last capital of a run that is followed by a lower-case letter ("IDValue" -> "id_value").
            bool afterLower = i > 0 && (std::islower(static_cast<unsigned char>(declared[i - 1])) ||
                                        std::isdigit(static_cast<unsigned char>(declared[i - 1])));
            bool endsRun = i > 0 && std::isupper(static_cast<unsigned char>(declared[i - 1])) &&
                           i + 1 < declared.size() &&
                           std::islower(static_cast<unsigned char>(declared[i + 1]));
            if (!out.empty() && (afterLower || endsRun))
                out.push_back('_');
            out.push_back(static_cast<char>(std::tolower(c)));
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::string JsonName(std::string_view declared, Naming naming) {
    return naming == Naming::SnakeCase ? ToSnakeCase(declared) : std::string(declared);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Equal lengths also keep the index into b within range below.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The exact pass comes first, so in {"Name": 1, "name": 2} a search for "name" gives 2, while
// "NAME" gives 1, the first in written order. The pointer refers into the object and is valid only
// while that object lives unchanged. Null means either no such member or a value that is not an
// object.
const Value* FindMember(const Value& object, std::string_view name) {
    if (!object.is_object())
        return nullptr;
    auto exact = object.find(std::string(name));
    if (exact != object.end())
        return &*exact;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (EqualsIgnoreCase(it.key(), name))
            return &*it;
    return nullptr;
}

std::string WriteShortId(const Platform::Core::Guid& id) {
    return Helpers::GuidExtensions::ToBase64UrlSafe(id);
}

std::optional<Platform::Core::Guid> ReadShortId(std::string_view text) {
    Platform::Core::Guid id;
    if (!Helpers::GuidExtensions::TryGuidFromBase64UrlSafe(text, id))
        return std::nullopt;
    return id;
}

Platform::Core::Guid ReadGuidToken(const Value& token) {
    try {
        // The converter takes the ordinary JSON type, so the order-keeping token is copied into
        // one.
        return CustomJsonSerializers::GuidJson::ReadJson<Platform::Core::Guid>(nlohmann::json(token));
    } catch (const CustomJsonSerializers::JsonReaderException& e) {
        // Rethrown as ReadError because ReadRecord catches only that type when it adds the field's
        // name.
        throw ReadError(e.what());
    }
}

std::vector<Platform::Core::Guid> ReadGuidListToken(const Value& token) {
    try {
        return CustomJsonSerializers::GuidJson::ReadJson<std::vector<Platform::Core::Guid>>(
            nlohmann::json(token));
    } catch (const CustomJsonSerializers::JsonReaderException& e) {
        throw ReadError(e.what());
    }
}

} // namespace Orvane::Tessary::Model::Json
