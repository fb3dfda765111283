#pragma once
// EnumExtensions: membership of an enumeration value in a set of allowed values.

#include <algorithm>
#include <initializer_list>
#include <ranges>

namespace Orvane::Tessary {

class EnumExtensions {
public:
    template <typename E, std::ranges::range R>
    static bool IsOneOf(E value, const R& options) {
        return std::ranges::find(options, value) != std::ranges::end(options);
    }
    template <typename E>
    static bool IsOneOf(E value, std::initializer_list<E> options) {
        return std::ranges::find(options, value) != options.end();
    }
};

} // namespace Orvane::Tessary
