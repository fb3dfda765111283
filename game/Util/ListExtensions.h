#pragma once
// ListExtensions: stack-style helpers on lists. Callers never use them on an empty list; doing so
// throws std::out_of_range rather than reading past the end.

#include <stdexcept>
#include <utility>
#include <vector>

namespace Orvane::Tessary {

class ListExtensions {
public:
    // Removes the last element and returns it.
    template <typename T>
    static T Pop(std::vector<T>& list) {
        if (list.empty())
            throw std::out_of_range("Pop on an empty list");
        T last = std::move(list.back());
        list.pop_back();
        return last;
    }

    template <typename T>
    static void RemoveLast(std::vector<T>& list) {
        if (list.empty())
            throw std::out_of_range("RemoveLast on an empty list");
        list.pop_back();
    }
};

} // namespace Orvane::Tessary
