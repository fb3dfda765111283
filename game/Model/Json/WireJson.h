#pragma once
// Reading and writing the wire records of the backend's bodies.
//
// A record lists its members once, with their declared names, in `WireFields()`; its naming
// (`WireNaming`) turns a declared name into the JSON name. Reading matches a JSON member by that
// name exactly or, failing that, without regard to case; members the JSON lacks, or holds as null,
// keep the value the record's constructor gave them; JSON members the record lacks are ignored.
// Writing gives the members in declaration order (a missing optional as null, which the body
// serializer leaves out); enumerations travel as integers, dates as ISO-8601 text, identifiers
// as 22-character short ids.
//
//   Value           the JSON value of bodies (member order as written)
//   Naming          declared names or snake case
//   Field           one member: declared name and member pointer
//   ReadError       a body that does not fit its record
//   Codec<T>        how one member type is read and written
//   Read / Write    whole records (and any codec type)
//   PrintRecord     a value record's text: "Name { A = 1, B = True }"
//   HashRecord      a hash over a record's members

#include "platform/Core/DateTime.h"
#include "platform/Core/Guid.h"
#include "platform/Core/JsonInput.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace Orvane::Tessary::Model::Json {

using Value = nlohmann::ordered_json;

enum class Naming { Declared, SnakeCase };

// "IncomingFriendRequests" -> "incoming_friend_requests".
std::string ToSnakeCase(std::string_view declared);
std::string JsonName(std::string_view declared, Naming naming);
// True when the texts are equal without regard to ASCII case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// The member named `name` exactly, else the first one equal to it without regard to case.
const Value* FindMember(const Value& object, std::string_view name);

// The 22-character URL-safe form of an identifier's 16 bytes (network order, no padding).
std::string WriteShortId(const Platform::Core::Guid& id);
// The identifier of a short-id text as the identifier converter reads it (padding may remain).
std::optional<Platform::Core::Guid> ReadShortId(std::string_view text);

class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An identifier token, or an array of them, read by the identifier converter; ReadError otherwise.
Platform::Core::Guid ReadGuidToken(const Value& token);
std::vector<Platform::Core::Guid> ReadGuidListToken(const Value& token);

template <typename C, typename M>
struct Field {
    const char* Name;
    M C::*Member;
};
template <typename C, typename M>
Field(const char*, M C::*) -> Field<C, M>;

template <typename T>
struct Codec;

template <typename T>
concept Record = requires {
    T::WireFields();
};

template <typename T>
concept HasWireType = requires(const T& t) {
    t.Type();
};

template <typename T>
Value Write(const T& value) {
    return Codec<T>::Write(value);
}

// Fills `target` from `json`.
template <typename T>
void ReadInto(const Value& json, T& target) {
    Codec<T>::Read(json, target);
}

// A record or value made from `json`: records that have no public empty constructor make
// themselves through `WireCreate(json)`.
template <typename T>
T Read(const Value& json) {
    if constexpr (requires { T::WireCreate(json); }) {
        T value = T::WireCreate(json);
        ReadInto(json, value);
        return value;
    } else {
        T value{};
        ReadInto(json, value);
        return value;
    }
}

template <typename T>
constexpr Naming NamingOf() {
    if constexpr (requires { T::WireNaming; })
        return T::WireNaming;
    else
        return Naming::Declared;
}

template <typename T>
constexpr bool OmitsNulls() {
    if constexpr (requires { T::WireOmitNulls; })
        return T::WireOmitNulls;
    else
        return false;
}

template <Record T>
Value WriteRecord(const T& record) {
    Value out = Value::object();
    if constexpr (HasWireType<T>)
        out["type"] = static_cast<int>(record.Type());
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    Value v = Write(record.*(field.Member));
                    if (!(OmitsNulls<T>() && v.is_null()))
                        out[JsonName(field.Name, NamingOf<T>())] = std::move(v);
                }(),
                ...);
        },
        T::WireFields());
    return out;
}

template <Record T>
void ReadRecord(const Value& json, T& record) {
    if (!json.is_object())
        throw ReadError("expected a JSON object");
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    const Value* v = FindMember(json, JsonName(field.Name, NamingOf<T>()));
                    if (!v || v->is_null())
                        return;
                    try {
                        ReadInto(*v, record.*(field.Member));
                    } catch (const ReadError& e) {
                        throw ReadError(std::string(field.Name) + ": " + e.what());
                    }
                }(),
                ...);
        },
        T::WireFields());
}

template <Record T>
struct Codec<T> {
    static Value Write(const T& v) { return WriteRecord(v); }
    static void Read(const Value& j, T& v) { ReadRecord(j, v); }
};

template <>
struct Codec<bool> {
    static Value Write(bool v) { return v; }
    static void Read(const Value& j, bool& v) {
        if (!j.is_boolean())
            throw ReadError("expected a bool");
        v = j.get<bool>();
    }
};

template <typename T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct Codec<T> {
    static Value Write(T v) { return v; }
    static void Read(const Value& j, T& v) {
        if (!j.is_number())
            throw ReadError("expected an integer");
        auto whole = Platform::JsonInput::WholeNumber<T>(j);
        if (!whole)
            throw ReadError(j.is_number_float() && std::trunc(j.get<double>()) != j.get<double>()
                                ? "expected an integer"
                                : "number out of range");
        v = *whole;
    }
};

