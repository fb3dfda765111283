/*
 * Decodes and encodes UTF-8, with U+FFFD in place of what is malformed. DecodeOne is the base: it
 * reads one sequence and moves the caller's offset on, and decoding, validation, counting and
 * truncation loop over it, so they agree on where characters begin. AppendEncoded is its
 * counterpart for writing.
 */
#include "platform/Text/Utf8.h"

namespace Platform::Text::Utf8 {
namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

} // namespace

// Moves the offset by at least one byte unless it is already at the end, where it stays; callers
// therefore loop while the offset is below the size.
char32_t DecodeOne(std::string_view text, size_t& offset) {
    if (offset >= text.size())
        return ReplacementCharacter;
    const auto lead = static_cast<unsigned char>(text[offset]);
    if (lead < 0x80) {
        ++offset;
        return lead;
    }
    size_t length;
    char32_t cp;
    // The allowed range of the second byte keeps out overlong forms, surrogates and values past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 are left out as they could only begin overlong forms of values below 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        // E0 A0 80 is U+0800, the first value that needs three bytes; ED 9F BF is U+D7FF, the last
        // before the surrogates.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        ++offset;
        return ReplacementCharacter;
    }
    size_t k = offset + 1;
    for (size_t i = 1; i < length; ++i, ++k) {
        // A sequence cut off by the end of the text gives one replacement for all its bytes.
        if (k >= text.size()) {
            offset = k;
            return ReplacementCharacter;
        }
        const auto b = static_cast<unsigned char>(text[k]);
        const bool fits = i == 1 ? (b >= low && b <= high) : IsContinuation(b);
        if (!fits) {
            offset = k; // the byte that does not fit starts the next sequence
            return ReplacementCharacter;
        }
        // Each further byte adds six bits: C3 A9 starts as 3 and becomes 0xC0 | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    offset = k;
    return cp;
}

std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    size_t k = 0;
    while (k < text.size())
        out.push_back(DecodeOne(text, k));
    return out;
}

void AppendEncoded(std::string& out, char32_t cp) {
    // Surrogates and values past U+10FFFF have no UTF-8 form, so the output stays valid whatever
    // is passed in.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = ReplacementCharacter;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Encode(char32_t codePoint) {
    std::string out;
    AppendEncoded(out, codePoint);
    return out;
}

std::string Encode(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints)
        AppendEncoded(out, cp);
    return out;
}

std::string Encode(const std::vector<char32_t>& codePoints) {
    return Encode(std::u32string_view(codePoints.data(), codePoints.size()));
}

// A text never has more code points than bytes, so this limit cuts nothing and only the
// replacement of malformed bytes remains.
std::string Sanitize(std::string_view text) {
    return Truncate(text, text.size());
}

bool IsValid(std::string_view text) {
    size_t k = 0;
    while (k < text.size()) {
        const size_t start = k;
        // U+FFFD may also be written in the text itself; only when the bytes read are not its own
        // encoding was the sequence malformed.
        if (DecodeOne(text, k) == ReplacementCharacter && text.substr(start, k - start) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

size_t CodePointCount(std::string_view text) {
    size_t count = 0;
    size_t k = 0;
    while (k < text.size()) {
        DecodeOne(text, k);
        ++count;
    }
    return count;
}

// The limit counts code points, so a character is never split. Each malformed sequence counts as
// one and is written as three bytes, so the result can be longer than the input.
std::string Truncate(std::string_view text, size_t maxCodePoints) {
    std::string out;
    out.reserve(text.size());
    size_t k = 0;
    for (size_t n = 0; n < maxCodePoints && k < text.size(); ++n) {
        const size_t start = k;
        const char32_t cp = DecodeOne(text, k);
        if (cp == ReplacementCharacter)
            AppendEncoded(out, cp);
        else
            out.append(text.substr(start, k - start));
    }
    return out;
}

} // namespace Platform::Text::Utf8
