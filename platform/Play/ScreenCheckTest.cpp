/*
 * Builds small screens out of labels, buttons and panels, runs the screen check on them and
 * compares the findings with the ones listed. The table cases go through one parameterised test:
 * the fixture's build function fills the canvas, a frame runs, and CheckScreen's findings are
 * turned into "kind path" strings. A second group pins the exact wording of one finding. A third
 * plays short scripts through PlayRunner and looks at the exit value and the two output streams.
 * The last feeds Parse scripts it has to refuse and checks which line is blamed.
 */
#include "platform/Play/ScreenCheck.h"

#include "platform/Engine/UI/Screen.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITestSupport.h"
#include "platform/Play/PlayRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using namespace Platform::Play;
using Platform::Core::Rect;

namespace {

// A small screen built on an overlay canvas at scale 1 (canvas units are screen pixels).
struct FixtureScreen {
    const char* name;
    // Called once with the running test itself, so it adds its elements to that test's canvas.
    std::function<void(Testing::UiTest&)> build;
    std::vector<std::string> expected; // "kind path", in the check's order
};

GameObject& Label(Testing::UiTest& t, const std::string& name, Rect r, const std::string& text,
                  GameObject* parent = nullptr) {
    GameObject& o = t.Element(name, r, parent);
    auto& label = o.AddComponent<Text>();
    label.SetText(text);
    // A label takes no raycasts, so one laid over a button cannot be what a tap on that button
    // lands on.
    label.raycastTarget = false;
    return o;
}

GameObject& ButtonAt(Testing::UiTest& t, const std::string& name, Rect r) {
    GameObject& o = t.ImageElement(name, r);
    o.AddComponent<Button>();
    return o;
}

const FixtureScreen Screens[] = {
    {"Clean",
     [](Testing::UiTest& t) {
         ButtonAt(t, "Back", {100, 100, 200, 100});
         Label(t, "Title", {100, 400, 600, 60}, "Hello");
         Label(t, "Below", {100, 300, 600, 60}, "World");
         t.ImageElement("Backdrop", {-20, 1000, 1120, 300}); // wider than the screen: a bleed
     },
     {}},
    {"ControlCoveredByALaterSibling",
     [](Testing::UiTest& t) {
         ButtonAt(t, "Back", {100, 100, 200, 100});
         // The panel spans y 120 to 420 and so holds the button's centre at (200, 150). It comes
         // later in the canvas and is drawn on top.
         t.ImageElement("TopPanel", {0, 120, 600, 300});
     },
     {"covered-control /Canvas/Back"}},
    {"ControlBehindAWholeScreenBackdropIsMeant",
     [](Testing::UiTest& t) {
         ButtonAt(t, "Back", {100, 100, 200, 100});
         // This covers the button as well, but it spans the full screen as a popup's backdrop
         // does, so the button behind it is not reported.
         t.ImageElement("Dim", {0, 0, 1080, 2340}).GetComponent<Image>()->SetAlpha(0.5f);
     },
     {}},
    {"TwoTextsCross",
     [](Testing::UiTest& t) {
         Label(t, "First", {100, 400, 600, 60}, "Hello there");
         // Spans x 120 to 720 and y 410 to 470, across nearly all of the first text. The pair
         // gives one finding, under the path of the earlier text.
         Label(t, "Second", {120, 410, 600, 60}, "General");
     },
     {"overlapping-texts /Canvas/First"}},
    {"TextRectanglesMeetWhereNothingIsWritten",
     [](Testing::UiTest& t) {
         Label(t, "Left", {100, 400, 600, 60}, "Hi");
         // The rectangles share x 300 to 700, but right alignment pushes the short word towards
         // 900, far from "Hi". The check has to compare the written parts, not the rectangles.
         GameObject& right = Label(t, "Right", {300, 400, 600, 60}, "There");
         right.GetComponent<Text>()->SetAlignment(Text::HorizontalAlignment::Right,
                                                  Text::VerticalAlignment::Upper);
     },
     {}},
    {"TextUnderAnOpaquePanel",
     [](Testing::UiTest& t) {
         Label(t, "Sentence", {100, 400, 600, 60}, "Tap the icon to start");
         // Covers the sentence's full height from x 100 to 400, which is where its first words
         // stand.
         t.ImageElement("Icon", {100, 380, 300, 100});
     },
     {"covered-text /Canvas/Sentence"}},
    {"TextUnderAFaintPanelShowsThrough",
     [](Testing::UiTest& t) {
         Label(t, "Sentence", {100, 400, 600, 60}, "Tap the icon to start");
         // Same place as the opaque icon in the case above; the alpha of 0.3 alone makes the
         // difference.
         t.ImageElement("Glow", {100, 380, 300, 100}).GetComponent<Image>()->SetAlpha(0.3f);
     },
     {}},
    {"APopupOverTheScreenBeneathItsBackdrop",
     [](Testing::UiTest& t) {
         Label(t, "Sentence", {100, 400, 600, 60}, "Tap the icon to start");
         t.ImageElement("Dim", {0, 0, 1080, 2340}).GetComponent<Image>()->SetAlpha(0.6f);
         // The sentence lies under both the dim layer and this card. It belongs to the screen
         // beneath the popup, so neither covering counts as a finding.
         GameObject& card = t.ImageElement("Card", {50, 300, 900, 400});
         Label(t, "Title", {50, 80, 800, 100}, "Say goodbye?", &card);
     },
     {}},
    {"PartlyOffTheScreen",
     [](Testing::UiTest& t) {
         // Spans x 1000 to 1200 on a screen 1080 wide, so 120 of its 200 units are cut off. Unlike
         // the clean screen's backdrop, it does not reach past both sides.
         t.ImageElement("Pot", {1000, 100, 200, 100});
     },
     {"off-screen /Canvas/Pot"}},
    {"WhollyOffTheScreen",
     [](Testing::UiTest& t) {
         t.ImageElement("Pot", {1500, 100, 200, 100});
     },
     {"off-screen /Canvas/Pot"}},
    {"CutOffByAMaskIsNotOffTheScreen",
     [](Testing::UiTest& t) {
         GameObject& view = t.Element("View", {100, 100, 800, 400});
         view.AddComponent<RectMask2D>();
         // The card runs past the screen's right edge at 1080, but the mask already ends it at
         // 900, so nothing that shows is lost to the screen's edge.
         t.ImageElement("Card", {700, 0, 400, 200}, &view);
     },
     {}},
    {"TextTooLongForItsRectangle",
     [](Testing::UiTest& t) {
         Label(t, "Message", {100, 400, 240, 50}, "A sentence far too long for so small a box");
     },
     {"text-overflow /Canvas/Message"}},
    {"PictureWithoutItsPicture",
     [](Testing::UiTest& t) {
         t.ImageElement("Panel", {100, 100, 200, 100}); // a plain panel has no key: not a placeholder
         t.ImageElement("Goodbye", {100, 300, 200, 100})
             .GetComponent<Image>()
             ->SetSprite("Sprites/NoSuchPicture", {200, 100});
     },
     {"placeholder /Canvas/Goodbye"}},
};

class ScreenCheckScreens : public Testing::UiTest, public ::testing::WithParamInterface<FixtureScreen> {};

TEST_P(ScreenCheckScreens, FindsWhatAPlayerWouldSee) {
    // The fixtures' coordinates are written for this width; on another one the off-screen and
    // backdrop cases would mean something else.
    ASSERT_EQ(Screen::Of(*app_).Width(), 1080);
    GetParam().build(*this);
    Frame();
    std::vector<std::string> found, described;
    for (const Finding& f : CheckScreen(*app_)) {
        found.push_back(std::string(NameOf(f.kind)) + " " + f.path);
        described.push_back(f.Describe());
    }
    // Compares the whole list, so an extra finding, a missing one or a changed order fails too.
    // The full descriptions are printed to explain a mismatch.
    EXPECT_EQ(found, GetParam().expected) << ::testing::PrintToString(described);
}

// The fixture's name becomes the test's name, which GoogleTest needs to be unique within the table
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(, ScreenCheckScreens, ::testing::ValuesIn(Screens),
                         [](const auto& info) { return std::string(info.param.name); });

class ScreenCheckDescription : public Testing::UiTest {};

// A finding names both elements, their rectangles and where the tap lands.
TEST_F(ScreenCheckDescription, NamesPathsAndRectangles) {
    ButtonAt(*this, "Back", {100, 100, 200, 100});
    ImageElement("TopPanel", {0, 120, 600, 300});
    Frame();
    auto findings = CheckScreen(*app_);
    // An assertion rather than an expectation, because the next statement reads the first element
    // and must not run on an empty list.
    ASSERT_EQ(findings.size(), 1u);
    // The tap point is the button's centre: 100 + 200 / 2 = 200 and 100 + 100 / 2 = 150.
    EXPECT_EQ(findings[0].Describe(), "covered-control /Canvas/Back (100, 100, 200, 100): under "
                                      "/Canvas/TopPanel (0, 120, 600, 300) at (200, 150)");
}

class ScreenCheckPlay : public Testing::UiTest {
protected:
    // Parses and runs one script and returns the run's result. Both streams are emptied first, so
    // the checks after a call see that run's output alone.
    int Play(const std::string& text) {
        PlayRunner runner(*app_, PlayScript::Parse(text, dir_));
        out_.str("");
        err_.str("");
        return runner.Run(out_, err_);
    }
    std::ostringstream out_, err_;
};

// A check-screen step fails the run on a finding unless the line before allows it by path or name; an
// allow that matches nothing is said, and a screenshot checks its screen the same way.
TEST_F(ScreenCheckPlay, FailsOnFindingsItDoesNotAllow) {
    std::filesystem::create_directories(dir_);
    ButtonAt(*this, "Back", {100, 100, 200, 100});
    ImageElement("TopPanel", {0, 120, 600, 300});
    Frame();

    EXPECT_EQ(Play("check-screen\n"), 1);
    EXPECT_NE(err_.str().find("play: line 1: the screen check found 1:\n  covered-control /Canvas/Back"),
              std::string::npos)
        << err_.str();

    // The run goes on past a screen's findings and fails with those of every screen at its end.
    EXPECT_EQ(Play("check-screen\nwait 1\ncheck-screen\n"), 1);
    EXPECT_NE(err_.str().find("play: line 1: the screen check found 1:"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("\nline 3: the screen check found 1:"), std::string::npos) << err_.str();

    EXPECT_EQ(Play("allow /Canvas/Back the panel slides away first\ncheck-screen\n"), 0) << err_.str();
    EXPECT_EQ(Play("allow Back \"the panel slides away first\"\nscreenshot shot.png\n"), 0) << err_.str();
    // Each script is parsed afresh, so the allow from the run before does not carry over and the
    // screenshot fails.
    EXPECT_EQ(Play("screenshot shot.png\n"), 1);
    EXPECT_NE(err_.str().find("play: line 1: the screen check found 1:\n  covered-control /Canvas/Back"),
              std::string::npos)
        << err_.str();

    // Allows may be stacked before one check. The unmatched one does not fail the run; it is
    // mentioned in the normal output, not among the errors.
    EXPECT_EQ(Play("allow Back the panel\nallow Elsewhere nothing there\ncheck-screen\n"), 0) << err_.str();
    EXPECT_NE(out_.str().find("play: line 2: allow Elsewhere matched no finding"), std::string::npos)
        << out_.str();
}

struct BadAllow {
    const char* name;
    const char* script;
    int line;
};

class ScreenCheckAllowErrors : public ::testing::TestWithParam<BadAllow> {};

TEST_P(ScreenCheckAllowErrors, NameTheLine) {
    try {
        PlayScript::Parse(GetParam().script);
        // Reached when Parse accepts the script. It records the failure and leaves the test.
        FAIL() << "parsed";
    } catch (const PlayScriptError& e) {
        EXPECT_EQ(e.Line(), GetParam().line) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(, ScreenCheckAllowErrors,
                         ::testing::Values(BadAllow{"NoReason", "allow /Canvas/Back\ncheck-screen\n", 1},
                                           BadAllow{"BeforeATap", "wait 1\nallow Back a reason\ntap Back\n",
                                                    2},
                                           BadAllow{"AtTheEnd", "check-screen\nallow Back a reason\n", 2},
                                           BadAllow{"CheckTakesNothing", "check-screen now\n", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
