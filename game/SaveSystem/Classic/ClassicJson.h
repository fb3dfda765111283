/*
 * Carries records to and from JSON through one member list per record, which a writer or a reader
 * visits. Writing runs the list twice: the first pass counts how often each shared record is met,
 * the second produces text with "$id" and "$ref" where needed. Reading walks a parsed tree with a
 * pointer to the current object and remembers records by id, so a reference must come after its
 * record. Derived types are found in a table per base type, shared by the process and filled
 * before use. The Print functions skip all this and lay out an existing tree.
 */
#pragma once
// ClassicJson: the layout the classic records are stored in, read and written by our own serializer.
//
// clang-format off
//   Parse                 text -> JSON tree; also accepts the \a and \0 escapes stored files hold
//   Serialize<T>          record -> compact text
//   Deserialize<T>        JSON tree -> record; DeserializeText<T> from text (members missing keep
//                         their constructed value)
//   ClassicEnumTable      per enumeration, found by argument lookup: the value names written to files
//   PolymorphicTypes<B>   the fixed table of run-time types a member declared as B may hold ("$type")
// clang-format on
//
// A record describes its stored members once, for both directions:
//
//   struct ReminderSave {
//       bool IsOn = false;
//       template <class Self, class Visitor>
//       static void ClassicMembers(Self& self, Visitor& v) { v("IsOn", self.IsOn); }
//   };
//
// Supported member types: bool, 32/64-bit integers, float, double, std::string, enumerations with a
// ClassicEnumTable, Platform::Core::DateTime, Platform::Core::Guid, std::optional<T>, std::vector<T>,
// std::array<T, N>, std::shared_ptr<T> (null, "$type", "$id"/"$ref") and nested records.

#include "platform/Core/DateTime.h"
#include "platform/Core/Guid.h"
#include "platform/Core/JsonInput.h"
#include "platform/Core/TypeTraits.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Orvane::Tessary::SaveSystem::Classic {

// Raised when stored JSON does not fit the record it is read into.
class ClassicJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Declared early because the concept below and the entries of PolymorphicTypes name these classes
// before they are defined.
class ClassicJsonWriter;
class ClassicJsonReader;

// Tests the writing direction only, with a const record. A member list that fails for the reader
// shows up when reading is instantiated.
template <class T>
concept ClassicRecord = requires(T& t, ClassicJsonWriter& w) {
    T::ClassicMembers(std::as_const(t), w);
};

// The table is found through the enumeration's own namespace and must be iterable as pairs of
// value and name.
template <class E>
concept ClassicEnum = std::is_enum_v<E> && requires(E e) {
    ClassicEnumTable(e);
};

namespace ClassicJson {
// Parses classic text into a JSON tree. Raises nlohmann::json::parse_error for text that is not JSON.
nlohmann::json Parse(std::string_view text);
// The text form of a string member: quotes and the classic escapes, non-ASCII as lowercase \u.
std::string QuoteString(std::string_view utf8);
// Floating point in the invariant form, always with a decimal point or an exponent.
std::string FormatFloat(float value);
std::string FormatDouble(double value);

// Prints a JSON tree compactly in the classic layout (escapes and number forms as above), members in
// the tree's own order. For records mapped to a tree by their owner rather than through ClassicMembers.
// A number that is exactly a single-precision value prints as one (0.1f as "0.1").
template <class BasicJson>
std::string Print(const BasicJson& json);
// The same, pretty-printed as the classic serializer indents: one member or element a line, two
// spaces a level, ": " after a name; an empty object or list stays "{}" or "[]".
template <class BasicJson>
std::string PrintIndented(const BasicJson& json);
void PrintNumberInto(std::string& out, double value);
} // namespace ClassicJson

