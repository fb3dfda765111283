/*
 * Assembles the friendship garden scene in code, from its cameras and canvas to the friends'
 * plots, the player's own plot, the signpost and the buttons. Registration stores the builder
 * under SceneName; once run, the builder loads a GardenLook and passes it by reference to the
 * helpers, while the screen templates keep their own copy. The helpers create object subtrees and
 * hand back pointers to the parts, which the builder wires into the controllers' fields. The
 * context and its installers come before the plots, because the camera service and the garden
 * controller collect plots as they are made. BuildGardenEntry stands apart: it adds the button
 * that loads this scene to a parent built elsewhere.
 */
#include "game/Multiplayer/FriendshipGarden/FriendshipGardenScene.h"

#include "game/Actions/TriggerActionsOnPressed.h"
#include "game/Analytics/IService.h"
#include "game/CameraService/CameraService.h"
#include "game/CameraService/CameraTarget.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/Hub/GameManager.h"
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/Controller.h"
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/SaveData.h"
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/StickerContainer.h"
#include "game/Multiplayer/FriendshipGarden/Breadcrumbs.h"
#include "game/Multiplayer/FriendshipGarden/Controller.h"
#include "game/Multiplayer/FriendshipGarden/CurrentPlayerPlot.h"
#include "game/Multiplayer/FriendshipGarden/FriendshipPlot.h"
#include "game/Multiplayer/FriendshipGarden/GardenContent.h"
#include "game/Multiplayer/FriendshipGarden/GardenController.h"
#include "game/Multiplayer/FriendshipGarden/HideElements/HideElements.h"
#include "game/Multiplayer/FriendshipGarden/NpcFriendExperimentController.h"
#include "game/Multiplayer/FriendshipGarden/Requests/GardenButtons.h"
#include "game/Multiplayer/FriendshipGarden/Requests/RequestScreens.h"
#include "game/Multiplayer/FriendshipGarden/SignpostAnimation.h"
#include "game/Multiplayer/FriendshipGarden/StickerPicker.h"
#include "game/Multiplayer/FriendshipGarden/WaterButton.h"
#include "game/Navigation/ISceneTransition.h"
#include "game/Navigation/LoadSceneAction.h"
#include "game/PlayerState/IExperiments.h"
#include "game/PlayerState/SimpleData.h"
#include "game/PlayerState/SimpleDataBinders.h"
#include "game/Social/IManager.h"
#include "game/Telemetry/IBackend.h"
#include "game/UI/BackButton/BackButtonBehaviours.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/ButtonEffects.h"
#include "game/UI/CanvasGroupDisplay.h"
#include "game/UI/DisplayableScreen/DisplayableScreenRoot.h"
#include "game/UI/DisplayableScreen/HideScreen.h"
#include "game/UI/OnButtonBase.h"
#include "game/UI/SceneCanvases.h"
#include "game/UI/SceneKit.h"
#include "game/UI/ScreenValues.h"
#include "platform/Audio/AudioSource.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"
#include "platform/DI/SignalBus.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/VirtualCamera.h"
#include "platform/Media/Skeleton.h"
#include "platform/Render/Sprite.h"
#include "platform/Render/SpriteRenderer.h"
#include "platform/Yarn/DialogueRunner.h"

#include <filesystem>
#include <functional>
#include <string>

namespace Orvane::Tessary::FriendshipGarden {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;
using Screen = UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>;

// One name for the string table, so that texts made by Words and buttons made by PillButton look
// up their keys in the same place.
constexpr const char* GardenStrings = GardenContent::StringTable;
constexpr const char* FlowerSkeleton = "Skeletons/GardenFlower";
constexpr const char* CritterSkeleton = "Skeletons/GardenCritter";
constexpr const char* SignpostSkeleton = "Skeletons/GardenSignpost";
constexpr const char* WateringSound = "Audio/Watering";

// The tunable values of the scene, with defaults that make a complete layout by themselves. Load
// replaces them from the scene's JSON file. The struct holds plain values and strings, so a
// template can capture a copy that stays valid after the builder returns.
struct GardenLook {
    Color background{0.78f, 0.9f, 0.72f, 1};
    Color bed{0.55f, 0.4f, 0.3f, 1};
    Color ink{0.2f, 0.24f, 0.18f, 1};
    Color panel{1, 0.98f, 0.94f, 1};
    Color button{0.42f, 0.62f, 0.4f, 1};
    Color shade{0, 0, 0, 0.55f};
    Color nameplate{1, 1, 1, 0.85f};
    // Positions and sizes up to nameplateOffset are in world units, and pixelsPerUnit turns them
    // into canvas units. The three text sizes below belong to the canvas already and are not
    // scaled by it.
    float columnX = 1.2f, rowTop = 3.0f, rowStep = 1.5f, playerY = -3.05f, closeUpSize = 2.4f;
    float flowerScale = 0.75f, nameplateOffset = 0.78f, pixelsPerUnit = 234;
    float textSize = 40, titleSize = 56, nameSize = 34;
    std::string ftueDialogNode = "FriendshipGarden_FirstTime";
    std::string wateringFtueNode = "FriendshipGarden_WateringLesson";
    int msDelayAfterWatering = 3000, msDisplayStickerTime = 5000;

