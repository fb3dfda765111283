#include "game/ValueObjects/GameEventListener.h"

#include <stdexcept>

GameEventListener::~GameEventListener() {
    Unregister();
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
    for (auto& pair : EventResponses) {
        pair.gameEvent->RegisterListener(this);
        registeredWith_.push_back(pair.gameEvent);
    }
    registered_ = true;
}

void GameEventListener::OnDisable() {
    Unregister();
}

void GameEventListener::Unregister() {
    if (!registered_)
        return;
    registered_ = false;
    auto channels = std::move(registeredWith_);
    registeredWith_.clear();
    for (auto& channel : channels)
        channel->UnregisterListener(this);
}
