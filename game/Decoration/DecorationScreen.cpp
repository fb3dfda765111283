/*
 * Builds the decoration scene's interface in code and wires it to the display manager passed in,
 * and to the screen manager and menu loader created here on one object. A look is read first, and
 * helpers make texts, buttons, canvases and templates from it. The templates copy the look,
 * because they are stored on the components and used after the build is over. A tap goes from a
 * button's OnClick through a callback that checks a Ref before it calls the component. Parts that
 * appear later are created inactive and handed over through fields.
 */
#include "game/Decoration/DecorationScreen.h"

#include "game/Decoration/ContextMenuButtons.h"
#include "game/Decoration/CreateItemFromMenu.h"
#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationItemTemplates.h"
#include "game/Decoration/DecorationUIManager.h"
#include "game/Decoration/GreenhousePlantDragAndDrop.h"
#include "game/Decoration/LoadDecorationMenuItems.h"
#include "game/UI/ButtonEffects.h"
#include "game/UI/ClassicTemplates.h"
#include "game/UI/ScreenValues.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Layers.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/Rigidbody2D.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/Template.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/ScrollRect.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Render/ParticleSystem.h"
#include "platform/Render/SpriteRenderer.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Orvane::Tessary::UI::ScreenValues;
using Platform::Core::Color;
using Platform::Core::Vector2;

// The look of the screen, each value with its fallback, from assets/ui/Decoration.json.
struct DecorationLook {
    // Layout sizes in this struct are in units of this reference canvas, not in screen pixels. The
    // canvas scaler turns one into the other, so changing the reference rescales everything laid
    // out below it.
    Vector2 canvasReference{720, 1560};
    Color panel{0.99f, 0.96f, 0.9f, 1};
    Color tab{0.93f, 0.87f, 0.76f, 1};
    Color cell{1, 1, 1, 1};
    Color playerCell{0.98f, 0.9f, 0.93f, 1};
    Color button{0.36f, 0.62f, 0.4f, 1};
    Color secondButton{0.45f, 0.55f, 0.7f, 1};
    Color menu{1, 1, 1, 0.95f};
    Color ink{0.22f, 0.22f, 0.22f, 1};
    Color shade{0, 0, 0, 0.6f};
    float panelHeight = 650;
    float tabSize = 72;
    float cellSize = 160;
    float buttonTextSize = 30;
    float menuButtonSize = 84;
    // The default comes from a shared constant, so other code that uses the same constant agrees
    // with the waiting plant's size as long as the settings don't override it.
    float plantScale = GreenhousePlantItemScale;
    std::string indicatorSprite = "Sprites/Decoration/DraggingHand";
    std::string potSprite = "Sprites/Pot_Selection_0";
    std::string sparkleSprite = "Sprites/Sparkle";
    std::string alertSprite = "Sprites/Room/AlertIcon";
    float alertSize = 56;
    std::string sparkleClip = "Audio/Sparkle";
    // Each tab's two pictures: the key with "active" or "inactive" after it.
    std::array<std::string, 9> tabPictures{"Sprites/Decoration/Tab_All_",
                                           "Sprites/Decoration/Tab_Greenhouse_",
                                           "Sprites/Decoration/Tab_Plant_",
                                           "Sprites/Decoration/Tab_Petbed_",
                                           "Sprites/Decoration/Tab_SurfaceItem_",
                                           "Sprites/Decoration/Tab_WallItem_",
                                           "Sprites/Decoration/Tab_Wallpaper_",
                                           "Sprites/Decoration/Tab_Flooring_",
                                           "Sprites/Decoration/Tab_PlayerRequestedItem_"};
};

