#pragma once
// GameEventListener: a scene component that answers event channels with responses configured in the
// scene. It is in each channel's list exactly while it is enabled: once per pair, so two pairs naming one
// channel register it twice.

#include "game/ValueObjects/GameEvent.h"
#include "game/ValueObjects/SceneResponse.h"

#include "platform/Engine/Component.h"

#include <memory>
#include <vector>

struct EventResponsePair {
    std::shared_ptr<GameEvent> gameEvent; // every pair names a channel
    SceneResponse response;
};

class GameEventListener : public Platform::Engine::Component {
public:
    GameEventListener() = default;
    explicit GameEventListener(std::vector<EventResponsePair> responses)
        : EventResponses(std::move(responses)) {}
    ~GameEventListener() override;

    // Read when the component is enabled; a pair without a channel is a configuration fault.
    std::vector<EventResponsePair> EventResponses;

    // Runs the response of the first pair naming `gameEvent`; nothing when no pair names it.
    void OnEventRaised(GameEvent& gameEvent);

    bool IsRegistered() const { return registered_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unregister();
    // The channels registered with at enable time, so a later change of the pairs cannot leave an entry
    // behind.
    std::vector<std::shared_ptr<GameEvent>> registeredWith_;
    bool registered_ = false;
};
