/*
 * Checks wrapping, alignment, link boxes, character data and preferred size against the real
 * shared font. Expected positions are computed from that font's metrics or from the width of a
 * sample text laid out without wrapping, so few numbers are fixed. The fixture supplies these
 * measures and the base settings; two parameterized fixtures add tables for wrapping and
 * alignment, and the remaining tests each build their own text.
 */
#include "platform/Text/TextLayout.h"

#include "platform/Text/Font.h"
#include "platform/Text/Utf8.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Platform::Text {
namespace {

// Shared by the settings, the width helper and the metrics below; they must agree or the expected
// positions would not match the layout.
constexpr float Size = 20;

// Measures with the real font, so every expectation follows its metrics.
class TextLayoutTest : public testing::Test {
protected:
    // Measures through the layout itself with wrapping off, so the zero width of the settings has
    // no effect. Trailing spaces are not counted, and markup would be parsed, as rich text is on
    // by default.
    static float WidthOf(std::string_view text) {
        LayoutSettings s;
        s.fontSize = Size;
        s.wrap = false;
        return TextLayout::Layout(Font::Shared(), text, s).PreferredWidth();
    }
    // Rebuilds each line from its character range, so hanging spaces at a line's end show up in
    // the result, as in "xx xx ".
    static std::vector<std::string> LineTexts(const TextLayout& layout) {
        std::vector<std::string> out;
        for (const auto& line : layout.Lines()) {
            std::string text;
            for (size_t i = 0; i < line.characterCount; ++i)
                Utf8::AppendEncoded(text, layout.Characters()[line.firstCharacter + i].codePoint);
            out.push_back(text);
        }
        return out;
    }
    // Leaves alignment at left and upper, wrapping on and line spacing 1, which the expected
    // baselines in the tests rely on.
    static LayoutSettings Settings(float width, float height = 500) {
        LayoutSettings s;
        s.width = width;
        s.height = height;
        s.fontSize = Size;
        return s;
    }
    // Metrics of the regular weight, matching settings whose bold flag is off.
    const FontMetrics m = Font::Shared().Metrics(Size);
};

struct WrapCase {
    const char* name;
    std::string text;
    std::string widthOf; // the rectangle is as wide as this text unwrapped ...
    float extra;         // ... plus this much
    bool wrap;
    std::vector<std::string> lines;
};

// A failing row prints its name.
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the parameter through WithParamInterface because the fixture is already a test class;
// TestWithParam would bring in a second Test base.
class TextLayoutWrap : public TextLayoutTest, public testing::WithParamInterface<WrapCase> {};

TEST_P(TextLayoutWrap, PutsWordsOnLinesWhereTheMetricsSay) {
    const auto& c = GetParam();
    // The width comes from a sample text, so a row can say "exactly two words wide" whatever the
    // font's advances are.
    auto s = Settings(WidthOf(c.widthOf) + c.extra);
    s.wrap = c.wrap;
    auto layout = TextLayout::Layout(Font::Shared(), c.text, s);
    EXPECT_EQ(LineTexts(layout), c.lines);
    for (size_t l = 0; l < layout.Lines().size(); ++l) {
        const auto& line = layout.Lines()[l];
        // Holds for upper alignment at line spacing 1: the first baseline is one ascender below
        // the top, and each next one a line height lower.
        EXPECT_FLOAT_EQ(line.baseline, s.height - m.ascender - static_cast<float>(l) * m.lineHeight);
        // Only wrapping promises a fit. Hanging spaces do not break this check, since the line's
        // width leaves them out; the small margin equals the layout's own rounding slack.
        if (c.wrap) {
            EXPECT_LE(line.width, s.width + 1e-3f) << "line " << l;
        }
        // Pens run left to right from 0 along each line.
        float x = 0;
        for (size_t i = 0; i < line.characterCount; ++i) {
            const auto& ch = layout.Characters()[line.firstCharacter + i];
            EXPECT_EQ(ch.line, l);
            EXPECT_GE(ch.position.x, x - 2) << "kerning moves a pen back a little at most";
            x = ch.position.x + ch.advance;
        }
    }
}

// An extra of 0 makes the sample fill the width exactly and tests the rounding slack; -0.5 makes
// the same two words miss. The "mmmm" rows add 0.5, room to spare for four letters but meant to be
// too little for a fifth. With the no-break space, the ordinary space is the only place to break,
// so the joined words move down together.
INSTANTIATE_TEST_SUITE_P(
    Table, TextLayoutWrap,
    testing::Values(
        WrapCase{"AllFits", "xx xx xx", "xx xx xx", 0, true, {"xx xx xx"}},
        WrapCase{"TwoWordsExactlyFill", "xx xx xx", "xx xx", 0, true, {"xx xx ", "xx"}},
        WrapCase{"JustTooNarrowForTwo", "xx xx xx", "xx xx", -0.5f, true, {"xx ", "xx ", "xx"}},
        WrapCase{"SpacesHangPastTheEdge", "xx    xx", "xx", 0, true, {"xx    ", "xx"}},
        WrapCase{
            "OverlongWordBreaksWhereItCrosses", "mmmmmmmmmm", "mmmm", 0.5f, true, {"mmmm", "mmmm", "mm"}},
        WrapCase{"OverlongWordAfterShortOne", "a mmmmmmmm", "mmmm", 0.5f, true, {"a ", "mmmm", "mmmm"}},
        WrapCase{"NewlinesBreak", "a\nb\n\nc", "abc", 0, true, {"a", "b", "", "c"}},
        WrapCase{"TrailingNewlineMakesAnEmptyLine", "a\n", "a", 0, true, {"a", ""}},
        WrapCase{"WrapOffKeepsOneLine", "xx xx xx", "xx", 0, false, {"xx xx xx"}},
        WrapCase{
            "NoBreakSpaceKeepsWordsTogether", "xx xx\xC2\xA0xx", "xx xx", 0, true, {"xx ", "xx\u00A0xx"}},
        WrapCase{"Empty", "", "x", 0, true, {}}),
    [](const testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

// Shares run from 0 to 1, so one formula covers all alignments: x is 0 for left, 0.5 for centre
// and 1 for right; top is 1 for upper and 0 for lower.
struct AlignCase {
    const char* name;
    HorizontalAlignment horizontal;
    VerticalAlignment vertical;
    float x;   // the first pen, as a share of the free width
    float top; // the text block's top, as a share of the free height, from the bottom
};

// A failing row prints its name.
void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << c.name;
}

class TextLayoutAlign : public TextLayoutTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(TextLayoutAlign, PlacesTheBlockInTheRectangle) {
    const auto& c = GetParam();
    auto s = Settings(300, 200);
    s.horizontal = c.horizontal;
    s.vertical = c.vertical;
    auto layout = TextLayout::Layout(Font::Shared(), "Hello\nmy world", s);
    ASSERT_EQ(layout.Lines().size(), 2u);
    // Two lines take one ascender-to-descender extent plus one line height, the distance between
    // their baselines.
    const float blockHeight = m.ascender - m.descender + m.lineHeight;
    EXPECT_FLOAT_EQ(layout.PreferredHeight(), blockHeight);
    // At share 0 the top is the block height itself, so the block rests on the bottom; at share 1
    // it is 200, the rectangle's top.
    const float top = blockHeight + (200 - blockHeight) * c.top;
    EXPECT_NEAR(layout.Lines()[0].baseline, top - m.ascender, 1e-3f);
    EXPECT_NEAR(layout.Lines()[1].baseline, top - m.ascender - m.lineHeight, 1e-3f);
    for (const auto& line : layout.Lines()) {
        const auto& first = layout.Characters()[line.firstCharacter];
        // Each line is aligned by its own width, so the two lines start at different pens unless
        // aligned left.
        EXPECT_NEAR(first.position.x, (300 - line.width) * c.x, 1e-3f);
    }
    EXPECT_NEAR(layout.Lines()[1].width, WidthOf("my world"), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextLayoutAlign,
    testing::Values(AlignCase{"UpperLeft", HorizontalAlignment::Left, VerticalAlignment::Upper, 0, 1},
                    AlignCase{"UpperCenter", HorizontalAlignment::Center, VerticalAlignment::Upper, 0.5f, 1},
                    AlignCase{"MiddleRight", HorizontalAlignment::Right, VerticalAlignment::Middle, 1, 0.5f},
                    AlignCase{"MiddleCenter", HorizontalAlignment::Center, VerticalAlignment::Middle, 0.5f,
                              0.5f},
                    AlignCase{"LowerLeft", HorizontalAlignment::Left, VerticalAlignment::Lower, 0, 0},
                    AlignCase{"LowerRight", HorizontalAlignment::Right, VerticalAlignment::Lower, 1, 0}),
    [](const testing::TestParamInfo<AlignCase>& info) { return info.param.name; });

TEST_F(TextLayoutTest, ALinkCoversItsCharactersOnEachLine) {
    const std::string text = "Tap <link=help>here and</link> it";
    // Wide enough for "Tap here" only: the following space hangs and "and" wraps, which splits the
    // link over two lines.
    auto s = Settings(WidthOf("Tap here"));
    auto layout = TextLayout::Layout(Font::Shared(), text, s);
    ASSERT_EQ(LineTexts(layout), (std::vector<std::string>{"Tap here ", "and it"}));
    ASSERT_EQ(layout.Links().size(), 1u);
    const auto& link = layout.Links()[0];
    EXPECT_EQ(link.id, "help");
    ASSERT_EQ(link.boxes.size(), 2u);

    const float b0 = layout.Lines()[0].baseline, b1 = layout.Lines()[1].baseline;
    const auto& chars = layout.Characters();
    // Line one: from the pen of "h" to the end of the space after "here"; line two: "and".
    EXPECT_EQ(chars[4].codePoint, U'h');
    // Characters 0 to 3 are "Tap ", 4 to 7 "here", and 8 the hanging space. The space belongs to
    // the link, so the box reaches its end although the line's width does not include it.
    EXPECT_EQ(link.boxes[0], (LayoutBox{chars[4].position.x, b0 + m.descender,
                                        chars[8].position.x + chars[8].advance, b0 + m.ascender}));
    EXPECT_NEAR(link.boxes[1].xMin, 0, 1e-4f);
    EXPECT_NEAR(link.boxes[1].xMax, WidthOf("and"), 1e-3f);
    EXPECT_FLOAT_EQ(link.boxes[1].yMax, b1 + m.ascender);

    struct Probe {
        const char* name;
        Core::Vector2 point;
        std::optional<std::string> id;
    };
    // Half an ascender above the baseline is well inside a line's box, so these probes test the
    // horizontal limits alone.
    const float mid0 = b0 + m.ascender / 2, mid1 = b1 + m.ascender / 2;
    // Widths of text prefixes serve as x positions: "Tap he" ends inside "here", and "and i" ends
    // past the link's second box.
    const Probe probes[] = {
        {"on 'Tap'", {WidthOf("Ta"), mid0}, std::nullopt},
        {"on 'here'", {WidthOf("Tap he"), mid0}, "help"},
        {"below 'here' in its descender", {WidthOf("Tap he"), b0 + m.descender + 0.5f}, "help"},
        {"on 'and'", {WidthOf("a"), mid1}, "help"},
        {"on 'it'", {WidthOf("and i"), mid1}, std::nullopt},
        {"above the text", {WidthOf("Tap he"), b0 + m.ascender + 1}, std::nullopt},
        {"left of the rectangle", {-1, mid1}, std::nullopt},
    };
    // The name in the message tells which probe failed, and the loop goes on to the others.
    for (const auto& p : probes)
        EXPECT_EQ(layout.LinkAt(p.point), p.id) << p.name;
}

TEST_F(TextLayoutTest, CharactersCarryTheirStyleAndStrippedIndex) {
    // The lone byte FF is not valid UTF-8; it stands after the closing tags to show that it
    // becomes one unstyled character.
    auto layout =
        TextLayout::Layout(Font::Shared(), "a<b>b</b>\n<color=#00FF00><i>c</i></color>\xFF", Settings(500));
    EXPECT_EQ(layout.StrippedText(), "ab\nc\xEF\xBF\xBD");
    const auto& chars = layout.Characters();
    ASSERT_EQ(chars.size(), 4u) << "the line break is not a character";
    EXPECT_EQ(chars[0].index, 0u);
    EXPECT_FALSE(chars[0].bold);
    EXPECT_EQ(chars[1].index, 1u);
    EXPECT_TRUE(chars[1].bold);
    EXPECT_FLOAT_EQ(chars[1].advance, Font::Shared().Advance(U'b', Size, true));
    // The stripped text counts a as 0, b as 1, the line break as 2 and c as 3, while c is only the
    // third placed character.
    EXPECT_EQ(chars[2].index, 3u);
    EXPECT_TRUE(chars[2].italic);
    EXPECT_EQ(chars[2].color, Core::Color(0, 1, 0, 1));
    EXPECT_EQ(chars[2].line, 1u);
    EXPECT_EQ(chars[3].codePoint, Utf8::ReplacementCharacter) << "an invalid byte shows as U+FFFD";
    EXPECT_EQ(chars[3].index, 4u);
    EXPECT_FALSE(chars[3].color.has_value());

    auto plain = Settings(500);
    plain.richText = false;
    plain.bold = true;
    auto literal = TextLayout::Layout(Font::Shared(), "<b>x</b>", plain);
    EXPECT_EQ(literal.StrippedText(), "<b>x</b>");
    // With rich text off the tags are ordinary characters: three for "<b>", one for x and four for
    // "</b>" make 8, with x at position 3.
    EXPECT_EQ(literal.Characters().size(), 8u);
    EXPECT_TRUE(literal.Characters()[3].bold) << "the settings' style applies to plain text";
    EXPECT_TRUE(literal.Links().empty());
}

TEST_F(TextLayoutTest, PreferredSizeFollowsLinesAndSpacing) {
    auto s = Settings(WidthOf("xx xx"));
    s.lineSpacing = 1.5f;
    // The width of "xx xx" splits the first paragraph into "xx xx " and "xx  "; the "x" after the
    // line break makes the third line.
    auto layout = TextLayout::Layout(Font::Shared(), "xx xx xx  \nx", s);
    EXPECT_EQ(layout.Lines().size(), 3u);
    EXPECT_NEAR(layout.PreferredWidth(), WidthOf("xx xx xx"), 1e-3f) << "unwrapped, trailing spaces left out";
    // Line spacing stretches only the two steps between three baselines, not the ascender and
    // descender at the block's ends.
    EXPECT_NEAR(layout.PreferredHeight(), m.ascender - m.descender + 2 * 1.5f * m.lineHeight, 1e-3f);
    // Negative because y points up and later lines lie lower.
    EXPECT_NEAR(layout.Lines()[2].baseline - layout.Lines()[1].baseline, -1.5f * m.lineHeight, 1e-3f);

    // Without characters there are no lines, so the height is 0 and not that of one empty line,
    // and there is no link to hit.
    auto empty = TextLayout::Layout(Font::Shared(), "", s);
    EXPECT_EQ(empty.PreferredWidth(), 0);
    EXPECT_EQ(empty.PreferredHeight(), 0);
    EXPECT_EQ(empty.LinkAt({0, 0}), std::nullopt);
}

} // namespace
} // namespace Platform::Text
