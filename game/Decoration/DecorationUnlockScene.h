#pragma once
// The room camera, the sub-scene unlocks and the first room's tour in the decoration scene: the camera
// brain on the main camera and the rig's parent, the zoom manager with the top button's icons and the
// panel of sub-scene zoom buttons, the unlock manager with its button on the bottom panel and its
// dialogue, popups and character boxes, and the tour's manager with its panels, hand and depth popup.
// Their look comes from the "DecorationUnlocks" section of assets/ui/Decoration.json.

namespace Platform::Engine {
class GameObject;
class Scene;
class SceneContext;
} // namespace Platform::Engine

class DecorationDisplayManager;
class DecorationUIManager;

void BuildDecorationZoomAndUnlocks(Platform::Engine::Scene& scene, Platform::Engine::SceneContext& context,
                                   DecorationDisplayManager& manager, DecorationUIManager& screen,
                                   Platform::Engine::GameObject& mainCamera);
