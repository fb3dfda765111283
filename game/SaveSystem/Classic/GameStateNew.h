/*
 * Defines the progress record, its tutorial sub-record and the enumerations they hold, together
 * with the tables that tie each enumerator to its stored name. ClassicMembers is the single list
 * of keys and members: a visitor passed to it sees every member with its key, which is how
 * assignment by name finds its target. The default member values matter as well, because they are
 * what a member gets when an older file lacks its key. They are not the values of a new player,
 * which SetInitialValues sets.
 */
#pragma once
// GameStateNew: the classic record of the player's progress and switches ("GameStateNew.dat").
//
//   TutorialState, EndSceneState      enumerations stored by value name
//   IndividualTutorialNew             the one-off tutorial flags (`OtherTutorialElementState`)
//   GameStateNew                      the record; values change by name and every change saves it whole
#include "game/SaveSystem/Classic/ClassicValue.h"
#include "game/SaveSystem/Classic/PlantCardUnlockSave.h"
#include "game/SaveSystem/Classic/ReminderSave.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class GameState; // the legacy record of "GameState.dat"

// The files hold the names from the table below, but a change by name also takes the plain number,
// so the numbers have to stay stable as well.
enum class TutorialState : int32_t {
    TutorialStart = 0,
    TutorialIntroPlayed = 1,
    TutorialWateringFinished = 2,
    TutorialFinished = 3,
};
// The strings are what the stored files contain, so changing one makes files with the old name
// unreadable for that value. A new enumerator needs a row and a larger array size: with the size
// raised to 5 but only 4 rows, the last pair would hold a null name.
constexpr auto ClassicEnumTable(TutorialState) {
    return std::array<std::pair<TutorialState, const char*>, 4>{{
        {TutorialState::TutorialStart, "TutorialStart"},
        {TutorialState::TutorialIntroPlayed, "TutorialIntroPlayed"},
        {TutorialState::TutorialWateringFinished, "TutorialWateringFinished"},
        {TutorialState::TutorialFinished, "TutorialFinished"},
    }};
}

// A type of its own, so its values are refused for CurrentTutorialState even where the numbers
// coincide.
enum class EndSceneState : int32_t {
    NoEndScene = 0,
    EndSceneStart = 1,
    StartNewPlantFlow = 2,
    PlantSelectionFlow = 3,
    GameFinished = 4,
};
// Has to list each enumerator once, with the array size equal to the number of rows.
constexpr auto ClassicEnumTable(EndSceneState) {
    return std::array<std::pair<EndSceneState, const char*>, 5>{{
        {EndSceneState::NoEndScene, "NoEndScene"},
        {EndSceneState::EndSceneStart, "EndSceneStart"},
        {EndSceneState::StartNewPlantFlow, "StartNewPlantFlow"},
        {EndSceneState::PlantSelectionFlow, "PlantSelectionFlow"},
        {EndSceneState::GameFinished, "GameFinished"},
    }};
}

// These flags live under their own key inside the main record and are reached by name only through
// SetOtherTutorialState. The class has no file of its own; the owning GameStateNew saves it.
class IndividualTutorialNew {
public:
    bool ViewCommunityGratitudeTutorialMessage = false;
    // The main record has a member of the same name. The two are separate values, told apart by
    // the otherTutorial argument of SetGameStateValue.
    bool SelectNewPlantTutorialDisplayed = false;
    bool FirstPlantTutorialDisplayed = false;
    bool FirstCardStarDisplayed = false;
    bool FirstSnapDisplayed = false;
    bool DisplayEmotionalNamingTutorial = false;
    bool DisplayReminderTutorial = false;
    bool DisplayDecorationRoomTutorial = false;

    // Assigns the flag of exactly that name; true when one matched. Does not save.
    bool SetOtherTutorialState(std::string_view name,
                               const Orvane::Tessary::SaveSystem::Classic::ClassicValue& value);
    // Resets the flags to false except ViewCommunityGratitudeTutorialMessage, which becomes true.
    void SetInitialValues();