// Starts from the struct's defaults and passes each field's present value as the fallback of its
// own read. A key that is absent therefore leaves its field as it was, and a new setting needs its
// default in the struct and one read here.
DecorationLook LoadDecorationLook() {
    DecorationLook look;
    const auto file = std::filesystem::path(TESSARY_ASSETS_DIR) / "ui" / "Decoration.json";
    ScreenValues values;
    // A file that can't be loaded is reported on the console and the untouched defaults are
    // returned, so the scene still gets a complete screen. The reads below stand outside the try
    // block, so only the loading itself is covered by it.
    try {
        values = ScreenValues::Load(file);
    } catch (const std::exception& e) {
        Platform::Core::Console::Error("Decoration: " + file.string() + ": " + e.what());
        return look;
    }
    const char* s = "DecorationScreen";
    look.canvasReference.x =
        static_cast<float>(values.Number(s, "canvasReferenceWidth", 360, 2160, look.canvasReference.x));
    look.canvasReference.y =
        static_cast<float>(values.Number(s, "canvasReferenceHeight", 640, 4680, look.canvasReference.y));
    look.panel = values.ColorOf(s, "panelColor", look.panel);
    look.tab = values.ColorOf(s, "tabColor", look.tab);
    look.cell = values.ColorOf(s, "cellColor", look.cell);
    look.playerCell = values.ColorOf(s, "playerCellColor", look.playerCell);
    look.button = values.ColorOf(s, "buttonColor", look.button);
    look.secondButton = values.ColorOf(s, "secondButtonColor", look.secondButton);
    look.menu = values.ColorOf(s, "contextMenuColor", look.menu);
    look.ink = values.ColorOf(s, "textColor", look.ink);
    look.shade = values.ColorOf(s, "dialogueShadeColor", look.shade);
    // The two middle numbers are the bounds of the value. The upper bound here equals the default
    // of 650, so the settings can make the panel lower but not taller than that.
    look.panelHeight = static_cast<float>(values.Number(s, "panelHeight", 300, 650, look.panelHeight));
    look.tabSize = static_cast<float>(values.Number(s, "tabSize", 40, 120, look.tabSize));
    look.cellSize = static_cast<float>(values.Number(s, "cellSize", 80, 190, look.cellSize));
    look.buttonTextSize = static_cast<float>(values.Number(s, "buttonTextSize", 12, 60, look.buttonTextSize));
    look.menuButtonSize =
        static_cast<float>(values.Number(s, "contextMenuButtonSize", 50, 140, look.menuButtonSize));
    look.indicatorSprite = values.Text(s, "draggingIndicatorSprite", look.indicatorSprite);
    look.potSprite = values.Text(s, "greenhousePlantPotSprite", look.potSprite);
    look.plantScale = static_cast<float>(values.Number(s, "greenhousePlantScale", 0.1, 2, look.plantScale));
    look.sparkleSprite = values.Text(s, "sparkleSprite", look.sparkleSprite);
    look.alertSprite = values.Text(s, "unlockAlertSprite", look.alertSprite);
    look.alertSize = static_cast<float>(values.Number(s, "unlockAlertSize", 24, 120, look.alertSize));
    look.sparkleClip = values.Text(s, "furnitureAppearingClip", look.sparkleClip);
    // The order is that of tabPictures, and of the kinds and tab names in BuildDecorationScreen.
    // The four arrays are joined by index alone: entry 1 is the greenhouse in all of them, so a
    // tab has to be added or moved in each at the same place.
    static constexpr std::array<const char*, 9> tabKeys{
        "tabAll",       "tabGreenhouse",  "tabPlant",
        "tabPetbed",    "tabSurfaceItem", "tabWallItem",
        "tabWallpaper", "tabFlooring",    "tabPlayerRequestedItem"};
    for (size_t i = 0; i < tabKeys.size(); ++i)
        look.tabPictures[i] = values.Text(s, tabKeys[i], look.tabPictures[i]);
    return look;
}

// Both anchors are set to one point, which makes the size delta the real size and the position the
// offset of the pivot from that point. With anchor and pivot {1, 1}, position {-30, -40} and size
// {110, 110}, a rectangle ends 30 units from its parent's right edge and starts 40 below the top.
// It adds the RectTransform itself, so the object must not have one yet.
RectTransform& Placed(GameObject& o, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// The text lives on a child that fills the parent, so the parent's rectangle decides where lines
// wrap. With a null key no LocalizedText is added and the text is left for other code to set;
// otherwise the key is looked up in the screen's string table.
Text& Words(GameObject& parent, const std::string& name, float size, Color colour, const char* key,
            bool bold = true) {
    GameObject& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>().Stretch();
    auto& text = o.AddComponent<Text>();
    // A label lies over the button it names. Without this it would be the thing hit by a tap in
    // place of the button below it.
    text.raycastTarget = false;
    text.SetFontSize(size);
    text.SetColor(colour);
    text.SetBold(bold);
    text.SetWrap(true);
    text.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    if (key)
        o.AddComponent<LocalizedText>().SetReference(DecorationStringTable, key);
    return text;
}

// A pill button with its label from the string table; `press` runs on each tap.
Button& PillButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pivot,
                   Vector2 position, Vector2 size, Color colour, float textSize, const char* key,
                   std::function<void()> press) {
    // The label is a child of the button object and fills it, so the size given here bounds both
    // the tap area and the words. The parent decides what the anchor refers to.
    GameObject& o = parent.CreateChild(name);
    Placed(o, anchor, pivot, position, size);
    auto& image = o.AddComponent<Image>();
    image.SetColor(colour);
    image.cornerRadius = Image::Pill;
    auto& button = o.AddComponent<Button>();
    o.AddComponent<Orvane::Tessary::UI::ButtonEffects>();
    // The label's name is the button's name plus "Label", for example "CloseButtonLabel", so a
    // search by the button's name finds the button and not its text.
    Words(o, name + "Label", textSize, Color::White(), key);
    // An empty callback adds no listener, which is how the zoom button is made. Otherwise the
    // returned handle is given up, so nothing here can remove the listener later; that is why the
    // callbacks passed in hold Refs and check them at each tap.
    if (press)
        button.OnClick.Add(std::move(press)).Detach();
    return button;
}

