#pragma once
// GameEventType: the classic game events sent to the game manager's observers (the audio helper plays
// the sound of each). IGameEventObserver: one such observer.

#include <cstdint>

enum class GameEventType : int32_t {
    ButtonClicked = 0,
    CardFlipped = 1,
    PaperShuffled = 2,
    SceneEntered = 3,
};

class IGameEventObserver {
public:
    virtual ~IGameEventObserver() = default;
    virtual void OnNotifyGameEvent(GameEventType type) = 0;
};
