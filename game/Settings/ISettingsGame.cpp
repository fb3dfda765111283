/*
 * Passes the settings scene's calls straight through to the game manager; the adapter keeps no
 * state besides the shared pointer, which it dereferences unchecked, so a non-null manager is a
 * precondition.
 */
#include "game/Settings/ISettingsGame.h"

#include "game/Hub/GameManager.h"

namespace Orvane::Tessary::Settings {

GameStateNew& GameManagerSettingsGame::GameState() {
    return gameManager_->GameState();
}

void GameManagerSettingsGame::SaveGameState() {
    gameManager_->SaveGameState();
}

const GameAccount& GameManagerSettingsGame::Account() const {
    return gameManager_->Account();
}

std::optional<std::string> GameManagerSettingsGame::PlayerId() const {
    return gameManager_->PlayerId();
}

void GameManagerSettingsGame::NotifyObservers(GameEventType type) {
    gameManager_->NotifyObservers(type);
}

} // namespace Orvane::Tessary::Settings
