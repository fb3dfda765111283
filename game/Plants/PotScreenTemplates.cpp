/*
 * Builds the pot selection screen, its cells, shelves and popups from code, with colours and sizes
 * taken from a values file. Shipped loads that file once and hands it to FromValues, which turns
 * it into a PotLook; the templates keep their own copies of the look and create nothing until they
 * are built. The small parts are made first and then copied into the SelectPotScreen template,
 * whose builder creates the object tree and points LoadSelectPotScreen's fields at it. Here
 * objects are only laid out, connected and given their first state; the behaviour is the
 * components'.
 */
#include "game/Plants/PotScreenTemplates.h"

#include "game/Backend/AccountManager/IManager.h"
#include "game/Hub/GameManager.h"
#include "game/Plants/LSystemPlantDisplayManager.h"
#include "game/Plants/LoadPotInfo.h"
#include "game/Plants/LoadPotRewardPopup.h"
#include "game/Plants/LoadSelectPotScreen.h"
#include "game/PlayerState/IProvider.h"
#include "game/Shop/IPurchaseService.h"
#include "game/UI/ButtonEffects.h"
#include "game/UI/ClassicTemplates.h"
#include "game/UI/SceneCanvases.h"
#include "game/UI/SceneKit.h"
#include "game/UI/ScreenValues.h"
#include "game/Util/Log.h"
#include "platform/Backend/IClient.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/ScrollRect.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Localization/StringTables.h"
#include "platform/Render/ParticleSystem.h"
#include "platform/Render/Sprite.h"
#include "platform/Render/SpriteRenderer.h"

namespace Engine = Platform::Engine;
using Engine::GameObject;
using Engine::Template;
using Engine::UI::Button;
using Engine::UI::Image;
using Engine::UI::RectTransform;
using Engine::UI::Text;
using Orvane::Tessary::UI::ScreenValues;
using Platform::Core::Color;
using Platform::Core::Vector2;

namespace {

constexpr const char* Section = "PotScreen";
constexpr const char* Strings = LoadSelectPotScreen::StringTable;

// The defaults are a complete look of their own: From passes each one as the fallback, so an empty
// ScreenValues gives exactly these values.
struct PotLook {
    Color background{0.95f, 0.91f, 0.84f, 1};
    Color shelfColor{0.62f, 0.45f, 0.3f, 1};
    Color standColor{0.55f, 0.4f, 0.28f, 1};
    Color cellColor{1, 0.98f, 0.94f, 1};
    Color highlightColor{0.98f, 0.75f, 0.25f, 1};
    Color ink{0.22f, 0.22f, 0.24f, 1};
    Color buttonColor{0.36f, 0.62f, 0.45f, 1};
    Color featuredColor{0.99f, 0.85f, 0.55f, 1};
    Color panelColor{1, 0.99f, 0.96f, 0.92f};
    float cellWidth = 220;
    float cellHeight = 240;
    float spacingX = 26;
    float spacingY = 54;
    float bottomHeight = 930;
    float nameSize = 56;
    float textSize = 38;

