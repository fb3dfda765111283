#pragma once
// Gestures: input fed and played through whole frames, as a player's finger would (for tests and
// play scripts). Each step feeds the input and ticks the application by FrameSeconds.

#include "platform/Core/Vector.h"

#include <string>

namespace Platform::Engine {
class Application;
}

namespace Platform::Engine::UI::Gestures {

inline constexpr double FrameSeconds = 1.0 / 60.0;

// Down in one frame, up in the next.
void Tap(Application& app, Core::Vector2 screen, int fingerId = 0);
// Down at `from`, `steps` moves evenly to `to` (a frame each), then up at `to`.
void Drag(Application& app, Core::Vector2 from, Core::Vector2 to, int steps = 10, int fingerId = 0);
// The text typed in one frame.
void Type(Application& app, const std::string& text);
void PressBack(Application& app);

} // namespace Platform::Engine::UI::Gestures
