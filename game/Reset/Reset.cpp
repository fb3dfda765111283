#include "game/Reset/Reset.h"

#include "platform/Engine/Contexts.h"

namespace Orvane::Tessary {

void Reset::ResetStateAndLoadBootstrapScene() {
    ResetStateAndLoadBootstrapScene(Platform::Engine::Application::Current());
}

void Reset::ResetStateAndLoadBootstrapScene(Platform::Engine::Application& app) {
    Platform::Engine::SceneContext::ClearStaticHooks();
    if (auto* project = app.ProjectContextObject())
        project->Destroy();
    // Destroys are carried out before queued loads, so the load finds no project context and builds one.
    app.Scenes().LoadScene(BootstrapSceneName);
}

} // namespace Orvane::Tessary
