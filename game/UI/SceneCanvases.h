#pragma once
// UI::AddSceneCanvases: the two canvases every scene provides, each with its RegisterCanvas, made by
// the scene's builder: "Canvas" (the scene's root canvas, CanvasType::SceneRoot) and
// "ModalStackCanvas" (the modal stack's, above it). Both are overlays that scale with the screen from
// a 1080 x 2340 reference.
// UI::ScreenCanvas makes a screen's root a canvas, scaled from the phone's reference size.

#include "platform/Engine/Ref.h"

namespace Platform::Engine {
class GameObject;
class Scene;
namespace UI {
class Canvas;
}
} // namespace Platform::Engine

namespace Orvane::Tessary::UI {

inline constexpr const char* SceneRootCanvasName = "Canvas";
inline constexpr const char* ModalStackCanvasName = "ModalStackCanvas";
inline constexpr int SceneRootSortingOrder = 0;
inline constexpr int ModalStackSortingOrder = 10;

struct SceneCanvases {
    Platform::Engine::Ref<Platform::Engine::UI::Canvas> sceneRoot;
    Platform::Engine::Ref<Platform::Engine::UI::Canvas> modalStack;
};

SceneCanvases AddSceneCanvases(Platform::Engine::Scene& scene);
// Makes `root` a canvas above those of lower sorting orders.
void ScreenCanvas(Platform::Engine::GameObject& root, int sortingOrder);

} // namespace Orvane::Tessary::UI
