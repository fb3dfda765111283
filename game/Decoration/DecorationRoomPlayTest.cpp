// The first room through the program, on test-made folders:
//   room-finish.play  the Cozy Room granted, 70 Vor Adivis and one bench item: the welcome, the zoom,
//                     both priced corners tidied, the finish and the card's popups
//   room-tour.play    the room tour armed at home: the house button, the window and the whole tour
#include "game/Bootstrap/StartUp.h"
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Buildings/BuildingCollection.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/UIManagementModel.h"
#include "game/Item/Inventory.h"
#include "game/Item/NPCCollection.h"
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/ClassicJson.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace Classic = Orvane::Tessary::SaveSystem::Classic;

// Each test prepares an encrypted save folder, lets a play script run the program on it, and then
// judges the run by the pictures and save files left behind.
class DecorationRoomPlay : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {
protected:
    // Lays down a base state with the tutorial finished, then loads, edits and saves it. The
    // test's change runs last, so it can override anything set here.
    void WriteState(const std::function<void(GameStateNew&)>& change) {
        WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
        GameStateNew state = SaveAndLoadData::LoadGameState();
        // Marked as already displayed so that neither the announcement nor the first-plant
        // tutorial gets in the way of the scripted steps.
        state.AnnouncementDisplayed = "Version1Announcement";
        state.OtherTutorialElementState.FirstPlantTutorialDisplayed = true;
        change(state);
        state.Save();
    }
    void Play(const std::string& name) { PlayShippedHeadless(name); }
    // Decrypts and parses the file directly, so the checks see what was written to disk and not
    // what a collection makes of it on loading.
    nlohmann::json Stored(const char* file) const {
        return Classic::ClassicJson::Parse(Classic::ClassicCipher::DecryptFileText(folder_ / file));
    }
    // UseFolder comes first so that the static LoadGameState reads this test's folder.
    GameStateNew StoredState() {
        UseFolder();
        return SaveAndLoadData::LoadGameState();
    }
};

// The run starts with 70 and must end with 5, so tidying the priced corners costs 65 in all.
TEST_F(DecorationRoomPlay, TheCozyRoomIsTidiedAndFinishedWithItsCard) {
    WriteState([](GameStateNew& state) {
        state.RoomUnlocked = true;
        state.DogTreatUnlocked = true;
        state.DogTreatAmount = 70;
    });
    Classic::ClassicCipher::EncryptTextToFile(
        folder_ / Inventory::FileName, R"([{"TypeOfItem":"DecorationItem","InventoryItemID":1,"Amount":1}])");
    // The room is granted through the running program, so the program writes the building file
    // itself. Settled is awaited before the services are used, and Quit ends this session before
    // the script starts its own on the same folder.
    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    auto game = Service<GameManager>();
    ASSERT_TRUE(
        game->UIModel->Rooms()->UnlockRoomInDefaultBuilding(BuildingCollection::_firstUnlockedRoomID));
    Quit();

    Play("room-finish.play");
    // Only the existence of each picture is checked: it shows that the script got as far as that
    // step, not what the picture looks like.
    for (const char* picture : {"room-finish-welcome.png", "room-finish-windowsill.png",
                                "room-finish-unlock.png", "room-finish-bookshelf.png",
                                "room-finish-popup.png", "room-finish-card.png", "room-finish-done.png"})
        EXPECT_TRUE(std::filesystem::exists(PlayFolder() / picture)) << picture;
    const auto rooms = Stored(BuildingCollection::FileName);
    std::vector<std::string> open;
    for (const auto& building : rooms)
        for (const auto& room : building["Rooms"])
            if (room["RoomID"] == BuildingCollection::_firstUnlockedRoomID)
                for (const auto& name : room["unlockedSubSceneNames"])
                    open.push_back(name.get<std::string>());
    // Sorted so that the order of unlocking does not matter. Comparing the whole list also catches
    // an extra or doubled name.
    std::sort(open.begin(), open.end());
    EXPECT_EQ(open, (std::vector<std::string>{"Bookshelf", "Desk", "Finished", "Wall", "Windowsill"}));
    const GameStateNew state = StoredState();
    EXPECT_EQ(state.DogTreatAmount, 5);
    bool card = false;
    // An absent list counts as empty, so the test fails on the card check instead of throwing.
    for (const auto& unlocked : state.PlantUnlockdAndClaimIDs.value_or(std::vector<PlantCardUnlockSave>{}))
        card = card || unlocked.PlantID == 2;
    EXPECT_TRUE(card) << "card 2";
    bool character = false;
    for (const auto& npc : Stored(NPCCollection::FileName))
        character = character || npc["ID"] == 1;
    EXPECT_TRUE(character) << "character 1";
}

TEST_F(DecorationRoomPlay, TheTourRunsFromTheHomeRoomToTheUnlockedVorAdivis) {
    WriteState([](GameStateNew& state) {
        // These two settings arm the tour, and the room starts locked because opening it is part
        // of what the tour does.
        state.OtherTutorialElementState.DisplayDecorationRoomTutorial = true;
        state.RoomTutorialState = GameStateNew::RoomTutorialStates::Started;
        state.RoomUnlocked = false;
    });
    Classic::ClassicCipher::EncryptTextToFile(
        folder_ / Inventory::FileName, R"([{"TypeOfItem":"DecorationItem","InventoryItemID":1,"Amount":1}])");
    Play("room-tour.play");
    for (const char* picture :
         {"room-tour-welcome.png", "room-tour-hand.png", "room-tour-depth.png", "room-tour-done.png"})
        EXPECT_TRUE(std::filesystem::exists(PlayFolder() / picture)) << picture;
    const GameStateNew state = StoredState();
    EXPECT_TRUE(state.DogTreatUnlocked);
    // True at the start, so false here shows that the tour ran to its end and will not be offered
    // again.
    EXPECT_FALSE(state.OtherTutorialElementState.DisplayDecorationRoomTutorial);
}

} // namespace