    // Self is deduced, so the same list works on a const record for writing and on a mutable one
    // for assigning. A flag left out here could be neither stored nor set by name.
    template <class Self, class V>
    static void ClassicMembers(Self& self, V& v) {
        v("ViewCommunityGratitudeTutorialMessage", self.ViewCommunityGratitudeTutorialMessage);
        v("SelectNewPlantTutorialDisplayed", self.SelectNewPlantTutorialDisplayed);
        v("FirstPlantTutorialDisplayed", self.FirstPlantTutorialDisplayed);
        v("FirstCardStarDisplayed", self.FirstCardStarDisplayed);
        v("FirstSnapDisplayed", self.FirstSnapDisplayed);
        v("DisplayEmotionalNamingTutorial", self.DisplayEmotionalNamingTutorial);
        v("DisplayReminderTutorial", self.DisplayReminderTutorial);
        v("DisplayDecorationRoomTutorial", self.DisplayDecorationRoomTutorial);
    }
    bool operator==(const IndividualTutorialNew&) const = default;
};

class GameStateNew {
public:
    // Nested, so its name table can only follow after the class.
    enum class RoomTutorialStates : int32_t { Locked = 0, Started = 1, Finished = 2 };

    static constexpr const char* FileName = "GameStateNew.dat";

    // The initial values from here on are those of a record read from a file without the key.
    // SoundVolume, for example, becomes 0.0 on such a load, while a new player gets 0.5.
    TutorialState CurrentTutorialState = TutorialState::TutorialStart;
    IndividualTutorialNew OtherTutorialElementState;
    EndSceneState CurrentEndSceneState = EndSceneState::NoEndScene;
    bool SnapFilled = false;
    bool ShowPostCardGlow = false;
    bool ShowEventCardGlow = false;
    bool MorningGloryReward = false;
    bool PrivacyBeenDisplayed = false;
    bool SelectNewPlantTutorialDisplayed = false;
    // Signed, so a change by name needs a signed value: 2 fits, 2u raises an error. The unsigned
    // members further down take values such as 4u.
    int32_t NextUnlockedPlant = 0;
    bool SwitchedToLSystemPlant = false;
    bool AccountTutorialDisplayed = false;
    // A double given by name is narrowed to float; 0.25 arrives unchanged because both types hold
    // it exactly.
    float MusicVolume = 0.0f;
    float SoundVolume = 0.0f;
    bool NewPlantNotification = false;
    bool NewPetNotification = false;
    bool RoomAnnouncementDisplayed = false;
    // Without a value the list is absent, which is not the same as empty: absent is stored as
    // null, empty as []. Code that reads it has to test for a value first.
    std::optional<std::vector<PlantCardUnlockSave>> PlantUnlockdAndClaimIDs;
    int32_t DogTreatAmount = 0;
    std::string LastRoomSubScene;
    // Absent in a constructed record, two default entries for a new player.
    std::optional<std::vector<ReminderSave>> Reminders;
    bool RoomUnlocked = false;
    bool GreenhouseUnlocked = false;
    bool CollectionUnlocked = false;
    bool EmotionalNamingUnlocked = false;
    bool JustBreatheUnlocked = false;
    bool DogTreatUnlocked = false;
    bool SnapUnlocked = false;
    bool SaveFileUpgraded = false;
    int32_t TotalNumberOfSessions = 0;
    std::string AnnouncementDisplayed;
    uint32_t PickedJustBreatheSessions = 0;
    uint32_t LinearProgressionLevel = 0;
    uint32_t LinearProgressionXP = 0;
    // Stays absent for a new player too, so null is the normal first content of the file.
    std::optional<std::vector<uint32_t>> LinearProgressionRewardsPending;
    std::optional<std::vector<int32_t>> FGBreadcrumbsSeen;
    RoomTutorialStates RoomTutorialState = RoomTutorialStates::Locked;

