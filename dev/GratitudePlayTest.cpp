#include "dev/GratitudeGallery.h"
#include "game/Bootstrap/StartUp.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "platform/Engine/Application.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;

// A player past the first-time tutorial (so the top panel offers the messages) who has not seen the
// community tutorial yet.
void WritePlayerPastTheTutorial(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    SaveAndLoadData::SetDataFolderProvider([dataDir] { return dataDir; });
    GameStateNew state = SaveAndLoadData::LoadGameState();
    state.CurrentTutorialState = TutorialState::TutorialFinished;
    state.Save();
    SaveAndLoadData::SetDataFolderProvider(nullptr);
}

// The shipped script through the program, from a copy in a folder of its own (what it writes stays
// there).
TEST(GratitudePlay, TheShippedScriptAnswersBrowsesAndEnrichesTheWater) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tessary-play-gratitude-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto text = Platform::Files::ReadAllText(std::filesystem::path(TESSARY_ASSETS_DIR) / "play" /
                                             "gratitude-gallery.play");
    ASSERT_TRUE(text);
    Platform::Files::WriteAllText(dir / "gratitude-gallery.play", *text);
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();

    WritePlayerPastTheTutorial(dir / "data");
    HeadlessOptions options;
    options.dataDir = dir / "data";
    options.play = dir / "gratitude-gallery.play";
    options.registerScenes = [](Platform::Engine::Application& app) {
        Orvane::Tessary::Dev::RegisterGratitudeGallery(app.Scenes());
    };
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str() << out.str();
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    for (const char* picture : {"gratitude-input.png", "gratitude-tutorial.png", "gratitude-messages.png",
                                "gratitude-enrich.png", "gratitude-watering.png"})
        EXPECT_TRUE(std::filesystem::exists(dir / picture)) << picture;
    // The answer is never written anywhere: not in what the program printed or recorded.
    EXPECT_EQ(out.str().find("The sun on my window"), std::string::npos);
    if (!std::getenv("TESSARY_KEEP_TEST_FOLDER"))
        std::filesystem::remove_all(dir);
}

} // namespace
