/*
 * Runs play scripts through a runner on a small interface built afresh for each test, then
 * compares the exit code, the two output streams and the number of button clicks. Play parses a
 * script and runs it with the default hooks, while the tests that replace hooks build their own
 * runner on the same application. Clicks add up over a test and are not reset between runs. The
 * scripts that must fail sit in one table, and each of its rows runs as a test of its own.
 */
#include "platform/Play/PlayRunner.h"

#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITestSupport.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using namespace Platform::Play;
using Platform::Core::Rect;

namespace {

// Overlay canvas at scale 1 (canvas units are screen pixels):
//   Ok        a button at (100, 100)-(300, 200) with the text "Press me"
//   A/Twin, B/Twin   two visible elements of one name
//   Under     an image covered by Blocker, a later sibling (an invisible click blocker, alpha 0)
//   Off       an inactive element; Faded, under a canvas group of alpha 0
class PlayFixture : public Testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject& ok = ImageElement("Ok", {100, 100, 200, 100});
        button_ = &ok.AddComponent<Button>();
        clicked_ = button_->OnClick.Add([this] { ++clicks_; });
        GameObject& label = Element("Label", {0, 0, 200, 100}, &ok);
        label.AddComponent<Text>().SetText("<b>Press</b> me");
        // With the label taking no hits, a tap on it lands on the button around it, so tapping the
        // Label path counts as a click on Ok.
        label.GetComponent<Text>()->raycastTarget = false;

        // The two parents lie side by side, x 0 to 500 and 500 to 1000, so both Twin images are
        // visible at once: the bare name is ambiguous, while each full path still names one
        // element.
        GameObject& a = Element("A", {0, 400, 500, 100});
        ImageElement("Twin", {0, 0, 50, 50}, &a);
        GameObject& b = Element("B", {500, 400, 500, 100});
        ImageElement("Twin", {0, 0, 50, 50}, &b);

        ImageElement("Under", {100, 700, 200, 100});
        // Spans y 650 to 950 and so covers the whole of Under (700 to 800), whose centre is (200,
        // 750). The alpha of 0 does not stop it from taking the tap.
        ImageElement("Blocker", {0, 650, 1080, 300}).GetComponent<Image>()->SetAlpha(0);

        ImageElement("Off", {100, 1000, 100, 100}).SetActive(false);
        GameObject& faded = Element("Group", {0, 1200, 1080, 200});
        faded.AddComponent<CanvasGroup>().alpha = 0;
        // Faded stays active itself; the alpha of the group above it is what hides it, a different
        // cause from Off's.
        ImageElement("Faded", {0, 0, 100, 100}, &faded);
        Frame();
    }

    // Runs the script; returns the exit code, keeping what was written.
    int Play(const std::string& text) {
        // A script that does not parse throws PlayScriptError from here, before the run, so it
        // never shows up as exit code 1. The application is shared, so a second call in one test
        // sees the interface as the first left it.
        PlayRunner runner(*app_, PlayScript::Parse(text, dir_));
        out_.str("");
        err_.str("");
        return runner.Run(out_, err_);
    }

    Button* button_ = nullptr;
    int clicks_ = 0;
    Platform::Subscription clicked_;
    std::ostringstream out_, err_;
};

// Three of the steps click: the tap by name, the tap on the label, and the tap at (150, 150),
// which lies inside the button's rectangle.
TEST_F(PlayFixture, StepsFindElementsByPathOrNameAndTapThem) {
    int code = Play("assert-text \"Press me\"\n"
                    "assert-no-text \"<b>\"\n"
                    "tap Ok\n"
                    "tap /Canvas/Ok/Label\n" // inside the button: the button takes it
                    "tap-at 150 150\n"
                    "assert Ok interactable\n"
                    "assert /Canvas/A/Twin visible\n"
                    "assert Off hidden\n"
                    "assert Faded hidden\n"
                    "wait 2\n");
    EXPECT_EQ(code, 0) << err_.str();
    EXPECT_EQ(out_.str(), "play: 10 steps passed\n");
    EXPECT_EQ(clicks_, 3);
}

struct FailureCase {
    const char* name;
    std::string script;
    // The whole expected error output but for its closing newline, which the test adds.
    std::string error;
    int clicksBefore; // the steps before the failing one ran
};

class PlayFailures : public PlayFixture, public ::testing::WithParamInterface<FailureCase> {};

// The empty output matters too: a failed run must not also say that its steps passed.
TEST_P(PlayFailures, EndTheRunWithTheLineAndTheReason) {
    const auto& c = GetParam();
    EXPECT_EQ(Play(c.script), 1);
    EXPECT_EQ(err_.str(), c.error + "\n");
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(clicks_, c.clicksBefore);
}

