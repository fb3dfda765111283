/*
 * Scans JSON text for excessive nesting before handing it to the parser. Both parse functions run
 * CheckDepth first, so text that is too deep raises an error before any tree is built.
 */
#include "platform/Core/JsonInput.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Platform::JsonInput {

// With limit 2, "[[[" returns offset 2, the third bracket; brackets inside strings do not count.
std::optional<size_t> FindTooDeep(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i; // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return i;
        } else if (c == ']' || c == '}') {
            // Unbalanced text is the parser's to refuse; the count only has to stay an upper bound.
            if (depth > 0)
                --depth;
        }
    }
    return std::nullopt;
}

void CheckDepth(std::string_view text, int limit) {
    // The scan's offset is zero-based and the reported position counts from one, so offset 2 is
    // reported as byte 3.
    if (auto at = FindTooDeep(text, limit))
        throw nlohmann::json::parse_error::create(
            101, *at + 1, "nested deeper than " + std::to_string(limit) + " levels", nullptr);
}

nlohmann::json Parse(std::string_view text, int limit) {
    CheckDepth(text, limit);
    return nlohmann::json::parse(text);
}

nlohmann::ordered_json ParseOrdered(std::string_view text, int limit) {
    CheckDepth(text, limit);
    return nlohmann::ordered_json::parse(text);
}

} // namespace Platform::JsonInput
