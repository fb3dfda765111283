#pragma once
// SignalBus: typed signals. A signal type is declared on a bus, then subscribed to and fired.
// A bus that does not declare a type passes it to its parent's bus, so a signal declared in the
// project-wide context is shared by every scene. Subscribing to or firing an undeclared signal throws
// SignalError. Handlers run in the order they subscribed (Platform::Event rules).

#include "platform/Core/Event.h"
#include "platform/DI/TypeName.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

namespace Platform::DI {

class SignalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SignalBus {
public:
    explicit SignalBus(std::shared_ptr<SignalBus> parent = nullptr) : parent_(std::move(parent)) {}

    template <typename S>
    void Declare() {
        if (!events_.contains(typeid(S)))
            events_.emplace(typeid(S), std::make_shared<Event<const S&>>());
    }
    template <typename S>
    bool IsDeclared() const {
        return Find<S>() != nullptr;
    }

    template <typename S>
    [[nodiscard]] Subscription Subscribe(std::function<void(const S&)> handler) {
        return Require<S>("subscribe to").Add(std::move(handler));
    }
    template <typename S>
    [[nodiscard]] Subscription Subscribe(std::function<void()> handler) {
        return Require<S>("subscribe to").Add([h = std::move(handler)](const S&) { h(); });
    }

    template <typename S>
    void Fire(const S& signal = S{}) {
        Require<S>("fire").Invoke(signal);
    }
    // Fires when declared; false (and nothing happens) when not.
    template <typename S>
    bool TryFire(const S& signal = S{}) {
        auto* e = Find<S>();
        if (!e)
            return false;
        e->Invoke(signal);
        return true;
    }

private:
    template <typename S>
    Event<const S&>* Find() const {
        for (const SignalBus* b = this; b; b = b->parent_.get()) {
            auto it = b->events_.find(typeid(S));
            if (it != b->events_.end())
                return static_cast<Event<const S&>*>(it->second.get());
        }
        return nullptr;
    }
    template <typename S>
    Event<const S&>& Require(const char* what) {
        auto* e = Find<S>();
        if (!e)
            throw SignalError("Cannot " + std::string(what) + " signal " + TypeName<S>() +
                              ": it was never declared");
        return *e;
    }

    std::shared_ptr<SignalBus> parent_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> events_;
};

} // namespace Platform::DI
