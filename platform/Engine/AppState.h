#pragma once
// AppState<T>: state of one application that other areas keep beside it (the interface toolkit's event
// system, the 2D colliders, the cameras). Made on first use, and freed with the application's objects:
// it sits on a holder object of the persistent scene, so a new application never sees the old state.

#include "platform/Engine/Application.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace Platform::Engine {

namespace Detail {
class AppStateHolder : public Component {
public:
    std::unordered_map<std::type_index, std::shared_ptr<void>> items;
};
AppStateHolder& HolderOf(Application& app);
AppStateHolder* FindHolder(const Application& app); // null when none was made (or it is gone)
} // namespace Detail

// T is default-constructible or constructible from Application&. Components that unregister from the
// state when they go keep the shared form as a weak_ptr, so nothing is made again during shutdown.
template <typename T>
std::shared_ptr<T> AppStatePtr(Application& app) {
    auto& items = Detail::HolderOf(app).items;
    auto it = items.find(typeid(T));
    if (it == items.end()) {
        std::shared_ptr<T> made;
        if constexpr (std::is_constructible_v<T, Application&>)
            made = std::make_shared<T>(app);
        else
            made = std::make_shared<T>();
        it = items.emplace(typeid(T), std::move(made)).first;
    }
    return std::static_pointer_cast<T>(it->second);
}

template <typename T>
T& AppState(Application& app) {
    return *AppStatePtr<T>(app);
}

// The state when it exists, else null (for leaving it, so nothing is made on the way out).
template <typename T>
T* FindAppState(const Application& app) {
    auto* holder = Detail::FindHolder(app);
    if (!holder)
        return nullptr;
    auto it = holder->items.find(typeid(T));
    return it == holder->items.end() ? nullptr : static_cast<T*>(it->second.get());
}

} // namespace Platform::Engine
