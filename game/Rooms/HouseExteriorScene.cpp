#include "game/Rooms/HouseExteriorScene.h"

// What the exterior's components are injected with.
#include "game/Hub/GameManager.h"
#include "game/Navigation/ISceneTransition.h"
#include "game/Rooms/HouseExteriorUIManager.h"
#include "game/Rooms/RoomPieceTemplates.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/SceneCanvases.h"
#include "platform/Assets/Loader.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <array>
#include <string>

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;

constexpr const char* StringTable = "Rooms";
constexpr Vector2 WindowSize{300, 300};
constexpr Color Sky{0.72f, 0.86f, 0.95f, 1};
constexpr Color Wall{0.96f, 0.86f, 0.7f, 1};
constexpr Color Roof{0.72f, 0.36f, 0.3f, 1};
constexpr Color Frame{0.55f, 0.38f, 0.25f, 1};
constexpr Color Shutter{0.45f, 0.55f, 0.62f, 1};
constexpr Color Glow{1.0f, 0.9f, 0.55f, 1};
constexpr Color Ink{0.22f, 0.2f, 0.25f, 1};
constexpr Color Leaf{0.36f, 0.62f, 0.4f, 1};

// A rectangle of `size` at `position` from the anchor point of its parent, with an image of `color`.
Image& Box(GameObject& o, Vector2 anchor, Vector2 position, Vector2 size, Color color) {
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    auto& image = o.AddComponent<Image>();
    image.SetColor(color);
    return image;
}

// A panel of `color` over the whole parent, inset by `inset`, with the sprite (when given) in its middle;
// taps go to the parent.
GameObject& Picture(GameObject& parent, const std::string& name, const std::string& sprite, Color color,
                    float inset) {
    GameObject& o = parent.CreateChild(name);
    auto& rect = o.AddComponent<RectTransform>();
    rect.Stretch();
    rect.SetSizeDelta({-inset, -inset});
    auto& panel = o.AddComponent<Image>();
    panel.SetColor(color);
    panel.raycastTarget = false;
    if (!sprite.empty()) {
        GameObject& icon = o.CreateChild(name + "Icon");
        auto& iconRect = icon.AddComponent<RectTransform>();
        iconRect.Stretch();
        iconRect.SetSizeDelta({-40, -40});
        auto& image = icon.AddComponent<Image>();
        image.SetSprite(sprite, {WindowSize.x - inset - 40, WindowSize.y - inset - 40});
        image.preserveAspect = true;
        image.raycastTarget = false;
    }
    return o;
}

Text& Label(GameObject& parent, const std::string& name, float size, Color color, const char* key) {
    GameObject& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>().Stretch();
    Text& text = o.AddComponent<Text>();
    text.raycastTarget = false;
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetBold(true);
    text.SetWrap(true);
    text.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    o.AddComponent<LocalizedText>().SetReference(StringTable, key);
    return text;
}

// One window: its frame takes the taps; the four looks lie over it, the locked one shown.
LoadHouseWindow& Window(GameObject& group, int index, Vector2 position) {
    GameObject& o = group.CreateChild("Window" + std::to_string(index));
    Box(o, {0.5f, 0.5f}, position, WindowSize, Frame);
    auto& window = o.AddComponent<LoadHouseWindow>();
    GameObject& preview = Picture(o, "RoomPreview", "Sprites/House/WindowLight", Glow, 36);
    GameObject& open = o.CreateChild("OpenWindow");
    Box(open, {0.5f, 0}, {0, 30}, {WindowSize.x - 20, 40}, Frame).raycastTarget = false;
    GameObject& locked = Picture(o, "ClosedWindow_Locked", "Sprites/House/WindowLocked", Shutter, 36);
    GameObject& unlockable =
        Picture(o, "ClosedWindow_Unlockable", "Sprites/House/WindowUnlockable", Glow, 36);
    preview.SetActive(false);
    open.SetActive(false);
    unlockable.SetActive(false);
    window.ClosedWindow_Locked = &locked;
    window.ClosedWindow_Unlockable = &unlockable;
    window.RoomPreview = &preview;
    window.OpenWindow = &open;
    window.PressedUnlockedWindowSprite = "Sprites/House/WindowPressed";
    window.PressedOpenWindowSprite = "Sprites/House/WindowPressed";
    Ref<LoadHouseWindow> self(&window);
    o.AddComponent<Button>()
        .OnClick
        .Add([self] {
            if (self)
                self->WindowPressed();
        })
        .Detach();
    return window;
}

