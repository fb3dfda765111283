#pragma once
// GameEventPoster: a scene component through which scene bindings raise an event channel.

#include "game/ValueObjects/GameEvent.h"

#include "platform/Engine/Component.h"

class GameEventPoster : public Platform::Engine::Component {
public:
    // Raises the channel when given one; nothing for none.
    void PostGameEvent(GameEvent* gameEvent) {
        if (gameEvent)
            gameEvent->Raise();
    }
};
