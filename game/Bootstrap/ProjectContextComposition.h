#pragma once
// The composition of the project-wide context and the start-up scene.
//   ComposeProjectContext   the project-wide context's installers, in the order they run
//   RegisterScenes          the scenes the start-up knows: "Bootstrap"
//   Configure               both, on an application
// Later subsystems add their installers to ComposeProjectContext (game manager, scene transitions,
// analytics, save system, backend client) and their scenes to RegisterScenes.
// Order: telemetry, the time source, then the composition pieces.

#include "platform/Engine/Contexts.h"

namespace Orvane::Tessary::Bootstrap {

void ComposeProjectContext(Platform::Engine::ProjectContext& context);
void RegisterScenes(Platform::Engine::Application& app);
void Configure(Platform::Engine::Application& app);

} // namespace Orvane::Tessary::Bootstrap