void BuildHouseExterior(Scene& scene) {
    scene.CreateGameObject("SceneContext").AddComponent<SceneContext>();
    scene.CreateGameObject("BackButtonManager").AddComponent<Orvane::Tessary::BackButtonManager>();
    Orvane::Tessary::UI::AddSceneCanvases(scene);
    GameObject& root = scene.CreateGameObject("HouseExteriorCanvas");
    Orvane::Tessary::UI::ScreenCanvas(root, 0);
    GameObject& sky = root.CreateChild("Sky");
    sky.AddComponent<RectTransform>().Stretch();
    sky.AddComponent<Image>().SetColor(Sky);

    GameObject& title = root.CreateChild("Title");
    Box(title, {0.5f, 1}, {0, -200}, {900, 160}, {0, 0, 0, 0}).raycastTarget = false;
    Label(title, "TitleText", 76, Ink, "HouseTitle");

    GameObject& roof = root.CreateChild("Roof");
    Box(roof, {0.5f, 0.5f}, {0, 680}, {1000, 380}, Roof).raycastTarget = false;
    GameObject& house = root.CreateChild("House");
    Box(house, {0.5f, 0.5f}, {0, -60}, {900, 1100}, Wall).raycastTarget = false;

    // Five windows in display order: two rows of two, then the attic window under the roof.
    GameObject& windows = house.CreateChild("WindowGroup");
    windows.AddComponent<RectTransform>().Stretch();
    const std::array<Vector2, 5> positions{{{-210, 330}, {210, 330}, {-210, -30}, {210, -30}, {0, 760}}};
    for (size_t i = 0; i < positions.size(); ++i)
        Window(windows, static_cast<int>(i), positions[i]);

    GameObject& door = house.CreateChild("HomeWindow");
    Box(door, {0.5f, 0}, {0, 170}, {240, 340}, Frame);
    Picture(door, "Door", "Sprites/House/Door", {0.7f, 0.5f, 0.34f, 1}, 0);
    auto& doorButton = door.AddComponent<Button>();

    GameObject& home = root.CreateChild("HomeButton");
    Box(home, {0, 0}, {190, 180}, {280, 140}, Leaf).cornerRadius = Image::Pill;
    auto& homeButton = home.AddComponent<Button>();
    Label(home, "HomeButtonLabel", 44, Color::White(), "Home");

    GameObject& controller = scene.CreateGameObject("HouseExteriorUIManager");
    auto& manager = controller.AddComponent<HouseExteriorUIManager>();
    manager.WindowGroupObject = &windows;
    manager.HomeButton = &home;
    manager.HomeWindow = &door;
    Ref<HouseExteriorUIManager> self(&manager);
    for (Button* button : {&homeButton, &doorButton})
        button->OnClick
            .Add([self] {
                if (self)
                    self->SwitchToHomeScene();
            })
            .Detach();
#ifdef TESSARY_DEV_TOOLS
    GameObject& crafty = root.CreateChild("DebugUnlockCraftyRoom");
    Box(crafty, {1, 0}, {-190, 180}, {280, 140}, Shutter).cornerRadius = Image::Pill;
    Label(crafty, "DebugUnlockCraftyRoomLabel", 34, Color::White(), "DebugUnlockCraftyRoom");
    crafty.AddComponent<Button>()
        .OnClick
        .Add([self] {
            if (self)
                self->DEBUG_UnlockCraftyRoom();
        })
        .Detach();
#endif
}

} // namespace

void RegisterHouseExteriorScene(Application& app) {
    app.Scenes().Register(HouseExteriorUIManager::SceneName, &BuildHouseExterior);
    RegisterRoomPieceTemplates(app.Templates());
}
