#pragma once
// StringExtensions: emptiness tests that tell a missing text (null) from an empty one, and colour
// markup round a text.

#include "game/Util/ColorExtensions.h"

#include <optional>
#include <string>

namespace Orvane::Tessary {

class StringExtensions {
public:
    // True only for a text of length 0; a missing text is not empty.
    static bool IsEmpty(const std::string& text) { return text.empty(); }
    static bool IsEmpty(const std::optional<std::string>& text) { return text && text->empty(); }
    static bool IsEmpty(const char* text) { return text != nullptr && *text == '\0'; }

    // True for a missing text or one of length 0.
    static bool IsNullOrEmpty(const std::string& text) { return text.empty(); }
    static bool IsNullOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }
    static bool IsNullOrEmpty(const char* text) { return text == nullptr || *text == '\0'; }

    // "<color=#RRGGBB>" + text + "</color>" (rich-text markup; the text is put in as it is).
    static std::string InColorTags(const std::string& text, Platform::Core::Color color) {
        return "<color=" + ColorExtensions::ToHex(color) + ">" + text + "</color>";
    }
};

} // namespace Orvane::Tessary
