#pragma once
// Start-up events.

#include "game/Analytics/IEvent.h"

namespace Orvane::Tessary::Analytics::Events::ApplicationLifecycle {

// The first start of the game on this device. Never sent to Amplitude.
class NewInstall final : public Event<NewInstall> {
public:
    std::string EventName(Destination destination) const override {
        return IsAppsFlyer(destination) ? "af_first_open" : Type().simpleName;
    }
};

} // namespace Orvane::Tessary::Analytics::Events::ApplicationLifecycle
