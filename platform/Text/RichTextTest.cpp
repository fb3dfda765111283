/*
 * Checks the rich-text parser, stripper and escaper through two tables of cases and one separate
 * test for link numbering. Small builders make the expected runs, and each parse row compares both
 * the run list and the stripped text of one input. The escape rows go the other way: outside text
 * is escaped, then parsed alone and between bold tags to see that it changes no style around it.
 * Rows print their name on failure, and runs print their text and set styles.
 */
#include "platform/Text/RichText.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Platform::Text::RichText {

// Found by the test framework to print runs in failure messages.
void PrintTo(const Run& r, std::ostream* os) {
    *os << "{\"" << r.text << "\"" << (r.bold ? " b" : "") << (r.italic ? " i" : "");
    if (r.color)
        *os << " color(" << r.color->r << "," << r.color->g << "," << r.color->b << "," << r.color->a << ")";
    if (r.link)
        *os << " link=" << *r.link;
    *os << "}";
}

namespace {

// Starts from a default Run, so the fields a builder leaves alone are also compared: run equality
// covers every field.
Run Plain(std::string text) {
    Run r;
    r.text = std::move(text);
    return r;
}
Run Bold(std::string text) {
    Run r = Plain(std::move(text));
    r.bold = true;
    return r;
}
Run Italic(std::string text) {
    Run r = Plain(std::move(text));
    r.italic = true;
    return r;
}
Run BoldItalic(std::string text) {
    Run r = Bold(std::move(text));
    r.italic = true;
    return r;
}
Run Colored(std::string text, Core::Color c) {
    Run r = Plain(std::move(text));
    r.color = c;
    return r;
}
// The span number defaults to 1 because the first link opened in a text is numbered 1; a later
// link has to pass its own number.
Run Link(std::string text, std::string id, int span = 1) {
    Run r = Plain(std::move(text));
    r.link = std::move(id);
    r.linkSpan = span;
    return r;
}

// The name becomes part of the test's name, so it must be unique in its table and made of letters
// and digits.
struct ParseCase {
    const char* name;
    std::string text;
    std::vector<Run> runs;
    std::string stripped;
};

// A failing row prints its name.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class RichTextParse : public testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, GivesRunsAndStrippedText) {
    const auto& c = GetParam();
    EXPECT_EQ(Parse(c.text), c.runs);
    EXPECT_EQ(Strip(c.text), c.stripped);
}

// A colour written with six digits is expected to be opaque, hence alpha 1.
const Core::Color Red(1, 0, 0, 1);

