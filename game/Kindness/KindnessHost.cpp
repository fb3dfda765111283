#include "game/Kindness/KindnessHost.h"

#include "game/Bootstrap/GameManager.h"
#include "platform/DI/Container.h"

GameManagerKindnessHost::GameManagerKindnessHost(std::shared_ptr<GameManager> gameManager)
    : gameManager_(std::move(gameManager)) {}

GameStateNew& GameManagerKindnessHost::GameState() {
    return gameManager_->GameState();
}

void GameManagerKindnessHost::SaveGameState() {
    gameManager_->SaveGameState();
}

void GameManagerKindnessHost::NotifyObservers(GameEventType type) {
    gameManager_->NotifyObservers(type);
}

PreviousScreenTracker& GameManagerKindnessHost::PreviousScreens() {
    return gameManager_->PreviousScreens;
}

std::shared_ptr<IKindnessHost> ResolveKindnessHost(Platform::DI::Container& container) {
    if (auto host = container.TryResolve<IKindnessHost>())
        return host;
    if (auto gameManager = container.TryResolve<GameManager>())
        return std::make_shared<GameManagerKindnessHost>(std::move(gameManager));
    return nullptr;
}
