#include "dev/WidgetGallery.h"
#include "game/Bootstrap/StartUp.h"
#include "platform/Engine/Application.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;
using Platform::Play::PlayScript;
using Platform::Play::StepKind;

namespace {

const std::filesystem::path ShippedScript =
    std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "gallery.play";

// The program's run with a play script, in a folder of its own: the script is copied there, so what
// it writes stays there.
class GalleryPlay : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() /
            ("tessary-play-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    int Play(const std::string& script) {
        Platform::Files::WriteAllText(dir_ / "script.play", script);
        HeadlessOptions options;
        options.dataDir = dir_ / "data";
        options.play = dir_ / "script.play";
        options.registerScenes = [](Platform::Engine::Application& app) {
            Orvane::Tessary::Dev::RegisterWidgetGallery(app.Scenes());
        };
        out_.str("");
        err_.str("");
        return RunHeadless(options, out_, err_);
    }

    std::filesystem::path dir_;
    std::ostringstream out_, err_;
};

TEST_F(GalleryPlay, TheShippedScriptUsesEveryStepAndPasses) {
    auto text = Platform::Files::ReadAllText(ShippedScript);
    ASSERT_TRUE(text) << ShippedScript;
    PlayScript script = PlayScript::Parse(*text);
    std::set<StepKind> kinds;
    for (auto& s : script.steps)
        kinds.insert(s.kind);
    EXPECT_EQ(kinds.size(), static_cast<size_t>(StepKind::Scene) + 1) << "a kind of step is missing";

    EXPECT_EQ(Play(*text), 0) << err_.str();
    EXPECT_EQ(err_.str(), "");
    const std::string passed = "play: " + std::to_string(script.steps.size()) + " steps passed\n";
    // A fresh folder: the start-up waits on the letter, and the script plays from there.
    EXPECT_TRUE(out_.str().starts_with(
        "Tessary: backend local\nTessary: waiting for the player: letter from the developers.\n"))
        << out_.str();
    EXPECT_TRUE(out_.str().ends_with(passed)) << out_.str();
}

struct ExitCase {
    const char* name;
    std::string script;
    int code;
    std::string error;
};

class GalleryPlayExit : public GalleryPlay, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(GalleryPlayExit, NamesTheLineWithItsExitCode) {
    const auto& c = GetParam();
    EXPECT_EQ(Play(c.script), c.code);
    EXPECT_EQ(err_.str(), c.error + "\n");
    if (c.code == 2) { // before the first frame: the start-up never ran
        EXPECT_FALSE(std::filesystem::exists(dir_ / "data"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Program, GalleryPlayExit,
    ::testing::Values(ExitCase{"MalformedLine", "scene WidgetGallery\ntap Button\njump Button\n", 2,
                               "play: line 3: unknown step 'jump'"},
                      ExitCase{"MissingTarget",
                               "scene WidgetGallery\n# next: a name the gallery lacks\ntap Cancel\n", 1,
                               "play: line 3: not found: no visible element named \"Cancel\""},
                      ExitCase{"HiddenTarget", "scene WidgetGallery\ntap ToggleBCheck\n", 1,
                               "play: line 2: not found: no visible element named \"ToggleBCheck\" (hidden: "
                               "/WidgetGallery/Column/Toggles/ToggleB/ToggleBCheck)"},
                      ExitCase{"StepBeforeTheScene", "tap Button\n", 1,
                               "play: line 1: not found: no visible element named \"Button\""}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST_F(GalleryPlay, AScriptThatCannotBeReadExitsWith2) {
    HeadlessOptions options;
    options.dataDir = dir_ / "data";
    options.play = dir_ / "missing.play";
    EXPECT_EQ(RunHeadless(options, out_, err_), 2);
    EXPECT_EQ(err_.str(), "play: cannot read '" + (dir_ / "missing.play").string() + "'\n");
}

} // namespace
