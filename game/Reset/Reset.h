#pragma once
// Reset::ResetStateAndLoadBootstrapScene: the full restart. Clears the scene context's process-wide
// hooks, destroys the project-wide context's object (every project service goes with it) and loads
// "Bootstrap" straight through the engine, so the project-wide context is built anew and the whole
// start-up runs again in the same process.

namespace Platform::Engine {
class Application;
}

namespace Orvane::Tessary {

class Reset {
public:
    static constexpr const char* BootstrapSceneName = "Bootstrap";
    // On the running application.
    static void ResetStateAndLoadBootstrapScene();
    static void ResetStateAndLoadBootstrapScene(Platform::Engine::Application& app);
};

} // namespace Orvane::Tessary
