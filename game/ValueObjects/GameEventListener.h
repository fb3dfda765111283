#pragma once
// GameEventListener: answers event channels with responses configured in the scene. It is in each
// channel's list exactly while it is enabled: once per pair, so two pairs naming one channel register
// it twice.

#include "game/ValueObjects/GameEvent.h"
#include "game/ValueObjects/SceneResponse.h"

#include <memory>
#include <vector>

struct EventResponsePair {
    std::shared_ptr<GameEvent> gameEvent; // every pair names a channel
    SceneResponse response;
};

class GameEventListener {
public:
    GameEventListener() = default;
    explicit GameEventListener(std::vector<EventResponsePair> responses)
        : EventResponses(std::move(responses)) {}
    GameEventListener(const GameEventListener&) = delete;
    GameEventListener& operator=(const GameEventListener&) = delete;
    virtual ~GameEventListener();

    std::vector<EventResponsePair> EventResponses;

    // Runs the response of the first pair naming `gameEvent`; nothing when no pair names it.
    void OnEventRaised(GameEvent& gameEvent);

    void OnEnable();
    void OnDisable();
    bool IsRegistered() const { return registered_; }

private:
    bool registered_ = false;
};