// The run-time types a member declared as std::shared_ptr<Base> may hold, each under the full type name
// written in "$type". Reading looks names up here only; an unknown name is an error.
template <class Base>
class PolymorphicTypes {
public:
    // Hides the derived type behind three functions, so that code knowing only Base can create,
    // write and read it. write and read visit the members alone; "$type" and "$id" are handled by
    // the callers.
    struct Entry {
        // Compared exactly, including case, when a file is read. Changing it makes files that
        // carry the old name unreadable.
        std::string name;
        std::type_index type;
        std::function<std::shared_ptr<Base>()> make;
        std::function<void(const Base&, ClassicJsonWriter&)> write;
        std::function<void(Base&, ClassicJsonReader&)> read;
    };

    template <class Derived>
    requires std::is_base_of_v<Base, Derived>
    static void Register(std::string fullName);

    // The returned pointer leads into the vector and is used after the lock is released.
    // Registration for this base must be finished before records are read or written, since adding
    // an entry can move the others.
    static const Entry* FindByName(std::string_view name) {
        std::lock_guard lock(Mutex());
        for (const auto& e : Entries())
            if (e.name == name)
                return &e;
        return nullptr;
    }
    static const Entry* FindByType(std::type_index type) {
        std::lock_guard lock(Mutex());
        for (const auto& e : Entries())
            if (e.type == type)
                return &e;
        return nullptr;
    }

private:
    // One list per Base. As a local static it is created on first use, so Register can also be
    // called while other globals are still being initialised.
    static std::vector<Entry>& Entries() {
        static std::vector<Entry> entries;
        return entries;
    }
    static std::mutex& Mutex() {
        static std::mutex m;
        return m;
    }
};

// Writes one record as compact classic text. A record visits its members with operator().
class ClassicJsonWriter {
public:
    template <class T>
    std::string WriteDocument(const T& value) {
        // A record needs its "$id" at the first place it is written, before later pointers to it
        // have been met, so a silent pass counts them beforehand. The counts and ids are not reset
        // afterwards; use a new writer for each document, as Serialize does.
        counting_ = true;
        WriteValue(value);
        counting_ = false;
        out_.clear();
        WriteValue(value);
        return std::move(out_);
    }

    // Member visit.
    template <class T>
    void operator()(const char* name, const T& value) {
        // Names and commas are left out while counting, but the value is still visited so that
        // pointers nested in it are counted.
        if (!counting_) {
            if (!firstMember_)
                out_.push_back(',');
            out_ += ClassicJson::QuoteString(name);
            out_.push_back(':');
        }
        firstMember_ = false;
        WriteValue(value);
    }

    template <class T>
    void WriteValue(const T& value);

private:
    template <class T>
    void WriteRecord(const T& value, const std::string* id, const std::string* typeName) {
        Emit("{");
        // The nested object starts its own comma sequence. Without restoring the flag, an empty
        // nested record would lose the comma before the next outer member.
        bool saved = std::exchange(firstMember_, true);
        // "$id" and "$type" go through the ordinary member visit, so the first real member gets
        // its comma. They stand ahead of the members.
        if (id)
            (*this)("$id", *id);
        if (typeName)
            (*this)("$type", *typeName);
        T::ClassicMembers(value, *this);
        firstMember_ = saved;
        Emit("}");
    }
    template <class T>
    void WritePointer(const std::shared_ptr<T>& p);
    void Emit(std::string_view text) {
        if (!counting_)
            out_ += text;
    }

    std::string out_;
    bool counting_ = false;
    bool firstMember_ = true;
    // How often the counting pass met each address. Addresses serve as identity, so the records
    // must neither move nor be freed between the passes.
    std::unordered_map<const void*, int> references_;
    // Filled in the writing pass when a shared record is first written; finding an address here
    // means that "$ref" is enough.
    std::unordered_map<const void*, std::string> ids_;
    int nextId_ = 1;

    template <class B>
    friend class PolymorphicTypes;
};