// An unknown layer name gives a negative index. The object then keeps the layer it has, since a
// negative number must not reach SetLayer.
void ToLayer(GameObject& o, const char* name) {
    if (const int layer = Layers::NameToLayer(name); layer >= 0)
        o.SetLayer(layer);
}

// A cell: background, picture (child 0) and count (child 1); the drag component pulls its item out.
Template MenuCell(const DecorationLook& look, const char* name, Color colour) {
    // The look is captured by value: BuildDecorationScreen holds it in a local variable that is
    // gone by the time the menu makes its cells. The colour is a separate parameter because the
    // ordinary and the player-requested cell differ only in it and in the name.
    return Template(name, [look, colour](GameObject& root) {
        // The position stays at zero because the row's layout group places the cells. Only the
        // size matters here, and the height of the cells' view is worked out from the same
        // setting.
        Placed(root, {0, 1}, {0.5f, 0.5f}, {}, {look.cellSize, look.cellSize});
        auto& frame = root.AddComponent<Image>();
        frame.SetColor(colour);
        frame.cornerRadius = 18;
        GameObject& picture = root.CreateChild("Picture");
        auto& pictureRect = picture.AddComponent<RectTransform>();
        pictureRect.Stretch();
        // The picture is inset by 14 units on each side, so a cell of 160 shows it within 132 by
        // 132, and its aspect is kept inside that square.
        pictureRect.SetOffsetMin({14, 14});
        pictureRect.SetOffsetMax({-14, -14});
        auto& image = picture.AddComponent<Image>();
        image.preserveAspect = true;
        image.raycastTarget = false;
        // The count has to stay the second child, after the picture, because it is reached by its
        // index and not by its name. An object inserted before it would shift both.
        GameObject& count = root.CreateChild("Count");
        Placed(count, {1, 0}, {1, 0}, {-8, 6}, {60, 44});
        auto& countText = count.AddComponent<Text>();
        countText.raycastTarget = false;
        countText.SetFontSize(30);
        countText.SetBold(true);
        countText.SetColor(look.ink);
        countText.SetAlignment(Text::HorizontalAlignment::Right, Text::VerticalAlignment::Lower);
        auto& drag = root.AddComponent<CreateItemFromMenu>();
        // The wall and floor templates are fetched when the cell is built, through the application
        // of the cell's own root. Has is asked before Get, so a registry without one of them
        // leaves that field unset and the cell is still made.
        const TemplateRegistry& templates = root.App().Templates();
        if (templates.Has("Prefabs/Rooms/Wall"))
            drag.WallTemplate = templates.Get("Prefabs/Rooms/Wall");
        if (templates.Has("Prefabs/Rooms/Floor"))
            drag.FloorTemplate = templates.Get("Prefabs/Rooms/Floor");
    });
}

Template RequestCell(const DecorationLook& look) {
    // This cell is tapped, not dragged: it carries a button and no CreateItemFromMenu. Code that
    // goes through the cells and expects the drag component on each has to allow for it.
    return Template("PlayerRequestMenuItem", [look](GameObject& root) {
        Placed(root, {0, 1}, {0.5f, 0.5f}, {}, {look.cellSize, look.cellSize});
        auto& frame = root.AddComponent<Image>();
        frame.SetColor(look.secondButton);
        frame.cornerRadius = 18;
        auto& request = root.AddComponent<PlayerRequestMenuItem>();
        auto& button = root.AddComponent<Button>();
        root.AddComponent<Orvane::Tessary::UI::ButtonEffects>();
        // The listener refers to the cell's own component through a Ref, so a tap delivered after
        // the cell was destroyed finds nothing and does nothing.
        Ref<PlayerRequestMenuItem> self(&request);
        button.OnClick
            .Add([self] {
                if (self)
                    self->PlayeRequestItemPressed();
            })
            .Detach();
        Words(root, "RequestLabel", 26, Color::White(), "RequestItem");
    });
}

