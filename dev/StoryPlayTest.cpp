#include "dev/StoryGallery.h"
#include "game/Bootstrap/StartUp.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/SaveSystem/Constants.h"
#include "game/SaveSystem/Default/Loader.h"
#include "game/SaveSystem/Encryption/DefaultFactory.h"
#include "game/StoryBeats/SaveDataV1.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Engine/Application.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;

// The shipped script through the program, on a folder whose offline title releases two of Fern's beats
// and puts the player in the quest log's group 1.
TEST(StoryPlay, TwoReleasedBeatsPlayThenTheNoMoreStoryScreenShows) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tessary-play-story-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    namespace SaveSystem = Orvane::Tessary::SaveSystem;
    // A returning player: the start-up runs through (the configuration loads) before the script.
    SaveSystem::Constants::Init(dir / "data");
    SaveAndLoadData::SetDataFolderProvider([data = dir / "data"] { return data; });
    {
        GameStateNew state = SaveAndLoadData::LoadGameState();
        state.CurrentTutorialState = TutorialState::TutorialFinished;
        state.PrivacyBeenDisplayed = true;
        state.Save();
    }
    {
        Platform::Backend::LocalTitle::Options options;
        options.FilePath = dir / "data" / Platform::Backend::LocalTitle::DefaultFileName;
        Platform::Backend::LocalTitle title(options);
        title.SetTitleData("gameConfig",
                           R"({"story_beats":{"storylines":{"ferns_expedition":{"current_beat":1}}}})");
        title.SetTreatment({"quests"}, {{"E23_2_NewQuestLog", "1"}});
        title.Save();
    }
    auto text =
        Platform::Files::ReadAllText(std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "story.play");
    ASSERT_TRUE(text);
    Platform::Files::WriteAllText(dir / "story.play", *text);
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();

    HeadlessOptions options;
    options.dataDir = dir / "data";
    options.play = dir / "story.play";
    options.acceptPrivacy = true;
    options.registerScenes = [](Platform::Engine::Application& app) {
        Orvane::Tessary::Dev::RegisterStoryGallery(app.Scenes());
    };
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str() << out.str();
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    for (const char* picture : {"story-gallery.png", "story-no-more.png", "quest-board.png"})
        EXPECT_TRUE(std::filesystem::exists(dir / picture)) << picture;

    // After the second beat the story button stays, not interactable.
    const std::string dump = Platform::Files::ReadAllText(dir / "story-after.txt").value_or("");
    EXPECT_NE(dump.find("/Canvas/StoryButtonHolder/StoryButton Image rect="), std::string::npos) << dump;
    EXPECT_NE(dump.find("interactable=false"), std::string::npos) << dump;

    // The stored "StoryBeatData": the entitlement and the last beat, 1.
    SaveSystem::Constants::Init(dir / "data");
    Orvane::Tessary::StoryBeats::SaveDataV1 stored;
    SaveSystem::Default::Loader loader(std::make_shared<SaveSystem::Encryption::DefaultFactory>());
    loader.Load(stored, loader.GetMetadata(stored).EncryptionContext);
    EXPECT_EQ(stored.EntitledStorylines(), std::vector<std::string>{"ferns_expedition"});
    EXPECT_EQ(stored.LastPlayedBeatFor("ferns_expedition"), 1);
    if (!std::getenv("TESSARY_KEEP_TEST_FOLDER"))
        std::filesystem::remove_all(dir);
}

} // namespace
