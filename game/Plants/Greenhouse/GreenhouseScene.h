#pragma once
// The scene "GreenhouseScene" and the greenhouse's templates:
//   NamePlate, Plant, HandIcon        a slot's name plate, a kept plant (pot sprite, kinematic body,
//                                     drag and drop; its first child holds the plant), the rearranging hand
//   GoodbyeDialogue                   "say goodbye?" (GoodbyeDialogueUIManager)
//   GreenhouseFullDialogue            the new-plant flow's choice when the greenhouse is full
//   BlackPanel                        a full-screen black image for fades
// Texts come from the string table "Greenhouse"; player names are shown as plain text.

#include "platform/Engine/Ref.h"

namespace Platform::Engine {
class Application;
class GameObject;
class Scene;
class Template;
} // namespace Platform::Engine

namespace GreenhouseScene {

inline constexpr const char* StringTable = "Greenhouse";
inline constexpr float CameraSize = 6.1f;
// The shelves' heights in the world, top to bottom.
inline constexpr float ShelfY[3] = {3.2f, 0.4f, -2.4f};

Platform::Engine::Template NamePlate();
Platform::Engine::Template Plant();
Platform::Engine::Template HandIcon();
Platform::Engine::Template BlackPanel();
// `closeUpPot` is where the past-plant close-up draws its plant (a world object of the scene).
Platform::Engine::Template PastPlantCloseup(Platform::Engine::Ref<Platform::Engine::GameObject> closeUpPot,
                                            Platform::Engine::Ref<Platform::Engine::GameObject> canvas);
Platform::Engine::Template GoodbyeDialogue(Platform::Engine::Ref<Platform::Engine::GameObject> closeUpPot,
                                           Platform::Engine::Ref<Platform::Engine::GameObject> canvas);
Platform::Engine::Template GreenhouseFullDialogue();

void Build(Platform::Engine::Scene& scene);
// The same scene; without `spotlightColliders` only the controller gives the spotlights their colliders.
void BuildScene(Platform::Engine::Scene& scene, bool spotlightColliders);

} // namespace GreenhouseScene

void RegisterGreenhouseScenes(Platform::Engine::Application& app);
