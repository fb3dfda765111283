/*
 * Runs the snapshot gallery headless under a play script and checks what the run leaves behind.
 * The test prepares a temporary folder, runs the program there and then looks at the result code,
 * the output, the pictures and the shared image. Last, ReadGameState loads the save from disk to
 * confirm the state of the peg.
 */
#include "dev/SnapshotGallery.h"
#include "game/Bootstrap/StartUp.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "platform/Engine/Application.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"
#include "platform/Render/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;

// Points the save system's static folder provider at dataDir for a single load, then clears it so
// that later tests do not read this folder. The lambda holds its own copy of the path.
GameStateNew ReadGameState(const std::filesystem::path& dataDir) {
    SaveAndLoadData::SetDataFolderProvider([dataDir] { return dataDir; });
    GameStateNew state = SaveAndLoadData::LoadGameState();
    SaveAndLoadData::SetDataFolderProvider(nullptr);
    return state;
}

// The shipped script through the program, from a copy in a folder of its own: the peg opens the
// polaroid, the message shows, sharing writes one picture of the polaroid into the cache folder, and
// the snapshot leaves the peg empty.
TEST(SnapshotPlay, ThePegOpensThePolaroidWhoseShareWritesOnePicture) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tessary-play-snapshot-" + std::to_string(getpid()));
    // The process id keeps simultaneous runs apart; clearing the folder keeps pictures from an
    // earlier run with the same id from satisfying the checks below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto text =
        Platform::Files::ReadAllText(std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "snapshot.play");
    ASSERT_TRUE(text);
    Platform::Files::WriteAllText(dir / "snapshot.play", *text);
    // Counted from the script itself, so the expected ending follows its edits: 12 steps must end
    // the output with "play: 12 steps passed".
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();

    HeadlessOptions options;
    options.dataDir = dir / "data";
    options.play = dir / "snapshot.play";
    options.registerScenes = [](Platform::Engine::Application& app) {
        Orvane::Tessary::Dev::RegisterSnapshotGallery(app);
    };
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str() << out.str();
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    for (const char* picture :
         {"snapshot-room.png", "snapshot-polaroid.png", "snapshot-message.png", "snapshot-closed.png"})
        EXPECT_TRUE(std::filesystem::exists(dir / picture)) << picture;

    std::vector<std::filesystem::path> shared;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "data" / "cache"))
        if (entry.path().filename().string().ends_with("_sharedImage.png"))
            shared.push_back(entry.path());
    // Fatal on a mismatch, because the next line reads shared[0].
    ASSERT_EQ(shared.size(), 1u);
    const auto image = Platform::Render::ReadPng(shared[0]);
    EXPECT_GT(image.Width(), 0);

    const GameStateNew state = ReadGameState(dir / "data");
    EXPECT_FALSE(state.SnapFilled);
    EXPECT_TRUE(state.SnapUnlocked);

    // The error_code overload keeps a failed clean-up from throwing. A fatal assertion returns
    // before this point and leaves the folder in place.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
