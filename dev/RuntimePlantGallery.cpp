#include "dev/RuntimePlantGallery.h"

#include "dev/GalleryLayout.h"
#include "game/LSystem/Runtime/LSystemGrower.h"
#include "game/UI/SceneCanvases.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Render/Image.h"
#include "platform/Render/Sprite.h"
#include "platform/Render/SpriteRenderer.h"

#include <string>

namespace Orvane::Tessary::Dev {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using GalleryLayout::Band;
using GalleryLayout::Label;
using Platform::Core::Color;

const Color Ink{0.16f, 0.3f, 0.22f, 1};
const Color Leaf{0.36f, 0.62f, 0.45f, 1};
constexpr Platform::Render::Rgba8 Soil{122, 92, 70, 255};
constexpr int GroundOrder = 0; // the leaf pictures of the part templates stand two steps in front

void BuildGallery(Scene& scene) {
    scene.CreateGameObject("SceneContext").AddComponent<SceneContext>();
    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag(Camera::MainCameraTag);
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 6;
    camera.backgroundColor = {0.86f, 0.92f, 0.84f, 1};

    // The ground the plant stands on: its sorting reference.
    GameObject& ground = scene.CreateGameObject("Ground");
    ground.GetTransform().SetLocalPosition({0, -3.6f, 0});
    auto& groundSprite = ground.AddComponent<Platform::Render::SpriteRenderer>();
    groundSprite.SetSprite(
        Platform::Render::Sprite::FromImage(std::make_shared<const Platform::Render::Image>(300, 24, Soil)));
    groundSprite.SetSortingOrder(GroundOrder);
    GameObject& plant = scene.CreateGameObject("TutorialPlant");
    plant.GetTransform().SetLocalPosition({0, -3.5f, 0});
    auto& grower = Runtime::LSystem::AddRuntimePlant(plant, "tutorial_plant", &groundSprite);

    ::Orvane::Tessary::UI::SceneCanvases canvases = ::Orvane::Tessary::UI::AddSceneCanvases(scene);
    GameObject& root = canvases.sceneRoot->GetGameObject();
    auto& gallery = scene.CreateGameObject(RuntimePlantGallerySceneName).AddComponent<RuntimePlantGallery>();
    gallery.grower = &grower;
    Label(Band(root, "Title", 160, 130), "TitleText", "Runtime plant gallery", 68, Ink).SetBold(true);
    gallery.status = &Label(Band(root, "Status", 300, 90), "StatusText", "The tutorial plant", 40,
                            {0.35f, 0.35f, 0.35f, 1});

    GameObject& button = Band(root, "GrowButton", 2340 - 300, 140);
    button.AddComponent<Image>().SetColor(Leaf);
    auto& press = button.AddComponent<Button>();
    Label(button, "GrowButtonLabel", "Grow", 46, Color::White()).SetBold(true);
    Ref<RuntimePlantGallery> target = &gallery;
    press.OnClick
        .Add([target] {
            if (auto* g = target.Get())
                g->Grow();
        })
        .Detach();
}

} // namespace

void RuntimePlantGallery::Start() {
    auto* g = grower.Get();
    if (!g)
        return;
    data_ = g->FinishedData.Add([this] {
        if (auto* text = status.Get())
            text->SetText("Growth " + std::to_string(growths_) + ": growing");
    });
    animation_ = g->FinishedAnimation.Add([this] {
        if (auto* text = status.Get())
            text->SetText("Growth " + std::to_string(growths_) + ": grown");
    });
}

void RuntimePlantGallery::Grow() {
    if (auto* g = grower.Get()) {
        ++growths_;
        g->Grow();
    }
}

void RegisterRuntimePlantGallery(SceneManager& scenes) {
    scenes.Register(RuntimePlantGallerySceneName, &BuildGallery);
}

} // namespace Orvane::Tessary::Dev
