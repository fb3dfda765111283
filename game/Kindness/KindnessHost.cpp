/*
 * Gives the kindness code its view of the game manager: the host shares ownership of the manager
 * and forwards each call to it, and the resolver decides which host a container yields.
 */
#include "game/Kindness/KindnessHost.h"

#include "game/Hub/Audio/AudioHelper.h"
#include "game/Hub/GameManager.h"
#include "game/Kindness/SandJarModel.h"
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

SandJarModel* GameManagerKindnessHost::JarModel() {
    // The manager holds the jar through a wider type, so the result is null both when no jar
    // exists and when it is of another class.
    return dynamic_cast<SandJarModel*>(gameManager_->JarModel.get());
}

Platform::Audio::AudioSource* GameManagerKindnessHost::ClipPlayer() {
    auto* audio = gameManager_->GetAudioHelper();
    return audio ? audio->AudioClipPlayer.Get() : nullptr;
}

// A bound host wins, which lets tests supply their own. The wrapper holds nothing but the manager,
// so making a new one per call loses no state. Callers must handle null.
std::shared_ptr<IKindnessHost> ResolveKindnessHost(Platform::DI::Container& container) {
    if (auto host = container.TryResolve<IKindnessHost>())
        return host;
    if (auto gameManager = container.TryResolve<GameManager>())
        return std::make_shared<GameManagerKindnessHost>(std::move(gameManager));
    return nullptr;
}
