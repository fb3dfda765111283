/*
 * Checks the progress record through the files it leaves in a scoped data folder. The first tests
 * fix the exact text of a new player's file and then change members by name, with names that
 * match, names that do not and values of the wrong type. The later ones load a shortened file and
 * copy from the legacy record, to pin down which members take defaults. The full text of the new
 * player's file is shared by two tests as the expected result.
 */
#include "game/SaveSystem/Classic/GameStateNew.h"

#include "game/SaveSystem/Classic/ClassicTestSupport.h"
#include "game/SaveSystem/Classic/LegacyGameState.h"

#include <gtest/gtest.h>

namespace {

using Orvane::Tessary::SaveSystem::Classic::Testing::ScopedDataFolder;

// Compared as text, so the key order, the names of the enumerators, 1.0 with its decimal and null
// for absent lists are all part of the check. Adding or moving a member in ClassicMembers means
// changing this text as well.
const char* const NewPlayerFile =
    R"({"CurrentTutorialState":"TutorialStart","OtherTutorialElementState":{"ViewCommunityGratitudeTutorialMessage":true,)"
    R"("SelectNewPlantTutorialDisplayed":false,"FirstPlantTutorialDisplayed":false,"FirstCardStarDisplayed":false,)"
    R"("FirstSnapDisplayed":false,"DisplayEmotionalNamingTutorial":false,"DisplayReminderTutorial":false,)"
    R"("DisplayDecorationRoomTutorial":false},"CurrentEndSceneState":"NoEndScene","SnapFilled":false,)"
    R"("ShowPostCardGlow":true,"ShowEventCardGlow":true,"MorningGloryReward":false,"PrivacyBeenDisplayed":false,)"
    R"("SelectNewPlantTutorialDisplayed":false,"NextUnlockedPlant":0,"SwitchedToLSystemPlant":false,)"
    R"("AccountTutorialDisplayed":false,"MusicVolume":1.0,"SoundVolume":0.5,"NewPlantNotification":false,)"
    R"("NewPetNotification":false,"RoomAnnouncementDisplayed":false,"PlantUnlockdAndClaimIDs":[{"PlantID":0,)"
    R"("PlantCardJustUnlocked":true,"UnlockedStageIDs":[],"UnclaimedStageIDs":[]}],"DogTreatAmount":0,)"
    R"("LastRoomSubScene":"","Reminders":[{"IsOn":false,"ReminderTime":"","iOSNotificationID":"",)"
    R"("AndroidNotificationID":0},{"IsOn":false,"ReminderTime":"","iOSNotificationID":"","AndroidNotificationID":0}],)"
    R"("RoomUnlocked":false,"GreenhouseUnlocked":false,"CollectionUnlocked":false,"EmotionalNamingUnlocked":false,)"
    R"("JustBreatheUnlocked":false,"DogTreatUnlocked":false,"SnapUnlocked":false,"SaveFileUpgraded":false,)"
    R"("TotalNumberOfSessions":0,"AnnouncementDisplayed":"","PickedJustBreatheSessions":0,"LinearProgressionLevel":0,)"
    R"("LinearProgressionXP":0,"LinearProgressionRewardsPending":null,"FGBreadcrumbsSeen":null,)"
    R"("RoomTutorialState":"Locked"})";

// Ties SetInitialValues and the written layout together: a change to either one shows up here.
TEST(GameStateNew, NewPlayersFileHoldsTheInitialValues) {
    ScopedDataFolder folder;
    GameStateNew state = SaveAndLoadData::SetGameStateInitialValues();
    EXPECT_FALSE(folder.Has("GameStateNew.dat")); // making the values does not save them
    state.Save();
    EXPECT_EQ(folder.ReadClassic("GameStateNew.dat"), NewPlayerFile);
}

// Goes through one member of each kind: signed and unsigned integer, float, string, enumeration by
// value and by number, and a flag of the sub-record.
TEST(GameStateNew, SetByNameAssignsTheNamedMemberAndSaves) {
    ScopedDataFolder folder;
    GameStateNew state = SaveAndLoadData::SetGameStateInitialValues();
    state.SetGameStateValue("TotalNumberOfSessions", 3);
    state.SetGameStateValue("MusicVolume", 0.25);
    // A string literal is accepted for a std::string member.
    state.SetGameStateValue("LastRoomSubScene", "Attic");
    state.SetGameStateValue("CurrentTutorialState", TutorialState::TutorialFinished);
    state.SetGameStateValue("RoomTutorialState", 2); // an enumeration also takes its number
    // The suffix matters, because this member is unsigned and the integer kinds are not
    // interchangeable.
    state.SetGameStateValue("PickedJustBreatheSessions", 4u);
    // The last argument sends the name to the tutorial sub-record.
    state.SetGameStateValue("FirstSnapDisplayed", true, true);

    // Starts from constructed values, so what the checks below find must have come from the file.
    GameStateNew stored;
    // An assertion that ends the test, since comparing a record that was never read would only add
    // misleading failures.
    ASSERT_TRUE(SaveAndLoadData::ReadJsonFileInto(folder.File("GameStateNew.dat"), stored));
    // Comparing the whole record also shows that no other member was changed or lost on the way
    // through the file. The single checks after it rule out that both sides are wrong in the same
    // way.
    EXPECT_EQ(stored, state);
    EXPECT_EQ(stored.TotalNumberOfSessions, 3);
    EXPECT_EQ(stored.MusicVolume, 0.25f);
    EXPECT_EQ(stored.LastRoomSubScene, "Attic");
    EXPECT_EQ(stored.CurrentTutorialState, TutorialState::TutorialFinished);
    EXPECT_EQ(stored.RoomTutorialState, GameStateNew::RoomTutorialStates::Finished);
    EXPECT_EQ(stored.PickedJustBreatheSessions, 4u);
    EXPECT_TRUE(stored.OtherTutorialElementState.FirstSnapDisplayed);
}

// Covers a name that exists nowhere, names looked up in the wrong one of the two records, and a
// difference in case only.
TEST(GameStateNew, NamesThatMatchNoMemberChangeNothingButStillSave) {
    struct Case {
        const char* name;
        bool otherTutorial;
    };
    const Case cases[] = {
        {"NoSuchMember", false},
        {"DisplayReminderTutorial", false}, // lives in the tutorial sub-record
        {"SnapFilled", true},               // lives in the main record
        {"snapfilled", false},              // names are exact
    };
    for (const auto& c : cases) {
        // A folder for each case, so that no case can pass on a file written by the one before.
        ScopedDataFolder folder;
        GameStateNew state = SaveAndLoadData::SetGameStateInitialValues();
        const GameStateNew before = state;
        // The value true would suit the boolean members named here, so only the lookup of the name
        // can keep the record unchanged.
        state.SetGameStateValue(c.name, true, c.otherTutorial);
        EXPECT_EQ(state, before) << c.name;
        // Making the initial values writes no file, so finding one here proves that the call saved
        // despite the unknown name.
        EXPECT_EQ(folder.ReadClassic("GameStateNew.dat"), NewPlayerFile) << c.name;
    }
}

// The checks cover both halves of the promise: memory stays as it was and no file appears.
TEST(GameStateNew, ValueOfTheWrongTypeIsRaisedAndNothingIsSaved) {
    struct Case {
        const char* name;
        Orvane::Tessary::SaveSystem::Classic::ClassicValue value;
        bool otherTutorial;
    };
    // Conversions that C++ itself would allow are refused too: 1 for a bool, true for an integer
    // and 2u for a signed integer. An enumeration takes a plain number but not a value of another
    // enumeration, and a list member has no form that a single value could fill.
    const Case cases[] = {
        {"SnapFilled", 1, false},
        {"TotalNumberOfSessions", true, false},
        {"TotalNumberOfSessions", 2u, false},
        {"MusicVolume", "loud", false},
        {"CurrentTutorialState", EndSceneState::GameFinished, false},
        {"Reminders", 0, false},
        {"FirstSnapDisplayed", "yes", true},
    };
    for (const auto& c : cases) {
        ScopedDataFolder folder;
        GameStateNew state = SaveAndLoadData::SetGameStateInitialValues();
        const GameStateNew before = state;
        EXPECT_THROW(state.SetGameStateValue(c.name, c.value, c.otherTutorial), std::invalid_argument)
            << c.name;
        EXPECT_EQ(state, before) << c.name;
        // The folder starts without the file, so its absence shows that the error came before
        // Save.
        EXPECT_FALSE(folder.Has("GameStateNew.dat")) << c.name;
    }
}

// Fixes that loading an older file does not fill gaps with a new player's values.
TEST(GameStateNew, MembersMissingFromAnOlderFileTakeTheirConstructedValues) {
    ScopedDataFolder folder;
    // Only three keys are present, one of them a sub-record that is itself incomplete, so defaults
    // are checked on both levels.
    folder.WriteClassic("GameStateNew.dat",
                        R"({"CurrentTutorialState":"TutorialIntroPlayed","MusicVolume":0.75,)"
                        R"("OtherTutorialElementState":{"FirstPlantTutorialDisplayed":true}})");
    GameStateNew state = SaveAndLoadData::LoadGameState();
    EXPECT_EQ(state.CurrentTutorialState, TutorialState::TutorialIntroPlayed);
    EXPECT_EQ(state.MusicVolume, 0.75f);
    EXPECT_EQ(state.SoundVolume, 0.0f); // not the new player's 0.5
    // A new player would have true here.
    EXPECT_FALSE(state.ShowPostCardGlow);
    EXPECT_FALSE(state.Reminders.has_value()); // none, not two entries
    EXPECT_FALSE(state.PlantUnlockdAndClaimIDs.has_value());
    EXPECT_EQ(state.RoomTutorialState, GameStateNew::RoomTutorialStates::Locked);
    EXPECT_TRUE(state.OtherTutorialElementState.FirstPlantTutorialDisplayed);
    // Also true for a new player; the constructed false shows that the sub-record follows the same
    // rule.
    EXPECT_FALSE(state.OtherTutorialElementState.ViewCommunityGratitudeTutorialMessage);
}

// Members that must not be copied are given values other than their defaults, so that a wrongly
// added copy line would be noticed.
TEST(GameStateNew, CopyFromTheLegacyRecordTakesOnlyTheListedMembers) {
    GameState old;
    old.CurrentTutorialState = TutorialState::TutorialWateringFinished;
    old.OtherTutorialElementState.FirstCardStarDisplayed = true;
    old.OtherTutorialElementState.ViewCommunityGratitudeTutorialMessage = true;
    old.CurrentEndSceneState = EndSceneState::GameFinished; // not copied
    old.SnapFilled = old.ShowPostCardGlow = old.MorningGloryReward = old.PrivacyBeenDisplayed = true;
    old.SelectNewPlantTutorialDisplayed = true; // not copied
    old.NextUnlockedPlant = 4;                  // not copied
    old.MusicVolume = 0.3f;
    old.SoundVolume = 0.2f;
    old.DogTreatAmount = 55;
    old.LastRoomSubScene = "Kitchen";
    // One entry with filled stage lists, so that the comparison further down covers the nested
    // lists and not just the entry count.
    old.PlantUnlockdAndClaimIDs = std::vector<PlantCardUnlockSave>{{7, false, {1, 2}, {2}}};
    // One entry instead of the usual two, which shows that the list is taken over as it is and not
    // padded.
    old.Reminders = std::vector<ReminderSave>{{true, "07:30", "ios-1", 12}};
    old.SnapUnlocked = old.SaveFileUpgraded = true;
    old.TotalNumberOfSessions = 9;

    // A constructed target, not one with initial values, so members that are not copied are
    // expected at their constructed defaults.
    GameStateNew n;
    n.CopyOldGameStateValues(old);
    EXPECT_EQ(n.CurrentTutorialState, TutorialState::TutorialWateringFinished);
    EXPECT_TRUE(n.OtherTutorialElementState.FirstCardStarDisplayed);
    EXPECT_TRUE(n.OtherTutorialElementState.ViewCommunityGratitudeTutorialMessage);
    EXPECT_EQ(n.CurrentEndSceneState, EndSceneState::NoEndScene);
    EXPECT_TRUE(n.SnapFilled && n.ShowPostCardGlow && n.MorningGloryReward && n.PrivacyBeenDisplayed);
    EXPECT_FALSE(n.SelectNewPlantTutorialDisplayed);
    EXPECT_EQ(n.NextUnlockedPlant, 0);
    // Exact comparison works because the float is copied without any conversion.
    EXPECT_EQ(n.MusicVolume, 0.3f);
    EXPECT_EQ(n.DogTreatAmount, 55);
    EXPECT_EQ(n.LastRoomSubScene, "Kitchen");
    EXPECT_EQ(n.PlantUnlockdAndClaimIDs, old.PlantUnlockdAndClaimIDs);
    EXPECT_EQ(n.Reminders, old.Reminders);
    EXPECT_TRUE(n.SnapUnlocked && n.SaveFileUpgraded);
    EXPECT_EQ(n.TotalNumberOfSessions, 9);
    // This member is not among the copied ones, so it keeps the target's own value, as do the two
    // below.
    EXPECT_FALSE(n.JustBreatheUnlocked);
    EXPECT_EQ(n.RoomTutorialState, GameStateNew::RoomTutorialStates::Locked);
    EXPECT_FALSE(n.FGBreadcrumbsSeen.has_value());
}

} // namespace
