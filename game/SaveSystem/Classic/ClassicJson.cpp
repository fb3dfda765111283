/*
 * Turns text into a JSON tree and back into the classic notation, and holds the parts of the
 * record reader that need no template. Parse rewrites the escapes that QuoteString produces but
 * standard JSON lacks, so the two must stay in step. Number printing goes through one template,
 * which takes shortest round-trip digits and lays them out again. The reader's helpers look
 * members up in the object the reader currently stands on and report misfits by throwing.
 */
#include "game/SaveSystem/Classic/ClassicJson.h"

#include "platform/Core/JsonInput.h"

#include <charconv>
#include <cstdio>

namespace Orvane::Tessary::SaveSystem::Classic {

namespace {

// Decodes one UTF-8 sequence at text[i]; returns U+FFFD for a malformed one and moves i past it.
uint32_t NextCodePoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The lead byte gives the length; 0 marks a stray continuation byte or a lead byte that UTF-8
    // does not have.
    int length = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
        // Moving on by one byte only, here and in the failures below, lets decoding resume at the
        // next valid character.
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte. For C3 A9 the mask is 0x1F, leaving 3, and (3 << 6)
    // | 0x29 gives U+00E9.
    uint32_t cp = b0 & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
        uint8_t b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Indexed by sequence length. A value below its entry was written with too many bytes, as C0
    // 80 is for U+0000, and is treated as malformed.
    static constexpr uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += length;
    return cp;
}

void AppendUnicodeEscape(std::string& out, uint32_t unit) {
    // Room for a backslash, "u", four digits and the terminator, so callers must split anything
    // above 0xFFFF into surrogates first.
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", unit);
    out += buf;
}

// Shortest round-trip digits, laid out as the invariant culture does: plain notation for exponents
// from -4 to 14 ("0.0001"), scientific ("1E+15", "1E-05") outside, and ".0" when neither a point nor
// an exponent would show.
template <class F>
std::string FormatFloating(F value) {
    // JSON has no literal for these values, so they are written as quoted text, which
    // ClassicJsonReader accepts for floating-point members.
    if (std::isnan(value))
        return "\"NaN\"";
    if (std::isinf(value))
        return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    // sci is "[-]d[.ddd]e[+-]XX"
    bool negative = !sci.empty() && sci[0] == '-';
    if (negative)
        sci.erase(0, 1);
    size_t e = sci.find('e');
    std::string mantissa = sci.substr(0, e);
    int exponent = std::stoi(sci.substr(e + 1));
    // The digits without their point, so that it can be placed anew: 1234.5 arrives as
    // "1.2345e+03" and becomes "12345" with exponent 3.
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits.push_back(c);
    std::string out = negative ? "-" : "";
    if (value == 0)
        return out + "0.0";
    if (exponent >= 15 || exponent < -4) {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        char expBuf[16];
        std::snprintf(expBuf, sizeof expBuf, "E%c%02d", exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        out += expBuf;
        return out;
    }
    if (exponent < 0) {
        out += "0.";
        // For 0.00012 the digits are "12" and the exponent -4, so three zeros go in between.
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    // Exponent 3 means four digits before the point, giving "1234.5"; 1e14 has one digit and is
    // filled up with 14 zeros.
    size_t intDigits = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
        out += digits;
        out.append(intDigits - digits.size(), '0');
        out += ".0";
    } else {
        out.append(digits, 0, intDigits);
        out.push_back('.');
        out.append(digits, intDigits);
    }
    return out;
}

} // namespace

namespace ClassicJson {

nlohmann::json Parse(std::string_view text) {
    // Rewrite the two escapes standard JSON lacks into their \u forms; everything else is left to the
    // JSON parser.
    std::string normalised;
    normalised.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (!inString) {
            if (c == '"')
                inString = true;
            normalised.push_back(c);
            continue;
        }
        if (c == '"') {
            inString = false;
            normalised.push_back(c);
        } else if (c == '\\' && i + 1 < text.size()) {
            // Consuming the escaped character together with its backslash keeps \" from ending the
            // string and keeps the second backslash of \\a from starting a new escape.
            char next = text[++i];
            if (next == 'a')
                normalised += "\\u0007";
            else if (next == '0')
                normalised += "\\u0000";
            else {
                normalised.push_back('\\');
                normalised.push_back(next);
            }
        } else {
            // A backslash that is the very last character also lands here and is left for the
            // parser to refuse.
            normalised.push_back(c);
        }
    }
    try {
        return Platform::JsonInput::Parse(normalised);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser quotes the text it stopped in ("last read: '...'"), which for a damaged account
        // file can be the custom id. The message is logged, so it keeps only where and why.
        std::string what = e.what();
        if (auto quoted = what.find("; last read:"); quoted != std::string::npos)
            what.erase(quoted);
        // Drops the old prefix with its position, because create puts a new one in front. The byte
        // it reports counts in the rewritten text, where each replaced escape is four characters
        // longer.
        if (auto reason = what.find(": "); reason != std::string::npos)
            what.erase(0, reason + 2);
        throw nlohmann::json::parse_error::create(e.id, e.byte, what, nullptr);
    }
}

std::string QuoteString(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 2);
    out.push_back('"');
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = NextCodePoint(utf8, i);
        switch (cp) {
        case '"':
            out += "\\\"";
            continue;
        case '\\':
            out += "\\\\";
            continue;
        case 0x07:
            out += "\\a";
            continue;
        case '\b':
            out += "\\b";
            continue;
        case '\f':
            out += "\\f";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\r':
            out += "\\r";
            continue;
        case '\t':
            out += "\\t";
            continue;
        case 0x00:
            out += "\\0";
            continue;
        default:
            break;
        }
        if (cp < 0x20) {
            AppendUnicodeEscape(out, cp);
        } else if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x10000) {
            AppendUnicodeEscape(out, cp);
        } else {
            uint32_t v = cp - 0x10000;
            AppendUnicodeEscape(out, 0xD800 + (v >> 10));
            AppendUnicodeEscape(out, 0xDC00 + (v & 0x3FF));
        }
    }
    out.push_back('"');
    return out;
}

