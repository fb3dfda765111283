#pragma once
// RestartAfterRestore: once a restore has moved the backup into place, the game restarts whatever
// the player does next. Arm is called by the screen that shows the confirmation ("The game will now
// reload"); from then on the first of these runs the restart, once:
//   - Run (the confirmation closed, or no confirmation could be shown);
//   - the back key (the back-button stack is switched off first, so nothing else answers it);
//   - any scene unloaded (the screen that armed it has gone, or something else changed scene).
// A new project-wide context disarms it (Disarm). Main thread only.

#include <functional>

namespace Platform::Engine {
class Application;
}

namespace Orvane::Tessary {

class RestartAfterRestore {
public:
    // `restart` is the full restart (Reset::ResetStateAndLoadBootstrapScene when empty). Without an
    // application only Run restarts.
    static void Arm(Platform::Engine::Application* app, std::function<void()> restart);
    static bool Armed();
    // Runs the armed restart and disarms; does nothing when not armed.
    static void Run();
    static void Disarm();
};

} // namespace Orvane::Tessary
