#include "game/Decoration/DecorationScene.h"

#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationItemTemplates.h"
#include "game/Decoration/DecorationScreen.h"
#include "game/UI/SceneCanvases.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;

constexpr float DecorationCameraSize = 5;
constexpr Color RoomBackdrop{0.93f, 0.89f, 0.82f, 1};
constexpr Color LoadingBackdrop{0.97f, 0.94f, 0.88f, 1};

} // namespace

void BuildDecorationScene(Scene& scene) {
    auto& context = scene.CreateGameObject("SceneContext").AddComponent<SceneContext>();
    auto& manager =
        scene.CreateGameObject("DecorationDisplayManager").AddComponent<DecorationDisplayManager>();
    context.Installers.emplace_back(&manager);
    Orvane::Tessary::UI::AddSceneCanvases(scene);

    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag(Camera::MainCameraTag);
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = DecorationCameraSize;
    camera.backgroundColor = RoomBackdrop;

    GameObject& room = scene.CreateGameObject("SceneObject");
    manager.SceneObject = &room;
    GameObject& elements = scene.CreateGameObject("SceneElements");

    // The loading screen the decoration screen puts up when the scene opens (StartLoadingScreenAnimation):
    // it covers the room until every record has been counted.
    manager.LoadingScreenTemplate = Template("DecorationLoadingScreen", [](GameObject& root) {
        Orvane::Tessary::UI::ScreenCanvas(root, 20);
        GameObject& panel = root.CreateChild("LoadingPanel");
        panel.AddComponent<RectTransform>().Stretch();
        panel.AddComponent<Image>().SetColor(LoadingBackdrop);
    });
    BuildDecorationScreen(scene, manager, elements);
}

void RegisterDecorationScene(Application& app) {
    app.Scenes().Register(DecorationDisplayManager::SceneName, &BuildDecorationScene);
    RegisterDecorationItemTemplates(app.Templates());
}