std::string FormatFloat(float value) {
    return FormatFloating(value);
}

void PrintNumberInto(std::string& out, double value) {
    // A float held in a tree is widened to double, and 0.1f would then show as
    // 0.10000000149011612. If narrowing loses nothing, the float's own shorter digits are used.
    const float single = static_cast<float>(value);
    if (std::isfinite(value) && static_cast<double>(single) == value)
        out += FormatFloating(single);
    else
        out += FormatFloating(value);
}
std::string FormatDouble(double value) {
    return FormatFloating(value);
}

} // namespace ClassicJson

namespace detail {
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Only ASCII letters are folded; other bytes, including those of UTF-8 sequences, must
        // match exactly.
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}
} // namespace detail

const nlohmann::json* ClassicJsonReader::FindMember(std::string_view name) const {
    if (!current_ || !current_->is_object())
        return nullptr;
    // The exact name wins even if another member differs from it only in case.
    if (auto it = current_->find(name); it != current_->end())
        return &*it;
    for (auto it = current_->begin(); it != current_->end(); ++it)
        if (detail::EqualsIgnoreCase(it.key(), name))
            return &*it;
    return nullptr;
}

void ClassicJsonReader::Fail(std::string_view path, std::string_view what) {
    throw ClassicJsonError("Error reading member '" + std::string(path) + "': " + std::string(what));
}

int64_t ClassicJsonReader::ReadInteger(const nlohmann::json& json, std::string_view path, int64_t lo,
                                       uint64_t hi) {
    // Must come before the next test, because is_number_integer is also true for unsigned values.
    // A result above the int64_t range wraps negative here, and the caller's cast to uint64_t
    // restores it.
    if (json.is_number_unsigned()) {
        uint64_t v = json.get<uint64_t>();
        if (v > hi)
            Fail(path, "number out of range");
        return static_cast<int64_t>(v);
    }
    if (json.is_number_integer()) {
        int64_t v = json.get<int64_t>();
        // For unsigned members lo is 0, so negative numbers are refused here.
        if (v < lo || (v > 0 && static_cast<uint64_t>(v) > hi))
            Fail(path, "number out of range");
        return v;
    }
    if (json.is_number_float()) {
        double d = json.get<double>();
        // 3.0 is accepted and 3.5 is not. The 9.0e18 bound lies below 2^63, which keeps the cast
        // defined; hi alone would not do, since the int64_t maximum rounds up to 2^63 as a double.
        if (!std::isfinite(d) || std::fabs(d) >= 9.0e18 || std::trunc(d) != d ||
            d < static_cast<double>(lo) || d > static_cast<double>(hi))
            Fail(path, "expected a whole number");
        return static_cast<int64_t>(d);
    }
    Fail(path, "expected a whole number");
}

} // namespace Orvane::Tessary::SaveSystem::Classic
