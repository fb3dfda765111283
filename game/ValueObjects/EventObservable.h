#pragma once
// EventObservable: a data asset that announces a trigger to everyone listening, in the order they began
// listening. Listen returns the subscription that StopListenting ends.

#include "platform/Core/Event.h"

#include <functional>

class EventObservable {
public:
    EventObservable() {
        emptyAction_ = Announce.Add([] {});
    }
    EventObservable(const EventObservable&) = delete;
    EventObservable& operator=(const EventObservable&) = delete;

    // Starts with one empty action, so triggering never finds it empty.
    Platform::Event<> Announce;
    // Editor flags: setting TriggerNow triggers once (see OnEditorChange); LogAllUses has no behaviour.
    bool TriggerNow = false;
    bool LogAllUses = false;

    void Trigger() { Announce.Invoke(); }
    [[nodiscard]] Platform::Subscription Listen(std::function<void()> action) {
        return Announce.Add(std::move(action));
    }
    void StopListenting(Platform::Subscription& subscription) { subscription.Reset(); }

    // Called by the editor after a designer changes a field.
    void OnEditorChange() {
        if (!TriggerNow)
            return;
        TriggerNow = false;
        Trigger();
    }

private:
    Platform::Subscription emptyAction_;
};
