#pragma once
// The featured pot's title-data texts as the pot screen and the shop read them:
//   FeaturedPotIdOf        "FeaturedPotID" as a pot id: whole decimal digits (an optional sign) that
//                          fit an id; none else
//   SplitFeaturedComments  "FeaturedPotComments": every part between the "|" separators, empty parts kept

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Tessary {

inline std::optional<int32_t> FeaturedPotIdOf(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty())
        return std::nullopt;
    return value;
}

inline std::vector<std::string> SplitFeaturedComments(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return parts;
        start = bar + 1;
    }
}

} // namespace Orvane::Tessary
