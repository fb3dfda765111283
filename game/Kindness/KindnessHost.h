#pragma once
// What the kindness activities read and tell of the older layer's game-wide state.
//   IKindnessHost            the game state, the game events the previous-screen stack and the jar
//   GameManagerKindnessHost  the live game manager as that host
//   ResolveKindnessHost      the host a context binds, else the game manager it binds, else none

#include "game/Hub/GameEventType.h"

#include <memory>

class GameManager;
class GameStateNew;
class PreviousScreenTracker;
class SandJarModel;

namespace Platform::DI {
class Container;
}
namespace Platform::Audio {
class AudioSource;
}

class IKindnessHost {
public:
    virtual ~IKindnessHost() = default;
    virtual GameStateNew& GameState() = 0;
    virtual void SaveGameState() = 0;
    virtual void NotifyObservers(GameEventType type) = 0;
    virtual PreviousScreenTracker& PreviousScreens() = 0;
    // The emotion words and the player's jar; none until the game manager has built them.
    virtual SandJarModel* JarModel() = 0;
    // The clip player of the game's audio helper; none without one.
    virtual Platform::Audio::AudioSource* ClipPlayer() = 0;
};

class GameManagerKindnessHost final : public IKindnessHost {
public:
    explicit GameManagerKindnessHost(std::shared_ptr<GameManager> gameManager);

    GameStateNew& GameState() override;
    void SaveGameState() override;
    void NotifyObservers(GameEventType type) override;
    PreviousScreenTracker& PreviousScreens() override;
    SandJarModel* JarModel() override;
    Platform::Audio::AudioSource* ClipPlayer() override;

private:
    std::shared_ptr<GameManager> gameManager_;
};

std::shared_ptr<IKindnessHost> ResolveKindnessHost(Platform::DI::Container& container);
