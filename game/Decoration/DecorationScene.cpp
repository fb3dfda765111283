/*
 * Builds the decoration scene in code, with no scene file. RegisterDecorationScene stores
 * BuildDecorationScene under the scene's name, and the scene manager calls it when that scene is
 * opened. The builder makes the context, the display manager, the canvases and the camera, then
 * gives the manager templates for things that appear only later, such as the loading screen, the
 * bursts and the full-greenhouse dialogue. Last, it passes the manager to the two builders that
 * add the screen, the zoom and the unlocks.
 */
#include "game/Decoration/DecorationScene.h"

#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationItemTemplates.h"
#include "game/Decoration/DecorationScreen.h"
#include "game/Decoration/DecorationUnlockScene.h"
#include "game/UI/SceneCanvases.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Render/ParticleSystem.h"

#include <string>

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;

constexpr float DecorationCameraSize = 5;
constexpr Color RoomBackdrop{0.93f, 0.89f, 0.82f, 1};
constexpr Color LoadingBackdrop{0.97f, 0.94f, 0.88f, 1};
constexpr Color MenuPanel{1, 1, 1, 0.92f};
constexpr Color ConfirmGreen{0.3f, 0.62f, 0.42f, 1};
constexpr Color DimBackdrop{0, 0, 0, 0.45f};
constexpr Color DialogueInk{0.25f, 0.22f, 0.2f, 1};

// Both anchors sit on one point, so the rectangle does not stretch with its parent: size is its
// real size, and position is the offset from that point.
RectTransform& Placed(GameObject& o, Vector2 anchor, Vector2 position, Vector2 size) {
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

Text& Caption(GameObject& parent, const std::string& name, const std::string& text, float size,
              Color colour) {
    GameObject& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>().Stretch();
    auto& t = o.AddComponent<Text>();
    // The label covers its whole parent, so it must let presses through to the button underneath.
    t.raycastTarget = false;
    t.SetFontSize(size);
    t.SetColor(colour);
    t.SetBold(true);
    t.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    t.SetText(text);
    return t;
}

// A one-shot burst of particles, started by whoever holds it.
Template EffectBurst(const char* name) {
    return Template(name, [](GameObject& root) {
        auto& particles = root.AddComponent<Platform::Render::ParticleSystem>();
        // Nothing plays when the object is created; the holder chooses the moment. Emission lasts
        // 0.5 s and a particle lives 1 s, so a burst is over about 1.5 s after it starts.
        particles.SetPlayOnAwake(false);
        particles.SetLoop(false);
        particles.SetDuration(0.5);
        particles.SetStartLifetime(1);
    });
}

// Why a greenhouse plant stays in the room: the greenhouse has no free slot. OK closes it.
Template GreenhouseFullDialogueTemplate() {
    return Template("GreenhouseFullDialogue", [](GameObject& root) {
        Orvane::Tessary::UI::ScreenCanvas(root, 30);
        // Created before the box, so it is drawn behind it and darkens the room but not the
        // dialogue.
        GameObject& dim = root.CreateChild("DimPanel");
        dim.AddComponent<RectTransform>().Stretch();
        dim.AddComponent<Image>().SetColor(DimBackdrop);
        GameObject& box = root.CreateChild("DialogueBox");
        Placed(box, {0.5f, 0.5f}, {0, 0}, {860, 620});
        auto& boxImage = box.AddComponent<Image>();
        boxImage.SetColor(MenuPanel);
        boxImage.cornerRadius = 40;
        GameObject& message = box.CreateChild("Message");
        // Hung from the top edge of the box, while the button is hung from the bottom edge. With
        // centred pivots the message spans 40 to 360 below the top and the button 45 to 175 above
        // the bottom, which leaves 85 between them in a box 620 high.
        Placed(message, {0.5f, 1}, {0, -200}, {760, 320});
        auto& text = message.AddComponent<Text>();
        text.raycastTarget = false;
        text.SetFontSize(52);
        text.SetColor(DialogueInk);
        text.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
        text.SetWrap(true);
        text.SetText("Your greenhouse is full. Make room there before this plant can go back.");
        GameObject& ok = box.CreateChild("OkButton");
        Placed(ok, {0.5f, 0}, {0, 110}, {400, 130});
        auto& okImage = ok.AddComponent<Image>();
        okImage.SetColor(ConfirmGreen);
        okImage.cornerRadius = Image::Pill;
        // No handler is attached here: the manager finds the Button in the instance it opens and
        // makes it close the dialogue. A template without a Button could not be dismissed.
        ok.AddComponent<Button>();
        Caption(ok, "OkLabel", "OK", 60, Color::White());
    });
}

} // namespace

void BuildDecorationScene(Scene& scene) {
    auto& context = scene.CreateGameObject("SceneContext").AddComponent<SceneContext>();
    auto& manager =
        scene.CreateGameObject("DecorationDisplayManager").AddComponent<DecorationDisplayManager>();
    // The manager is also an installer, so it is listed in the context while the scene is still
    // being built, ahead of the screen and zoom that are added to the same scene.
    context.Installers.emplace_back(&manager);
    Orvane::Tessary::UI::AddSceneCanvases(scene);

    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag(Camera::MainCameraTag);
    // Set back along z so that the room's pieces at z 0 lie in front of the camera.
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
    // The templates are all assigned before the manager goes to the builders below, so neither of
    // them meets a half-filled manager.
    manager.SparkleBurstTemplate = EffectBurst("SparkleBurst");
    manager.SmokeBurstTemplate = EffectBurst("SmokeBurst");
    manager.GreenhouseFullTemplate = GreenhouseFullDialogueTemplate();
    // The order is fixed: the zoom and unlock builder needs the screen that this call returns.
    DecorationUIManager& screen = BuildDecorationScreen(scene, manager, elements);
    BuildDecorationZoomAndUnlocks(scene, context, manager, screen, cameraObject);
}

// Nothing is built here. The item templates go into the application's own store, not into a scene,
// so they are registered once and do not depend on this scene being open.
void RegisterDecorationScene(Application& app) {
    app.Scenes().Register(DecorationDisplayManager::SceneName, &BuildDecorationScene);
    RegisterDecorationItemTemplates(app.Templates());
}
