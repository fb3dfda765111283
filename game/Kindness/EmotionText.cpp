/*
 * Trims, changes case and splits UTF-8 text for the emotion words. The case and trim helpers
 * convert to ICU's UTF-16 strings and back; splitting and the colour check work on plain bytes.
 */
#include "game/Kindness/EmotionText.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace Kindness {

namespace {

icu::UnicodeString FromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

std::string TrimText(std::string_view text) {
    icu::UnicodeString u = FromUtf8(text);
    return ToUtf8(u.trim());
}

std::string LowerText(std::string_view text) {
    icu::UnicodeString u = FromUtf8(text);
    // The root locale keeps the result the same on each device; under Turkish rules "I" would
    // become a dotless i and lookup keys would differ.
    return ToUtf8(u.toLower(icu::Locale::getRoot()));
}

std::string UpperFirst(std::string_view text) {
    icu::UnicodeString u = FromUtf8(text);
    if (u.isEmpty())
        return std::string(text);
    // Steps over a whole code point, so a character stored as two UTF-16 units is not cut in half.
    const int32_t end = u.moveIndex32(0, 1);
    icu::UnicodeString first(u, 0, end);
    icu::UnicodeString rest(u, end);
    // Upper case can be longer than its source ("ß" becomes "SS"), so the first character is
    // converted in a string of its own.
    first.toUpper(icu::Locale::getRoot());
    return ToUtf8(first) + ToUtf8(rest);
}

// Empty pieces are kept: "a||b" gives "a", "" and "b", and a separator at the end gives a last
// empty piece. The result therefore holds at least one piece, and callers may read the first
// unchecked.
std::vector<std::string> SplitText(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

bool IsHexColour(std::string_view text) {
    if (text.size() != 6)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

} // namespace Kindness
