#include "dev/ShareGallery.h"

#include "dev/GalleryLayout.h"
#include "game/ExternalShare/IExternalShareService.h"
#include "game/Screenshot/ScreenshotService.h"
#include "game/Screenshot/ScreenshotShareHelper.h"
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
#include "platform/Render/Sprite.h"
#include "platform/Render/SpriteRenderer.h"

namespace Orvane::Tessary::Dev {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using GalleryLayout::Band;
using GalleryLayout::Label;
using Platform::Core::Color;

const Color Ink{0.16f, 0.3f, 0.22f, 1};
const Color Leaf{0.36f, 0.62f, 0.45f, 1};

void BuildGallery(Scene& scene) {
    auto& context = scene.CreateGameObject("SceneContext").AddComponent<SceneContext>();
    context.AddInstaller<Screenshot::ScreenshotService>();
    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag(Camera::MainCameraTag);
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = {0.97f, 0.96f, 0.92f, 1};

    GameObject& sprite = scene.CreateGameObject("ShareSprite");
    sprite.AddComponent<Platform::Render::SpriteRenderer>().SetSprite(Platform::Render::Sprite::FromImage(
        std::make_shared<const Platform::Render::Image>(100, 100, ShareGallery::SpriteColour)));

    UI::SceneCanvases canvases = UI::AddSceneCanvases(scene);
    GameObject& root = canvases.sceneRoot->GetGameObject();
    auto& gallery = scene.CreateGameObject(ShareGallerySceneName).AddComponent<ShareGallery>();
    Label(Band(root, "Title", 160, 130), "TitleText", "Share gallery", 68, Ink).SetBold(true);

    GameObject& button = Band(root, "ShareButton", 2340 - 520, 140);
    button.AddComponent<Image>().SetColor(Leaf);
    button.AddComponent<Button>();
    Label(button, "ShareButtonLabel", "Share the sprite", 46, Color::White()).SetBold(true);
    auto& helper = button.AddComponent<ScreenshotService::ScreenshotShareHelper>();
    helper.targetCapture = &sprite;
    helper.targetSize = {ShareGallery::CaptureSize, ShareGallery::CaptureSize};
    helper.transparentBackground = true;

    gallery.status =
        &Label(Band(root, "Status", 2340 - 340, 90), "StatusText", "Ready", 40, {0.35f, 0.35f, 0.35f, 1});
}

} // namespace

void ShareGallery::InjectDependencies(std::shared_ptr<ExternalShare::IExternalShareService> share) {
    finished_ = share->OnShareFinished().Add([this](bool shared) {
        if (status)
            status->SetText(shared ? "Shared" : "Not shared");
    });
}

void RegisterShareGallery(SceneManager& scenes) {
    scenes.Register(ShareGallerySceneName, &BuildGallery);
}

} // namespace Orvane::Tessary::Dev