    static PotLook From(const ScreenValues& v) {
        PotLook l;
        l.background = v.ColorOf(Section, "backgroundColor", l.background);
        l.shelfColor = v.ColorOf(Section, "shelfColor", l.shelfColor);
        l.standColor = v.ColorOf(Section, "standColor", l.standColor);
        l.cellColor = v.ColorOf(Section, "cellColor", l.cellColor);
        l.highlightColor = v.ColorOf(Section, "highlightColor", l.highlightColor);
        l.ink = v.ColorOf(Section, "textColor", l.ink);
        l.buttonColor = v.ColorOf(Section, "buttonColor", l.buttonColor);
        l.featuredColor = v.ColorOf(Section, "featuredColor", l.featuredColor);
        l.panelColor = v.ColorOf(Section, "panelColor", l.panelColor);
        // Each number is asked for with its permitted range and its default, so cellWidth is
        // wanted between 80 and 500 and is 220 when the file does not name it.
        l.cellWidth = static_cast<float>(v.Number(Section, "cellWidth", 80, 500, l.cellWidth));
        l.cellHeight = static_cast<float>(v.Number(Section, "cellHeight", 80, 500, l.cellHeight));
        l.spacingX = static_cast<float>(v.Number(Section, "spacingX", 0, 200, l.spacingX));
        l.spacingY = static_cast<float>(v.Number(Section, "spacingY", 0, 200, l.spacingY));
        l.bottomHeight =
            static_cast<float>(v.Number(Section, "bottomSectionHeight", 300, 1600, l.bottomHeight));
        l.nameSize = static_cast<float>(v.Number(Section, "nameSize", 8, 200, l.nameSize));
        l.textSize = static_cast<float>(v.Number(Section, "textSize", 8, 200, l.textSize));
        return l;
    }
};

using Orvane::Tessary::UI::SceneKit::Place;

// A text with a key gets a LocalizedText that fills it from the table. Without one it stays empty,
// for the screen to write into.
Text& Label(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
            float fontSize, Color colour, const char* key = nullptr, const char* table = Strings) {
    GameObject& o = parent.CreateChild(name);
    Place(o, anchor, position, size);
    auto& text = o.AddComponent<Text>();
    // Otherwise the text would take the taps meant for the button beneath it.
    text.raycastTarget = false;
    text.SetFontSize(fontSize);
    text.SetColor(colour);
    text.SetWrap(true);
    text.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    if (key)
        o.AddComponent<Engine::UI::LocalizedText>().SetReference(table, key);
    return text;
}

// A null key leaves the image blank for a component to fill later. The size is a frame, not the
// final shape, because the aspect is preserved.
Image& Picture(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
               const char* spriteKey) {
    GameObject& o = parent.CreateChild(name);
    Place(o, anchor, position, size);
    auto& image = o.AddComponent<Image>();
    image.raycastTarget = false;
    image.preserveAspect = true;
    if (spriteKey)
        ShowPotPicture(image, spriteKey);
    return image;
}

// The panel keeps its default raycastTarget, which TextButton needs to be pressed; callers that
// use a panel as decoration switch it off themselves.
Image& Panel(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
             Color colour, float corner = 28) {
    GameObject& o = parent.CreateChild(name);
    Place(o, anchor, position, size);
    auto& image = o.AddComponent<Image>();
    image.SetColor(colour);
    image.cornerRadius = corner;
    return image;
}

// The label is a child as large as the button. When the text changes at run time, pass a null key
// and take the label through the last parameter, otherwise the caller gets no reference to it.
Button& TextButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                   Vector2 size, Color colour, float fontSize, const char* key, const char* table = Strings,
                   Text** label = nullptr) {
    Image& image = Panel(parent, name, anchor, position, size, colour, Image::Pill);
    GameObject& o = image.GetGameObject();
    auto& button = o.AddComponent<Button>();
    o.AddComponent<Orvane::Tessary::UI::ButtonEffects>();
    Text& text = Label(o, name + "Label", {0.5f, 0.5f}, {0, 0}, size, fontSize, Color::White(), key, table);
    text.SetBold(true);
    if (label)
        *label = &text;
    return button;
}

// For objects in the preview's world, not the canvas; a null key leaves the sprite to be set by
// the screen.
Platform::Render::SpriteRenderer& WorldSprite(GameObject& o, const char* key, int order,
                                              Color colour = Color::White()) {
    auto& sprite = o.AddComponent<Platform::Render::SpriteRenderer>();
    if (key)
        sprite.SetSprite(Platform::Render::Sprite::FromKey(key));
    sprite.SetSortingOrder(order);
    sprite.SetColor(colour);
    return sprite;
}

Platform::Render::SpriteRenderer& Solid(GameObject& o, Color colour, int order) {
    static const auto white =
        std::make_shared<const Platform::Render::Image>(1, 1, Platform::Render::Rgba8{255, 255, 255, 255});
    auto& sprite = o.AddComponent<Platform::Render::SpriteRenderer>();
    sprite.SetSprite(Platform::Render::Sprite::FromImage(white, {0.5f, 0.5f}, 1));
    sprite.SetSortingOrder(order);
    sprite.SetColor(colour);
    return sprite;
}

