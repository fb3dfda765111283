/*
 * Answers the close-up opener from two project services: the tutorial flag lives in the player's
 * game state, and scene loads are handed to the scene transition. The class keeps no copy of the
 * flag, so each read sees the state as it is now.
 */
#include "game/Plants/RoomPlantCloseupEntry.h"

#include "game/Navigation/ISceneTransition.h"
#include "game/PlayerState/IProvider.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "platform/DI/Container.h"

RoomPlantCloseupEntry::RoomPlantCloseupEntry(
    std::shared_ptr<Orvane::Tessary::PlayerState::IProvider> state,
    std::shared_ptr<Orvane::Tessary::Navigation::ISceneTransition> transition)
    : state_(std::move(state)), transition_(std::move(transition)) {}

bool RoomPlantCloseupEntry::FirstPlantTutorialDisplayed() const {
    return state_->GameState().OtherTutorialElementState.FirstPlantTutorialDisplayed;
}

// The flag is written by its name but read as a field, so a rename has to change both.
void RoomPlantCloseupEntry::SetFirstPlantTutorialDisplayed() {
    // A tutorial flag: the game state saves itself at once.
    state_->GameState().SetGameStateValue("FirstPlantTutorialDisplayed", true, true);
}

void RoomPlantCloseupEntry::LoadScene(const std::string& sceneName) {
    transition_->LoadScene(sceneName);
}

void PlantCloseupEntryInstaller::InstallBindings(Platform::DI::Container& container) {
    container.Bind<RoomPlantCloseupEntry, IPlantCloseupEntryHost>().To<RoomPlantCloseupEntry>();
}
