/*
 * Turns script text into steps and checks them field by field, then checks that unusable scripts
 * are refused with an exact line and message. Valid scripts are parsed once and their steps read
 * by index. Bad scripts sit in a table whose rows run one by one through a shared test body. The
 * last test covers a failure that comes before there is any line to name. No step is carried out
 * here; only the reading is under test.
 */
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

using namespace Platform::Play;

namespace {

TEST(PlayScript, ReadsEveryStepWithItsLineAndDefaults) {
    const std::string text = "# a comment line\n"
                             "wait 3\n"
                             "wait-for-text \"Hello\"\n"
                             "wait-for-text \"Hi \\\"you\\\" \\\\o/\" 12   # trailing comment\n"
                             "tap /Canvas/Panel/Button\n"
                             "tap \"Plant Button\"\n"
                             "tap-at 10.5 -20\n"
                             "drag Slider 200 0\n"
                             "drag Scroll 0 -300 25\n"
                             "\n"
                             "type \"héllo # not a comment\"\n"
                             "key enter\n"
                             "key backspace\n"
                             "key back\n"
                             "assert-text \"Gallery\"\n"
                             "assert-no-text \"Error\"\n"
                             "assert Button visible\n"
                             "assert Checkmark hidden\n"
                             "assert /Canvas/Toggle interactable\n"
                             "screenshot shots/after.png\n"
                             "dump \"screen dump.txt\"\n"
                             "scene WidgetGallery\r\n";
    PlayScript s = PlayScript::Parse(text, "/scripts");
    // ASSERT rather than EXPECT: with fewer steps the indexed reads below would run past the end
    // of the vector.
    ASSERT_EQ(s.steps.size(), 20u);
    auto at = [&](size_t i) -> const PlayStep& { return s.steps[i]; };

    EXPECT_EQ(at(0).kind, StepKind::Wait);
    EXPECT_EQ(at(0).line, 2);
    EXPECT_EQ(at(0).frames, 3);
    EXPECT_EQ(at(1).frames, PlayScript::DefaultWaitForTextFrames);
    EXPECT_EQ(at(2).text, "Hi \"you\" \\o/");
    EXPECT_EQ(at(2).frames, 12);
    EXPECT_EQ(at(3).text, "/Canvas/Panel/Button");
    EXPECT_EQ(at(4).text, "Plant Button");
    EXPECT_EQ(at(5).kind, StepKind::TapAt);
    EXPECT_FLOAT_EQ(at(5).x, 10.5f);
    EXPECT_FLOAT_EQ(at(5).y, -20);
    EXPECT_EQ(at(6).frames, PlayScript::DefaultDragFrames);
    EXPECT_FLOAT_EQ(at(6).x, 200);
    EXPECT_EQ(at(7).frames, 25);
    EXPECT_FLOAT_EQ(at(7).y, -300);
    EXPECT_EQ(at(8).line, 11); // the blank line still counts
    EXPECT_EQ(at(8).text, "héllo # not a comment");
    EXPECT_EQ(at(9).key, KeyName::Enter);
    EXPECT_EQ(at(10).key, KeyName::Backspace);
    EXPECT_EQ(at(11).key, KeyName::Back);
    EXPECT_EQ(at(12).kind, StepKind::AssertText);
    EXPECT_EQ(at(13).kind, StepKind::AssertNoText);
    EXPECT_EQ(at(14).state, ElementState::Visible);
    EXPECT_EQ(at(15).state, ElementState::Hidden);
    EXPECT_EQ(at(16).state, ElementState::Interactable);
    EXPECT_EQ(s.Resolve(at(17).text), std::filesystem::path("/scripts/shots/after.png"));
    EXPECT_EQ(at(18).text, "screen dump.txt");
    EXPECT_EQ(at(19).kind, StepKind::Scene);
    EXPECT_EQ(at(19).text, "WidgetGallery"); // the carriage return is not part of the name
    EXPECT_EQ(s.Resolve("/tmp/x.png"), std::filesystem::path("/tmp/x.png"));
}

TEST(PlayScript, DragAtTakesAScreenPointADistanceAndFrames) {
    PlayScript s = PlayScript::Parse("drag-at 270 1840 260 -540\ndrag-at 1 2 3 4 7\n");
    ASSERT_EQ(s.steps.size(), 2u);
    const PlayStep& first = s.steps[0];
    EXPECT_EQ(first.kind, StepKind::DragAt);
    EXPECT_FLOAT_EQ(first.x, 270);
    EXPECT_FLOAT_EQ(first.y, 1840);
    EXPECT_FLOAT_EQ(first.dx, 260);
    EXPECT_FLOAT_EQ(first.dy, -540);
    EXPECT_EQ(first.frames, PlayScript::DefaultDragFrames);
    EXPECT_EQ(s.steps[1].frames, 7);
    // Three numbers leave DY out, and the frame count, though optional, may not be 0 when it is
    // given.
    EXPECT_THROW(PlayScript::Parse("drag-at 1 2 3\n"), PlayScriptError);
    EXPECT_THROW(PlayScript::Parse("drag-at 1 2 3 4 0\n"), PlayScriptError);
}

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores. The line counts from 1, and the reason leaves out the
// "line N: " prefix, which the test body adds.
struct MalformedCase {
    const char* name;
    std::string script;
    int line;
    std::string reason;
};

class Malformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(Malformed, NamesTheLineAndTheReason) {
    const auto& c = GetParam();
    try {
        // The parsed result is dropped because only the exception matters; going on to the next
        // line means the script was accepted.
        PlayScript::Parse(c.script);
        FAIL() << "parsed";
    } catch (const PlayScriptError& e) {
        EXPECT_EQ(e.Line(), c.line);
        EXPECT_EQ(std::string(e.what()), "line " + std::to_string(c.line) + ": " + c.reason);
    }
}

// The 216000 in the messages is PlayScript::MaxFrames (60 * 60 * 60) written out, so changing that
// constant changes these rows. The twenty-digit count does not fit in 64 bits and must still give
// the range message. 1e9 is a valid number but lies beyond MaxCoordinate, and gets the same
// message as a word would. In InvalidUtf8, C3 opens a two-byte sequence that 28 cannot continue.
INSTANTIATE_TEST_SUITE_P(
    PlayScript, Malformed,
    ::testing::Values(
        MalformedCase{"UnknownStep", "wait 1\nclick Button\n", 2, "unknown step 'click'"},
        MalformedCase{"MissingArgument", "# header\n\ntap\n", 3, "expected tap PATH"},
        MalformedCase{"TooManyArguments", "wait 1 2\n", 1, "expected wait N"},
        MalformedCase{"NegativeFrames", "wait -1\n", 1,
                      "wait must be a whole number of frames from 0 to 216000, not '-1'"},
        MalformedCase{"FramesOutOfRange", "wait 99999999999999999999\n", 1,
                      "wait must be a whole number of frames from 0 to 216000, not '99999999999999999999'"},
        MalformedCase{"FramesNotANumber", "wait-for-text \"x\" soon\n", 1,
                      "the frame limit must be a whole number of frames from 0 to 216000, not 'soon'"},
        MalformedCase{"CoordinateNotANumber", "tap-at 10 nan\n", 1,
                      "Y must be a number of pixels, not 'nan'"},
        MalformedCase{"CoordinateTooFar", "drag A 1e9 0\n", 1, "DX must be a number of pixels, not '1e9'"},
        MalformedCase{"DragOfNoFrames", "drag A 1 0 0\n", 1, "a drag takes at least 1 frame"},
        MalformedCase{"UnterminatedQuote", "type \"abc\n", 1, "unterminated quoted text"},
        MalformedCase{"UnknownEscape", "type \"a\\nb\"\n", 1,
                      "unknown escape \\n in a quoted text (only \\\" and \\\\)"},
        MalformedCase{"InvalidUtf8", "assert-text \"\xC3\x28\"\n", 1, "quoted text is not valid UTF-8"},
        MalformedCase{"TypeWithoutQuotes", "type hello\n", 1, "type needs a quoted text"},
        MalformedCase{"UnknownKey", "key escape\n", 1, "unknown key 'escape' (enter, backspace or back)"},
        MalformedCase{"UnknownState", "assert Button pressed\n", 1,
                      "unknown state 'pressed' (visible, hidden or interactable)"},
        MalformedCase{"EmptyText", "assert-text \"\"\n", 1, "the text is empty"},
        MalformedCase{"QuoteGluedToWord", "tap \"A\"B\n", 1, "a space must follow a quoted text"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

TEST(PlayScript, AFileThatCannotBeReadIsNamed) {
    try {
        PlayScript::Load("/nonexistent/folder/x.play");
        FAIL() << "loaded";
    } catch (const PlayScriptError& e) {
        EXPECT_EQ(e.Line(), 0);
        EXPECT_EQ(std::string(e.what()), "cannot read '/nonexistent/folder/x.play'");
    }
}

} // namespace
