#pragma once
// The composition of the project-wide context and the start-up scene.
//   EngineServicesInstaller the engine's services the game's installers lean on (the frame clock)
//   ComposeProjectContext   the project-wide context's installers, in the order they run
//   RegisterScenes          the scenes the start-up knows: "Bootstrap"
//   Configure               both, on an application
// Later subsystems add their installers to ComposeProjectContext (game manager, scene transitions,
// analytics, save system, backend client) and their scenes to RegisterScenes.
// Order: telemetry, the time source, the engine's services, then the composition pieces.

#include "platform/Engine/Contexts.h"

namespace Orvane::Tessary::Bootstrap {

class EngineServicesInstaller final : public Platform::Engine::ComponentInstaller {
public:
    void InstallBindings(Platform::DI::Container& container) override;
};

void ComposeProjectContext(Platform::Engine::ProjectContext& context);
void RegisterScenes(Platform::Engine::Application& app);
void Configure(Platform::Engine::Application& app);

} // namespace Orvane::Tessary::Bootstrap
