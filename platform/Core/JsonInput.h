#pragma once
// JsonInput: the checks every reader of outside JSON makes before it walks or converts anything.
//
// - Nesting: text nested deeper than MaxDepth is refused before the parser builds a tree, so no
//   recursive walk (FillFromJson, dump, copies) ever meets a value deep enough to exhaust the stack.
//   Parse/ParseOrdered raise nlohmann::json::parse_error, the error readers already report as
//   "cannot read"; IsDeeperThan checks a tree that arrived already built, without recursing.
// - Numbers: WholeNumber/FloatNumber give a value only when the JSON number fits the target exactly
//   (in range, and whole where a whole number is meant); the reader turns "none" into its read error.

#include "platform/Core/CheckedNumber.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Platform::JsonInput {

inline constexpr int MaxDepth = 128;

// The byte offset where the text opens its (limit+1)-th nested array or object, outside strings;
// none when it stays within the limit. Reads the text once, keeps no stack.
std::optional<size_t> FindTooDeep(std::string_view text, int limit = MaxDepth);

// Raises nlohmann::json::parse_error "nested deeper than 128 levels" when the text is too deep.
void CheckDepth(std::string_view text, int limit = MaxDepth);

// CheckDepth, then the ordinary parser (which raises parse_error for text that is not JSON).
nlohmann::json Parse(std::string_view text, int limit = MaxDepth);
nlohmann::ordered_json ParseOrdered(std::string_view text, int limit = MaxDepth);

// True when a tree holds arrays or objects nested more than `limit` deep (a scalar is depth 0,
// [] and {} are depth 1). Walks with its own stack.
template <class Json>
bool IsDeeperThan(const Json& value, int limit = MaxDepth) {
    std::vector<std::pair<const Json*, int>> pending{{&value, 0}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured())
            continue;
        if (depth + 1 > limit)
            return true;
        for (const auto& child : *node)
            if (child.is_structured())
                pending.emplace_back(&child, depth + 1);
    }
    return false;
}

// A JSON number as the integer type T: none for a non-number, a number out of T's range, or one
// with a fraction (1.5). 1e2 and 100.0 are whole and read as 100.
template <std::integral T, class Json>
std::optional<T> WholeNumber(const Json& value) {
    if (value.is_number_unsigned())
        return Platform::Core::CheckedNumber::WholeFrom<T>(value.template get<std::uint64_t>());
    if (value.is_number_integer())
        return Platform::Core::CheckedNumber::WholeFrom<T>(value.template get<std::int64_t>());
    if (value.is_number_float())
        return Platform::Core::CheckedNumber::WholeFrom<T>(value.template get<double>());
    return std::nullopt;
}

// The member `key` of an object, read as WholeNumber reads it: none when the object lacks it.
template <std::integral T, class Json>
std::optional<T> WholeNumberField(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end())
        return std::nullopt;
    return WholeNumber<T>(*it);
}

// A JSON number as a finite 32-bit float: none for a non-number or one outside the float range.
template <class Json>
std::optional<float> FloatNumber(const Json& value) {
    if (!value.is_number())
        return std::nullopt;
    return Platform::Core::CheckedNumber::FloatFrom(value.template get<double>());
}

// A JSON number as a finite double: none for a non-number or a non-finite value.
template <class Json>
std::optional<double> DoubleNumber(const Json& value) {
    if (!value.is_number())
        return std::nullopt;
    return Platform::Core::CheckedNumber::DoubleFrom(value.template get<double>());
}

// FloatNumber or DoubleNumber, by the target type.
template <std::floating_point T, class Json>
std::optional<T> FloatingNumber(const Json& value) {
    if constexpr (std::is_same_v<T, float>)
        return FloatNumber(value);
    else
        return DoubleNumber(value);
}

} // namespace Platform::JsonInput
