/*
 * Checks the UTF-8 functions against tables of raw bytes, written as hex escapes so that malformed
 * input can be spelled exactly. One table drives Decode, CodePointCount, Sanitize, IsValid and
 * Encode together, so each row also checks that they agree with one another. A second table covers
 * Truncate, and two plain tests cover the limits of Encode and the way DecodeOne moves its offset.
 */
#include "platform/Text/Utf8.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Platform::Text::Utf8 {
namespace {

struct DecodeCase {
    // Also becomes the test's name through the lambda below, so it must be unique in its table and
    // hold only letters, digits and underscores.
    const char* name;
    std::string text;
    std::u32string codePoints; // what Decode gives
    std::string sanitized;
};

// A failing row prints its name.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class Utf8Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, ReadsCodePointsAndReplacesInvalidSequences) {
    const auto& c = GetParam();
    auto decoded = Decode(c.text);
    EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), c.codePoints);
    EXPECT_EQ(CodePointCount(c.text), c.codePoints.size());
    EXPECT_EQ(Sanitize(c.text), c.sanitized);
    EXPECT_TRUE(IsValid(Sanitize(c.text)));
    // Valid text is exactly the text that Sanitize leaves unchanged. The row holding a real U+FFFD
    // matters here: finding that character in the decoded output does not prove the input was
    // invalid.
    EXPECT_EQ(IsValid(c.text), c.sanitized == c.text);
    EXPECT_EQ(Encode(c.codePoints), c.sanitized) << "decoding then encoding gives the sanitized text";
}

// A std::string, so that rows can join it to literals with +.
const std::string R = "\xEF\xBF\xBD"; // U+FFFD

// Several rows turn on which byte is the first not to fit. After E0 the second byte must be A0 to
// BF, so in E0 80 AF the lead is replaced alone, then 80 and AF as stray bytes: three
// replacements.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decode,
    testing::Values(
        DecodeCase{"Empty", "", U"", ""},
        DecodeCase{"Accents", "h\xC3\xA9llo w\xC3\xB6rld", U"héllo wörld", "h\xC3\xA9llo w\xC3\xB6rld"},
        DecodeCase{"EmojiIsOneCodePoint", "a\xF0\x9F\x8C\xB1z", U"a\U0001F331z", "a\xF0\x9F\x8C\xB1z"},
        DecodeCase{"ThreeByteSequence", "\xE2\x82\xAC", U"\u20AC", "\xE2\x82\xAC"},
        DecodeCase{"StrayContinuationByte", "a\x80z", U"a\uFFFDz", "a" + R + "z"},
        DecodeCase{"InvalidLeadBytes", "\xC0\xC1\xF5\xFF", U"\uFFFD\uFFFD\uFFFD\uFFFD", R + R + R + R},
        DecodeCase{"OverlongSlash", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD", R + R + R},
        DecodeCase{"Surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", R + R + R},
        DecodeCase{"PastLastCodePoint", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", R + R + R + R},
        // A cut-off sequence is one replacement, and the byte that broke it is read again.
        DecodeCase{"CutOffByAscii", "\xF0\x9F\x8Cx", U"\uFFFDx", R + "x"},
        DecodeCase{"CutOffAtEnd", "ok\xE2\x82", U"ok\uFFFD", "ok" + R},
        DecodeCase{"CutOffByAnotherLead", "\xC3\xC3\xA9", U"\uFFFD\u00E9", R + "\xC3\xA9"},
        DecodeCase{"ReplacementCharacterItselfIsValid", R, U"\uFFFD", R}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

struct TruncateCase {
    const char* name;
    std::string text;
    size_t max;
    std::string expected;
};

// A failing row prints its name.
void PrintTo(const TruncateCase& c, std::ostream* os) {
    *os << c.name;
}

class Utf8Truncate : public testing::TestWithParam<TruncateCase> {};

TEST_P(Utf8Truncate, CutsBetweenSequences) {
    const auto& c = GetParam();
    std::string out = Truncate(c.text, c.max);
    EXPECT_EQ(out, c.expected);
    EXPECT_TRUE(IsValid(out));
    // Fewer is allowed, because the text may be shorter than the limit.
    EXPECT_LE(CodePointCount(out), c.max);
}

// The limit counts code points, not bytes: two of "h\xC3\xA9llo" come to three bytes. The literal
// after \xFF is split because b and c are hex digits and would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Truncate,
    testing::Values(TruncateCase{"FiveOfHelloWorld", "h\xC3\xA9llo w\xC3\xB6rld", 5, "h\xC3\xA9llo"},
                    TruncateCase{"InsideAccentKeepsItWhole", "h\xC3\xA9llo", 2, "h\xC3\xA9"},
                    TruncateCase{"EmojiCountsAsOne", "\xF0\x9F\x8C\xB1\xF0\x9F\x8C\xB1\xF0\x9F\x8C\xB1", 2,
                                 "\xF0\x9F\x8C\xB1\xF0\x9F\x8C\xB1"},
                    TruncateCase{"InvalidByteCountsAsOneAndIsReplaced",
                                 "a\xFF"
                                 "bc",
                                 2, "a" + R},
                    TruncateCase{"Zero", "abc", 0, ""}, TruncateCase{"ShorterThanLimit", "ab", 10, "ab"}),
    [](const testing::TestParamInfo<TruncateCase>& info) { return info.param.name; });

TEST(Utf8, EncodeRefusesValuesThatAreNotCodePoints) {
    EXPECT_EQ(Encode(char32_t{0xD800}), R);
    EXPECT_EQ(Encode(char32_t{0x110000}), R);
    EXPECT_EQ(Encode(char32_t{0x10FFFF}), "\xF4\x8F\xBF\xBF");
    // 0x7F is the last value that fits one byte; 0x80 is the first that needs two.
    EXPECT_EQ(Encode(char32_t{0x7F}), "\x7F");
    EXPECT_EQ(Encode(char32_t{0x80}), "\xC2\x80");
}

TEST(Utf8, DecodeOneAlwaysMovesOnInsideTheText) {
    const std::string text = "\xF0\x9F\xC3\xA9\xFF";
    size_t k = 0;
    std::vector<size_t> offsets;
    // Ends only because each call moves k forward. F0 9F is cut off by C3 (offset 2), C3 A9 is
    // whole (4), and FF stands alone (5).
    while (k < text.size()) {
        DecodeOne(text, k);
        offsets.push_back(k);
    }
    EXPECT_EQ(offsets, (std::vector<size_t>{2, 4, 5}));
    // An invalid byte gives the same return value as the end of the text, so a loop has to test
    // the offset.
    EXPECT_EQ(DecodeOne(text, k), ReplacementCharacter);
    EXPECT_EQ(k, text.size());
}

} // namespace
} // namespace Platform::Text::Utf8