// Reads a record from a JSON tree. Members the JSON lacks keep their value; unknown members are ignored.
class ClassicJsonReader {
public:
    template <class T>
    void ReadDocument(const nlohmann::json& json, T& value) {
        // The outermost value has no member name, so an error about it shows an empty one.
        ReadValue(json, value, "");
    }

    // Member visit: exact name first, then a case-insensitive match.
    template <class T>
    void operator()(const char* name, T& value) {
        // An absent member leaves the value untouched, which is how a record's constructed
        // defaults survive older files. Errors name the nearest member, not the full path to it.
        const nlohmann::json* member = FindMember(name);
        if (member)
            ReadValue(*member, value, name);
    }

    template <class T>
    void ReadValue(const nlohmann::json& json, T& value, std::string_view path);

private:
    const nlohmann::json* FindMember(std::string_view name) const;
    template <class T>
    void ReadRecord(const nlohmann::json& json, T& value) {
        // Member lookups work on current_, so it points to the nested object during the visit and
        // goes back for the remaining outer members. An exception skips the restoring; Deserialize
        // makes a new reader for each document.
        const nlohmann::json* saved = std::exchange(current_, &json);
        T::ClassicMembers(value, *this);
        current_ = saved;
    }
    template <class T>
    void ReadPointer(const nlohmann::json& json, std::shared_ptr<T>& p, std::string_view path);
    [[noreturn]] static void Fail(std::string_view path, std::string_view what);
    static int64_t ReadInteger(const nlohmann::json& json, std::string_view path, int64_t lo, uint64_t hi);

    const nlohmann::json* current_ = nullptr;
    // The record is kept as void, which may be cast back only to the type it came from. The
    // declared type is stored so that this can be checked.
    struct Referenced {
        std::shared_ptr<void> record;
        std::type_index declared; // the member type the record was read as
    };
    std::map<std::string, Referenced, std::less<>> referenced_;

    template <class B>
    friend class PolymorphicTypes;
};

namespace detail {
using Platform::Core::IsArray;
using Platform::Core::IsOptional;
using Platform::Core::IsSharedPtr;
using Platform::Core::IsVector;
// Depends on T, so the static_assert fires only when an unsupported type is really used, not
// whenever the template is parsed.
template <class T>
inline constexpr bool AlwaysFalse = false;

template <class E>
const char* EnumName(E value) {
    // The first match counts: if two enumerators share a value, the name listed first is written.
    for (const auto& [v, n] : ClassicEnumTable(value))
        if (v == value)
            return n;
    return nullptr;
}
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
} // namespace detail

