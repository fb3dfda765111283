#include "game/UI/SceneCanvases.h"

#include "game/UI/RegisterCanvas.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/RectTransform.h"

namespace Orvane::Tessary::UI {

namespace Engine = Platform::Engine;

namespace {

Engine::UI::Canvas& AddCanvas(Engine::Scene& scene, const char* name, CanvasType type, int sortingOrder) {
    Engine::GameObject& object = scene.CreateGameObject(name);
    auto& canvas = object.AddComponent<Engine::UI::Canvas>();
    canvas.renderMode = Engine::UI::RenderMode::ScreenSpaceOverlay;
    canvas.SetSortingOrder(sortingOrder);
    auto& scaler = object.AddComponent<Engine::UI::CanvasScaler>();
    scaler.uiScaleMode = Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 2340};
    scaler.matchWidthOrHeight = 0.5f;
    object.AddComponent<RegisterCanvas>().type = type;
    return canvas;
}

} // namespace

SceneCanvases AddSceneCanvases(Engine::Scene& scene) {
    SceneCanvases canvases;
    canvases.sceneRoot = AddCanvas(scene, SceneRootCanvasName, CanvasType::SceneRoot, SceneRootSortingOrder);
    canvases.modalStack =
        AddCanvas(scene, ModalStackCanvasName, CanvasType::ModalStack, ModalStackSortingOrder);
    return canvases;
}

void ScreenCanvas(Engine::GameObject& root, int sortingOrder) {
    root.AddComponent<Engine::UI::RectTransform>();
    auto& canvas = root.AddComponent<Engine::UI::Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    auto& scaler = root.AddComponent<Engine::UI::CanvasScaler>();
    scaler.uiScaleMode = Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 2340};
    scaler.matchWidthOrHeight = 0.5f;
}

} // namespace Orvane::Tessary::UI
