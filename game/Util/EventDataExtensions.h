#pragma once
// EventDataExtensions: what a pointer event's movement says.

#include "platform/Engine/UI/EventSystem.h"

#include <cmath>

namespace Orvane::Tessary {

class EventDataExtensions {
public:
    // True when the drag moved more up or down than sideways; equal deltas count as sideways.
    static bool IsMostlyVerticalMovement(const Platform::Engine::UI::PointerEventData& e) {
        return std::abs(e.delta.y) > std::abs(e.delta.x);
    }
};

} // namespace Orvane::Tessary