INSTANTIATE_TEST_SUITE_P(
    PlayRunner, PlayFailures,
    ::testing::Values(
        FailureCase{"MissingName", "tap Ok\n\ntap Cancel\ntap Ok\n",
                    "play: line 3: not found: no visible element named \"Cancel\"", 1},
        FailureCase{"MissingPath", "tap /Canvas/Nope\n",
                    "play: line 1: not found: no element at /Canvas/Nope", 0},
        FailureCase{"HiddenByName", "tap Off\n",
                    "play: line 1: not found: no visible element named \"Off\" (hidden: /Canvas/Off)", 0},
        FailureCase{"HiddenByPath", "tap /Canvas/Group/Faded\n",
                    "play: line 1: /Canvas/Group/Faded is not visible", 0},
        FailureCase{"Ambiguous", "tap Ok\ntap Twin\n",
                    "play: line 2: ambiguous: \"Twin\" names 2 elements: /Canvas/A/Twin, /Canvas/B/Twin", 1},
        FailureCase{"Covered", "# the blocker is invisible but takes taps\ntap Under\n",
                    "play: line 2: covered: /Canvas/Under is under /Canvas/Blocker at (200, 750)", 0},
        FailureCase{"CoveredDrag", "drag Under 100 0\n",
                    "play: line 1: covered: /Canvas/Under is under /Canvas/Blocker at (200, 750)", 0},
        FailureCase{"TextMissing", "assert-text \"Cancel\"\n",
                    "play: line 1: no visible text contains \"Cancel\"", 0},
        FailureCase{"TextPresent", "assert-no-text \"Press\"\n",
                    "play: line 1: a visible text contains \"Press\": /Canvas/Ok/Label \"Press me\"", 0},
        FailureCase{"TextNeverCame", "wait-for-text \"Done\" 5\n",
                    "play: line 1: no visible text contains \"Done\" after 5 frames", 0},
        FailureCase{"NotHidden", "assert Ok hidden\n", "play: line 1: /Canvas/Ok is visible", 0},
        FailureCase{"NoSuchScene", "scene Nowhere\n",
                    "play: line 1: no scene named \"Nowhere\" is registered", 0}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// Two different refusals: Ok is a control that is switched off, while Label is no control at all.
TEST_F(PlayFixture, InteractableFollowsTheControlAndItsGroups) {
    button_->SetInteractable(false);
    EXPECT_EQ(Play("assert Ok interactable\n"), 1);
    EXPECT_EQ(err_.str(), "play: line 1: /Canvas/Ok is not interactable\n");
    EXPECT_EQ(Play("assert Label interactable\n"), 1);
    EXPECT_EQ(err_.str(), "play: line 1: /Canvas/Ok/Label is not a control\n");
}

TEST_F(PlayFixture, FilesResolveInTheScriptsFolderThroughTheHooks) {
    std::vector<std::filesystem::path> written;
    PlayRunner::Hooks hooks;
    // Both hooks only record the path they are given, so the folder /plays need not exist.
    hooks.screenshot = [&](const std::filesystem::path& p) { written.push_back(p); };
    hooks.dump = [&](const std::filesystem::path& p) { written.push_back(p); };
    PlayRunner runner(*app_, PlayScript::Parse("screenshot shot.png\ndump out/screen.txt\n", "/plays"),
                      hooks);
    EXPECT_EQ(runner.Run(out_, err_), 0) << err_.str();
    EXPECT_EQ(written, (std::vector<std::filesystem::path>{"/plays/shot.png", "/plays/out/screen.txt"}));
}

TEST_F(PlayFixture, AFileThatCannotBeWrittenFailsItsStep) {
    std::filesystem::create_directories(dir_);
    // A regular file stands where the dump's path needs a folder, so the write has to fail.
    Platform::Files::WriteAllText(dir_ / "a-file", "not a folder");
    EXPECT_EQ(Play("wait 1\ndump a-file/screen.txt\n"), 1);
    const std::string expected =
        "play: line 2: could not write " + (dir_ / "a-file" / "screen.txt").string() + ": ";
    // Only the start is compared, because the text after the last colon is the cause of the failed
    // write and is not fixed here.
    EXPECT_EQ(err_.str().substr(0, expected.size()), expected) << err_.str();
}

TEST_F(PlayFixture, WaitsRunFramesThroughTheFrameHook) {
    int frames = 0;
    PlayRunner::Hooks hooks;
    // The hook replaces the default frame, so it has to tick the application itself for the tap to
    // have its effect.
    hooks.frame = [&] {
        ++frames;
        app_->Tick(PlayRunner::FrameSeconds);
    };
    // The last step shows that a wait of 0 is accepted and runs no frame: 3 + 2 + 0 makes the 5
    // below.
    PlayRunner runner(*app_, PlayScript::Parse("wait 3\ntap Ok\nwait 0\n"), hooks);
    EXPECT_EQ(runner.Run(out_, err_), 0) << err_.str();
    EXPECT_EQ(frames, 5); // three waits, then down and up
    EXPECT_EQ(clicks_, 1);
}

} // namespace
