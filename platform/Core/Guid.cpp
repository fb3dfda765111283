/*
 * Creates, parses and formats 16-byte identifiers, keeping the bytes in text order throughout.
 * Parse delegates to TryParse and turns an empty result into an exception, while the little-endian
 * conversions reorder a copy and leave the stored bytes alone.
 */
#include "platform/Core/Guid.h"

#include "platform/Crypto/Random.h"

#include <stdexcept>

namespace Platform::Core {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

Guid Guid::NewGuid() {
    Bytes b{};
    Crypto::FillRandomBytes(b.data(), b.size());
    // Keeps the low four bits and forces the high four to 4, so 0xff becomes 0x4f; the next line
    // forces the top two bits to 10, so 0xff becomes 0xbf.
    b[6] = static_cast<uint8_t>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<uint8_t>((b[8] & 0x3f) | 0x80);
    return Guid(b);
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    // Braces are stripped only around the 36-character form; braces around 32 plain digits make 34
    // characters and are refused below.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}')
        text = text.substr(1, 36);
    bool hyphenated = text.size() == 36;
    if (!hyphenated && text.size() != 32)
        return std::nullopt;
    if (hyphenated && (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-'))
        return std::nullopt;
    Bytes b{};
    size_t out = 0;
    for (size_t i = 0; i < text.size();) {
        if (hyphenated && (i == 8 || i == 13 || i == 18 || i == 23)) {
            ++i;
            continue;
        }
        int hi = HexValue(text[i]);
        int lo = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // Both accepted lengths leave exactly 32 digits, so out stops at 16. The pair "4", "5"
        // gives 4 * 16 + 5 = 0x45.
        b[out++] = static_cast<uint8_t>(hi * 16 + lo);
        i += 2;
    }
    return Guid(b);
}

Guid Guid::Parse(std::string_view text) {
    auto g = TryParse(text);
    if (!g)
        throw std::invalid_argument("not an identifier: " + std::string(text));
    return *g;
}

Guid::Bytes Guid::ToLittleEndianGroupBytes() const {
    Bytes b = bytes_;
    std::swap(b[0], b[3]);
    std::swap(b[1], b[2]);
    std::swap(b[4], b[5]);
    std::swap(b[6], b[7]);
    return b;
}

Guid Guid::FromLittleEndianGroupBytes(const Bytes& bytes) {
    // The swap is its own inverse.
    return Guid(Guid(bytes).ToLittleEndianGroupBytes());
}

std::string Guid::ToString() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string s;
    s.reserve(36);
    for (size_t i = 0; i < 16; ++i) {
        // Hyphens before these bytes land at text positions 8, 13, 18 and 23, where TryParse
        // expects them.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            s += '-';
        s += digits[bytes_[i] >> 4];
        s += digits[bytes_[i] & 0xf];
    }
    return s;
}

} // namespace Platform::Core
