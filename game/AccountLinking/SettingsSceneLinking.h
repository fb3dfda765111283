#pragma once
// AccountLinking::AddToSettingsScene: puts the account-linking flow into a built settings scene: the
// controller on the settings screen's object, as an installer of the scene's context (so the link
// button's controller finds it), with the shipped screens.

namespace Platform::Engine {
class Scene;
}

namespace Orvane::Tessary::AccountLinking {

void AddToSettingsScene(Platform::Engine::Scene& scene);

} // namespace Orvane::Tessary::AccountLinking
