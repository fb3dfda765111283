#pragma once
// The composition of the project-wide context and the start-up scene.
//   ComposeProjectContext   the project-wide context's installers, in the order they run
//   RegisterScenes          the scenes the start-up knows: "Bootstrap" and the placeholders of the
//                           scenes it leads to, "RoomScene" and "IntroVideo"
//   Configure               both, on an application
// Order: telemetry, the time source, the app's own bindings (the device clock, the packaged assets' loader
// over assets/catalogue.json and the asset system, the offline backend title in "LocalTitle.json" of the data
// folder, the application's focus and quit events), the backend road, analytics, the versioned save layer,
// the dialogue manager (over a headless display root until a scene provides one), the error screen's texts,
// the composition pieces (the object factory, the interface services, the scene transitions with their cover,
// the modal stack), the audio service (music and interface sounds, on the game manager's object), then the
// game manager, which loads the classic state when the context is built. Composing also points MetricsLog at
// the analytics vendors' clients and at the live game manager's session count. Later subsystems add their
// installers and scenes here.

#include "platform/Core/DateTime.h"
#include "platform/Engine/Contexts.h"

#include <optional>

namespace Orvane::Tessary::Bootstrap {

void ComposeProjectContext(Platform::Engine::ProjectContext& context);
void RegisterScenes(Platform::Engine::Application& app);
void Configure(Platform::Engine::Application& app);

} // namespace Orvane::Tessary::Bootstrap
