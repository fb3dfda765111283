/*
 * Changes the progress record in three ways: one member by name, all members to a new player's
 * values, or a chosen set from the legacy record. The change by name runs an assigning visitor
 * over ClassicMembers and then writes the whole record. The other two only change memory, so their
 * caller has to call Save to keep the result.
 */
#include "game/SaveSystem/Classic/GameStateNew.h"

#include "game/SaveSystem/Classic/LegacyGameState.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"

using Orvane::Tessary::SaveSystem::Classic::AssignClassicMemberByName;
using Orvane::Tessary::SaveSystem::Classic::ClassicValue;

bool IndividualTutorialNew::SetOtherTutorialState(std::string_view name, const ClassicValue& value) {
    // The visitor is offered each member in turn and keeps in `found` whether the name matched.
    AssignClassicMemberByName assign{name, value};
    ClassicMembers(*this, assign);
    return assign.found;
}

void IndividualTutorialNew::SetInitialValues() {
    *this = IndividualTutorialNew{};
    // The one flag that differs from its constructed value, so it has to be set after the reset
    // above.
    ViewCommunityGratitudeTutorialMessage = true;
}

void GameStateNew::SetGameStateValue(std::string_view name, const ClassicValue& value, bool otherTutorial) {
    if (otherTutorial) {
        // The result is dropped on purpose of the contract: an unknown name still reaches Save
        // below.
        OtherTutorialElementState.SetOtherTutorialState(name, value);
    } else {
        AssignClassicMemberByName assign{name, value};
        ClassicMembers(*this, assign);
    }
    // Reached only when the assignment did not throw, so a value of the wrong type leaves the
    // stored file as it was.
    Save();
}

void GameStateNew::Save() const {
    SaveAndLoadData::SaveAndEncryptJsonString(SaveAndLoadData::GetPathForFile(FileName), *this);
}

// Assigns member by member instead of starting from a fresh object, so a member added to the class
// needs its line here too, or a reused record would keep its old value.
void GameStateNew::SetInitialValues() {
    CurrentTutorialState = TutorialState::TutorialStart;
    OtherTutorialElementState.SetInitialValues();
    CurrentEndSceneState = EndSceneState::NoEndScene;
    SnapFilled = false;
    ShowPostCardGlow = true;
    ShowEventCardGlow = true;
    MorningGloryReward = false;
    PrivacyBeenDisplayed = false;
    SelectNewPlantTutorialDisplayed = false;
    NextUnlockedPlant = 0;
    SwitchedToLSystemPlant = false;
    AccountTutorialDisplayed = false;
    MusicVolume = 1.0f;
    SoundVolume = 0.5f;
    NewPlantNotification = false;
    NewPetNotification = false;
    RoomAnnouncementDisplayed = false;
    PlantCardUnlockSave firstCard;
    firstCard.PlantID = 0;
    firstCard.PlantCardJustUnlocked = true;
    // A new player starts with one entry, for plant 0, shown as just unlocked; its stage lists
    // stay empty.
    PlantUnlockdAndClaimIDs = std::vector<PlantCardUnlockSave>{firstCard};
    DogTreatAmount = 0;
    LastRoomSubScene.clear();
    // Two default entries, whereas a constructed record has no list at all.
    Reminders = std::vector<ReminderSave>(2);
    RoomUnlocked = false;
    GreenhouseUnlocked = false;
    CollectionUnlocked = false;
    EmotionalNamingUnlocked = false;
    JustBreatheUnlocked = false;
    DogTreatUnlocked = false;
    SnapUnlocked = false;
    SaveFileUpgraded = false;
    TotalNumberOfSessions = 0;
    AnnouncementDisplayed.clear();
    PickedJustBreatheSessions = 0;
    LinearProgressionLevel = 0;
    LinearProgressionXP = 0;
    // No list, which is stored as null and not as an empty array.
    LinearProgressionRewardsPending.reset();
    FGBreadcrumbsSeen.reset();
    RoomTutorialState = RoomTutorialStates::Locked;
}

// Members that are not listed keep what this record held before, for example CurrentEndSceneState,
// NextUnlockedPlant and the room tutorial state. The result therefore depends on whether the
// target was just constructed or already had its initial values.
void GameStateNew::CopyOldGameStateValues(const GameState& old) {
    CurrentTutorialState = old.CurrentTutorialState;
    SnapFilled = old.SnapFilled;
    ShowPostCardGlow = old.ShowPostCardGlow;
    ShowEventCardGlow = old.ShowEventCardGlow;
    MorningGloryReward = old.MorningGloryReward;
    PrivacyBeenDisplayed = old.PrivacyBeenDisplayed;
    MusicVolume = old.MusicVolume;
    SoundVolume = old.SoundVolume;
    NewPlantNotification = old.NewPlantNotification;
    DogTreatAmount = old.DogTreatAmount;
    LastRoomSubScene = old.LastRoomSubScene;
    RoomUnlocked = old.RoomUnlocked;
    GreenhouseUnlocked = old.GreenhouseUnlocked;
    CollectionUnlocked = old.CollectionUnlocked;
    EmotionalNamingUnlocked = old.EmotionalNamingUnlocked;
    DogTreatUnlocked = old.DogTreatUnlocked;
    SnapUnlocked = old.SnapUnlocked;
    SaveFileUpgraded = old.SaveFileUpgraded;
    TotalNumberOfSessions = old.TotalNumberOfSessions;
    PlantUnlockdAndClaimIDs = old.PlantUnlockdAndClaimIDs;
    Reminders = old.Reminders;

    const IndividualTutorial& t = old.OtherTutorialElementState;
    // Reset first, so that no flag of this record survives beside the legacy ones.
    // SelectNewPlantTutorialDisplayed is taken here for the sub-record, while the main record's
    // member of the same name is not copied.
    OtherTutorialElementState = IndividualTutorialNew{};
    OtherTutorialElementState.ViewCommunityGratitudeTutorialMessage = t.ViewCommunityGratitudeTutorialMessage;
    OtherTutorialElementState.SelectNewPlantTutorialDisplayed = t.SelectNewPlantTutorialDisplayed;
    OtherTutorialElementState.FirstPlantTutorialDisplayed = t.FirstPlantTutorialDisplayed;
    OtherTutorialElementState.FirstCardStarDisplayed = t.FirstCardStarDisplayed;
    OtherTutorialElementState.FirstSnapDisplayed = t.FirstSnapDisplayed;
    OtherTutorialElementState.DisplayEmotionalNamingTutorial = t.DisplayEmotionalNamingTutorial;
    OtherTutorialElementState.DisplayReminderTutorial = t.DisplayReminderTutorial;
    OtherTutorialElementState.DisplayDecorationRoomTutorial = t.DisplayDecorationRoomTutorial;
}
