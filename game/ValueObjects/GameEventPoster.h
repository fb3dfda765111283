#pragma once
// GameEventPoster: lets scene bindings raise an event channel.

#include "game/ValueObjects/GameEvent.h"

class GameEventPoster {
public:
    // Raises the channel when given one; nothing for none.
    void PostGameEvent(GameEvent* gameEvent) {
        if (gameEvent)
            gameEvent->Raise();
    }
};