template <class T>
void ClassicJsonWriter::WriteValue(const T& value) {
    // bool has to be tested before the integral branch, which would otherwise write 1 and 0.
    if constexpr (std::is_same_v<T, bool>) {
        Emit(value ? "true" : "false");
    } else if constexpr (std::is_same_v<T, float>) {
        Emit(ClassicJson::FormatFloat(value));
    } else if constexpr (std::is_same_v<T, double>) {
        Emit(ClassicJson::FormatDouble(value));
    } else if constexpr (std::is_integral_v<T>) {
        Emit(std::to_string(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        Emit(ClassicJson::QuoteString(std::string_view(value)));
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(ClassicEnum<T>, "an enumeration member needs a ClassicEnumTable");
        // A value without a name is written as its number; the reader accepts numbers for
        // enumerations, so it survives a round trip.
        const char* name = detail::EnumName(value);
        if (name)
            Emit(ClassicJson::QuoteString(name));
        else
            Emit(std::to_string(static_cast<std::underlying_type_t<T>>(value)));
    } else if constexpr (std::is_same_v<T, Platform::Core::DateTime>) {
        Emit(ClassicJson::QuoteString(value.ToIsoString()));
    } else if constexpr (std::is_same_v<T, Platform::Core::Guid>) {
        Emit(ClassicJson::QuoteString(value.ToString()));
    } else if constexpr (detail::IsOptional<T>::value) {
        if (value)
            WriteValue(*value);
        else
            Emit("null");
    } else if constexpr (detail::IsVector<T>::value || detail::IsArray<T>::value) {
        Emit("[");
        bool first = true;
        for (const auto& item : value) {
            if (!first)
                Emit(",");
            first = false;
            WriteValue(item);
        }
        Emit("]");
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        WritePointer(value);
    } else if constexpr (ClassicRecord<T>) {
        // A record held by value has no identity to share, so it gets neither an id nor a type
        // name.
        WriteRecord(value, nullptr, nullptr);
    } else {
        static_assert(detail::AlwaysFalse<T>, "type cannot be stored in the classic layout");
    }
}

template <class T>
void ClassicJsonWriter::WritePointer(const std::shared_ptr<T>& p) {
    if (!p) {
        Emit("null");
        return;
    }
    const void* key = static_cast<const void*>(p.get());
    if (counting_) {
        // Stopping at a repeat also ends the recursion when records point back to each other.
        if (references_[key]++ > 0)
            return; // members of a repeated record are visited once
    } else if (auto it = ids_.find(key); it != ids_.end()) {
        Emit("{");
        Emit(ClassicJson::QuoteString("$ref"));
        Emit(":");
        Emit(ClassicJson::QuoteString(it->second));
        Emit("}");
        return;
    }
    const std::string* id = nullptr;
    // A record met once gets no id. For a list holding p, p and q, the first p is written with
    // "$id" "1", the second as a reference to "1", and q plainly.
    if (!counting_ && references_[key] > 1) {
        // Stored before the members are written, so a pointer back to this record from inside it
        // becomes a "$ref" instead of endless nesting.
        id = &(ids_[key] = std::to_string(nextId_++));
    }
    const T& object = *p; // typeid of a plain reference: clang warns on typeid(*p)
    const std::type_index runtimeType(typeid(object));
    // "$type" is written only if the object is not exactly of the declared type. The reader
    // creates the declared type itself when the name is absent.
    if (runtimeType != std::type_index(typeid(T))) {
        if constexpr (std::is_polymorphic_v<T>) {
            const auto* entry = PolymorphicTypes<T>::FindByType(runtimeType);
            if (!entry)
                throw ClassicJsonError("A stored record has a run-time type with no classic name");
            // Repeats the layout of WriteRecord, because the derived type is known only inside the
            // entry's write function.
            Emit("{");
            bool saved = std::exchange(firstMember_, true);
            if (id)
                (*this)("$id", *id);
            (*this)("$type", entry->name);
            entry->write(*p, *this);
            firstMember_ = saved;
            Emit("}");
            return;
        }
    }
    if constexpr (ClassicRecord<T>) {
        WriteRecord(*p, id, nullptr);
    } else {
        static_assert(ClassicRecord<T> || std::is_polymorphic_v<T>, "pointer to a type with no members");
        // Reached when a polymorphic base without a member list is itself the stored object; its
        // derived types go through the table above.
        throw ClassicJsonError("A stored record has no members to write");
    }
}

template <class T>
void ClassicJsonReader::ReadValue(const nlohmann::json& json, T& value, std::string_view path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean())
            Fail(path, "expected true or false");
        value = json.get<bool>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (json.is_number()) {
            // Checked before narrowing: a number beyond the float range is refused, never infinity.
            auto number = Platform::JsonInput::FloatingNumber<T>(json);
            if (!number)
                Fail(path, "number out of range");
            // Reading into the target happens only after the range check, so a refused number
            // leaves the old value in place.
            value = *number;
        } else if (json.is_string()) {
            const auto& s = json.get_ref<const std::string&>();
            if (s == "NaN")
                value = std::numeric_limits<T>::quiet_NaN();
            else if (s == "Infinity")
                value = std::numeric_limits<T>::infinity();
            else if (s == "-Infinity")
                value = -std::numeric_limits<T>::infinity();
            else
                Fail(path, "expected a number");
        } else {
            Fail(path, "expected a number");
        }
    } else if constexpr (std::is_integral_v<T>) {
        // The limits come from the member's own type: an int32_t refuses 2147483648. For uint64_t
        // the cast turns a wrapped negative result back into the large value.
        value = static_cast<T>(ReadInteger(json, path, static_cast<int64_t>(std::numeric_limits<T>::min()),
                                           static_cast<uint64_t>(std::numeric_limits<T>::max())));
    } else if constexpr (std::is_same_v<T, std::string>) {
        // Null counts as empty text, while numbers and booleans are refused rather than converted.
        if (json.is_null())
            value.clear();
        else if (json.is_string())
            value = json.get<std::string>();
        else
            Fail(path, "expected text");
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(ClassicEnum<T>, "an enumeration member needs a ClassicEnumTable");
        if (json.is_string()) {
            const auto& s = json.get_ref<const std::string&>();
            // Names match regardless of ASCII case, and an unknown name is an error rather than a
            // default.
            for (const auto& [v, n] : ClassicEnumTable(value)) {
                if (detail::EqualsIgnoreCase(s, n)) {
                    value = v;
                    return;
                }
            }
            Fail(path, "unknown value name");
        }
        using U = std::underlying_type_t<T>;
        // A number is checked against the range of the underlying type only, not against the
        // table, so a value without a name can come in.
        value = static_cast<T>(
            static_cast<U>(ReadInteger(json, path, static_cast<int64_t>(std::numeric_limits<U>::min()),
                                       static_cast<uint64_t>(std::numeric_limits<U>::max()))));
    } else if constexpr (std::is_same_v<T, Platform::Core::DateTime>) {
        if (!json.is_string())
            Fail(path, "expected a date and time");
        auto parsed = Platform::Core::DateTime::TryParseIso(json.get_ref<const std::string&>());
        if (!parsed)
            Fail(path, "expected a date and time");
        value = *parsed;
    } else if constexpr (std::is_same_v<T, Platform::Core::Guid>) {
        if (!json.is_string())
            Fail(path, "expected an identifier");
        auto parsed = Platform::Core::Guid::TryParse(json.get_ref<const std::string&>());
        if (!parsed)
            Fail(path, "expected an identifier");
        value = *parsed;
    } else if constexpr (detail::IsOptional<T>::value) {
        if (json.is_null()) {
            value.reset();
        } else {
            // Starts from a fresh value, so members missing in the JSON get their defaults and not
            // what the optional held before.
            typename T::value_type inner{};
            ReadValue(json, inner, path);
            value = std::move(inner);
        }
    } else if constexpr (detail::IsVector<T>::value || detail::IsArray<T>::value) {
        if (json.is_null()) {
            // Null empties a vector, but a fixed array keeps its present elements.
            if constexpr (detail::IsVector<T>::value)
                value.clear();
            return;
        }
        const nlohmann::json* items = &json;
        // Accepts a list wrapped in an object under "$values". Only the elements are used; an
        // "$id" beside them is not remembered.
        if (json.is_object() && json.contains("$values"))
            items = &json["$values"];
        if (!items->is_array())
            Fail(path, "expected a list");
        if constexpr (detail::IsVector<T>::value) {
            // Built aside and moved in at the end, so an error in one element leaves the old list
            // whole.
            T result;
            result.reserve(items->size());
            for (const auto& item : *items) {
                typename T::value_type v{};
                ReadValue(item, v, path);
                result.push_back(std::move(v));
            }
            value = std::move(result);
        } else {
            // A list of another length is refused, neither cut nor filled up. The elements are
            // then read in place, so members missing in them keep their values.
            if (items->size() != value.size())
                Fail(path, "list has the wrong length");
            for (size_t i = 0; i < value.size(); ++i)
                ReadValue((*items)[i], value[i], path);
        }
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        ReadPointer(json, value, path);
    } else if constexpr (ClassicRecord<T>) {
        if (json.is_null()) {
            // Null resets the whole record to its defaults, unlike an absent member, which leaves
            // it as it was.
            value = T{};
            return;
        }
        if (!json.is_object())
            Fail(path, "expected an object");
        ReadRecord(json, value);
    } else {
        static_assert(detail::AlwaysFalse<T>, "type cannot be read from the classic layout");
    }
}

