/*
 * Plays shipped scripts through the headless program and judges each run by its exit code, its
 * closing output line and the pictures it leaves on disk. The expected step count is parsed from
 * the same text that is copied and played, so a script can gain or lose steps without a change
 * here.
 */
#include "game/Bootstrap/StartUp.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/PreviousScreenTracker.h"
#include "game/Plants/PlantCloseUpUIManager.h"
#include "game/UI/SceneCanvases.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;

struct PlayRow {
    const char* name;
    const char* script;
    // Looked for beside the copied script; with an empty list only the run itself is checked.
    std::vector<const char*> pictures;
};

// gtest picks this up by argument-dependent lookup; without it a failure would print the row as
// raw bytes.
void PrintTo(const PlayRow& row, std::ostream* os) {
    *os << row.name;
}

class BreathingPlay : public ::testing::TestWithParam<PlayRow> {};

// The shipped script through the program, from a copy in a folder of its own.
TEST_P(BreathingPlay, TheShippedScriptPassesAndWritesItsPictures) {
    const PlayRow& row = GetParam();
    // The row name and process id keep rows and parallel runs out of each other's folders.
    const auto dir = std::filesystem::temp_directory_path() /
                     (std::string("tessary-play-") + row.name + "-" + std::to_string(::getpid()));
    // A failed ASSERT returns before the clean-up below, so an old picture could otherwise satisfy
    // the existence check.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto text = Platform::Files::ReadAllText(std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / row.script);
    ASSERT_TRUE(text) << row.script;
    Platform::Files::WriteAllText(dir / row.script, *text);
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();

    HeadlessOptions options;
    options.dataDir = dir / "data";
    options.play = dir / row.script;
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str() << out.str();
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    for (const char* picture : row.pictures)
        EXPECT_TRUE(std::filesystem::exists(dir / picture)) << picture;
    // The variable only has to exist; even an empty value keeps the folder.
    if (!std::getenv("TESSARY_KEEP_TEST_FOLDER"))
        std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, BreathingPlay,
    ::testing::Values(PlayRow{"BreathingToWatering",
                              "breathing.play",
                              {"breathing-cards.png", "breathing-inhale.png", "breathing-end.png"}},
                      PlayRow{"BreathingBack", "breathing-back.play", {}}),
    [](const ::testing::TestParamInfo<PlayRow>& info) { return std::string(info.param.name); });

} // namespace