// The context menu: row 0 (forward, backward) over row 1 (confirm, flip, information); it shrinks to
// the buttons it keeps.
Template ContextMenu(const DecorationLook& look) {
    return Template("ContextMenu", [look](GameObject& root) {
        // The starting size has room for three buttons across and two down with a gap around each:
        // with buttons of 84 it is 3 * 84 + 4 * 10 = 292 wide and 2 * 84 + 3 * 10 = 198 high. The
        // fitter below then takes over both measures.
        const float b = look.menuButtonSize, gap = 10;
        // The pivot is in the middle of the left edge, so the position given to the menu is where
        // its left side starts and it opens to the right. Opening to the left needs the pivot's x
        // changed to 1.
        Placed(root, {0.5f, 0.5f}, {0, 0.5f}, {}, {3 * b + 4 * gap, 2 * b + 3 * gap});
        auto& background = root.AddComponent<Image>();
        background.SetColor(look.menu);
        background.cornerRadius = 24;
        auto& column = root.AddComponent<VerticalLayoutGroup>();
        column.spacing = gap;
        column.padding = {gap, gap, gap, gap};
        auto& fit = root.AddComponent<ContentSizeFitter>();
        fit.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
        fit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        auto& buttons = root.AddComponent<ContextMenuButtons>();
        Ref<ContextMenuButtons> self(&buttons);
        // Capturing by reference is enough here because the lambda is used only while the root is
        // being built. The callbacks made further down outlive the build and capture by value
        // instead.
        auto row = [&](const char* name) -> GameObject& {
            GameObject& r = root.CreateChild(name);
            Placed(r, {0, 1}, {0, 1}, {}, {3 * b + 2 * gap, b});
            r.AddComponent<HorizontalLayoutGroup>().spacing = gap;
            auto& rowFit = r.AddComponent<ContentSizeFitter>();
            rowFit.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
            rowFit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
            return r;
        };
        // Wraps an action on the menu component into a tap callback. The component is reached
        // through the Ref on each tap, so the actions themselves can take a plain reference and
        // need no check. Labels are set at 0.8 of the usual size, 24 for 30, to fit the small
        // square buttons.
        auto menuButton = [&](GameObject& parent, const char* name, Color colour, const char* key,
                              std::function<void(ContextMenuButtons&)> action) -> Button& {
            return PillButton(parent, name, {0, 1}, {0, 1}, {}, {b, b}, colour, look.buttonTextSize * 0.8f,
                              key, [self, action] {
                                  if (ContextMenuButtons* m = self.Get())
                                      action(*m);
                              });
        };
        // The layer row is created before the action row, and the column lays its children out in
        // that order. The rows themselves are not stored in the component, so their names and
        // order are what other code can go by.
        GameObject& layerRow = row("LayerRow");
        buttons.ForwardButton = &menuButton(layerRow, "ForwardButton", look.secondButton, "Forward",
                                            [](ContextMenuButtons& m) { m.ForwardButtonPressed(); });
        buttons.BackwardButton = &menuButton(layerRow, "BackwardButton", look.secondButton, "Backward",
                                             [](ContextMenuButtons& m) { m.BackwardButtonPressed(); });
        GameObject& actionRow = row("ActionRow");
        buttons.ConfrimButton = &menuButton(actionRow, "ConfirmButton", look.button, "Confirm",
                                            [](ContextMenuButtons& m) { m.OKButtonPressed(true); });
        buttons.FlipButton = &menuButton(actionRow, "FlipButton", look.secondButton, "Flip",
                                         [](ContextMenuButtons& m) { m.FlipButtonPressed(); });
        // This is the one button of the menu that gets no field in the component, so it has to be
        // found by its name. Renaming it affects that search and not only the label.
        menuButton(actionRow, "InfoButton", look.secondButton, "Info",
                   [](ContextMenuButtons& m) { m.InfoButtonPressed(); });
    });
}

Template BlackPanel() {
    // Fully opaque and filling its parent, unlike the information dialogue's shade, whose colour
    // is a setting with an alpha of 0.6 by default. It reads nothing from the look and so captures
    // nothing.
    return Template("BlackPanel", [](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        root.AddComponent<Image>().SetColor({0, 0, 0, 1});
    });
}

Template InfoDialogue(const DecorationLook& look) {
    return Template("InfoDialogue", [look](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        auto& info = root.AddComponent<LoadInfoDialogue>();
        // The shade is created before the box, so the box is drawn over it. The component's
        // BlackPanel field points at this shade and not at an object made from the BlackPanel
        // template.
        GameObject& shade = root.CreateChild("GreyBackground");
        shade.AddComponent<RectTransform>().Stretch();
        shade.AddComponent<Image>().SetColor(look.shade);
        info.BlackPanel = &shade;
        GameObject& box = root.CreateChild("DialogueBox");
        Placed(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {600, 720});
        auto& boxImage = box.AddComponent<Image>();
        boxImage.SetColor(look.panel);
        boxImage.cornerRadius = 32;
        info.DialogueBox = &box;
        GameObject& picture = box.CreateChild("ItemImage");
        Placed(picture, {0.5f, 1}, {0.5f, 1}, {0, -40}, {240, 240});
        auto& image = picture.AddComponent<Image>();
        image.preserveAspect = true;
        image.raycastTarget = false;
        info.ItemImage = &image;
        auto text = [&](const char* name, float y, float height, float size, bool bold,
                        const char* key) -> Text& {
            GameObject& o = box.CreateChild(name);
            Placed(o, {0.5f, 1}, {0.5f, 1}, {0, y}, {540, height});
            auto& t = Words(o, std::string(name) + "Text", size, look.ink, key, bold);
            return t;
        };
        // The name and the description get no key, because their words come from the item's
        // record. The player's line has one, since the name is put into a translated sentence.
        info.ItemNameText = &text("ItemName", -300, 60, 38, true, nullptr);
        info.ItemDescText = &text("ItemDesc", -370, 150, 28, false, nullptr);
        info.PlayerNameText = &text("PlayerName", -530, 50, 28, true, "RequestedBy");
        Ref<LoadInfoDialogue> self(&info);
        PillButton(box, "InfoCloseButton", {0.5f, 0}, {0.5f, 0}, {0, 30}, {260, 84}, look.button,
                   look.buttonTextSize, "Close", [self] {
                       if (self)
                           self->CloseButtonPressed();
                   });
    });
}