template <class T>
void ClassicJsonReader::ReadPointer(const nlohmann::json& json, std::shared_ptr<T>& p,
                                    std::string_view path) {
    if (json.is_null()) {
        p.reset();
        return;
    }
    if (!json.is_object())
        Fail(path, "expected an object");
    if (auto ref = json.find("$ref"); ref != json.end()) {
        if (!ref->is_string())
            Fail(path, "reference is not text");
        // Finds only records already read, in the order the member lists visit them and not the
        // order of the text. The writer visits in the same order, so its references point
        // backwards.
        auto it = referenced_.find(ref->get_ref<const std::string&>());
        if (it == referenced_.end())
            Fail(path, "reference to an unknown record");
        // The declared types must be identical; even a base and its derived type do not match,
        // because the record is cast back from void.
        if (it->second.declared != std::type_index(typeid(T)))
            Fail(path, "reference to a record of another type");
        p = std::static_pointer_cast<T>(it->second.record);
        return;
    }
    std::shared_ptr<T> made;
    const nlohmann::json* saved = std::exchange(current_, &json);
    // Reading the members is put off until the record is registered under its id. The function
    // refers to made itself, so made must not be moved before the call.
    std::function<void()> readMembers;
    // For a type without virtual functions the name is ignored and the declared type is created.
    if (auto type = json.find("$type"); type != json.end()) {
        if constexpr (std::is_polymorphic_v<T>) {
            if (!type->is_string())
                Fail(path, "type name is not text");
            const auto* entry = PolymorphicTypes<T>::FindByName(type->get_ref<const std::string&>());
            if (!entry)
                Fail(path, "type name is not one of the game's records");
            made = entry->make();
            readMembers = [this, entry, &made] { entry->read(*made, *this); };
        }
    }
    if (!made) {
        // An abstract type, or one without a member list, cannot be created from its declaration
        // alone and needs "$type".
        if constexpr (ClassicRecord<T> && !std::is_abstract_v<T>) {
            made = std::make_shared<T>();
            readMembers = [this, &made] { T::ClassicMembers(*made, *this); };
        } else {
            Fail(path, "record needs a type name");
        }
    }
    // Registered before the members are read, so that a reference back to this record from inside
    // it is found. A repeated id replaces the earlier record.
    if (auto id = json.find("$id"); id != json.end() && id->is_string())
        referenced_.insert_or_assign(id->get<std::string>(), Referenced{std::static_pointer_cast<void>(made),
                                                                        std::type_index(typeid(T))});
    readMembers();
    current_ = saved;
    // Assigned last, so a failure leaves the old pointer in place. The result is a new record; the
    // one p held before is not updated.
    p = std::move(made);
}

