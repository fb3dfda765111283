#include "dev/RuntimePlantGallery.h"
#include "game/Bootstrap/StartUp.h"
#include "game/LSystem/ClassicPlantSaveFile.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "platform/Engine/Application.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;

const std::filesystem::path ShippedScript =
    std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "runtime-plant.play";

// The shipped script through the program: the tutorial plant grows twice by its button; the player's own
// plant file holds the player's plant, never grown.
TEST(RuntimePlantPlay, TheGalleryGrowsTheTutorialPlantTwiceAndSavesNoneOfIt) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tessary-play-runtime-plant-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto text = Platform::Files::ReadAllText(ShippedScript);
    ASSERT_TRUE(text) << ShippedScript;
    Platform::Files::WriteAllText(dir / "runtime-plant.play", *text);
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();

    HeadlessOptions options;
    options.dataDir = dir / "data";
    options.play = dir / "runtime-plant.play";
    options.registerScenes = [](Platform::Engine::Application& app) {
        Orvane::Tessary::Dev::RegisterRuntimePlantGallery(app.Scenes());
    };
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str();
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    for (const char* shot : {"runtime-plant.png", "runtime-plant-grown.png", "runtime-plant-grown-twice.png"})
        EXPECT_TRUE(std::filesystem::exists(dir / shot)) << shot;

    SaveAndLoadData::SetDataFolderProvider([folder = options.dataDir] { return folder; });
    const auto saved = ClassicPlantSaveFile::LoadLSystemPlant();
    SaveAndLoadData::SetDataFolderProvider(nullptr);
    ASSERT_NE(saved, nullptr) << "the player's plant is saved at start-up";
    EXPECT_EQ(saved->numberOfGrowthCount, 0);
    EXPECT_TRUE(saved->GetPlantComponents().empty());

    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