    // Assigns the value to the member of exactly that name (of `OtherTutorialElementState` when
    // otherTutorial is true), then saves the whole record. An unknown name changes nothing but still
    // saves. A value of the wrong type raises std::invalid_argument and nothing is saved.
    void SetGameStateValue(std::string_view name,
                           const Orvane::Tessary::SaveSystem::Classic::ClassicValue& value,
                           bool otherTutorial = false);
    // Writes the record in the classic layout to "GameStateNew.dat" in the data folder.
    void Save() const;
    // The values of a new player.
    void SetInitialValues();
    // Takes the legacy record's values of the same names (the upgrade of "GameState.dat").
    void CopyOldGameStateValues(const GameState& old);

    // The order of the calls is the order of the keys in the stored file, and each string has to
    // equal the member's name, since changes by name compare against it exactly. A new member
    // needs a line here, or it is lost between runs although it works in memory.
    template <class Self, class V>
    static void ClassicMembers(Self& self, V& v) {
        v("CurrentTutorialState", self.CurrentTutorialState);
        // Visited as one value under one key, so a flag name inside it does not match when the
        // main record is searched.
        v("OtherTutorialElementState", self.OtherTutorialElementState);
        v("CurrentEndSceneState", self.CurrentEndSceneState);
        v("SnapFilled", self.SnapFilled);
        v("ShowPostCardGlow", self.ShowPostCardGlow);
        v("ShowEventCardGlow", self.ShowEventCardGlow);
        v("MorningGloryReward", self.MorningGloryReward);
        v("PrivacyBeenDisplayed", self.PrivacyBeenDisplayed);
        v("SelectNewPlantTutorialDisplayed", self.SelectNewPlantTutorialDisplayed);
        v("NextUnlockedPlant", self.NextUnlockedPlant);
        v("SwitchedToLSystemPlant", self.SwitchedToLSystemPlant);
        v("AccountTutorialDisplayed", self.AccountTutorialDisplayed);
        v("MusicVolume", self.MusicVolume);
        v("SoundVolume", self.SoundVolume);
        v("NewPlantNotification", self.NewPlantNotification);
        v("NewPetNotification", self.NewPetNotification);
        v("RoomAnnouncementDisplayed", self.RoomAnnouncementDisplayed);
        // The key is part of the stored format, so it has to stay exactly as existing files have
        // it.
        v("PlantUnlockdAndClaimIDs", self.PlantUnlockdAndClaimIDs);
        v("DogTreatAmount", self.DogTreatAmount);
        v("LastRoomSubScene", self.LastRoomSubScene);
        v("Reminders", self.Reminders);
        v("RoomUnlocked", self.RoomUnlocked);
        v("GreenhouseUnlocked", self.GreenhouseUnlocked);
        v("CollectionUnlocked", self.CollectionUnlocked);
        v("EmotionalNamingUnlocked", self.EmotionalNamingUnlocked);
        v("JustBreatheUnlocked", self.JustBreatheUnlocked);
        v("DogTreatUnlocked", self.DogTreatUnlocked);
        v("SnapUnlocked", self.SnapUnlocked);
        v("SaveFileUpgraded", self.SaveFileUpgraded);
        v("TotalNumberOfSessions", self.TotalNumberOfSessions);
        v("AnnouncementDisplayed", self.AnnouncementDisplayed);
        v("PickedJustBreatheSessions", self.PickedJustBreatheSessions);
        v("LinearProgressionLevel", self.LinearProgressionLevel);
        v("LinearProgressionXP", self.LinearProgressionXP);
        v("LinearProgressionRewardsPending", self.LinearProgressionRewardsPending);
        v("FGBreadcrumbsSeen", self.FGBreadcrumbsSeen);
        v("RoomTutorialState", self.RoomTutorialState);
    }
    // Compares every member, nested records and lists included; an absent list differs from an
    // empty one.
    bool operator==(const GameStateNew&) const = default;
};

// Stands after the class because the nested enumeration cannot be named before it.
constexpr auto ClassicEnumTable(GameStateNew::RoomTutorialStates) {
    using S = GameStateNew::RoomTutorialStates;
    return std::array<std::pair<S, const char*>, 3>{{
        {S::Locked, "Locked"},
        {S::Started, "Started"},
        {S::Finished, "Finished"},
    }};
}
