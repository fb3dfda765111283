/*
 * Plain records that LegacyGameStateReader::Read fills by member name, with one IndividualTutorial
 * nested inside each GameState. The initialisers carry meaning: a member absent from the stream
 * leaves its field untouched, so the value written here is what the upgrade then receives.
 */
#pragma once
// GameState and IndividualTutorial: the records of the oldest game-state file "GameState.dat", read only
// by the one-way upgrade to GameStateNew.
#include "game/SaveSystem/Classic/GameStateNew.h"

#include <cstdint>
#include <string>
#include <vector>

class IndividualTutorial {
public:
    bool ViewCommunityGratitudeTutorialMessage = false;
    bool SelectNewPlantTutorialDisplayed = false;
    bool FirstPlantTutorialDisplayed = false;
    bool FirstCardStarDisplayed = false;
    bool FirstSnapDisplayed = false;
    bool DisplayEmotionalNamingTutorial = false;
    bool DisplayReminderTutorial = false;
    bool DisplayDecorationRoomTutorial = false;
};

class GameState {
public:
    TutorialState CurrentTutorialState = TutorialState::TutorialStart;
    IndividualTutorial OtherTutorialElementState;
    EndSceneState CurrentEndSceneState = EndSceneState::NoEndScene;
    bool SnapFilled = false;
    bool ShowPostCardGlow = false;
    bool ShowEventCardGlow = false;
    bool MorningGloryReward = false;
    bool PrivacyBeenDisplayed = false;
    bool SelectNewPlantTutorialDisplayed = false;
    int32_t NextUnlockedPlant = 0;
    bool SwitchedToLSystemPlant = false;
    bool AccountTutorialDisplayed = false;
    float MusicVolume = 0.0f;
    float SoundVolume = 0.0f;
    bool NewPlantNotification = false;
    bool RoomAnnouncementDisplayed = false;
    // Empty when the stream has no such member or holds null there, and an engaged but empty
    // vector when the list exists with no entries. Reminders follows the same rule, so test for
    // presence before reading either list.
    std::optional<std::vector<PlantCardUnlockSave>> PlantUnlockdAndClaimIDs;
    int32_t DogTreatAmount = 0;
    std::string LastRoomSubScene;
    std::optional<std::vector<ReminderSave>> Reminders;
    bool RoomUnlocked = false;
    bool GreenhouseUnlocked = false;
    bool CollectionUnlocked = false;
    bool EmotionalNamingUnlocked = false;
    bool DogTreatUnlocked = false;
    bool SnapUnlocked = false;
    bool SaveFileUpgraded = false;
    int32_t TotalNumberOfSessions = 0;
};
