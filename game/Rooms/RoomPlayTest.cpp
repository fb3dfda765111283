// The home room through the program: the shipped scripts on test-made folders.
//   room.play           a player past the tutorial: the support postcard stores its glow off, the jar
//                       and the plant lead to their screens and back, the house button to the house
//   room-tutorial.play  the room tour armed: Vuzu's three lines, the room button's unlock, and room
//                       40001 granted in "BuildingCollection.dat"
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Buildings/BuildingCollection.h"
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/ClassicJson.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

namespace {

namespace Classic = Orvane::Tessary::SaveSystem::Classic;

class RoomPlay : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {
protected:
    // A finished player whose game state `change` adjusts.
    void WriteState(const std::function<void(GameStateNew&)>& change) {
        WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
        GameStateNew state = SaveAndLoadData::LoadGameState();
        state.AnnouncementDisplayed = "Version1Announcement";
        state.OtherTutorialElementState.FirstPlantTutorialDisplayed = true;
        change(state);
        state.Save();
    }
    void Play(const std::string& name) { PlayShippedHeadless(name); }
    GameStateNew Stored() {
        UseFolder();
        return SaveAndLoadData::LoadGameState();
    }
};

TEST_F(RoomPlay, TheRoomLeadsToThePostcardTheJarThePlantAndTheHouse) {
    WriteState([](GameStateNew& state) {
        state.SnapFilled = true;
        state.SnapUnlocked = true;
        state.RoomUnlocked = true;
        state.GreenhouseUnlocked = true;
        state.ShowPostCardGlow = true;
        state.DogTreatUnlocked = true;
        state.DogTreatAmount = 42;
    });
    Play("room.play");
    for (const char* picture :
         {"room.png", "room-support.png", "room-jar.png", "room-closeup.png", "room-house.png"})
        EXPECT_TRUE(std::filesystem::exists(PlayFolder() / picture)) << picture;
    EXPECT_FALSE(Stored().ShowPostCardGlow) << "the support postcard put its glow out";
}

TEST_F(RoomPlay, TheRoomTourUnlocksTheHouseButtonAndGrantsTheFirstRoom) {
    WriteState([](GameStateNew& state) {
        state.OtherTutorialElementState.DisplayDecorationRoomTutorial = true;
        state.RoomTutorialState = GameStateNew::RoomTutorialStates::Started;
        state.RoomUnlocked = false;
    });
    Play("room-tutorial.play");
    for (const char* picture : {"room-tutorial-dog.png", "room-tutorial-unlocked.png"})
        EXPECT_TRUE(std::filesystem::exists(PlayFolder() / picture)) << picture;
    const GameStateNew state = Stored();
    EXPECT_TRUE(state.RoomUnlocked);
    EXPECT_EQ(state.RoomTutorialState, GameStateNew::RoomTutorialStates::Finished);
    const auto stored = Classic::ClassicJson::Parse(
        Classic::ClassicCipher::DecryptFileText(folder_ / BuildingCollection::FileName));
    bool granted = false;
    for (const auto& building : stored)
        if (building["BuildingID"] == 0)
            for (const auto& room : building["Rooms"])
                granted = granted || room["RoomID"] == 40001;
    EXPECT_TRUE(granted) << stored.dump();
}

} // namespace
