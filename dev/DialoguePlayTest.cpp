#include "dev/DialogueGallery.h"
#include "game/Bootstrap/StartUp.h"
#include "game/Dialogue/SaveDataV1.h"
#include "game/SaveSystem/Constants.h"
#include "game/SaveSystem/Default/Loader.h"
#include "game/SaveSystem/Encryption/DefaultFactory.h"
#include "platform/Engine/Application.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;

// The shipped script through the program: Fern's portrait, the history of both groups with A's continue
// button, a choice, and a seen node that does not start again.
TEST(DialoguePlay, TheGalleryShowsPortraitsTheHistoryAndAChoice) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tessary-play-dialogue-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    auto text =
        Platform::Files::ReadAllText(std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "dialogue.play");
    ASSERT_TRUE(text);
    Platform::Files::WriteAllText(dir / "dialogue.play", *text);
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();

    HeadlessOptions options;
    options.dataDir = dir / "data";
    options.play = dir / "dialogue.play";
    options.acceptPrivacy = true;
    options.registerScenes = [](Platform::Engine::Application& app) {
        Orvane::Tessary::Dev::RegisterDialogueGallery(app.Scenes());
    };
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str() << out.str();
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    for (const char* picture : {"dialogue-fern.png", "dialogue-history.png", "dialogue-choice.png"})
        EXPECT_TRUE(std::filesystem::exists(dir / picture)) << picture;

    // The woodlands' first visit reached the player's stored "DialogueData" as seen.
    namespace SaveSystem = Orvane::Tessary::SaveSystem;
    SaveSystem::Constants::Init(dir / "data");
    Orvane::Tessary::Dialogue::SaveDataV1 stored;
    SaveSystem::Default::Loader loader(std::make_shared<SaveSystem::Encryption::DefaultFactory>());
    loader.Load(stored, loader.GetMetadata(stored).EncryptionContext);
    const auto& seen = stored.SeenNodes();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Woodlands_FirstVisit"), seen.end())
        << testing::PrintToString(seen);
    std::filesystem::remove_all(dir);
}

} // namespace
