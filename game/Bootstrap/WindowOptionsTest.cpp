// The program's --window, --headless, --screen and --play options, and which mode runs.
#include "game/Bootstrap/StartUp.h"

#include <gtest/gtest.h>

namespace Orvane::Tessary::Bootstrap {
namespace {

struct OptionsCase {
    const char* name;
    std::vector<std::string> args;
    std::string error;
    int width = 0, height = 0;
    std::string play;
};

class WindowOptionsParse : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(WindowOptionsParse, ReadsTheValuesOrSaysWhy) {
    const auto& c = GetParam();
    CommandLine cl = CommandLine::Parse(c.args);
    EXPECT_EQ(cl.error, c.error);
    if (!c.error.empty())
        return;
    EXPECT_EQ(cl.screen ? cl.screen->width : 0, c.width);
    EXPECT_EQ(cl.screen ? cl.screen->height : 0, c.height);
    EXPECT_EQ(cl.play.value_or("").string(), c.play);
}

const std::string ScreenError = "--screen needs WIDTHxHEIGHT in pixels, each 1 to 8192";

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowOptionsParse,
    ::testing::Values(OptionsCase{"Screen", {"--screen", "540x1170"}, "", 540, 1170, ""},
                      OptionsCase{"ScreenWithEquals", {"--window", "--screen=1080x2340"}, "", 1080, 2340, ""},
                      OptionsCase{"ScreenWithoutHeight", {"--screen", "540x"}, ScreenError, 0, 0, ""},
                      OptionsCase{"ScreenOfZero", {"--screen", "0x100"}, ScreenError, 0, 0, ""},
                      OptionsCase{"ScreenTooLarge", {"--screen", "8193x100"}, ScreenError, 0, 0, ""},
                      OptionsCase{"ScreenNegative", {"--screen", "-5x100"}, ScreenError, 0, 0, ""},
                      OptionsCase{"ScreenMissing", {"--screen"}, ScreenError, 0, 0, ""},
                      OptionsCase{"Play", {"--play", "a b.play", "--window"}, "", 0, 0, "a b.play"},
                      OptionsCase{"PlayWithoutFile", {"--play="}, "--play needs a script file", 0, 0, ""},
                      OptionsCase{"BothModes",
                                  {"--window", "--headless"},
                                  "--window and --headless cannot be used together",
                                  0,
                                  0,
                                  ""},
                      OptionsCase{"PlayWithFrames",
                                  {"--play", "x.play", "--frames", "3"},
                                  "--frames and --play cannot be used together (the script says how long it "
                                  "runs)",
                                  0,
                                  0,
                                  ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ModeCase {
    const char* name;
    std::vector<std::string> args;
    bool display;
    bool window;
};

class WindowMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(WindowMode, FollowsTheOptionsAndTheDisplay) {
    const auto& c = GetParam();
    EXPECT_EQ(CommandLine::Parse(c.args).WantsWindow(c.display), c.window);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowMode,
    ::testing::Values(ModeCase{"DisplayOpensIt", {}, true, true},
                      ModeCase{"NoDisplayStaysHeadless", {}, false, false},
                      ModeCase{"HeadlessWins", {"--headless"}, true, false},
                      ModeCase{"WindowForcedWithoutDisplay", {"--window"}, false, true},
                      ModeCase{"PlayIsHeadless", {"--play", "a.play"}, true, false},
                      ModeCase{"PlayInAWindow", {"--play", "a.play", "--window"}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowOptions, UsageSaysWhichModeRunsWhen) {
    std::string usage = CommandLine::Usage();
    for (const char* text : {"--window", "--headless", "--screen WxH", "--play FILE", "$DISPLAY",
                             "$WAYLAND_DISPLAY", "falls back to headless"})
        EXPECT_NE(usage.find(text), std::string::npos) << text;
}

} // namespace
} // namespace Orvane::Tessary::Bootstrap
