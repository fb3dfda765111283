// The snapshot through the program, in the room: the shipped script on a folder whose peg is filled
// (tutorial finished, announcement seen): the peg opens the polaroid, the message shows, sharing
// writes one picture of the polaroid into the cache folder, the snapshot leaves the peg empty and
// the first-snap dialogue's button arms the emotional-naming tutorial.
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Rooms/RoomSceneUIManager.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"
#include "platform/Render/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;

class SnapshotPlay : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {};

TEST_F(SnapshotPlay, ThePegOpensThePolaroidWhoseShareWritesOnePicture) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    {
        GameStateNew state = SaveAndLoadData::LoadGameState();
        state.SnapFilled = true;
        state.SnapUnlocked = true;
        state.AnnouncementDisplayed = "Version1Announcement";
        state.Save();
    }
    const auto shipped = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "snapshot.play";
    auto text = Platform::Files::ReadAllText(shipped);
    ASSERT_TRUE(text) << shipped;
    const auto scripts = folder_ / "play";
    std::filesystem::create_directories(scripts);
    Platform::Files::WriteAllText(scripts / "snapshot.play", *text);
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();

    HeadlessOptions options;
    options.dataDir = folder_;
    options.play = scripts / "snapshot.play";
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str() << out.str();
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    for (const char* picture :
         {"snapshot-room.png", "snapshot-polaroid.png", "snapshot-message.png", "snapshot-closed.png"})
        EXPECT_TRUE(std::filesystem::exists(scripts / picture)) << picture;

    std::vector<std::filesystem::path> shared;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "cache"))
        if (entry.path().filename().string().ends_with("_sharedImage.png"))
            shared.push_back(entry.path());
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_GT(Platform::Render::ReadPng(shared[0]).Width(), 0);

    UseFolder();
    const GameStateNew state = SaveAndLoadData::LoadGameState();
    EXPECT_FALSE(state.SnapFilled);
    EXPECT_TRUE(state.SnapUnlocked);
    EXPECT_TRUE(state.OtherTutorialElementState.FirstSnapDisplayed);
    EXPECT_TRUE(state.OtherTutorialElementState.DisplayEmotionalNamingTutorial);
}

} // namespace
