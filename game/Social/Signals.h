#pragma once
// Social::Signals: the garden's non-player friend, whose removal and watering never reach the
// backend. Both go over the garden scene's signal bus:
//   OnNPCFriendRemoved   the removal confirmation of the non-player friend's plot was accepted
//   OnNPCFriendWatered   its plot was watered: the plot's garden effect id and the chosen sticker
//                        (none when no sticker picker was shown)

#include "platform/DI/SignalBus.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Orvane::Tessary::Social::Signals {

struct OnNPCFriendRemoved {};

struct OnNPCFriendWatered {
    std::string GardenEffect;
    std::optional<int32_t> StickerId;
};

// Declares both on a scene container's bus (the garden scene's installer does so).
inline void Declare(Platform::DI::SignalBus& bus) {
    bus.Declare<OnNPCFriendRemoved>();
    bus.Declare<OnNPCFriendWatered>();
}

} // namespace Orvane::Tessary::Social::Signals
