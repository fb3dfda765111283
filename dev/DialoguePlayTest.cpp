#include "dev/DialogueGallery.h"
#include "game/Bootstrap/StartUp.h"
#include "game/Dialogue/SaveDataV1.h"
#include "game/SaveSystem/Constants.h"
#include "game/SaveSystem/Default/Loader.h"
#include "game/SaveSystem/Encryption/DefaultFactory.h"
#include "platform/Audio/AudioSource.h"
#include "platform/Engine/Application.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;

struct GalleryScript {
    const char* name;
    const char* file;
    std::vector<const char*> pictures;
};

class DialoguePlayScripts : public ::testing::TestWithParam<GalleryScript> {};

// A shipped script through the program, in the dialogue gallery: every step passes and its pictures
// are taken.
std::string RunGalleryScript(const GalleryScript& script) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tessary-play-" + std::string(script.name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    auto text =
        Platform::Files::ReadAllText(std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / script.file);
    EXPECT_TRUE(text) << script.file;
    if (!text)
        return {};
    Platform::Files::WriteAllText(dir / script.file, *text);
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();

    HeadlessOptions options;
    options.dataDir = dir / "data";
    options.play = dir / script.file;
    options.acceptPrivacy = true;
    options.registerScenes = [](Platform::Engine::Application& app) {
        Orvane::Tessary::Dev::RegisterDialogueGallery(app.Scenes());
    };
    std::ostringstream out, err;
    EXPECT_EQ(RunHeadless(options, out, err), 0) << err.str() << out.str();
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    for (const char* picture : script.pictures)
        EXPECT_TRUE(std::filesystem::exists(dir / picture)) << picture;

    // The box's script visits the woodlands first: that reached the player's stored "DialogueData" as
    // seen.
    if (std::string(script.name) == "Box") {
        namespace SaveSystem = Orvane::Tessary::SaveSystem;
        SaveSystem::Constants::Init(dir / "data");
        Orvane::Tessary::Dialogue::SaveDataV1 stored;
        SaveSystem::Default::Loader loader(std::make_shared<SaveSystem::Encryption::DefaultFactory>());
        loader.Load(stored, loader.GetMetadata(stored).EncryptionContext);
        const auto& seen = stored.SeenNodes();
        EXPECT_NE(std::find(seen.begin(), seen.end(), "Woodlands_FirstVisit"), seen.end())
            << testing::PrintToString(seen);
    }
    std::filesystem::remove_all(dir);
    return out.str();
}

// Fern's portrait, the history of both groups with A's continue button, a choice, a seen node that
// does not start again, and the step dialogue box with its choices; then the commands: the rain clip, the
// bridge camera, the clearing picture that waits for its tap, the expedition's progress trigger, and a garden
// name typed and said back as typed.
TEST_P(DialoguePlayScripts, PassEveryStepAndTakeTheirPictures) {
    Platform::Audio::AudioPlayLog::Clear();
    RunGalleryScript(GetParam());
    if (std::string(GetParam().name) == "Commands") {
        bool rain = false;
        for (const auto& record : Platform::Audio::AudioPlayLog::Entries())
            if (record.clip == "Audio/Dialogue/Rain") {
                rain = true;
                EXPECT_TRUE(record.loop) << "the rain loops";
                EXPECT_TRUE(record.stoppedAt) << "and is stopped when the beat is done with it";
            }
        EXPECT_TRUE(rain) << "the rain beat played its clip";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Gallery, DialoguePlayScripts,
    ::testing::Values(GalleryScript{"Box",
                                    "dialogue.play",
                                    {"dialogue-fern.png", "dialogue-history.png", "dialogue-choice.png",
                                     "dialogue-step-choices.png"}},
                      GalleryScript{"Commands", "dialogue-commands.play", {"dialogue-clearing.png"}}),
    [](const ::testing::TestParamInfo<GalleryScript>& info) { return std::string(info.param.name); });

} // namespace
