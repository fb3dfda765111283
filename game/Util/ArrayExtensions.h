#pragma once
// ArrayExtensions: small helpers on arrays (any sized range: std::vector, std::array, std::span).

#include <cstddef>
#include <iterator>
#include <ranges>
#include <utility>
#include <vector>

namespace Orvane::Tessary {

class ArrayExtensions {
public:
    // True when a and b hold the same values with the same multiplicities, in any order.
    template <std::ranges::sized_range A, std::ranges::sized_range B>
    static bool ContainsSameValues(const A& a, const B& b) {
        if (std::ranges::size(a) != std::ranges::size(b))
            return false;
        using Value = std::ranges::range_value_t<A>;
        std::vector<std::pair<Value, size_t>> counts; // values of a with how many remain unmatched
        for (const auto& v : a) {
            auto it = std::ranges::find_if(counts, [&v](const auto& c) { return c.first == v; });
            if (it == counts.end())
                counts.emplace_back(v, 1);
            else
                ++it->second;
        }
        for (const auto& v : b) {
            auto it = std::ranges::find_if(counts, [&v](const auto& c) { return c.first == v; });
            if (it == counts.end() || it->second == 0)
                return false;
            --it->second;
        }
        return true;
    }

    // The index after i, wrapping to 0 past the last element.
    template <std::ranges::sized_range R>
    static int GetNextIndex(const R& array, int index) {
        return index + 1 == static_cast<int>(std::ranges::size(array)) ? 0 : index + 1;
    }

    // The length minus 1.
    template <std::ranges::sized_range R>
    static int GetLastIndex(const R& array) {
        return static_cast<int>(std::ranges::size(array)) - 1;
    }
};

} // namespace Orvane::Tessary