template <typename T>
requires std::is_floating_point_v<T>
struct Codec<T> {
    static Value Write(T v) { return v; }
    static void Read(const Value& j, T& v) {
        if (!j.is_number())
            throw ReadError("expected a number");
        auto checked = Platform::JsonInput::FloatingNumber<T>(j);
        if (!checked)
            throw ReadError("number out of range");
        v = *checked;
    }
};

template <typename T>
requires std::is_enum_v<T>
struct Codec<T> {
    using U = std::underlying_type_t<T>;
    static Value Write(T v) { return static_cast<U>(v); }
    static void Read(const Value& j, T& v) {
        U raw{};
        Codec<U>::Read(j, raw);
        v = static_cast<T>(raw);
    }
};

template <>
struct Codec<std::string> {
    static Value Write(const std::string& v) { return v; }
    static void Read(const Value& j, std::string& v) {
        if (!j.is_string())
            throw ReadError("expected a string");
        v = j.get<std::string>();
    }
};

template <>
struct Codec<Platform::Core::DateTime> {
    static Value Write(const Platform::Core::DateTime& v) { return v.ToIsoString(); }
    static void Read(const Value& j, Platform::Core::DateTime& v) {
        if (!j.is_string())
            throw ReadError("expected a date");
        auto parsed = Platform::Core::DateTime::TryParseIso(j.get<std::string>());
        if (!parsed)
            throw ReadError("expected an ISO-8601 date");
        v = *parsed;
    }
};

// Identifiers, and lists of them, go through the shared identifier converter (GuidJson): written
// as 22-character short ids, read from any text that converter accepts.
template <>
struct Codec<Platform::Core::Guid> {
    static Value Write(const Platform::Core::Guid& v) { return WriteShortId(v); }
    static void Read(const Value& j, Platform::Core::Guid& v) { v = ReadGuidToken(j); }
};

template <>
struct Codec<std::vector<Platform::Core::Guid>> {
    static Value Write(const std::vector<Platform::Core::Guid>& v) {
        Value out = Value::array();
        for (const auto& id : v)
            out.push_back(WriteShortId(id));
        return out;
    }
    static void Read(const Value& j, std::vector<Platform::Core::Guid>& v) { v = ReadGuidListToken(j); }
};

template <typename T>
struct Codec<std::optional<T>> {
    static Value Write(const std::optional<T>& v) { return v ? Json::Write(*v) : Value(nullptr); }
    static void Read(const Value& j, std::optional<T>& v) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        v = Json::Read<T>(j);
    }
};

template <typename T>
struct Codec<std::vector<T>> {
    static Value Write(const std::vector<T>& v) {
        Value out = Value::array();
        for (const auto& e : v)
            out.push_back(Json::Write(e));
        return out;
    }
    static void Read(const Value& j, std::vector<T>& v) {
        if (!j.is_array())
            throw ReadError("expected an array");
        v.clear();
        for (const auto& e : j) {
            if constexpr (requires { Codec<T>::ReadNull(); }) {
                if (e.is_null()) {
                    v.push_back(Codec<T>::ReadNull());
                    continue;
                }
            }
            v.push_back(e.is_null() ? T{} : Json::Read<T>(e));
        }
    }
};

template <typename T>
struct Codec<std::map<std::string, T>> {
    static Value Write(const std::map<std::string, T>& v) {
        Value out = Value::object();
        for (const auto& [k, e] : v)
            out[k] = Json::Write(e);
        return out;
    }
    static void Read(const Value& j, std::map<std::string, T>& v) {
        if (!j.is_object())
            throw ReadError("expected an object");
        v.clear();
        for (const auto& [k, e] : j.items())
            v[k] = e.is_null() ? T{} : Json::Read<T>(e);
    }
};

template <>
struct Codec<Value> {
    static Value Write(const Value& v) { return v; }
    static void Read(const Value& j, Value& v) { v = j; }
};

// --- value records ---

namespace Detail {
inline std::string PrintValue(const std::string& v) {
    return v;
}
inline std::string PrintValue(const char* v) {
    return v;
}
inline std::string PrintValue(bool v) {
    return v ? "True" : "False";
}
template <typename T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) std::string PrintValue(T v) {
    return std::to_string(v);
}
template <typename T>
requires std::is_enum_v<T> std::string PrintValue(T v) {
    return std::to_string(static_cast<std::underlying_type_t<T>>(v));
}
template <typename T>
std::string PrintValue(const std::optional<T>& v) {
    return v ? PrintValue(*v) : std::string();
}
inline void HashCombine(size_t& seed, size_t h) {
    seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}
} // namespace Detail

template <Record T>
std::string PrintRecord(const T& record, std::string_view typeName) {
    std::string out(typeName);
    out += " { ";
    bool first = true;
    std::apply(
        [&](const auto&... field) {
            ((out += (first ? "" : ", ") + std::string(field.Name) + " = " +
                     Detail::PrintValue(record.*(field.Member)),
              first = false),
             ...);
        },
        T::WireFields());
    out += " }";
    return out;
}

template <Record T>
size_t HashRecord(const T& record) {
    size_t seed = 0;
    std::apply(
        [&](const auto&... field) {
            (Detail::HashCombine(seed, std::hash<std::remove_cvref_t<decltype(record.*(field.Member))>>{}(
                                           record.*(field.Member))),
             ...);
        },
        T::WireFields());
    return seed;
}

} // namespace Orvane::Tessary::Model::Json
