#pragma once
// ClassicValue: a value handed to a classic record's set-by-name operation. It must have the type of the
// member it is assigned to; an enumeration member also accepts its number.
#include "platform/Core/DateTime.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>

namespace Orvane::Tessary::SaveSystem::Classic {

struct ClassicEnumValue {
    std::type_index type;
    int64_t value;
};

class ClassicValue {
public:
    ClassicValue(bool v) : value_(v) {}
    ClassicValue(int32_t v) : value_(v) {}
    ClassicValue(uint32_t v) : value_(v) {}
    ClassicValue(float v) : value_(v) {}
    ClassicValue(double v) : value_(static_cast<float>(v)) {}
    ClassicValue(std::string v) : value_(std::move(v)) {}
    ClassicValue(const char* v) : value_(std::string(v)) {}
    ClassicValue(Platform::Core::DateTime v) : value_(v) {}
    template <class E>
    requires std::is_enum_v<E> ClassicValue(E v)
        : value_(ClassicEnumValue{std::type_index(typeid(E)), static_cast<int64_t>(v)}) {}

    // The value as the member's type; raises std::invalid_argument naming the member when it has another.
    template <class T>
    T As(std::string_view member) const {
        if constexpr (std::is_enum_v<T>) {
            if (auto* e = std::get_if<ClassicEnumValue>(&value_); e && e->type == std::type_index(typeid(T)))
                return static_cast<T>(e->value);
            if (auto* n = std::get_if<int32_t>(&value_))
                return static_cast<T>(*n);
        } else {
            if (auto* v = std::get_if<T>(&value_))
                return *v;
        }
        throw std::invalid_argument("Value has the wrong type for member '" + std::string(member) + "'");
    }

private:
    std::variant<bool, int32_t, uint32_t, float, std::string, Platform::Core::DateTime, ClassicEnumValue>
        value_;
};

// A member visitor (see ClassicJson) that assigns a value to the member of exactly one name. Only plain
// members (bool, integers, float, text, date and time, enumerations) can be set by name; naming a list
// or a nested record raises std::invalid_argument like any other type mismatch.
struct AssignClassicMemberByName {
    std::string_view name;
    const ClassicValue& value;
    bool found = false;

    template <class M>
    void operator()(const char* memberName, M& member) {
        if (found || name != memberName)
            return;
        found = true;
        if constexpr (std::is_same_v<M, bool> || std::is_same_v<M, int32_t> || std::is_same_v<M, uint32_t> ||
                      std::is_same_v<M, float> || std::is_same_v<M, std::string> ||
                      std::is_same_v<M, Platform::Core::DateTime> || std::is_enum_v<M>) {
            member = value.As<M>(name);
        } else {
            throw std::invalid_argument("Member '" + std::string(name) + "' cannot be set by name");
        }
    }
};

} // namespace Orvane::Tessary::SaveSystem::Classic