template <class Base>
template <class Derived>
requires std::is_base_of_v<Base, Derived>
void PolymorphicTypes<Base>::Register(std::string fullName) {
    // The casts down to Derived rely on the table: write is chosen by the object's run-time type,
    // and read gets an object created by make of the same entry.
    Entry entry{std::move(fullName), std::type_index(typeid(Derived)),
                [] { return std::static_pointer_cast<Base>(std::make_shared<Derived>()); },
                [](const Base& b, ClassicJsonWriter& w) {
                    Derived::ClassicMembers(static_cast<const Derived&>(b), w);
                },
                [](Base& b, ClassicJsonReader& r) { Derived::ClassicMembers(static_cast<Derived&>(b), r); }};
    std::lock_guard lock(Mutex());
    for (auto& e : Entries()) {
        // Registering a type or a name again replaces the first entry that shares either of them,
        // so repeated start-up code adds no duplicates.
        if (e.type == entry.type || e.name == entry.name) {
            e = std::move(entry);
            return;
        }
    }
    Entries().push_back(std::move(entry));
}

namespace ClassicJson {
namespace detail {
// Works on any nlohmann tree type: an ordered_json prints its members as inserted, a plain json
// sorted by key.
template <class BasicJson>
void PrintInto(std::string& out, const BasicJson& json) {
    switch (json.type()) {
    case nlohmann::json::value_t::null:
        out += "null";
        break;
    case nlohmann::json::value_t::boolean:
        out += json.template get<bool>() ? "true" : "false";
        break;
    case nlohmann::json::value_t::number_integer:
        out += std::to_string(json.template get<int64_t>());
        break;
    case nlohmann::json::value_t::number_unsigned:
        out += std::to_string(json.template get<uint64_t>());
        break;
    case nlohmann::json::value_t::number_float:
        // NaN and the infinities come out as quoted text here too.
        PrintNumberInto(out, json.template get<double>());
        break;
    case nlohmann::json::value_t::string:
        out += QuoteString(json.template get_ref<const std::string&>());
        break;
    case nlohmann::json::value_t::array: {
        out.push_back('[');
        bool first = true;
        for (const auto& item : json) {
            if (!first)
                out.push_back(',');
            first = false;
            PrintInto(out, item);
        }
        out.push_back(']');
        break;
    }
    case nlohmann::json::value_t::object: {
        out.push_back('{');
        bool first = true;
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (!first)
                out.push_back(',');
            first = false;
            out += QuoteString(it.key());
            out.push_back(':');
            PrintInto(out, it.value());
        }
        out.push_back('}');
        break;
    }
    default:
        // Reached for binary and discarded values, which have no form in JSON text.
        throw ClassicJsonError("A JSON value of this kind cannot be stored in the classic layout");
    }
}

template <class BasicJson>
void PrintIndentedInto(std::string& out, const BasicJson& json, size_t depth) {
    const bool object = json.is_object();
    // Scalars and empty containers end the recursion here and stay on one line.
    if ((!object && !json.is_array()) || json.empty()) {
        PrintInto(out, json);
        return;
    }
    out.push_back(object ? '{' : '[');
    bool first = true;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!first)
            out.push_back(',');
        first = false;
        out.push_back('\n');
        // Members stand one level deeper than their brackets. For {"a":[1]} the name is indented
        // by two spaces, the 1 by four, the closing bracket by two and the closing brace by none.
        out.append(2 * (depth + 1), ' ');
        // Array elements have no name, and asking their iterator for a key would throw.
        if (object) {
            out += QuoteString(it.key());
            out += ": ";
        }
        PrintIndentedInto(out, it.value(), depth + 1);
    }
    out.push_back('\n');
    out.append(2 * depth, ' ');
    out.push_back(object ? '}' : ']');
}
} // namespace detail

template <class BasicJson>
std::string Print(const BasicJson& json) {
    std::string out;
    detail::PrintInto(out, json);
    return out;
}

template <class BasicJson>
std::string PrintIndented(const BasicJson& json) {
    std::string out;
    detail::PrintIndentedInto(out, json, 0);
    return out;
}

template <class T>
std::string Serialize(const T& value) {
    ClassicJsonWriter writer;
    return writer.WriteDocument(value);
}
template <class T>
void Deserialize(const nlohmann::json& json, T& value) {
    // The value is filled in place, so if a later member fails, those read before it have already
    // changed.
    ClassicJsonReader reader;
    reader.ReadDocument(json, value);
}
template <class T>
void DeserializeText(std::string_view text, T& value) {
    // The whole text is parsed first, so text that is not JSON leaves the value untouched.
    Deserialize(Parse(text), value);
}
} // namespace ClassicJson

} // namespace Orvane::Tessary::SaveSystem::Classic