// The cell's parts, in the order the screen relies on: the picture first (it blinks), the
// current-plant marker last (the default cell shows it by activating its last child).
template <typename Info>
Info& BuildCell(GameObject& root, const PotLook& look, const char* spriteKey) {
    // Info is LoadPotInfo or LoadFeaturedPotInfo, so both need the members assigned below. The
    // button sits on the root, and the parts over it ignore raycasts, so a tap on one of them
    // still reaches it.
    root.AddComponent<RectTransform>();
    auto& background = root.AddComponent<Image>();
    background.SetColor(look.cellColor);
    background.cornerRadius = 26;
    background.shadowSize = 10;
    auto& info = root.AddComponent<Info>();
    info.Button = &root.AddComponent<Button>();
    root.AddComponent<Orvane::Tessary::UI::ButtonEffects>();
    // With the default cell of 220 by 240 the picture's frame is 180 by 160, raised by 14 to leave
    // room for the highlight and amount at the bottom.
    info.PotImage = &Picture(root, "PotImage", {0.5f, 0.5f}, {0, 14},
                             {look.cellWidth - 40, look.cellHeight - 80}, spriteKey);
    GameObject& highlight = Panel(root, "Highlight", {0.5f, 0}, {0, 6}, {look.cellWidth - 36, 10},
                                  look.highlightColor, Image::Pill)
                                .GetGameObject();
    highlight.GetComponent<Image>()->raycastTarget = false;
    // Highlight, amount, banner and marker all start hidden; a new cell shows just its picture
    // until its owner turns one on.
    highlight.SetActive(false);
    info.Highlight = &highlight;
    Image& amount =
        Panel(root, "Amount", {1, 0}, {-52, 34}, {92, 48}, {0.3f, 0.3f, 0.32f, 0.85f}, Image::Pill);
    amount.raycastTarget = false;
    info.AmountParent = &amount.GetGameObject();
    info.AmountText =
        &Label(amount.GetGameObject(), "AmountText", {0.5f, 0.5f}, {0, 0}, {92, 48}, 30, Color::White());
    amount.GetGameObject().SetActive(false);
    Image& banner = Panel(root, "Banner", {0.5f, 1}, {0, -22}, {150, 44}, look.buttonColor, Image::Pill);
    banner.raycastTarget = false;
    info.Banner = &banner.GetGameObject();
    info.BannerText = &Label(banner.GetGameObject(), "BannerText", {0.5f, 0.5f}, {0, 0}, {150, 44}, 28,
                             Color::White(), "Free");
    banner.GetGameObject().SetActive(false);
    GameObject& marker =
        Picture(root, "CurrentPlantMarker", {0, 1}, {34, -34}, {52, 52}, "Sprites/Pots/CurrentPotCheck")
            .GetGameObject();
    // A new part has to be added above the marker, never after it, or activating the last child
    // would show the wrong object.
    marker.SetActive(false);
    info.CurrentPlantMarker = &marker;
    return info;
}

Template PotCellTemplate(const PotLook& look) {
    // The look is captured by value, because the builder runs after FromValues and its local look
    // are gone.
    return Template("PotCell", [look](GameObject& root) { BuildCell<LoadPotInfo>(root, look, nullptr); });
}

Template ShelfTemplate(const PotLook& look) {
    return Template("PotShelf", [look](GameObject& root) {
        root.AddComponent<RectTransform>();
        // A shelf is as high as one step of the cell grid, 240 + 54 = 294 by default, so each row
        // of cells keeps its own plank. Change the one and the other must follow.
        root.AddComponent<Engine::UI::LayoutElement>().preferredHeight = look.cellHeight + look.spacingY;
        Image& plank = Panel(root, "Plank", {0.5f, 0}, {0, 22}, {1040, 26}, look.shelfColor, 8);
        plank.raycastTarget = false;
        // Replaces the fixed width of 1040: with anchors at both sides the width is measured
        // against the shelf, and -30 leaves the plank 30 narrower than it.
        plank.GetGameObject().GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 0});
        plank.GetGameObject().GetComponent<RectTransform>()->SetSizeDelta({-30, 26});
    });
}

Template ShopCellTemplate(const PotLook& look) {
    return Template("PotShopCell", [look](GameObject& root) {
        root.AddComponent<RectTransform>();
        auto& background = root.AddComponent<Image>();
        background.SetColor(look.featuredColor);
        background.cornerRadius = 26;
        background.shadowSize = 10;
        // No info component here: whoever builds this cell has to look up the button on the root.
        root.AddComponent<Button>();
        root.AddComponent<Orvane::Tessary::UI::ButtonEffects>();
        Picture(root, "ShopIcon", {0.5f, 0.5f}, {0, 24}, {120, 120}, "Sprites/UI/ShopIcon");
        Label(root, "ShopLabel", {0.5f, 0}, {0, 40}, {look.cellWidth - 20, 48}, look.textSize - 6, look.ink,
              "Shop")
            .SetBold(true);
    });
}

