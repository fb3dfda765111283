#pragma once
// GameEvent: an event channel kept as a data asset. Scene components raise it and listen to it; the
// listeners are called from the last registered to the first.

#include <vector>

class GameEventListener;

class GameEvent {
public:
    GameEvent() = default;
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    // Calls OnEventRaised on each listener from the last to the first. The list is read again before each
    // call, so a listener that unregisters itself (or others) during its call makes the loop neither skip
    // the next one nor run past the end.
    void Raise();
    // Duplicates are allowed: a listener registered twice is called twice.
    void RegisterListener(GameEventListener* listener);
    // Removes the first occurrence.
    void UnregisterListener(GameEventListener* listener);

    const std::vector<GameEventListener*>& Listeners() const { return _listeners; }

private:
    std::vector<GameEventListener*> _listeners;
};