    // Starts from the defaults and overwrites them field by field. An unreadable file costs the
    // custom values but not the scene, since the defaults are returned as they stand.
    static GardenLook Load() {
        GardenLook look;
        UI::ScreenValues values;
        try {
            // The try block covers just the reading of the file. An exception here is logged and
            // ends the load before a field of look has changed, so the result is never a mix of
            // defaults and half-read values.
            values = UI::ScreenValues::Load(std::filesystem::path(TESSARY_ASSETS_DIR) / "scenes" /
                                            "FriendshipGarden.json");
        } catch (const std::exception& e) {
            Platform::Core::Console::Error(std::string("The garden scene's values cannot be read: ") +
                                           e.what());
            return look;
        }
        const char* colours = "Colors";
        // Each pair ties a JSON key to the address of the field it fills. The field's present
        // value goes in as the last argument and the result is written back through the pointer,
        // so a new colour needs a field and a pair here.
        for (auto [key, colour] : {std::pair{"background", &look.background},
                                   {"bed", &look.bed},
                                   {"ink", &look.ink},
                                   {"panel", &look.panel},
                                   {"button", &look.button},
                                   {"shade", &look.shade},
                                   {"nameplate", &look.nameplate}})
            *colour = values.ColorOf(colours, key, *colour);
        // Passes the allowed range and the field's present value along with the key, then narrows
        // the result to float. The lower bounds above zero matter for rowStep and columnX, which
        // keep plots apart, and for closeUpSize and pixelsPerUnit, which act as a camera size and
        // a scale.
        const auto number = [&](const char* key, float& value, double min, double max) {
            value = static_cast<float>(values.Number("Layout", key, min, max, value));
        };
        number("columnX", look.columnX, 0.2, 5);
        number("rowTop", look.rowTop, -5, 5);
        number("rowStep", look.rowStep, 0.2, 5);
        number("playerY", look.playerY, -5, 5);
        number("closeUpSize", look.closeUpSize, 0.5, 5);
        number("flowerScale", look.flowerScale, 0.1, 3);
        number("nameplateOffset", look.nameplateOffset, 0, 3);
        number("pixelsPerUnit", look.pixelsPerUnit, 10, 1000);
        number("textSize", look.textSize, 12, 200);
        number("titleSize", look.titleSize, 12, 200);
        number("nameSize", look.nameSize, 12, 200);
        look.ftueDialogNode = values.Text("Scene", "ftueDialogNode", look.ftueDialogNode);
        look.wateringFtueNode = values.Text("Scene", "wateringFtueNode", look.wateringFtueNode);
        // Both delays are whole milliseconds with bounds of 0 and 60000, so a configured delay can
        // be nothing at all or up to one minute.
        look.msDelayAfterWatering =
            values.WholeNumber("Scene", "msDelayAfterWatering", 0, 60000, look.msDelayAfterWatering);
        look.msDisplayStickerTime =
            values.WholeNumber("Scene", "msDisplayStickerTime", 0, 60000, look.msDisplayStickerTime);
        return look;
    }
    // Fills two columns from the top down: even spots go left, odd spots right, and the integer
    // division gives both spots of a pair the same row. With the defaults, spot 0 is at (-1.2,
    // 3.0), spot 1 at (1.2, 3.0) and spot 5 at (1.2, 0). Spots 6 and 7 land at y -1.5; a further
    // row would land at -3.0, where its colliders would overlap that of the player's plot at y
    // -3.05.
    Vector2 PlotPosition(int spot) const {
        return {spot % 2 == 0 ? -columnX : columnX, rowTop - rowStep * static_cast<float>(spot / 2)};
    }
    // Scales without an offset, so it holds for a canvas position measured from the centre while
    // the camera looks at the world origin, as the primary camera here does. With the default 234,
    // x 1.2 becomes 280.8. Changing the primary camera's position or view size means changing
    // pixelsPerUnit or this mapping too.
    Vector2 OnCanvas(Vector2 world) const { return {world.x * pixelsPerUnit, world.y * pixelsPerUnit}; }
    // The values are matched by position, so their order must follow the fields of
    // RequestScreens::Look. The three sizes are plain floats, and swapping two of them would still
    // compile.
    RequestScreens::Look ForRequests() const { return {ink, panel, button, textSize, titleSize, nameSize}; }
};

namespace Kit = UI::SceneKit;
using Kit::Place;

// A plain text (names and codes are other players' data); localized when a key is given.
Text& Words(GameObject& parent, const std::string& name, Vector2 position, Vector2 size, float fontSize,
            Color colour, const char* key) {
    return Kit::Words(parent, name, position, size, fontSize, colour, GardenStrings, key, Kit::Markup::Plain);
}

// A text filled from the screen's keyed strings (plain: names and codes are other players' data).
Text& BoundWords(GameObject& parent, const std::string& key, Vector2 position, Vector2 size, float fontSize,
                 Color colour) {
    // The null key leaves the text without a fixed string, because the component added next
    // supplies the content. The same key names the object and selects the data, so "Nickname"
    // yields an object called "NicknameText".
    Text& text = Words(parent, key + "Text", position, size, fontSize, colour, nullptr);
    text.GetGameObject().AddComponent<PlayerState::StringToUIText>(key);
    return text;
}

// A localized text whose reference comes from the screen's keyed data.
Text& BoundLocalized(GameObject& parent, const std::string& key, Vector2 position, Vector2 size,
                     float fontSize, Color colour) {
    // Made without a key for the same reason as in BoundWords, but here the data holds a reference
    // to a localized string. A LocalizedText therefore sits on the object next to the binder, to
    // turn that reference into words.
    Text& text = Words(parent, key + "Text", position, size, fontSize, colour, nullptr);
    text.GetGameObject().AddComponent<LocalizedText>();
    text.GetGameObject().AddComponent<PlayerState::LocalizedStringToLocalizedStringEvent>(key);
    return text;
}

// Applies the garden's button colour, text size and string table. The key may be null for a button
// whose label is filled later, as the water button of the friend details does. The position counts
// from the anchor, so with anchor (1, 1) negative offsets move inward from the top right corner.
Button& PillButton(GameObject& parent, const GardenLook& look, const std::string& name, const char* key,
                   Vector2 anchor, Vector2 position, Vector2 size) {
    return Kit::PillButton(parent, {look.button, look.textSize, GardenStrings, Kit::Markup::Plain}, name, key,
                           anchor, position, size);
}

// A screen of the garden: the dim backdrop, a panel and its close button.
GameObject& GardenPanel(GameObject& root, const GardenLook& look, Vector2 size, const char* titleKey) {
    // Comes first because callers depend on it: StickerChoiceScreen fetches an ObjectContext from
    // this root right after GardenPanel returns and uses it without a null check.
    UI::DisplayableScreen::MakeScreenRoot(root);
    GameObject& shade = root.CreateChild("Shade");
    shade.AddComponent<RectTransform>().Stretch();
    shade.AddComponent<Image>().SetColor(Color{0, 0, 0, 0.01f});
    GameObject& panel = root.CreateChild("Panel");
    // Anchored to the bottom centre. Half the height plus 80 leaves a gap of 80 under the panel
    // whatever its height: a panel 760 high has its centre at 460 and its lower edge at 80.
    Place(panel, {0.5f, 0}, {0, size.y / 2 + 80}, size);
    auto& image = panel.AddComponent<Image>();
    image.SetColor(look.panel);
    image.cornerRadius = 48;
    // A null title key skips the heading. The friend details use this to put the friend's nickname
    // at the top instead.
    if (titleKey)
        Words(panel, "Title", {0, size.y / 2 - 80}, {size.x - 200, 90}, look.titleSize, look.ink, titleKey)
            .SetBold(true);
    Button& close = PillButton(panel, look, "CloseButton", "Close", {1, 1}, {-90, -70}, {120, 90});
    close.GetGameObject().AddComponent<UI::DisplayableScreen::HideScreen>();
    return panel;
}

// Describes one sticker choice; the picker controller holds the template and the row to put the
// toggles in. The lambda copies look because it can run after the scene builder's local has gone.
Template StickerToggleTemplate(const GardenLook& look) {
    return Template("StickerToggle", [look](GameObject& root) {
        auto& rect = root.AddComponent<RectTransform>();
        rect.SetSizeDelta({140, 140});
        root.AddComponent<LayoutElement>().preferredWidth = 140;
        auto& background = root.AddComponent<Image>();
        background.SetColor(Color{0.93f, 0.95f, 0.9f, 1});
        background.cornerRadius = 30;
        GameObject& ring = root.CreateChild("Chosen");
        ring.AddComponent<RectTransform>().Stretch();
        auto& ringImage = ring.AddComponent<Image>();
        // Takes the button colour at 0.45 opacity so that the background shows through. The ring
        // is created before the picture, which puts it behind the sticker.
        ringImage.SetColor(Color{look.button.r, look.button.g, look.button.b, 0.45f});
        ringImage.cornerRadius = 30;
        // The ring and the picture both ignore raycasts, leaving the background image on the root
        // to receive the tap for the toggle.
        ringImage.raycastTarget = false;
        GameObject& picture = root.CreateChild("StickerImage");
        Place(picture, {0.5f, 0.5f}, {0, 0}, {110, 110});
        auto& sprite = picture.AddComponent<Image>();
        sprite.preserveAspect = true;
        sprite.raycastTarget = false;
        auto& toggle = root.AddComponent<Toggle>();
        // The toggle's graphic is the ring, so the mark follows the toggle's on state without
        // further code.
        toggle.graphic = &ringImage;
        auto& sticker = root.AddComponent<StickerToggle>();
        sticker.toggle = &toggle;
        sticker.stickerImage = &sprite;
    });
}

// The second step of watering, opened from the friend details through stickerPickerTemplate. It
// combines a row of sticker toggles with a send button that carries the same WaterButton component
// as the first step, here without a picker template of its own.
Screen StickerChoiceScreen(const GardenLook& look) {
    return Screen(Template("StickerChoiceScreen", [look](GameObject& root) {
        GameObject& panel = GardenPanel(root, look, {980, 760}, "StickerChoiceTitle");
        GameObject& row = panel.CreateChild("Stickers");
        Place(row, {0.5f, 0.5f}, {0, 40}, {900, 160});
        auto& layout = row.AddComponent<HorizontalLayoutGroup>();
        // The row is 900 wide and a toggle 140. Six toggles with five gaps of 8 take 880 and fit;
        // a seventh would need 1028, so more stickers call for a wider row or smaller toggles.
        layout.spacing = 8;
        layout.childAlignment = TextAnchor::MiddleCenter;
        // The group is handed to the picker rather than to the toggles, which do not exist yet at
        // this point.
        auto& group = row.AddComponent<ToggleGroup>();
        auto& picker = root.GetComponent<ObjectContext>()->AddInstaller<StickerPickerController>();
        picker.container = &row;
        picker.toggleGroup = &group;
        picker.stickerToggleTemplate = StickerToggleTemplate(look);
        Button& water =
            PillButton(panel, look, "SendWaterButton", "WaterSend", {0.5f, 0}, {0, 130}, {520, 130});
        water.GetGameObject().AddComponent<WaterButton>();
    }));
}

// The card of one friend. Its texts hold no friend data themselves: they are bound by the keys
// Nickname, FriendCode, FlowerName, FriendshipDuration and WaterButtonString, so whoever opens the
// screen must supply values under exactly these names.
Screen FriendDetailsScreen(const GardenLook& look) {
    return Screen(Template("FriendDetailsScreen", [look](GameObject& root) {
        GameObject& panel = GardenPanel(root, look, {980, 860}, nullptr);
        BoundWords(panel, "Nickname", {0, 320}, {760, 90}, look.titleSize, look.ink).SetBold(true);
        BoundWords(panel, "FriendCode", {0, 240}, {760, 60}, look.nameSize, look.ink);
        BoundLocalized(panel, "FlowerName", {0, 140}, {760, 80}, look.textSize, look.ink);
        // This text has a fixed key, unlike the ones above. The data supplies just a variable for
        // the sentence, so the wording and its plural forms can stay in the string table.
        Text& days = Words(panel, "FriendshipDurationText", {0, 50}, {760, 70}, look.nameSize, look.ink,
                           "FriendshipDays");
        days.GetGameObject().AddComponent<PlayerState::SetLocalizedStringEventVariable>("FriendshipDuration");
        Button& water = PillButton(panel, look, "WaterButton", nullptr, {0.5f, 0}, {0, 150}, {620, 130});
        // Relies on PillButton making the label its first child. Since the button was made without
        // a key, the localization parts are added here by hand, which lets the wording change
        // between the default and the disabled text.
        GameObject& label = water.GetTransform().GetChild(0).GetGameObject();
        label.AddComponent<LocalizedText>();
        label.AddComponent<PlayerState::LocalizedStringToLocalizedStringEvent>("WaterButtonString");
        water.GetGameObject().AddComponent<WaterButton>().stickerPickerTemplate = StickerChoiceScreen(look);
        RequestScreens::AddRemoveButton(panel, look.ForRequests(), {0, 330});
    }));
}

// The developers' letter: its button, in the reduced first-time flow, leads to an empty bed.
Screen DevLetterScreen(const GardenLook& look) {
    // The button carries two components: HideScreen closes the letter, and LetterFromDevButton
    // holds the follow-up and the alternative label.
    return Screen(Template("DevLetterScreen", [look](GameObject& root) {
        GameObject& panel = GardenPanel(root, look, {980, 760}, "DevLetterTitle");
        Words(panel, "Body", {0, 20}, {820, 240}, look.textSize, look.ink, "DevLetterBody");
        Button& button = PillButton(panel, look, "LetterFromDevButton", "DevLetterButton", {0.5f, 0},
                                    {0, 110}, {560, 120});
        button.GetGameObject().AddComponent<UI::DisplayableScreen::HideScreen>();
        auto& letter = button.GetGameObject().AddComponent<LetterFromDevButton>();
        letter.experimentButtonText = {"Garden", "DevLetterButtonExperiment"};
        // Finds the label by its LocalizedText, so the button must have been made with a string
        // key before this line.
        letter.buttonText = button.GetGameObject().GetComponentInChildren<LocalizedText>();
    }));
}

// The player's own card. It reads the same keys as the friend details, Nickname, FriendCode and
// FlowerName, but has no watering or removal.
Screen PlayerCardScreen(const GardenLook& look) {
    return Screen(Template("PlayerCardScreen", [look](GameObject& root) {
        GameObject& panel = GardenPanel(root, look, {980, 620}, "PlayerCardTitle");
        BoundWords(panel, "Nickname", {0, 90}, {760, 90}, look.titleSize, look.ink).SetBold(true);
        BoundWords(panel, "FriendCode", {0, 0}, {760, 60}, look.nameSize, look.ink);
        BoundLocalized(panel, "FlowerName", {0, -100}, {760, 80}, look.textSize, look.ink);
    }));
}

// One flower with its bed, collider, highlight and close-up camera, at a world position.
GameObject& FlowerBed(Scene& scene, const GardenLook& look, const std::string& name, Vector2 at,
                      Platform::Media::SkeletonAnimation*& flower,
                      Platform::Render::SpriteRenderer*& highlight, CameraService::CameraTarget*& target) {
    GameObject& plot = scene.CreateGameObject(name);
    plot.GetTransform().SetPosition({at.x, at.y, 0});
    // The collider is the tap area. At 1.9 by 1.35 it stays clear of its neighbours with the
    // default spacing: columns are 2.4 apart, leaving 0.5, and rows 1.5 apart, leaving 0.15. A
    // smaller rowStep or columnX can make the areas overlap.
    plot.AddComponent<BoxCollider2D>().size = {1.9f, 1.35f};
    GameObject& bed = plot.CreateChild("Bed");
    bed.GetTransform().SetLocalPosition({0, -0.35f, 0});
    auto& soil = bed.AddComponent<Platform::Render::SpriteRenderer>();
    soil.SetSprite(Platform::Render::Sprite::FromKey("Sprites/Garden/Bed"));
    // Sorting orders stack the scene from back to front: soil 1, highlight 2, flower 5, signpost
    // 6, sticker indicator 8, bubble and critter 9, sticker 10. A new sprite needs a number that
    // fits between these.
    soil.SetSortingOrder(1);
    GameObject& glow = plot.CreateChild("Highlight");
    glow.GetTransform().SetLocalPosition({0, -0.1f, 0});
    glow.GetTransform().SetLocalScale({1.3f, 1.3f, 1});
    highlight = &glow.AddComponent<Platform::Render::SpriteRenderer>();
    highlight->SetSprite(Platform::Render::Sprite::FromKey("Sprites/Garden/Highlight"));
    highlight->SetSortingOrder(2);
    // White at zero opacity: the glow exists from the start but is invisible until its alpha is
    // raised.
    highlight->SetColor(Color{1, 1, 1, 0});
    GameObject& bloom = plot.CreateChild("Flower");
    bloom.GetTransform().SetLocalPosition({0, 0.05f, 0});
    bloom.GetTransform().SetLocalScale({look.flowerScale, look.flowerScale, 1});
    flower = &bloom.AddComponent<Platform::Media::SkeletonAnimation>();
    flower->SetSortingOrder(5);
    flower->Skeleton().SetSkeletonData(FlowerSkeleton);
    flower->Skeleton().SetStartingAnimation("empty", true);
    // Empty until the garden knows who grows here.
    flower->SetEnabled(false);
    GameObject& camera = scene.CreateGameObject(name + "Camera");
    // The plot in the upper half of the close-up, above the card that opens below it.
    camera.GetTransform().SetPosition({at.x, at.y - 0.35f * look.closeUpSize, -10});
    auto& virtualCamera = camera.AddComponent<VirtualCamera>();
    virtualCamera.orthographicSize = look.closeUpSize;
    // Starts below the primary camera, which gets the Focused priority, so the scene opens on the
    // whole garden.
    virtualCamera.SetPriority(CameraService::CameraService::Unfocused);
    target = &camera.AddComponent<CameraService::CameraTarget>();
    // The plot's name doubles as the camera key, so two plots must not share a name.
    target->key = name;
    return plot;
}

// The bubble above a friend's plot with the stickers they sent, and the critter that brings them.
BlossomBoosts::StickerContainer& StickerBubble(GameObject& plot) {
    GameObject& o = plot.CreateChild("StickerContainer");
    o.GetTransform().SetLocalPosition({-0.45f, 0.75f, 0});
    auto& container = o.AddComponent<BlossomBoosts::StickerContainer>();
    GameObject& bubble = o.CreateChild("DialogueBubble");
    bubble.GetTransform().SetLocalScale({0.55f, 0.55f, 1});
    auto& bubbleSprite = bubble.AddComponent<Platform::Render::SpriteRenderer>();
    bubbleSprite.SetSprite(Platform::Render::Sprite::FromKey("Sprites/Garden/StickerBubble"));
    bubbleSprite.SetSortingOrder(9);
    GameObject& sticker = o.CreateChild("StickerImage");
    sticker.GetTransform().SetLocalPosition({0, 0.03f, 0});
    sticker.GetTransform().SetLocalScale({0.36f, 0.36f, 1});
    auto& stickerSprite = sticker.AddComponent<Platform::Render::SpriteRenderer>();
    stickerSprite.SetSortingOrder(10);
    GameObject& critter = o.CreateChild("Critter");
    critter.GetTransform().SetLocalPosition({-0.42f, -0.3f, 0});
    critter.GetTransform().SetLocalScale({0.35f, 0.35f, 1});
    auto& critterAnimation = critter.AddComponent<Platform::Media::SkeletonAnimation>();
    critterAnimation.SetSortingOrder(9);
    critterAnimation.Skeleton().SetSkeletonData(CritterSkeleton);
    // Out of sight until it brings a sticker.
    critterAnimation.SetEnabled(false);
    container.dialogueBubble = &bubbleSprite;
    container.stickerImage = &stickerSprite;
    container.critter = &critterAnimation;
    return container;
}

// A hint mark of the reduced first-time flow: a dot in the corner of a new element.
Breadcrumb& HintMark(GameObject& element, const std::string& name, int32_t id, Vector2 corner) {
    GameObject& o = element.CreateChild(name);
    Place(o, {0.5f, 0.5f}, corner, {44, 44});
    GameObject& dot = o.CreateChild("Dot");
    dot.AddComponent<RectTransform>().Stretch();
    auto& image = dot.AddComponent<Image>();
    image.SetColor(Color{0.93f, 0.36f, 0.3f, 1});
    image.cornerRadius = Image::Pill;
    image.raycastTarget = false;
    auto& mark = o.AddComponent<Breadcrumb>();
    mark.id = id;
    mark.image = &dot;
    return mark;
}

// A plot's response to a change of state: a once-off animation of its flower.
std::function<void()> PlayOnce(FriendshipPlot& plot, std::string animation) {
    // Holds a Ref instead of the raw pointer and looks it up at each call, so a callback that
    // outlives its plot does nothing. The animation name is moved into the closure, which owns it.
    return [plot = Ref<FriendshipPlot>(&plot), animation = std::move(animation)] {
        if (auto* p = plot.Get())
            p->PlayOnceOffAnim(animation);
    };
}

// A nameplate on the canvas under a plot, fading with the focus and the cinematics.
Text& Nameplate(GameObject& canvas, const GardenLook& look, const std::string& name, Vector2 world,
                GameObject*& plate) {
    GameObject& o = canvas.CreateChild(name + "Nameplate");
    // Converts the plot's world position, lowered by nameplateOffset, to the canvas. By default
    // the plate of spot 0 lies at (-280.8, 519.48), from x -1.2 and y 3.0 - 0.78 = 2.22.
    Place(o, {0.5f, 0.5f}, look.OnCanvas({world.x, world.y - look.nameplateOffset}), {360, 64});
    auto& group = o.AddComponent<CanvasGroup>();
    // Plates lie over the lower part of the plot's tap area. Letting rays through keeps a tap on
    // the name from being swallowed before it reaches the plot.
    group.blocksRaycasts = false;
    auto& image = o.AddComponent<Image>();
    image.SetColor(look.nameplate);
    image.cornerRadius = Image::Pill;
    image.raycastTarget = false;
    Text& text = Words(o, "NameText", {0, 0}, {340, 60}, look.nameSize, look.ink, nullptr);
    text.SetBold(true);
    auto& hide = o.AddComponent<HideElements::HideNameplate>();
    hide.nameplate = &group;
    hide.text = &text;
    // Hidden until a name is known. The caller gets the object through plate to switch it on, and
    // the text as the return value to fill it.
    o.SetActive(false);
    plate = &o;
    return text;
}

// The order matters in places: the context precedes its installers, the installers precede the
// plots that are added to them, and FlowerBed runs before the pointers it sets are used.
void BuildFriendshipGardenScene(Scene& scene) {
    const GardenLook look = GardenLook::Load();
    const GardenContent& content = GardenContent::Shipped();

    scene.CreateGameObject("BackButtonManager").AddComponent<BackButtonManager>();
    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag(Camera::MainCameraTag);
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().backgroundColor = look.background;
    cameraObject.AddComponent<CameraBrain>().defaultBlend.seconds = 0.6;
    GameObject& primaryObject = scene.CreateGameObject("PrimaryCamera");
    primaryObject.GetTransform().SetPosition({0, 0, -10});
    auto& primary = primaryObject.AddComponent<VirtualCamera>();
    primary.SetPriority(CameraService::CameraService::Focused);

    auto canvases = UI::AddSceneCanvases(scene);
    GameObject& canvas = canvases.sceneRoot->GetGameObject();

    GameObject& contextObject = scene.CreateGameObject("SceneContext");
    auto& context = contextObject.AddComponent<SceneContext>();
    // The reference is kept because the service's list of secondary cameras is filled below, one
    // entry per friend plot and one for the player's.
    auto& cameraService = context.AddInstaller<CameraService::CameraService>();
    cameraService.primaryVirtualCamera = &primary;
    context.AddInstaller<BlossomBoosts::SaveData>();
    auto& boosts = context.AddInstaller<BlossomBoosts::Controller>();
    boosts.fallbackEffect = content.fallbackEffect;
    boosts.gardenEffects = content.effects;
    boosts.noSticker = content.noSticker;
    boosts.stickers = content.stickers;
    boosts.msDelayAfterWatering = look.msDelayAfterWatering;
    boosts.msDisplayStickerTime = look.msDisplayStickerTime;
    context.AddInstaller<FriendshipGardenNpcFriendExperimentController>().wateringFtueNode =
        look.wateringFtueNode;
    auto& garden = context.AddInstaller<Controller>();
    garden.flowerTypes = content.flowers;
    garden.ftueDialogNode = look.ftueDialogNode;
    garden.acceptRequestModal = RequestScreens::AcceptScreen(look.ForRequests());

    // These screens are made once and assigned to every friend plot, since nothing in them depends
    // on the spot. The friend shown comes from data given when a screen opens.
    const Screen details = FriendDetailsScreen(look);
    const Screen findFriend = RequestScreens::FindFriendScreen(look.ForRequests());
    const Screen pending = RequestScreens::PendingScreen(look.ForRequests());
    // The spot number decides the name, the place on screen and the index in garden.plots
    // together. Making the plots in another order would move friends to other beds.
    for (int spot = 0; spot < MaxFriends; ++spot) {
        const std::string name = "FriendshipPlot" + std::to_string(spot);
        const Vector2 at = look.PlotPosition(spot);
        // Filled by FlowerBed through its reference parameters and declared inside the loop, so
        // that no plot inherits the parts of the one before.
        Platform::Media::SkeletonAnimation* flower = nullptr;
        Platform::Render::SpriteRenderer* highlight = nullptr;
        CameraService::CameraTarget* target = nullptr;
        GameObject& object = FlowerBed(scene, look, name, at, flower, highlight, target);
        cameraService.secondaryVirtualCameras.emplace_back(target);
        GameObject* plate = nullptr;
        Text& nameText = Nameplate(canvas, look, name, at, plate);
        auto& water = object.AddComponent<WaterablePlot>();
        GameObject& indicator = object.CreateChild("StickerIndicator");
        indicator.GetTransform().SetLocalPosition({0.55f, 0.5f, 0});
        indicator.GetTransform().SetLocalScale({0.3f, 0.3f, 1});
        auto& indicatorSprite = indicator.AddComponent<Platform::Render::SpriteRenderer>();
        indicatorSprite.SetSprite(Platform::Render::Sprite::FromKey("Sprites/Garden/StickerIndicator"));
        indicatorSprite.SetSortingOrder(8);
        water.stickerIndicator = &indicator;
        auto& sound = object.AddComponent<Platform::Audio::AudioSource>();
        sound.SetClip(Platform::Audio::AudioClip::FromKey(WateringSound));
        sound.SetLoop(true);
        sound.SetPlayOnAwake(false);
        // The watering sound loops, does not start by itself and begins at volume zero. It stays
        // silent until it is played and its volume raised, which leaves room for a fade in.
        sound.SetVolume(0);
        water.audioSource = &sound;
        auto& plot = object.AddComponent<FriendshipPlot>();
        plot.stickerContainer = &StickerBubble(object);
        // One response for each change of state between empty, pending and flower. Both ways into
        // a flower play "bloom" and both ways back to empty play "wilt"; "sprout" is kept for a
        // new pending request.
        plot.emptyToPending = PlayOnce(plot, "sprout");
        plot.pendingToEmpty = PlayOnce(plot, "wilt");
        plot.pendingToFlower = PlayOnce(plot, "bloom");
        plot.emptyToFlower = PlayOnce(plot, "bloom");
        plot.flowerToEmpty = PlayOnce(plot, "wilt");
        plot.cameraTarget = target;
        plot.nameplateText = &nameText;
        plot.namePlate = plate;
        plot.highlight = highlight;
        plot.flowerAnimation = flower;
        plot.waterablePlot = &water;
        plot.friendRequestTemplate = findFriend;
        plot.pendingRequestTemplate = pending;
        plot.friendDetailsTemplate = details;
        plot.waterButtonDefaultText = {GardenStrings, "WaterButton"};
        plot.waterButtonDisabledText = {GardenStrings, "WaterButtonLater"};
        // Added after the fields above are set, so the controller's list receives fully wired
        // plots.
        garden.plots.emplace_back(&plot);
    }

    // The player's own plot.
    {
        const Vector2 at{0, look.playerY};
        Platform::Media::SkeletonAnimation* flower = nullptr;
        Platform::Render::SpriteRenderer* highlight = nullptr;
        CameraService::CameraTarget* target = nullptr;
        GameObject& object = FlowerBed(scene, look, "PlayerPlot", at, flower, highlight, target);
        // Replaces the "empty" start and the disabled state left by FlowerBed, so it has to follow
        // that call. The player's flower is visible at once, whereas a friend's waits until the
        // garden knows who grows there.
        flower->Skeleton().SetStartingAnimation("idle", true);
        flower->SetEnabled(true);
        cameraService.secondaryVirtualCameras.emplace_back(target);
        GameObject* plate = nullptr;
        Text& nameText = Nameplate(canvas, look, "PlayerPlot", at, plate);
        auto& own = object.AddComponent<CurrentPlayerPlot>();
        own.playerCard = PlayerCardScreen(look);
        own.playerInfoModalCameraTarget = target;
        own.nameplateText = &nameText;
        own.namePlate = plate;
        own.flowerAnimation = flower;
        garden.currentPlayerPlot = &own;
    }

    // The signpost beside the player's plot (the reduced first-time flow) and the scripts' commands.
    GameObject& signpostObject = scene.CreateGameObject("Signpost");
    // The height follows playerY, giving -2.9 by default, so the sign moves with the plot. The x
    // of 1.05 lies just outside the plot's collider, which ends at 0.95.
    signpostObject.GetTransform().SetPosition({1.05f, look.playerY + 0.15f, 0});
    signpostObject.GetTransform().SetLocalScale({0.6f, 0.6f, 1});
    auto& signSkeleton = signpostObject.AddComponent<Platform::Media::SkeletonAnimation>();
    signSkeleton.SetSortingOrder(6);
    signSkeleton.Skeleton().SetSkeletonData(SignpostSkeleton);
    auto& signpost = signpostObject.AddComponent<SignpostAnimation>();
    signpost.skeleton = &signSkeleton;
    auto& commands = scene.CreateGameObject("GardenController").AddComponent<GardenController>();
    commands.devLetter = DevLetterScreen(look);
    commands.signpostAnimation = &signpost;

    // The action buttons, away during close-ups and cinematics.
    GameObject& actions = canvas.CreateChild("ActionButtons");
    actions.AddComponent<RectTransform>().Stretch();
    // The title and the buttons are children of this object, so its CanvasGroup can fade or block
    // them together.
    actions.AddComponent<CanvasGroup>();
    actions.AddComponent<UI::CanvasGroupDisplay>();
    actions.AddComponent<HideElements::HideActionButtons>();
    Words(actions, "GardenTitle", {0, 1020}, {900, 110}, look.titleSize + 8, look.ink, "GardenTitle")
        .SetBold(true);
    Button& back = PillButton(actions, look, "BackButton", "Back", {0, 0}, {190, 110}, {300, 110});
    back.GetGameObject().AddComponent<AssignButtonToBackButton>();
    back.GetGameObject().AddComponent<FriendshipGardenBackButton>();
    Button& requests = RequestScreens::BuildRequestsCorner(actions, canvas, context, look.ForRequests());
    auto& breadcrumbs = context.AddInstaller<BreadcrumbController>();
    Breadcrumb& requestsMark = HintMark(requests.GetGameObject(), "IncomingRequestsBreadcrumb", 1, {150, 45});
    // The same mark goes into the general list and into incomingRequests, so the controller can
    // treat it like other hints and also address it directly.
    breadcrumbs.breadcrumbs.emplace_back(&requestsMark);
    breadcrumbs.incomingRequests = &requestsMark;
    // The listener is detached instead of being stored here, so it holds a Ref and checks that the
    // mark still exists before marking it as seen.
    requests.OnClick
        .Add([mark = Ref<Breadcrumb>(&requestsMark)] {
            if (auto* m = mark.Get())
                m->MarkAsSeen();
        })
        .Detach();

    GameObject& cinematic = canvas.CreateChild("CinematicImage");
    Place(cinematic, {0.5f, 1}, {0, -230}, {160, 160});
    auto& cinematicImage = cinematic.AddComponent<Image>();
    cinematicImage.SetSprite("Sprites/Garden/WateringCan", {160, 160});
    cinematicImage.preserveAspect = true;
    cinematicImage.raycastTarget = false;
    cinematic.AddComponent<HideElements::ShowImageDuringCinematics>();
}

} // namespace

// Hands over the address of the builder without calling it. The name must be the one used to load
// the scene, which is why the entry button uses the same SceneName constant.
void RegisterFriendshipGardenScene(Application& app) {
    app.Scenes().Register(SceneName, &BuildFriendshipGardenScene);
}

void BuildGardenEntry(GameObject& parent) {
    // The room's top left corner, beside the letters and away from the shop and the settings.
    GameObject& entry = parent.CreateChild("FriendshipGardenButton");
    Place(entry, {0.5f, 0.5f}, {-430, 1045}, {150, 150});
    auto& image = entry.AddComponent<Image>();
    image.SetSprite("Sprites/Garden/GardenIcon", {130, 130});
    image.preserveAspect = true;
    entry.AddComponent<Button>();
    entry.AddComponent<UI::ButtonEffects>();
    entry.AddComponent<Actions::Triggers::TriggerActionsOnPressed>();
    // The button has no listener of its own: the trigger and the load action sit on the same
    // object, and the action just needs the scene's name. That scene has to be registered before
    // the button is pressed.
    entry.AddComponent<Navigation::LoadSceneAction>().sceneName = SceneName;
}

} // namespace Orvane::Tessary::FriendshipGarden
