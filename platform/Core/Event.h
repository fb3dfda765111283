#pragma once
// Event<Args...>: a list of handlers called in the order they were added.
// Add returns a Subscription that removes the handler when reset or destroyed. Adding or removing
// during an Invoke is safe: handlers added during an Invoke are first called by the next one, and
// a handler removed during an Invoke is not called after its removal.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

// Owns one registration; unregisters on Reset or destruction. Move-only.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : unsubscribe_(std::move(unsubscribe)) {}
    Subscription(Subscription&& o) noexcept : unsubscribe_(std::exchange(o.unsubscribe_, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            unsubscribe_ = std::exchange(o.unsubscribe_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto f = std::exchange(unsubscribe_, nullptr))
            f();
    }
    // Keeps the registration for the lifetime of its source.
    void Detach() { unsubscribe_ = nullptr; }
    bool IsActive() const { return static_cast<bool>(unsubscribe_); }

private:
    std::function<void()> unsubscribe_;
};

// A set of subscriptions dropped together.
class SubscriptionBag {
public:
    void Add(Subscription s) { items_.push_back(std::move(s)); }
    SubscriptionBag& operator+=(Subscription s) {
        Add(std::move(s));
        return *this;
    }
    void Clear() { items_.clear(); }
    size_t Size() const { return items_.size(); }

private:
    std::vector<Subscription> items_;
};

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Add(Handler handler) {
        auto slot = std::make_shared<Slot>(Slot{std::move(handler), false});
        data_->slots.push_back(slot);
        std::weak_ptr<Data> weak = data_;
        std::weak_ptr<Slot> weakSlot = slot;
        return Subscription([weak, weakSlot] {
            auto data = weak.lock();
            auto s = weakSlot.lock();
            if (!data || !s)
                return;
            s->removed = true;
            std::erase(data->slots, s);
        });
    }

    void Invoke(Args... args) const {
        // Snapshot so handlers may add or remove during the call.
        auto snapshot = data_->slots;
        for (auto& slot : snapshot)
            if (!slot->removed)
                slot->handler(args...);
    }

    void Clear() {
        for (auto& s : data_->slots)
            s->removed = true;
        data_->slots.clear();
    }
    size_t Count() const { return data_->slots.size(); }
    bool Empty() const { return data_->slots.empty(); }

private:
    struct Slot {
        Handler handler;
        bool removed;
    };
    struct Data {
        std::vector<std::shared_ptr<Slot>> slots;
    };
    std::shared_ptr<Data> data_ = std::make_shared<Data>();
};

} // namespace Platform
