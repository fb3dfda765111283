// A character's letter arriving in the home room, through the program: assets/play/letters.play on a
// test-made folder where character 0 has an unseen letter.
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Item/NPCCollection.h"
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/ClassicJson.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;
namespace Classic = Orvane::Tessary::SaveSystem::Classic;

// WritePlayer fills the folder and Play then runs the program on it, so WritePlayer has to come
// first. Because the run works on files in that folder, the test can read back what the program
// stored there.
class LettersPlay : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {
protected:
    void WritePlayer() {
        WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
        // Loads the state WriteGameState has just written and changes that, so the two options set
        // above are kept when Save writes it back.
        GameStateNew state = SaveAndLoadData::LoadGameState();
        state.AnnouncementDisplayed = "Version1Announcement";
        state.OtherTutorialElementState.FirstPlantTutorialDisplayed = true;
        state.RoomUnlocked = true;
        state.GreenhouseUnlocked = true;
        state.Save();
        // Character 0 holds story piece 0 with HasUnlockedStoryToView true, the flag the test
        // expects to be false after the run. The text goes through the same cipher the test later
        // reads it back with.
        Classic::ClassicCipher::EncryptTextToFile(
            folder_ / NPCCollection::FileName,
            R"([{"ID":0,"StoryPieceIDs":[0],"StoryResponses":[],"PlantGrowthCountSinceLastUnlock":0,)"
            R"("NextStoryDeliveryGrowthCount":2,"HasUnlockedStoryToView":true,"Letters":[]}])");
        // An older build's readable copy.
        Platform::Files::WriteAllText(folder_ / NPCCollection::OlderReadableCopyName, "[]");
    }
    void Play(const std::string& name) {
        const auto shipped = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / name;
        auto text = Platform::Files::ReadAllText(shipped);
        // A failed ASSERT leaves this helper but not the test that called it, so the checks after
        // Play still run and may fail as well.
        ASSERT_TRUE(text) << shipped;
        std::filesystem::create_directories(PlayFolder());
        Platform::Files::WriteAllText(PlayFolder() / name, *text);
        // The expected count comes from the script itself, so a new step needs no change here: a
        // script of 12 steps must end its output with "play: 12 steps passed".
        const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();
        HeadlessOptions options;
        options.dataDir = folder_;
        options.play = PlayFolder() / name;
        std::ostringstream out, err;
        ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str() << out.str();
        EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    }
};

TEST_F(LettersPlay, TheWaitingLetterIsHandedOverOpenedAndThenSeen) {
    WritePlayer();
    Play("letters.play");
    for (const char* picture : {"letters-room.png", "letters-envelope.png", "letters-letter.png"})
        EXPECT_TRUE(std::filesystem::exists(PlayFolder() / picture)) << picture;
    const auto stored = Classic::ClassicJson::Parse(
        Classic::ClassicCipher::DecryptFileText(folder_ / NPCCollection::FileName));
    // An ASSERT, so that a list of any other size ends the test before stored[0] is read.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["HasUnlockedStoryToView"], false);
    EXPECT_FALSE(std::filesystem::exists(folder_ / NPCCollection::OlderReadableCopyName));
}

} // namespace
