#include "game/Decoration/DecorationScene.h"

#include "game/Buildings/DecorationItemInfo.h"
#include "game/Decoration/ContextMenuButtons.h"
#include "game/Decoration/CreateItemFromMenu.h"
#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationItem.h"
#include "game/Decoration/DecorationItemTemplates.h"
#include "game/Decoration/IDecorationScreen.h"
#include "game/Hub/GameManager.h"
#include "game/UI/SceneCanvases.h"
#include "platform/Assets/Loader.h"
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
        GameObject& dim = root.CreateChild("DimPanel");
        dim.AddComponent<RectTransform>().Stretch();
        dim.AddComponent<Image>().SetColor(DimBackdrop);
        GameObject& box = root.CreateChild("DialogueBox");
        Placed(box, {0.5f, 0.5f}, {0, 0}, {860, 620});
        auto& boxImage = box.AddComponent<Image>();
        boxImage.SetColor(MenuPanel);
        boxImage.cornerRadius = 40;
        GameObject& message = box.CreateChild("Message");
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
        ok.AddComponent<Button>();
        Caption(ok, "OkLabel", "OK", 60, Color::White());
    });
}

#ifdef TESSARY_DEV_TOOLS
// The gallery's screen: always in decoration mode; its context menu confirms the current item.
class DevelopmentDecorationScreen final : public Component, public IDecorationScreen {
public:
    Ref<GameObject> ContextMenu;
    Ref<ContextMenuButtons> Buttons;
    Ref<GameObject> Elements;

    bool IsDecorationMode() const override { return true; }
    void AddDecorationModeObserver(IDecorationModeChangeObserver& observer) override {
        observer.OnNotifyDecorationModeChange(true);
    }
    void RemoveDecorationModeObserver(IDecorationModeChangeObserver&) override {}
    Transform* SceneElements() override { return Elements ? &Elements->GetTransform() : nullptr; }
    void CheckAndCloseCurrentDecorMenuItem(DecorationItem& item) override {
        DecorationItem* current = current_.Get();
        if (current && current != &item) {
            if (current->LegalState() && !current->CollisionState() && Buttons)
                Buttons->OKButtonPressed(false);
            else if (auto* manager = DecorationDisplayManager::instance.Get();
                     manager && manager->RemoveItem(current->GetGameObject()))
                current->RemoveItem();
        }
        ClearCurrentContextMenu();
    }
    void HighlightAllowableSurfacesForCurrentItem(DecorationItem&) override {}
    void ClearSparkles() override {}
    void CreateContextMenuForObject(GameObject& object, const DecorationItemPtr& info, bool collisionState,
                                    std::function<void()> placementConfirmed) override {
        current_ = object.GetComponent<DecorationItem>();
        if (ContextMenu)
            ContextMenu->SetActive(true);
        if (ContextMenuButtons* buttons = Buttons.Get()) {
            buttons->ItemInfo = info;
            buttons->ItemPlacementConfirmedCallback = std::move(placementConfirmed);
            SetLayerButtonState(!collisionState, collisionState);
        }
    }
    DecorationItem* CurrentDecorItemForContextMenu() override { return current_.Get(); }
    void SetLayerButtonState(bool legalState, bool collisionState) override {
        if (ContextMenuButtons* buttons = Buttons.Get())
            buttons->SetLayerButtonState(legalState, collisionState);
    }
    void ClearCurrentContextMenu() override {
        if (DecorationItem* current = current_.Get())
            current->SetNormalState();
        current_.Reset();
        if (ContextMenu)
            ContextMenu->SetActive(false);
    }
    void HideBottomMenuButtons() override {}
    void ShowInformationDialogue(const DecorationItemPtr&) override {}

private:
    Ref<DecorationItem> current_;
};

// The gallery's menu: one cell of the reading lamp, to pull out upwards, and the context menu.
void AddDevelopmentScreen(Scene& scene, DecorationDisplayManager& manager, GameObject& elements) {
    GameObject& canvas = scene.CreateGameObject("DecorationGalleryCanvas");
    Orvane::Tessary::UI::ScreenCanvas(canvas, 2);
    auto& screen = canvas.AddComponent<DevelopmentDecorationScreen>();
    screen.Elements = &elements;
    manager.DecorationScreen = &screen;

    GameObject& bar = canvas.CreateChild("DecorationMenu");
    Placed(bar, {0.5f, 0}, {0, 170}, {1000, 300}).GetGameObject().AddComponent<Image>().SetColor(MenuPanel);
    GameObject& cell = bar.CreateChild("MenuCellReadingLamp");
    Placed(cell, {0.5f, 0.5f}, {0, 0}, {240, 240});
    auto& cellImage = cell.AddComponent<Image>();
    cellImage.SetSprite("Sprites/Items/ReadingLamp", {240, 240});
    cellImage.preserveAspect = true;
    auto& create = cell.AddComponent<CreateItemFromMenu>();
    auto lamp = std::make_shared<DecorationItemInfo>();
    lamp->ItemID = 1;
    lamp->Type = DecorationItemType::BenchItem;
    lamp->ItemName = "Reading lamp";
    lamp->SpritePath = "Sprites/Items/ReadingLamp";
    create.CurrentItemInfo = lamp;

    GameObject& menu = canvas.CreateChild("ContextMenu");
    Placed(menu, {0.5f, 1}, {0, -260}, {560, 200}).GetGameObject().AddComponent<Image>().SetColor(MenuPanel);
    auto& buttons = menu.AddComponent<ContextMenuButtons>();
    GameObject& ok = menu.CreateChild("ConfirmButton");
    Placed(ok, {0.5f, 0.5f}, {0, 0}, {400, 140});
    auto& okImage = ok.AddComponent<Image>();
    okImage.SetColor(ConfirmGreen);
    okImage.cornerRadius = Image::Pill;
    auto& okButton = ok.AddComponent<Button>();
    Caption(ok, "ConfirmLabel", "OK", 60, Color::White());
    Ref<ContextMenuButtons> self(&buttons);
    okButton.OnClick
        .Add([self] {
            if (self)
                self->OKButtonPressed(true);
        })
        .Detach();
    buttons.ConfrimButton = &okButton;
    screen.ContextMenu = &menu;
    screen.Buttons = &buttons;
    menu.SetActive(false);
}
#endif

} // namespace

void BuildDecorationScene(Scene& scene, bool developmentScreen) {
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
    manager.SparkleBurstTemplate = EffectBurst("SparkleBurst");
    manager.SmokeBurstTemplate = EffectBurst("SmokeBurst");
    manager.GreenhouseFullTemplate = GreenhouseFullDialogueTemplate();
#ifdef TESSARY_DEV_TOOLS
    if (developmentScreen)
        AddDevelopmentScreen(scene, manager, elements);
#else
    (void)developmentScreen;
    (void)elements;
#endif
}

void RegisterDecorationScene(Application& app) {
    app.Scenes().Register(DecorationDisplayManager::SceneName,
                          [](Scene& s) { BuildDecorationScene(s, false); });
#ifdef TESSARY_DEV_TOOLS
    app.Scenes().Register("DecorationGallery", [](Scene& s) { BuildDecorationScene(s, true); });
#endif
    RegisterDecorationItemTemplates(app.Templates());
}