Template DraggingIndicator(const DecorationLook& look) {
    // "icon" in the name: a greenhouse plant's copy leaves it behind.
    return Template("DraggingHandicon", [look](GameObject& root) {
        // A sprite renderer and not an Image: the hand is an object of the world, not of a canvas.
        // Its place in front therefore comes from the sorting layer and order set below.
        auto& sprite = root.AddComponent<Platform::Render::SpriteRenderer>();
        sprite.SetSprite(Platform::Render::Sprite::FromKey(look.indicatorSprite));
        sprite.SetSortingLayerName("UI");
        sprite.SetSortingOrder(1);
    });
}

Template SurfaceSparkles(const DecorationLook& look) {
    // Child 0 glints where the surface is; child 1 spreads its emission over the surface's width.
    return Template("SurfaceSparkles", [look](GameObject& root) {
        // The loop's order fixes the indices, with "Glints" at 0 and "Spread" at 1. The lookup by
        // index just below relies on it.
        for (const char* name : {"Glints", "Spread"}) {
            GameObject& child = root.CreateChild(name);
            auto& particles = child.AddComponent<Platform::Render::ParticleSystem>();
            particles.SetLoop(true);
            particles.SetStartLifetime(1.2);
        }
        // Only this child gets a sprite of its own, at half size, besides its particles. The other
        // child has nothing to show but what it emits.
        GameObject& glint = root.GetTransform().GetChild(0).GetGameObject();
        glint.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
        glint.AddComponent<Platform::Render::SpriteRenderer>().SetSprite(
            Platform::Render::Sprite::FromKey(look.sparkleSprite));
    });
}

Template GreenhousePlantItem(const DecorationLook& look) {
    return Template("GreenhousePlantMenuItem", [look](GameObject& root) {
        // The layer is set on the root alone, before any child exists. Pieces added later when the
        // plant is drawn need the layer set on themselves.
        ToLayer(root, DecorationUIManager::GreenhousePlantLayer);
        root.GetTransform().SetLocalScale({look.plantScale, look.plantScale, 1});
        auto& sprite = root.AddComponent<Platform::Render::SpriteRenderer>();
        sprite.SetSprite(Platform::Render::Sprite::FromKey(look.potSprite));
        sprite.SetSortingLayerName("Plant");
        sprite.SetSortingOrder(4);
        // The body is added switched off, so the physics does not move the plant while it waits.
        // The box is a trigger: it can be hit and reports overlaps without pushing anything.
        root.AddComponent<Rigidbody2D>().SetEnabled(false);
        auto& box = root.AddComponent<BoxCollider2D>();
        box.isTrigger = true;
        // The box takes the size of the pot's picture. If the sprite couldn't be loaded there is
        // nothing to measure, and the box keeps the size it was created with.
        if (sprite.Sprite())
            box.size = sprite.Sprite()->WorldSize();
        auto& drag = root.AddComponent<GreenhousePlantDragAndDrop>();
        const TemplateRegistry& templates = root.App().Templates();
        // The path is asked from the display manager by item type, so the plant dropped from here
        // uses the same prefab as one restored from the room's records.
        const std::string bench =
            DecorationDisplayManager::PrefabPathFor(DecorationItemType::GreenhousePlantBenchItem);
        if (templates.Has(bench))
            drag.GreenhousePlantBenchItemTemplate = templates.Get(bench);
    });
}

// Canvases are drawn by their sorting order, so the overlay with 5 lies over the interface with 2.
// A match of 0.5 weighs width and height equally: a screen of 1440 by 3120 is twice the default
// reference both ways and gives a scale of 2.
GameObject& DecorationCanvas(Scene& scene, const char* name, int order, Vector2 reference) {
    GameObject& root = scene.CreateGameObject(name);
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>().SetSortingOrder(order);
    auto& scaler = root.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = reference;
    scaler.matchWidthOrHeight = 0.5f;
    return root;
}

} // namespace