// A popup over a black panel: the panel, the dialogue and its picture, text and button.
Template RewardPopupTemplate(const char* name, const PotLook& look, const char* buttonKey,
                             const char* buttonTable) {
    // One builder serves both the free-pot and the award popup, which differ in name and button
    // text. buttonKey and buttonTable are captured as bare pointers, so they must be string
    // literals or other text that lives as long as the template.
    return Template(name, [look, buttonKey, buttonTable](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        auto& popup = root.AddComponent<LoadPotRewardPopup>();
        // Created before the dialogue so that it lies behind it and darkens the screen.
        GameObject& black = root.CreateChild("BlackPanel");
        black.AddComponent<RectTransform>().Stretch();
        black.AddComponent<Image>().SetColor({0, 0, 0, 0.6f});
        popup.BlackPanel = &black;
        Image& dialogue =
            Panel(root, "Dialogue", {0.5f, 0.5f}, {0, 0}, {860, 900}, {0.99f, 0.97f, 0.92f, 1}, 32);
        dialogue.shadowSize = 28;
        GameObject& d = dialogue.GetGameObject();
        popup.Dialogue = &d;
        popup.PotImage = &Picture(d, "PotImage", {0.5f, 1}, {0, -230}, {380, 320}, nullptr);
        Text& description =
            Label(d, "Description", {0.5f, 0.5f}, {0, -110}, {740, 240}, look.textSize, look.ink);
        // Markup in the description is honoured, unlike in the featured pot's comment and
        // last-until text.
        description.SetRichText(true);
        popup.Description = &description;
        popup.OKButton = &TextButton(d, "PotPopupOKButton", {0.5f, 0}, {0, 120}, {420, 130}, look.buttonColor,
                                     46, buttonKey, buttonTable);
        // Same place and size as PotImage, so only one of the two can be seen properly at a time.
        popup.RewardIcon = &Picture(d, "RewardIcon", {0.5f, 1}, {0, -230}, {380, 320}, nullptr);
    });
}

Template FeaturedGiftPopupTemplate(const PotLook& look) {
    return Template("FeaturedPotGiftPopup", [look](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        auto& popup = root.AddComponent<LoadFeaturedPotGiftPopUp>();
        GameObject& black = root.CreateChild("BlackPanel");
        black.AddComponent<RectTransform>().Stretch();
        black.AddComponent<Image>().SetColor({0, 0, 0, 0.6f});
        popup.BlackPanel = &black;
        Image& dialogue =
            Panel(root, "DialogueBackground", {0.5f, 0.5f}, {0, 0}, {860, 820}, {0.99f, 0.97f, 0.92f, 1}, 32);
        GameObject& d = dialogue.GetGameObject();
        popup.DialogueBackground = &d;
        Label(d, "GiftText", {0.5f, 1}, {0, -110}, {740, 160}, look.textSize, look.ink, "GiftInformation");
        popup.FeaturedPotImage = &Picture(d, "FeaturedPotImage", {0.5f, 0.5f}, {0, 20}, {380, 320}, nullptr);
        popup.CloseButton = &TextButton(d, "CloseButton", {0.5f, 0}, {0, 110}, {380, 120}, look.buttonColor,
                                        44, "ClassicClose", "Classic");
    });
}

} // namespace

// Looks beside the screens' general values file, so the two belong in one folder.
std::filesystem::path PotScreenTemplates::DefaultFile() {
    return ScreenValues::DefaultFile().parent_path() / "Pots.json";
}

const PotScreenTemplates& PotScreenTemplates::Shipped() {
    // The file is read on the first call only; later calls return the same templates. A values
    // file that cannot be used is logged and replaced by the defaults, so the screens still open.
    // Another kind of exception leaves the static unset, and the next call tries again.
    static const PotScreenTemplates templates = [] {
        try {
            return FromValues(ScreenValues::Load(DefaultFile()));
        } catch (const Orvane::Tessary::UI::ScreenValuesError& e) {
            Log::Error(std::string("The pot screens keep their own values: ") + e.what());
            return FromValues(ScreenValues());
        }
    }();
    return templates;
}

