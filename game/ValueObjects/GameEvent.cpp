#include "game/ValueObjects/GameEvent.h"

#include "game/ValueObjects/GameEventListener.h"

#include <algorithm>

void GameEvent::Raise() {
    auto i = static_cast<std::ptrdiff_t>(_listeners.size()) - 1;
    while (i >= 0) {
        GameEventListener* current = _listeners[static_cast<size_t>(i)];
        current->OnEventRaised(*this);
        // Carry on below the listener just called, wherever the call has left it; when it is gone, below
        // its old place. Entries removed during the call are never visited.
        auto next = std::min(i, static_cast<std::ptrdiff_t>(_listeners.size()) - 1);
        while (next >= 0 && _listeners[static_cast<size_t>(next)] != current)
            --next;
        i = next >= 0 ? next - 1 : std::min(i, static_cast<std::ptrdiff_t>(_listeners.size())) - 1;
    }
}

void GameEvent::RegisterListener(GameEventListener* listener) {
    _listeners.push_back(listener);
}

void GameEvent::UnregisterListener(GameEventListener* listener) {
    auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it != _listeners.end())
        _listeners.erase(it);
}
