#pragma once
// What the kindness activities read and tell of the older layer's game-wide state.
//   IKindnessHost            the game state, the game events and the previous-screen stack
//   GameManagerKindnessHost  the live game manager as that host
//   ResolveKindnessHost      the host a context binds, else the game manager it binds, else none

#include "game/UI/GameEventType.h"

#include <memory>

class GameManager;
class GameStateNew;
class PreviousScreenTracker;

namespace Platform::DI {
class Container;
}

class IKindnessHost {
public:
    virtual ~IKindnessHost() = default;
    virtual GameStateNew& GameState() = 0;
    virtual void SaveGameState() = 0;
    virtual void NotifyObservers(GameEventType type) = 0;
    virtual PreviousScreenTracker& PreviousScreens() = 0;
};

class GameManagerKindnessHost final : public IKindnessHost {
public:
    explicit GameManagerKindnessHost(std::shared_ptr<GameManager> gameManager);

    GameStateNew& GameState() override;
    void SaveGameState() override;
    void NotifyObservers(GameEventType type) override;
    PreviousScreenTracker& PreviousScreens() override;

private:
    std::shared_ptr<GameManager> gameManager_;
};

std::shared_ptr<IKindnessHost> ResolveKindnessHost(Platform::DI::Container& container);