PotScreenTemplates PotScreenTemplates::FromValues(const ScreenValues& values) {
    const PotLook look = PotLook::From(values);
    PotScreenTemplates t;
    t.PotCell = PotCellTemplate(look);
    t.Shelf = ShelfTemplate(look);
    t.ShopCell = ShopCellTemplate(look);
    t.FreePotPopup = RewardPopupTemplate("FreePotPopup", look, "Claim", Strings);
    t.AwardPopup = RewardPopupTemplate("PotAwardPopup", look, "ClassicOK", "Classic");
    t.FeaturedGiftPopup = FeaturedGiftPopupTemplate(look);
    // A copy for the builder to own. Capturing t itself by reference would risk dangling once it
    // is returned. It is taken before SelectPotScreen is assigned, so all the parts must be set
    // above this line.
    const PotScreenTemplates parts = t;
    t.SelectPotScreen = Template("SelectPotScreen", [look, parts](GameObject& root) {
        Orvane::Tessary::UI::ScreenCanvas(root, 5);
        auto& screen = root.AddComponent<LoadSelectPotScreen>();
        screen.UICanvas = &root;
        screen.PotCellTemplate = parts.PotCell;
        screen.ShelfTemplate = parts.Shelf;
        screen.ShopCellTemplate = parts.ShopCell;
        screen.FreePotPopupTemplate = parts.FreePotPopup;
        screen.AwardPopupTemplate = parts.AwardPopup;
        // The gifts register their send panel with the application; without it the gift step is skipped.
        if (auto* app = Platform::Engine::Application::TryCurrent();
            app && app->Templates().Has(SendGiftPanelTemplateName))
            screen.SendGiftPanelTemplate = app->Templates().Get(SendGiftPanelTemplateName);
        screen.FeaturedPotGiftPopupTemplate = parts.FeaturedGiftPopup;
        const auto& classic = Orvane::Tessary::UI::ClassicTemplates::Shipped();
        screen.BlackPanelTemplate = classic.BlackPanel;
        screen.InformationDialogueTemplate = classic.InformationDialogue;
        // The default pot's picture here and on its cell at the end of this builder use the same
        // key; change them together.
        screen.DefaultPotSprite = "Sprites/pot_happy";
        screen.DefaultPotWateringSprite = "Sprites/Pot_Watering";
        screen.ErrorPotSprite = "Sprites/Pots/ErrorPot";
        screen.DogTreatSprite = "Sprites/DogTreat";

        // The preview: a world of its own before the camera, the plant on its stand.
        GameObject& preview = root.CreateChild("PotPreview");
        screen.Preview = &preview;
        // Sorting orders decide the depth in the preview: backdrop -8, stand -4, glow -3, pot 0,
        // emotes 6. Something new behind the pot but before the glow needs -2 or -1.
        GameObject& backdrop = preview.CreateChild("Backdrop");
        backdrop.GetTransform().SetLocalScale({40, 40, 1});
        Solid(backdrop, look.background, -8);
        GameObject& stand = preview.CreateChild("Stand");
        stand.GetTransform().SetLocalPosition({0, -1.15f, 0});
        stand.GetTransform().SetLocalScale({3.6f, 0.35f, 1});
        Solid(stand, look.standColor, -4);
        GameObject& glow = preview.CreateChild("HighlightBehindPot");
        glow.GetTransform().SetLocalPosition({0, 0.6f, 0});
        glow.GetTransform().SetLocalScale({2.4f, 2.4f, 1});
        screen.HighlightBehindPot = &WorldSprite(glow, "Sprites/Watercan_Glow", -3);
        GameObject& plant = preview.CreateChild("Plant");
        GameObject& pot = plant.CreateChild("Pot");
        screen.Pot = &WorldSprite(pot, nullptr, 0);
        GameObject& plantParts =
            pot.CreateChild("PlantParts"); // the pot's first child holds every plant part
        screen.PlantObject = &plantParts;
        auto& display = plant.AddComponent<LSystemPlantDisplayManager>();
        // The display and the screen share the same pot renderer and parts object, so a change by
        // either shows in both.
        display.Pot = screen.Pot;
        display.PlantObject = &plantParts;
        screen.PlantDisplay = &display;
        GameObject& emote = preview.CreateChild("SingingEmote");
        emote.GetTransform().SetLocalPosition({1.5f, 1.4f, 0});
        emote.GetTransform().SetLocalScale({0.7f, 0.7f, 1});
        screen.SingingEmote = &WorldSprite(emote, "Sprites/Pots/SingingEmote", 6);
        // Both emotes wait hidden until the screen shows them.
        emote.SetActive(false);
        GameObject& bubble = preview.CreateChild("SpeechBubbleEmote");
        bubble.GetTransform().SetLocalPosition({1.6f, 1.0f, 0});
        bubble.GetTransform().SetLocalScale({0.6f, 0.6f, 1});
        WorldSprite(bubble, "Sprites/Pots/SpeechBubble", 6);
        bubble.SetActive(false);
        screen.SpeechBubbleEmote = &bubble;
        GameObject& sparkle = preview.CreateChild("Sparkle");
        sparkle.GetTransform().SetLocalPosition({0, 0.6f, 0});
        auto& particles = sparkle.AddComponent<Platform::Render::ParticleSystem>();
        // Played on demand: no loop and no start on awake. It emits for 1.2 seconds and each
        // particle lives 0.8, so a burst is gone after about 2 seconds.
        particles.SetLoop(false);
        particles.SetDuration(1.2);
        particles.SetPlayOnAwake(false);
        particles.SetStartLifetime(0.8);
        screen.Sparkle = &particles;

        // The interface but its popups, which come over it.
        GameObject& ui = root.CreateChild("ScreenParts");
        ui.AddComponent<RectTransform>().Stretch();
        // One group over the whole interface lets the screen fade or block it in a single step; a
        // popup made outside ScreenParts is not affected.
        screen.ScreenParts = &ui.AddComponent<Engine::UI::CanvasGroup>();

        // The top: back, and a tap on the featured pot's picture.
        screen.BackButton = &TextButton(ui, "PotScreenBackButton", {0, 1}, {120, -120}, {150, 150},
                                        look.buttonColor, 64, "PlantCloseupBack", "PlantCloseup");
        GameObject& tapPot = ui.CreateChild("FeaturedPotImageButton");
        Place(tapPot, {0.5f, 1}, {0, -700}, {520, 760});
        // Fully transparent but still a raycast target: the pot is a world sprite without a UI
        // button, so this invisible area over it takes the tap.
        tapPot.AddComponent<Image>().SetColor({1, 1, 1, 0});
        screen.FeaturedPotImageButton = &tapPot.AddComponent<Button>();
        Image& featuredBanner =
            Panel(ui, "FeaturedPotBanner", {0.5f, 1}, {0, -160}, {420, 90}, look.featuredColor, Image::Pill);
        featuredBanner.raycastTarget = false;
        Label(featuredBanner.GetGameObject(), "FeaturedPotBannerText", {0.5f, 0.5f}, {0, 0}, {400, 90}, 40,
              look.ink, "FeaturedPot")
            .SetBold(true);
        screen.FeaturedPotBanner = &featuredBanner.GetGameObject();
        // Put together by hand because TextButton would add a label and this button carries an
        // icon.
        Image& giftButton = Panel(ui, "FeaturedPotInfoButton", {1, 1}, {-120, -120}, {150, 150},
                                  look.featuredColor, Image::Pill);
        screen.FeaturedPotInfoButton = &giftButton.GetGameObject().AddComponent<Button>();
        giftButton.GetGameObject().AddComponent<Orvane::Tessary::UI::ButtonEffects>();
        Picture(giftButton.GetGameObject(), "GiftIcon", {0.5f, 0.5f}, {0, 0}, {96, 96},
                "Sprites/Pots/GiftIcon");
        Image& comment =
            Panel(ui, "FeaturedPotComment", {0.5f, 1}, {250, -330}, {460, 200}, Color::White(), 40);
        comment.raycastTarget = false;
        comment.shadowSize = 12;
        comment.GetGameObject().AddComponent<Engine::UI::CanvasGroup>();
        Text& commentText = Label(comment.GetGameObject(), "CommentText", {0.5f, 0.5f}, {0, 0}, {420, 180},
                                  look.textSize, look.ink);
        // Tags in this text are shown as typed, not interpreted.
        commentText.SetRichText(false);
        screen.FeaturedPotComment = &comment.GetGameObject();
        screen.FeaturedPotCommentText = &commentText;

        // The middle: the chosen pot's name and action.
        Image& info =
            Panel(ui, "PotInfo", {0.5f, 0}, {0, look.bottomHeight + 190}, {1000, 340}, look.panelColor, 36);
        // The panel is placed from the bottom section's height, 930 + 190 = 1120 by default, so it
        // moves with the shelves when that value changes. It ignores raycasts, but the buttons
        // inside still take theirs.
        info.raycastTarget = false;
        GameObject& infoObject = info.GetGameObject();
        // This panel and the featured one below both fill PotInfo, and neither is hidden here; the
        // screen has to show one and hide the other.
        GameObject& normal = infoObject.CreateChild("NormalActionPanel");
        normal.AddComponent<RectTransform>().Stretch();
        screen.NormalActionPanel = &normal;
        Text& name = Label(normal, "PotName", {0.5f, 1}, {0, -60}, {900, 80}, look.nameSize, look.ink);
        name.SetBold(true);
        screen.PotName = &name;
        screen.ArtistName =
            &Label(normal, "ArtistName", {0.5f, 1}, {0, -130}, {900, 50}, look.textSize - 4, look.ink);
        // TextButton writes the label's address here, so it can be read only after that call.
        Text* actionLabel = nullptr;
        screen.ActionButton = &TextButton(normal, "PotActionButton", {0.5f, 0}, {0, 90}, {440, 120},
                                          look.buttonColor, 44, nullptr, Strings, &actionLabel);
        screen.ActionButtonText = actionLabel;
        // Lies over the same spot as the action button, both at height 90; shown together they
        // would overlap.
        screen.StatusText =
            &Label(normal, "StatusText", {0.5f, 0}, {30, 90}, {820, 120}, look.textSize, look.ink);
        screen.CurrentPotCheck = &Picture(normal, "CurrentPotCheck", {0.5f, 0}, {-190, 90}, {64, 64},
                                          "Sprites/Pots/CurrentPotCheck")
                                      .GetGameObject();
        Image& potBanner =
            Panel(normal, "PotBanner", {1, 1}, {-110, -50}, {170, 54}, look.buttonColor, Image::Pill);
        potBanner.raycastTarget = false;
        Label(potBanner.GetGameObject(), "PotBannerText", {0.5f, 0.5f}, {0, 0}, {170, 54}, 30, Color::White(),
              "New");
        screen.PotBanner = &potBanner.GetGameObject();

        GameObject& featured = infoObject.CreateChild("BottomFeaturedPotActionPanel");
        featured.AddComponent<RectTransform>().Stretch();
        screen.BottomFeaturedPotActionPanel = &featured;
        Text& featuredName =
            Label(featured, "FeaturedPotName", {0.5f, 1}, {0, -50}, {900, 70}, look.nameSize, look.ink);
        featuredName.SetBold(true);
        screen.FeaturedPotName = &featuredName;
        screen.FeaturedPotArtistName = &Label(featured, "FeaturedPotArtistName", {0.5f, 1}, {0, -108},
                                              {900, 44}, look.textSize - 6, look.ink);
        screen.FeaturedPotDescriptionText = &Label(featured, "FeaturedPotDescriptionText", {0.5f, 1},
                                                   {0, -160}, {900, 56}, look.textSize - 4, look.ink);
        // Stands in this panel but belongs to the featured cell, which receives its address
        // further down.
        Text& lastUntil = Label(featured, "LastUntilText", {0.5f, 0}, {-250, 80}, {420, 90}, 30, look.ink);
        lastUntil.SetRichText(false);
        Text* priceLabel = nullptr;
        screen.FeaturedPotDogTreatButton =
            &TextButton(featured, "FeaturedPotDogTreatButton", {0.5f, 0}, {120, 80}, {260, 110},
                        look.buttonColor, 44, nullptr, Strings, &priceLabel);
        screen.FeaturedPotDogTreatPrice = priceLabel;
        // Moves the price to the right to make room for the treat icon at the button's left edge.
        priceLabel->GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({30, 0});
        Picture(screen.FeaturedPotDogTreatButton->GetGameObject(), "DogTreatIcon", {0, 0.5f}, {55, 0},
                {64, 64}, "Sprites/DogTreat");
        // The price label doubles as the original price, so hiding OriginalPrice hides the
        // button's number.
        screen.OriginalPrice = &priceLabel->GetGameObject();
        screen.FeaturedPotRealCurrencyButton =
            &TextButton(featured, "FeaturedPotRealCurrencyButton", {0.5f, 0}, {380, 80}, {220, 110},
                        look.featuredColor, 40, nullptr);
        GameObject& discount = featured.CreateChild("DiscountPrice");
        discount.AddComponent<RectTransform>();
        screen.DiscountPrict = &discount;

        // The bottom: the shelves and their cells, scrolled together.
        GameObject& bottom = ui.CreateChild("BottomSection");
        // Anchored to the lower edge with its pivot there, so a larger bottomHeight grows upwards.
        // In the size delta, 0 means as wide as the parent.
        auto& bottomRect = bottom.AddComponent<RectTransform>();
        bottomRect.SetAnchors({0, 0}, {1, 0});
        bottomRect.SetPivot({0.5f, 0});
        bottomRect.SetSizeDelta({0, look.bottomHeight});
        bottom.AddComponent<Image>().SetColor(look.background);
        // Cuts off the cells and shelves scrolled beyond the section.
        bottom.AddComponent<Engine::UI::RectMask2D>();
        auto& scroll = bottom.AddComponent<Engine::UI::ScrollRect>();
        scroll.horizontal = false;
        screen.BottomSection = &bottomRect;
        GameObject& content = bottom.CreateChild("Content");
        auto& contentRect = content.AddComponent<RectTransform>();
        // Fixed at the top, so added height goes downwards and the first row keeps its place. It
        // starts as high as the section, which leaves nothing to scroll until Content is made
        // taller.
        contentRect.SetAnchors({0, 1}, {1, 1});
        contentRect.SetPivot({0.5f, 1});
        contentRect.SetSizeDelta({0, look.bottomHeight});
        scroll.content = &contentRect;
        screen.Content = &contentRect;
        GameObject& shelves = content.CreateChild("ShelfContainer");
        auto& shelvesRect = shelves.AddComponent<RectTransform>();
        shelvesRect.Stretch();
        auto& shelfLayout = shelves.AddComponent<Engine::UI::VerticalLayoutGroup>();
        // The same 30 at the top as the grid's padding; with different values the cells would no
        // longer line up with their planks.
        shelfLayout.padding = {0, 0, 30, 0};
        shelfLayout.childControlWidth = true;
        shelfLayout.childForceExpandWidth = true;
        shelfLayout.childControlHeight = true;
        screen.ShelfContainer = &shelvesRect;
        // Three shelves fill the default section: 30 + 3 * 294 = 912 of 930. More rows of pots
        // need more shelves from ShelfTemplate.
        for (int i = 0; i < 3; ++i)
            parts.Shelf.Build(shelves.CreateChild("PotShelf"));
        // Created after the shelves, so the cells are drawn in front of them.
        GameObject& grid = content.CreateChild("PotSelectionContainer");
        grid.AddComponent<RectTransform>().Stretch();
        auto& gridLayout = grid.AddComponent<Engine::UI::GridLayoutGroup>();
        // Four cells in a row need 4 * 220 + 3 * 26 + 80 = 1038 units; a wider cell or gap may
        // drop a row to three.
        gridLayout.cellSize = {look.cellWidth, look.cellHeight};
        gridLayout.spacing = {look.spacingX, look.spacingY};
        gridLayout.padding = {40, 40, 30, 30};
        gridLayout.childAlignment = Engine::UI::TextAnchor::UpperCenter;
        screen.PotSelectionContainer = &gridLayout;
        // The featured and default cells are fixed and come first and second in the grid; cells
        // appended later from PotCell follow them.
        auto& featuredCell =
            BuildCell<LoadFeaturedPotInfo>(grid.CreateChild("FeaturedPotCell"), look, nullptr);
        featuredCell.ErrorPotImage = "Sprites/Pots/ErrorPot";
        featuredCell.LastUntilText = &lastUntil;
        // BuildCell gave the root the common cell colour; the featured cell replaces it.
        featuredCell.GetGameObject().GetComponent<Image>()->SetColor(look.featuredColor);
        // Its picture is known beforehand, unlike the other cells, which are built without one.
        BuildCell<LoadPotInfo>(grid.CreateChild("DefaultPotCell"), look, "Sprites/pot_happy");
    });
    return t;
}
