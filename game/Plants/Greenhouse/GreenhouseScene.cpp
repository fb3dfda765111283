#include "game/Plants/Greenhouse/GreenhouseScene.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/IDialogueManager.h"
#include "platform/Assets/Loader.h"
#include "platform/DI/Container.h"
#include "platform/Yarn/DialogueRunner.h"

#include "game/Plants/Greenhouse/GreenhousePlantActions.h"
#include "game/Plants/Greenhouse/GreenhouseSlot.h"
#include "game/Plants/Greenhouse/GreenhouseUIManager.h"
#include "game/Plants/Greenhouse/PlantDragAndDrop.h"
#include "game/Plants/NewPlant/NewPlantLook.h"
#include "game/Plants/NewPlant/NewPlantTemplates.h"
#include "game/Plants/PlantCloseupScene.h"
#include "game/Plants/PotScreenTemplates.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/ButtonEffects.h"
#include "game/UI/ClassicLook.h"
#include "game/UI/SceneCanvases.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/Rigidbody2D.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/Template.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Render/Image.h"
#include "platform/Render/SpriteRenderer.h"

#include <string>

namespace GreenhouseScene {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;
using Platform::Render::SpriteRenderer;
namespace Classic = Orvane::Tessary::UI;
using NewPlantLook::Cream;
using NewPlantLook::Ink;
using NewPlantLook::Leaf;
using NewPlantLook::Place;
using NewPlantLook::Solid;

namespace {

// Canvas units per world unit at the camera's size (2340 / (2 x 6.1)).
constexpr float PixelsPerUnit = 2340.0f / (2 * CameraSize);

SpriteRenderer& Sprite(GameObject& o, const std::string& key, const char* layer, int order = 0) {
    auto& sprite = o.AddComponent<SpriteRenderer>();
    sprite.SetSprite(Platform::Render::Sprite::FromKey(key));
    sprite.SetSortingLayerName(layer);
    sprite.SetSortingOrder(order);
    return sprite;
}

Button& ButtonAt(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                 Color color, const char* key) {
    Button& button = NewPlantLook::ButtonAt(parent, name, anchor, position, size, color, StringTable, key);
    button.GetGameObject()
        .AddComponent<Orvane::Tessary::UI::ButtonEffects>(); // the tap sound and ButtonClicked
    return button;
}

Text& Label(GameObject& parent, const std::string& name, float size, Color color, const char* key) {
    return NewPlantLook::Label(parent, name, size, color, StringTable, key);
}

} // namespace

Template NamePlate() {
    return Template("GreenhouseNamePlate", [](GameObject& root) {
        Place(root, {0.5f, 0.5f}, {0, 0}, {250, 70});
        root.AddComponent<Image>().SetColor(Cream);
        GameObject& name = root.CreateChild("Name");
        name.AddComponent<RectTransform>().Stretch();
        Text& text = name.AddComponent<Text>();
        text.raycastTarget = false;
        text.SetFontSize(34);
        text.SetColor(Ink);
        text.SetRichText(false);
        text.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
        root.AddComponent<GreenhouseNamePlate>().NameText = &text;
    });
}

Template Plant() {
    return Template("GreenhousePlant", [](GameObject& root) {
        root.GetTransform().SetLocalScale({GreenhouseSlot::PlantScale, GreenhouseSlot::PlantScale, 1});
        Sprite(root, "Sprites/Pot_Selection_0", PlantDragAndDrop::RestSortingLayer);
        auto& body = root.AddComponent<Rigidbody2D>();
        root.AddComponent<PlantDragAndDrop>().Body = &body;
        root.CreateChild("PlantObject");
    });
}

Template HandIcon() {
    return Template("HandIcon", [](GameObject& root) {
        // Placed beside the pot by GreenhouseSlot::PlaceHandIcon once under a plant.
        Sprite(root, "Sprites/Greenhouse_Hand", "UI", 5);
    });
}

Template BlackPanel() {
    return Template("BlackPanel", [](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        root.AddComponent<Image>().SetColor({0, 0, 0, 1});
    });
}

Template PastPlantCloseup(Ref<GameObject> closeUpPot, Ref<GameObject> canvas) {
    return Template("PastPlantCloseup", [closeUpPot, canvas](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        // The first button closes the close-up.
        ButtonAt(root, "CloseButton", {0, 1}, {130, -130}, {160, 160}, {0.42f, 0.55f, 0.8f, 1}, "Back");
        auto& past = root.AddComponent<PastPlantCloseupUIManager>();
        past.PotObject = closeUpPot;
        past.InterfaceCanvas = canvas;
        past.BlackPanelTemplate = BlackPanel();
        past.WhitePanelTemplate = NewPlantTemplates::WhitePanel();
    });
}

namespace {
// The shared look of the greenhouse's small dialogues: a dim panel, a card with a title, a message and
// two buttons; returns the card.
GameObject& SmallDialogue(GameObject& root, Image*& dim, const char* title, const char* message) {
    root.AddComponent<RectTransform>().Stretch();
    dim = &Classic::ClassicParts::FullScreenImage(root, "DimPanel", {0, 0, 0, 0.6f});
    Classic::ClassicLook look;
    look.panelSize = {900, 800};
    GameObject& panel = Classic::ClassicParts::Panel(root, look);
    Classic::ClassicParts::TextRow(panel, "Title", 100, look.titleSize, look.title, StringTable, title);
    Classic::ClassicParts::TextRow(panel, "Message", 240, look.textSize, look.text, StringTable, message);
    return panel;
}
} // namespace

Template GoodbyeDialogue(Ref<GameObject> closeUpPot, Ref<GameObject> canvas) {
    return Template("GoodbyeDialogue", [closeUpPot, canvas](GameObject& root) {
        Image* dim = nullptr;
        GameObject& panel = SmallDialogue(root, dim, "GoodbyeTitle", "GoodbyeMessage");
        Classic::ClassicLook look;
        Button& send =
            Classic::ClassicParts::ButtonRow(panel, look, "SendawayButton", StringTable, "SayGoodbye");
        Button& keep = Classic::ClassicParts::ButtonRow(panel, look, "KeepButton", StringTable, "Keep");
        auto& goodbye = root.AddComponent<GoodbyeDialogueUIManager>();
        goodbye.DialogueBox = &panel;
        goodbye.DimPanel = &dim->GetGameObject();
        goodbye.SendawayButton = &send;
        goodbye.CloseButton = &keep;
        goodbye.BlackPanelTemplate = BlackPanel();
        goodbye.PastPlantCloseupTemplate = PastPlantCloseup(closeUpPot, canvas);
    });
}

Template GreenhouseFullDialogue() {
    return Template("GreenhouseFullDialogue", [](GameObject& root) {
        Image* dim = nullptr;
        GameObject& panel = SmallDialogue(root, dim, "FullTitle", "FullMessage");
        Classic::ClassicLook look;
        Button& manage = Classic::ClassicParts::ButtonRow(panel, look, "ManageButton", StringTable, "Manage");
        Button& send =
            Classic::ClassicParts::ButtonRow(panel, look, "SendAwayButton", StringTable, "SayGoodbye");
        auto& full = root.AddComponent<GreenhouseFullDialogueUIManager>();
        full.DialogueObject = &panel;
        full.DimPanel = &dim->GetGameObject();
        full.ManageGreenhouseButton = &manage;
        full.SendAwayButton = &send;
        full.BlackPanelTemplate = BlackPanel();
        full.GoodbyeDialogueTemplate = GoodbyeDialogue({}, {});
        full.VuzuDialogueTemplate = NewPlantTemplates::VuzuDialogue();
    });
}

namespace {

Template ActionPanel(Ref<GameObject> closeUpPot, Ref<GameObject> canvas) {
    return Template("PlantActionPanel", [closeUpPot, canvas](GameObject& root) {
        Place(root, {0.5f, 0}, {0, -420}, {1000, 520}).SetPivot({0.5f, 0});
        root.AddComponent<Image>().SetColor(Cream);
        GameObject& title = root.CreateChild("Title");
        Place(title, {0.5f, 1}, {0, -70}, {760, 100});
        Text& titleText = title.AddComponent<Text>();
        titleText.raycastTarget = false;
        titleText.SetFontSize(56);
        titleText.SetBold(true);
        titleText.SetColor(NewPlantLook::Title);
        titleText.SetRichText(false);
        titleText.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
        auto& actions = root.AddComponent<PlantActionUIManager>();
        actions.TitleText = &titleText;
        actions.UpcloseButton =
            &ButtonAt(root, "UpcloseButton", {0.5f, 0.5f}, {-310, -40}, {280, 140}, Leaf, "CloseUp");
        actions.ChangePotButton =
            &ButtonAt(root, "ChangePotButton", {0.5f, 0.5f}, {0, -40}, {280, 140}, Leaf, "ChangePot");
        actions.SendawayButton = &ButtonAt(root, "SendawayButton", {0.5f, 0.5f}, {310, -40}, {280, 140},
                                           {0.8f, 0.5f, 0.45f, 1}, "SendAway");
        actions.CloseButton =
            &ButtonAt(root, "CloseButton", {1, 1}, {-70, -70}, {90, 90}, {0.6f, 0.6f, 0.6f, 1}, "Close");
        actions.BlackPanelTemplate = BlackPanel();
        actions.PastPlantCloseupTemplate = PastPlantCloseup(closeUpPot, canvas);
        actions.GoodbyeDialogueTemplate = GoodbyeDialogue(closeUpPot, canvas);
        actions.PotSelectionScreenTemplate = PotScreenTemplates::Shipped().SelectPotScreen;
    });
}

Template BottomBar(const char* name, std::initializer_list<std::pair<const char*, const char*>> buttons) {
    std::vector<std::pair<std::string, std::string>> list;
    for (auto& [n, key] : buttons)
        list.emplace_back(n, key);
    return Template(name, [list](GameObject& root) {
        auto& rect = root.AddComponent<RectTransform>();
        rect.SetAnchors({0, 0}, {1, 0});
        rect.SetPivot({0.5f, 0});
        rect.SetSizeDelta({0, 240});
        root.AddComponent<Image>().SetColor(Cream);
        float x = -(static_cast<float>(list.size()) - 1) * 170;
        for (auto& [n, key] : list) {
            Button& b = ButtonAt(root, n, {0.5f, 0.5f}, {x, 0}, {300, 140}, Leaf, key.c_str());
            if (n == "BackButton")
                b.GetGameObject().SetTag(GreenhouseUIManager::BackButtonTag);
            x += 340;
        }
    });
}

} // namespace

void Build(Scene& scene) {
    BuildScene(scene, true);
}

namespace {

// The player's pots, for the plants drawn here in the pots they wear.
class GreenhousePotBindings final : public Platform::DI::Installer {
public:
    void InstallBindings(Platform::DI::Container& container) override {
        container.Bind<IPlantPotItems>().FromInstance(std::make_shared<PlayerPotItems>());
    }
};

} // namespace

void BuildScene(Scene& scene, bool spotlightColliders) {
    scene.CreateGameObject("SceneContext")
        .AddComponent<SceneContext>()
        .PlainInstallers.push_back(std::make_shared<GreenhousePotBindings>());
    scene.CreateGameObject("BackButtonManager").AddComponent<Orvane::Tessary::BackButtonManager>();
    Classic::SceneCanvases canvases = Classic::AddSceneCanvases(scene);
    GameObject& canvas = canvases.sceneRoot->GetGameObject();

    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag(Camera::MainCameraTag);
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = CameraSize;
    camera.backgroundColor = {0.8f, 0.9f, 0.82f, 1};

    GameObject& background = scene.CreateGameObject("GreenhouseBackground");
    background.GetTransform().SetLocalScale({12, 24, 1});
    Solid(background, {0.8f, 0.91f, 0.82f, 1}, "Default", -10);
    GameObject& closeUpBackground = scene.CreateGameObject("CloseupBackground");
    closeUpBackground.GetTransform().SetLocalScale({12, 24, 1});
    Solid(closeUpBackground, {0.93f, 0.88f, 0.8f, 1}, "Default", -10);
    GameObject& closeUpPot = closeUpBackground.CreateChild("CloseupPot");
    closeUpPot.GetTransform().SetLocalScale({1.0f / 12, 1.0f / 24, 1});
    closeUpPot.GetTransform().SetPosition({0, -1.5f, 0});
    Sprite(closeUpPot, "Sprites/Pot_Selection_0", "Plant");
    closeUpPot.CreateChild("PlantObject");
    closeUpBackground.SetActive(false);

    GameObject& group = scene.CreateGameObject("GreenhouseSceneGroup");
    GameObject& spotlights = group.CreateChild("Spotlights");
    std::array<Ref<GameObject>, 3> plantGroups;
    for (int shelf = 0; shelf < 3; ++shelf) {
        GameObject& board = group.CreateChild("Shelf " + std::to_string(shelf));
        board.GetTransform().SetPosition({0, ShelfY[shelf] - 0.15f, 1});
        board.GetTransform().SetLocalScale({4.6f, 0.18f, 1});
        Solid(board, {0.62f, 0.45f, 0.3f, 1}, "Default", 1);
        GameObject& plants = group.CreateChild("ShelfPlants " + std::to_string(shelf));
        plants.GetTransform().SetPosition({0, ShelfY[shelf], 0});
        plantGroups[static_cast<size_t>(shelf)] = &plants;
    }
    for (int i = 0; i < 9; ++i) {
        GameObject& spot = spotlights.CreateChild("Spotlight " + std::to_string(i));
        const float x = (i % 3 - 1) * GreenhouseSlot::SideX;
        spot.GetTransform().SetPosition({x, ShelfY[i / 3] + 0.8f, 0.5f});
        spot.GetTransform().SetLocalScale({1.3f, 1.7f, 1});
        Solid(spot, Color::White(), "Default", 2);
        // Every spotlight is a drop target (the controller adds one where a scene has none).
        if (spotlightColliders)
            spot.AddComponent<BoxCollider2D>();
    }
    spotlights.SetActive(false);

    std::array<Ref<GameObject>, 3> nameGroups;
    for (int shelf = 0; shelf < 3; ++shelf) {
        GameObject& names = canvas.CreateChild("ShelfNames " + std::to_string(shelf));
        Place(names, {0.5f, 0.5f}, {0, (ShelfY[shelf] - 0.5f) * PixelsPerUnit}, {1080, 80});
        nameGroups[static_cast<size_t>(shelf)] = &names;
    }

    GameObject& title = canvas.CreateChild("Title");
    Place(title, {0.5f, 1}, {0, -150}, {900, 140});
    Label(title, "TitleText", 70, NewPlantLook::Title, "Title");

    GameObject& bottom = canvas.CreateChild("BottomPanel");
    auto& bottomRect = bottom.AddComponent<RectTransform>();
    bottomRect.SetAnchors({0, 0}, {1, 0});
    bottomRect.SetPivot({0.5f, 0});
    bottomRect.SetSizeDelta({0, 240});
    bottom.AddComponent<Image>().SetColor(Cream);
    Button& home = ButtonAt(bottom, "HomeButton", {0.5f, 0.5f}, {-340, 0}, {280, 140}, Leaf, "Home");
    Button& rearrange =
        ButtonAt(bottom, "RearrangeButton", {0.5f, 0.5f}, {0, 0}, {280, 140}, Leaf, "Rearrange");
    GameObject& toggleObject = bottom.CreateChild("NamesToggle");
    Place(toggleObject, {0.5f, 0.5f}, {340, 0}, {280, 140});
    auto& toggleImage = toggleObject.AddComponent<Image>();
    toggleImage.SetColor(Leaf);
    auto& toggle = toggleObject.AddComponent<Toggle>();
    toggle.targetGraphic = &toggleImage;
    toggle.SetIsOnWithoutNotify(true);
    Label(toggleObject, "NamesLabel", 40, Color::White(), "Names");

    GameObject& controller = scene.CreateGameObject("GreenhouseUIManager");
    auto& manager = controller.AddComponent<GreenhouseUIManager>();
    manager.PlantGroups = plantGroups;
    manager.NameGroups = nameGroups;
    manager.PlantTemplate = Plant();
    manager.NamePlateTemplate = NamePlate();
    manager.RearrangeBottomPanelTemplate = BottomBar("RearrangeBottomPanel", {{"DoneButton", "Done"}});
    manager.HandIconTemplate = HandIcon();
    manager.PlantActionPanelTemplate = ActionPanel(&closeUpPot, &canvas);
    manager.PlantForDecorationPanelTemplate =
        BottomBar("PlantForDecorationPanel", {{"BackButton", "Back"}, {"SelectButton", "Select"}});
    manager.BlackPanelTemplate = BlackPanel();
    manager.NamesToggle = &toggle;
    manager.BottomPanel = &bottom;
    manager.SpotlightGroup = &spotlights;
    manager.GreenhouseBackground = &background;
    manager.CloseupBackground = &closeUpBackground;
    manager.GreenhouseSceneGroup = &group;
    manager.InterfaceCanvas = &canvas;
    manager.TitleObject = &title;

    Ref<GreenhouseUIManager> self(&manager);
    home.OnClick
        .Add([self] {
            if (self)
                self->HomeButtonPressed();
        })
        .Detach();
    rearrange.OnClick
        .Add([self] {
            if (self)
                self->RearrangeButtonPressed();
        })
        .Detach();
    toggle.OnValueChanged
        .Add([self](bool on) {
            if (self)
                self->ToggleNameButtonPressed(on);
        })
        .Detach();
}

} // namespace GreenhouseScene

void RegisterGreenhouseScenes(Platform::Engine::Application& app) {
    app.Scenes().Register(GreenhouseUIManager::SceneName, &GreenhouseScene::Build);
}
