#include "game/ValueObjects/GameEventListener.h"

#include <stdexcept>

GameEventListener::~GameEventListener() {
    OnDisable();
}

void GameEventListener::OnEventRaised(GameEvent& gameEvent) {
    for (auto& pair : EventResponses) {
        if (pair.gameEvent.get() == &gameEvent) {
            pair.response.Invoke();
            return;
        }
    }
}

void GameEventListener::OnEnable() {
    if (registered_)
        return;
    for (auto& pair : EventResponses)
        if (!pair.gameEvent)
            throw std::logic_error("GameEventListener: a response pair names no event");
    for (auto& pair : EventResponses)
        pair.gameEvent->RegisterListener(this);
    registered_ = true;
}

void GameEventListener::OnDisable() {
    if (!registered_)
        return;
    registered_ = false;
    for (auto& pair : EventResponses)
        if (pair.gameEvent)
            pair.gameEvent->UnregisterListener(this);
}