// Creates the canvases first, because everything else hangs below them, then the screen component
// with its templates, and then the visible parts from the bottom bar to the plant's row. The scene
// owns all of it; the returned reference is to a component in that scene and must not be kept
// beyond it.
DecorationUIManager& BuildDecorationScreen(Scene& scene, DecorationDisplayManager& manager,
                                           GameObject& sceneElements) {
    const DecorationLook look = LoadDecorationLook();
    GameObject& canvas = DecorationCanvas(scene, "DecorationUICanvas", 2, look.canvasReference);
    GameObject& overlay = DecorationCanvas(scene, "DecorationOverlayCanvas", 5, look.canvasReference);
    manager.UICanvas = &canvas;
    manager.OverlayCanvas = &overlay;

    GameObject& screenObject = scene.CreateGameObject("DecorationUIManager");
    auto& screen = screenObject.AddComponent<DecorationUIManager>();
    manager.DecorationScreen = &screen;
    Ref<DecorationUIManager> self(&screen);
    // Turns a member function of the screen into a tap callback, so the buttons below name only
    // the method. The Ref and the pointer to the method are copied into the callback, which stays
    // valid after this function has returned.
    auto call = [self](void (DecorationUIManager::*action)()) {
        return [self, action] {
            if (DecorationUIManager* s = self.Get())
                (s->*action)();
        };
    };
    screen.SceneElementsObject = &sceneElements;
    screen.UICanvas = &canvas;
    screen.OverlayCanvas = &overlay;
    screen.BlackPanelTemplate = BlackPanel();
    screen.ContextMenuTemplate = ContextMenu(look);
    screen.InfoDialogueTemplate = InfoDialogue(look);
    screen.GreenhousePlantItemTemplate = GreenhousePlantItem(look);
    screen.DraggingIndicatorTemplate = DraggingIndicator(look);
    screen.SurfaceSparkleTemplate = SurfaceSparkles(look);
    // The one template that is not made here: it comes from the shared templates, so the settings
    // read above have no effect on its look.
    screen.PlayerRequestFormTemplate = Orvane::Tessary::UI::ClassicTemplates::Shipped().PlayerRequestDialogue;

    // The bottom buttons of the room seen as it is.
    GameObject& bottom = canvas.CreateChild("ButtonPanel");
    auto& bottomRect = bottom.AddComponent<RectTransform>();
    // The anchors span the parent's bottom edge, so a width delta of 0 means the parent's full
    // width and 170 is the height. The bar follows the screen's real width, unlike the item panel
    // with its fixed one.
    bottomRect.SetAnchors({0, 0}, {1, 0});
    bottomRect.SetPivot({0.5f, 0});
    bottomRect.SetSizeDelta({0, 170});
    PillButton(bottom, "BackToHouseButton", {0, 0.5f}, {0, 0.5f}, {40, 0}, {200, 100}, look.secondButton,
               look.buttonTextSize, "House", call(&DecorationUIManager::BacktoHouseButtonPressed));
    // The reference is kept because the alert below is made a child of this button. The alert is
    // thereby hidden together with the whole bar, whatever its own state is.
    Button& decorate = PillButton(bottom, "DecorateButton", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {280, 110},
                                  look.button, look.buttonTextSize * 1.2f, "Decorate",
                                  call(&DecorationUIManager::DecorationButtonPressed));
    screen.ButtonPanel = &bottom;
    // The alert over the bottom buttons: a covered part of the room the player can now afford to open.
    GameObject& alert = decorate.GetGameObject().CreateChild("AlertIconForUnlockScene");
    auto& alertRect = alert.AddComponent<RectTransform>();
    alertRect.SetAnchors({1, 1}, {1, 1});
    alertRect.SetAnchoredPosition({-12, -12});
    alertRect.SetSizeDelta({look.alertSize, look.alertSize});
    auto& alertImage = alert.AddComponent<Image>();
    alertImage.SetSprite(look.alertSprite, {look.alertSize, look.alertSize});
    alertImage.preserveAspect = true;
    // The alert overlaps the corner of the button. With this off, a tap on it still reaches the
    // button.
    alertImage.raycastTarget = false;
    alert.SetActive(false);
    manager.AlertIconForUnlockScene = &alert;
    manager.SparkleClip = look.sparkleClip;

    // The tap callback is null, so the button does nothing by itself here; the screen receives
    // only the object, to show and hide it.
    Button& zoom = PillButton(canvas, "TopZoomButton", {1, 1}, {1, 1}, {-30, -40}, {110, 110},
                              look.secondButton, look.buttonTextSize, "Zoom", nullptr);
    zoom.GetGameObject().SetActive(false);
    screen.TopZoomButton = &zoom.GetGameObject();

    // The item panel, down out of sight until decoration mode (cut off at the screen's edge).
    GameObject& panelArea = canvas.CreateChild("ItemPanelArea");
    panelArea.AddComponent<RectTransform>().Stretch();
    panelArea.AddComponent<RectMask2D>();
    GameObject& panel = panelArea.CreateChild("ItemPanel");
    // The panel hangs by its bottom edge, and a slide changes only its anchored y between the down
    // and the up constant of the screen. It starts at the down value, the same one a closing slide
    // ends at, so the first opening needs no special case.
    Placed(panel, {0.5f, 0}, {0.5f, 0}, {0, DecorationUIManager::MenuPanelDownYPosition},
           {look.canvasReference.x, look.panelHeight});
    auto& panelImage = panel.AddComponent<Image>();
    panelImage.SetColor(look.panel);
    panelImage.cornerRadius = 28;
    screen.ItemPanel = &panel;

    // The anchor is the panel's top right corner and the pivot the button's lower right one, so
    // the button stands 12 units above the panel and moves along with it.
    Button& close = PillButton(panel, "CloseButton", {1, 1}, {1, 0}, {-20, 12}, {96, 96}, look.secondButton,
                               look.buttonTextSize, "Close", call(&DecorationUIManager::CloseButtonPressed));
    close.GetGameObject().SetActive(false);
    screen.CloseButton = &close.GetGameObject();

    auto& menu = screenObject.AddComponent<LoadDecorationMenuItems>();
    GameObject& tabs = panel.CreateChild("TabGroup");
    // Nine tabs of 72 with eight gaps of 4 take 680 units of the row's 720 - 16 = 704. The rest is
    // shared out at both ends by the centred alignment.
    Placed(tabs, {0.5f, 1}, {0.5f, 1}, {0, -8}, {look.canvasReference.x - 16, look.tabSize});
    auto& tabRow = tabs.AddComponent<HorizontalLayoutGroup>();
    tabRow.spacing = 4;
    tabRow.childAlignment = TextAnchor::MiddleCenter;
    Ref<LoadDecorationMenuItems> menuRef(&menu);
    static constexpr std::array<TabGroupType, 9> kinds{
        TabGroupType::All,       TabGroupType::Greenhouse,  TabGroupType::Plant,
        TabGroupType::Petbed,    TabGroupType::SurfaceItem, TabGroupType::WallItem,
        TabGroupType::Wallpaper, TabGroupType::Flooring,    TabGroupType::PlayerRequestedItem};
    static constexpr std::array<const char*, 9> tabNames{
        "Tab_All",       "Tab_Greenhouse",  "Tab_Plant",
        "Tab_Petbed",    "Tab_SurfaceItem", "Tab_WallItem",
        "Tab_Wallpaper", "Tab_Flooring",    "Tab_PlayerRequestedItem"};
    for (size_t i = 0; i < kinds.size(); ++i) {
        GameObject& tab = tabs.CreateChild(tabNames[i]);
        Placed(tab, {0, 0.5f}, {0.5f, 0.5f}, {}, {look.tabSize, look.tabSize});
        auto& frame = tab.AddComponent<Image>();
        frame.SetColor(look.tab);
        frame.cornerRadius = 14;
        GameObject& picture = tab.CreateChild("Picture");
        auto& pictureRect = picture.AddComponent<RectTransform>();
        pictureRect.Stretch();
        pictureRect.SetOffsetMin({10, 10});
        pictureRect.SetOffsetMax({-10, -10});
        auto& pictureImage = picture.AddComponent<Image>();
        pictureImage.preserveAspect = true;
        pictureImage.raycastTarget = false;
        // The tab's data travels with the tab and is what the menu gets on a tap, so the menu
        // needs no table from buttons to kinds. Frame and picture are given separately, so they
        // can be changed independently.
        auto& data = tab.AddComponent<DecorationUiTabData>();
        data.Type = kinds[i];
        data.UiButtonFrame = &frame;
        data.UiButtonImage = &pictureImage;
        // The entries end in an underscore, so the first tab gives
        // "Sprites/Decoration/Tab_All_active" and "Sprites/Decoration/Tab_All_inactive". A path
        // set in the settings must leave the ending off too.
        data.ActiveButtonSpritePath = look.tabPictures[i] + "active";
        data.InactiveButtonSpritePath = look.tabPictures[i] + "inactive";
        auto& button = tab.AddComponent<Button>();
        tab.AddComponent<Orvane::Tessary::UI::ButtonEffects>();
        Ref<DecorationUiTabData> dataRef(&data);
        // Both Refs are checked, because the menu and the tab are on different objects and either
        // can be gone before the other.
        button.OnClick
            .Add([menuRef, dataRef] {
                if (menuRef && dataRef)
                    menuRef->TabButtonPressed(*dataRef);
            })
            .Detach();
    }

    // The tabs start 8 units below the panel's top, and another 8 are left below them: with tabs
    // of 72 the cells begin at -88. The view is 16 higher than a cell and so ends at -264.
    const float cellsTop = -16 - look.tabSize;
    GameObject& view = panel.CreateChild("CellsView");
    Placed(view, {0.5f, 1}, {0.5f, 1}, {0, cellsTop}, {look.canvasReference.x - 16, look.cellSize + 16});
    // The image is invisible but gives the view a surface to be hit, so a drag that starts between
    // two cells can still scroll the row.
    view.AddComponent<Image>().SetColor({1, 1, 1, 0});
    view.AddComponent<RectMask2D>();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.vertical = false;
    GameObject& content = view.CreateChild("MenuItemContent");
    auto& contentRect = content.AddComponent<RectTransform>();
    // The content is pinned to the view's left edge and stretched over its height. With the pivot
    // on the left as well, it grows to the right as cells are added, and the first cell stays
    // where it was.
    contentRect.SetAnchors({0, 0}, {0, 1});
    contentRect.SetPivot({0, 0.5f});
    contentRect.SetSizeDelta({look.canvasReference.x - 16, 0});
    auto& cellsRow = content.AddComponent<HorizontalLayoutGroup>();
    cellsRow.spacing = 12;
    cellsRow.padding = {12, 12, 8, 8};
    cellsRow.childAlignment = TextAnchor::MiddleLeft;
    // The fitted width decides whether there is anything to scroll. Four cells of 160 need 24 +
    // 640 + 36 = 700 units and fit into the view's 704; five need 24 + 800 + 48 = 872.
    content.AddComponent<ContentSizeFitter>().horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = &contentRect;
    screen.MenuItemContentPanel = &content;

    // The button and the empty panel below share the centre of the cells' view, -88 - 176 / 2 =
    // -176 with the default sizes. They take the place of the cells, so both start hidden and the
    // menu decides which is shown.
    Button& greenhouse =
        PillButton(panel, "GreenhouseButton", {0.5f, 1}, {0.5f, 0.5f},
                   {0, cellsTop - (look.cellSize + 16) / 2}, {380, 100}, look.button, look.buttonTextSize,
                   "VisitGreenhouse", call(&DecorationUIManager::SwitchToGreenhouseButtonPressed));
    greenhouse.GetGameObject().SetActive(false);
    // Index 1 is the greenhouse in the arrays above. If the tabs are put in another order, this
    // index has to follow.
    screen.GreenhouseTabButton = &tabs.GetTransform().GetChild(1).GetGameObject();
    GameObject& empty = panel.CreateChild("GreenhouseEmptyPanel");
    Placed(empty, {0.5f, 1}, {0.5f, 0.5f}, {0, cellsTop - (look.cellSize + 16) / 2}, {600, look.cellSize});
    Words(empty, "GreenhouseEmptyText", look.buttonTextSize, look.ink, "GreenhouseLocked", false);
    empty.SetActive(false);

    // The menu component was added before its parts existed, so it gets them here in one go. The
    // content is the same object as the screen's MenuItemContentPanel: the menu fills it and the
    // screen looks into it.
    menu.TabGroup = &tabs;
    menu.MenuItemContent = &content;
    menu.MenuItemTemplate = MenuCell(look, "DecorationMenuItem", look.cell);
    menu.PlayerMenuItemTemplate = MenuCell(look, "PlayerRequestedMenuItem", look.playerCell);
    menu.PlayerRequestMenuItemTemplate = RequestCell(look);
    menu.GreenhouseButton = &greenhouse.GetGameObject();
    menu.GreenhouseEmptyPanel = &empty;

    // The row under the grown plant brought from the greenhouse.
    GameObject& plantPanel = canvas.CreateChild("GreenhousePlantBottomPanel");
    auto& plantRect = plantPanel.AddComponent<RectTransform>();
    plantRect.SetAnchors({0, 0}, {1, 0});
    plantRect.SetPivot({0.5f, 0});
    plantRect.SetSizeDelta({0, 110});
    // The plant waits between the hint and the button, in sight: only the button takes taps.
    GameObject& hint = plantPanel.CreateChild("GreenhousePlantHint");
    // At a width of 720 the hint covers 20 to 250 and the button 500 to 700, which leaves 250
    // units in between for the plant.
    Placed(hint, {0, 0.5f}, {0, 0.5f}, {20, 0}, {230, 100});
    auto& hintImage = hint.AddComponent<Image>();
    hintImage.SetColor(look.panel.WithAlpha(0.85f));
    hintImage.cornerRadius = 20;
    hintImage.raycastTarget = false;
    Words(hint, "GreenhousePlantHintText", look.buttonTextSize * 0.75f, look.ink, "DragPlantHint", false);
    PillButton(plantPanel, "PutPlantBackButton", {1, 0.5f}, {1, 0.5f}, {-20, 0}, {200, 84}, look.secondButton,
               look.buttonTextSize, "PutBack", call(&DecorationUIManager::CloseGreenhousePlantPanel));
    plantPanel.SetActive(false);
    screen.GreenhousePlantBottomPanel = &plantPanel;
    return screen;
}