// Expected runs are merged ones: in "<b>a<b>b</b>c</b>d" the inner close leaves the outer bold
// open, so a, b and c share a style and form the single run "abc". In the eight-digit colour,
// alpha 80 is hex for 128, giving 128 / 255.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextParse,
    testing::Values(
        ParseCase{"Empty", "", {}, ""}, ParseCase{"PlainText", "Hello", {Plain("Hello")}, "Hello"},
        ParseCase{"Bold", "a<b>b</b>c", {Plain("a"), Bold("b"), Plain("c")}, "abc"},
        ParseCase{"ItalicInsideBold", "<b>x<i>y</i></b>", {Bold("x"), BoldItalic("y")}, "xy"},
        ParseCase{"ColorSixDigits", "<color=#FF0000>hot</color>", {Colored("hot", Red)}, "hot"},
        ParseCase{"ColorEightDigitsLowerCase",
                  "<color=#ff000080>x</color>",
                  {Colored("x", Core::Color(1, 0, 0, 128 / 255.0f))},
                  "x"},
        ParseCase{"NestedColorsCloseInnermost",
                  "<color=#FF0000>a<color=#00FF00>b</color>c</color>",
                  {Colored("a", Red), Colored("b", Core::Color(0, 1, 0, 1)), Colored("c", Red)},
                  "abc"},
        ParseCase{"Link",
                  "Tap <link=help>here</link>!",
                  {Plain("Tap "), Link("here", "help"), Plain("!")},
                  "Tap here!"},
        ParseCase{"QuotedLink", "<link=\"faq 2\">x</link>", {Link("x", "faq 2")}, "x"},
        ParseCase{
            "BoldInsideBoldEndsAtTheOuterClose", "<b>a<b>b</b>c</b>d", {Bold("abc"), Plain("d")}, "abcd"},
        ParseCase{"InterleavedClosesEndTheirOwnKind",
                  "<b>x<i>y</b>z</i>",
                  {Bold("x"), BoldItalic("y"), Italic("z")},
                  "xyz"},
        ParseCase{"UnclosedSpanRunsToTheEnd", "<i>open", {Italic("open")}, "open"},
        ParseCase{"CloseWithoutOpenIsLiteral", "a</b>c", {Plain("a</b>c")}, "a</b>c"},
        ParseCase{"UnknownTagIsLiteral",
                  "<size=40>big</size>",
                  {Plain("<size=40>big</size>")},
                  "<size=40>big</size>"},
        ParseCase{"BadColorIsLiteral",
                  "<color=red>x</color>",
                  {Plain("<color=red>x</color>")},
                  "<color=red>x</color>"},
        ParseCase{"ShortColorIsLiteral", "<color=#FFF>x", {Plain("<color=#FFF>x")}, "<color=#FFF>x"},
        ParseCase{"EmptyLinkIsLiteral", "<link=>x", {Plain("<link=>x")}, "<link=>x"},
        ParseCase{"UpperCaseTagIsLiteral", "<B>x</B>", {Plain("<B>x</B>")}, "<B>x</B>"},
        ParseCase{"LoneAngleBrackets", "1 < 2 > 0 <", {Plain("1 < 2 > 0 <")}, "1 < 2 > 0 <"},
        ParseCase{"LiteralLessThanTag", "<lt>b>", {Plain("<b>")}, "<b>"},
        ParseCase{"NewlineIsKept", "a\n<b>b</b>", {Plain("a\n"), Bold("b")}, "a\nb"},
        ParseCase{"MultiByteTextPassesThrough", "<b>h\xC3\xA9</b>", {Bold("h\xC3\xA9")}, "h\xC3\xA9"}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

// Both links have the id "a" and touch each other, so the span number alone keeps them from being
// merged into one run.
TEST(RichText, LinkSpansAreNumberedInOrder) {
    auto runs = Parse("<link=a>x</link><link=a>y</link>");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], Link("x", "a"));
    EXPECT_EQ(runs[1], Link("y", "a", 2));

    // One span with a bold part inside is two runs of the same span.
    runs = Parse("<link=a>x<b>y</b></link>");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].linkSpan, runs[1].linkSpan);
}

struct EscapeCase {
    const char* name;
    std::string outside; // text from outside, shown as it is
};

// A failing row prints its name.
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

class RichTextEscape : public testing::TestWithParam<EscapeCase> {};

// Checks three things in turn: stripping the escaped text gives the input back, parsing it yields
// unstyled runs, and authored tags around it still work.
TEST_P(RichTextEscape, ShowsOutsideTextExactlyAndOpensNoSpan) {
    const auto& c = GetParam();
    const std::string escaped = Escape(c.outside);
    EXPECT_EQ(Strip(escaped), c.outside);
    auto runs = Parse(escaped);
    for (const auto& r : runs)
        EXPECT_TRUE(r.SameStyle(RichText::Run{})) << "a span opened inside: " << escaped;

    // Put between authored tags, it neither closes them nor leaks into what follows.
    auto framed = Parse("<b>" + escaped + "</b>after");
    // Guards the back() and front() calls below, which need at least one run; "after" should
    // supply one even when the outside text is empty.
    ASSERT_FALSE(framed.empty());
    EXPECT_EQ(framed.back(), Plain("after"));
    // Empty outside text leaves nothing between the bold tags, and the parser gives no empty runs,
    // so the front run would then be "after".
    if (!c.outside.empty()) {
        EXPECT_EQ(framed.front(), Bold(c.outside));
    }
}

// Covers whole tags, closing tags, the escape form itself, and brackets that are doubled or cut
// off at the end.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextEscape,
    testing::Values(EscapeCase{"Empty", ""}, EscapeCase{"Plain", "Moss"},
                    EscapeCase{"BoldTag", "<b>loud</b>"}, EscapeCase{"ClosingTag", "</b></color></link>"},
                    EscapeCase{"ColorTag", "<color=#FF0000>red"}, EscapeCase{"LinkTag", "<link=evil>tap"},
                    EscapeCase{"TheEscapeFormItself", "<lt>"}, EscapeCase{"BrokenTags", "<<b>>"},
                    EscapeCase{"AngleAtEnd", "a<"}, EscapeCase{"Accents", "h\xC3\xA9llo <w\xC3\xB6rld>"}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return info.param.name; });

} // namespace
} // namespace Platform::Text::RichText
