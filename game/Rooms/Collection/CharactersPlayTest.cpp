// The characters' collection through the program: assets/play/characters.play on a test-made folder
// where Marigold's first letter has arrived, then a restart that shows the kept reply.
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

// Each test writes a player's files into the test folder and then runs scripts on that same
// folder, so whatever one run saves is what the next run loads.
class CharactersPlay : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {
protected:
    // The two flags are written first. The state is then loaded back, extended and saved, so the
    // later fields join the flags instead of replacing them.
    void WritePlayer() {
        WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
        GameStateNew state = SaveAndLoadData::LoadGameState();
        state.AnnouncementDisplayed = "Version1Announcement";
        state.OtherTutorialElementState.FirstPlantTutorialDisplayed = true;
        state.CollectionUnlocked = true;
        state.Save();
        // Character 0 has story piece 0 and an empty reply list, so a reply found in this file
        // later must have come from the script.
        Classic::ClassicCipher::EncryptTextToFile(
            folder_ / NPCCollection::FileName,
            R"([{"ID":0,"StoryPieceIDs":[0],"StoryResponses":[],"PlantGrowthCountSinceLastUnlock":0,)"
            R"("NextStoryDeliveryGrowthCount":2,"HasUnlockedStoryToView":false,"Letters":[]}])");
    }
    // A failed ASSERT leaves this helper but not the test that called it, so callers wrap the call
    // in ASSERT_NO_FATAL_FAILURE.
    void Run(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(PlayFolder());
        Platform::Files::WriteAllText(PlayFolder() / name, text);
        // The step count comes from the same text that is played, so the expected closing line
        // follows the script when steps are added or removed.
        const auto steps = Platform::Play::PlayScript::Parse(text).steps.size();
        HeadlessOptions options;
        options.dataDir = folder_;
        options.play = PlayFolder() / name;
        std::ostringstream out, err;
        ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str() << out.str();
        EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    }
};

TEST_F(CharactersPlay, ALetterFromTheListTakesAReplyThatIsKeptAcrossARestart) {
    WritePlayer();
    auto shipped =
        Platform::Files::ReadAllText(std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "characters.play");
    ASSERT_TRUE(shipped);
    ASSERT_NO_FATAL_FAILURE(Run("characters.play", *shipped));
    for (const char* picture : {"characters-hub.png", "characters-panel.png", "characters-reply.png"})
        EXPECT_TRUE(std::filesystem::exists(PlayFolder() / picture)) << picture;
    const auto stored = Classic::ClassicJson::Parse(
        Classic::ClassicCipher::DecryptFileText(folder_ / NPCCollection::FileName));
    // The stored form is a "0|" prefix and then the reply. The reply holds a bar of its own, and
    // the second run expects the text after the prefix on screen, with that bar intact.
    EXPECT_EQ(stored[0]["StoryResponses"][0], "0|It leans to the light | every single day");

    // After a restart the letter shows the kept reply.
    ASSERT_NO_FATAL_FAILURE(Run("characters-again.play",
                                "scene CollectionScene\nwait 40\ntap NPCPanelButton\n"
                                "wait 30\ntap StoryEntry0\nwait 120\n"
                                "assert-text \"It leans to the light | every single day\"\n"
                                "screenshot characters-kept.png\n"));
}

} // namespace
