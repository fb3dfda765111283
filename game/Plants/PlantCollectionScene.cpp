/*
 * Builds the plant card collection in code: its scene, the tiles, panels and unlock popups used
 * with it, and a card picture for each species. Small helpers make a rectangle, box, label or
 * button; the Build functions assemble these into object trees and hand the parts to the
 * components that run them. PlantCollectionTemplates::Shipped bundles the builders as templates
 * once, making a panel before the panels that refer to it. RegisterPlantCollectionScenes has to
 * run before the scene or a card picture is asked for by name, since both are found through the
 * application's registries.
 */
#include "game/Plants/PlantCollectionScene.h"
#include "game/UI/CornerLook.h"

// What the screens' components are injected with.
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/PlayerState/IExperiments.h"
#include "game/UI/ModalClassic/IManager.h"
#include "platform/Assets/Loader.h"

#include "game/Dialogue/NPCDialogueTemplates.h"
#include "game/LSystem/PlantType.h"
#include "game/Plants/LoadNewPlantSelectionDialogue.h"
#include "game/Plants/LoadUnlockConfirmationPopUp.h"
#include "game/Plants/LoadUnlockPlantCardFullImage.h"
#include "game/Plants/PlantCardDetailedPanelDisplayView.h"
#include "game/Plants/PlantCardDisplayView.h"
#include "game/Plants/PlantCardFullImageDisplayView.h"
#include "game/Plants/PlantCollectionUIManager.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/BlockInputBeneath.h"
#include "game/UI/ButtonEffects.h"
#include "game/UI/ClickListener.h"
#include "game/UI/Modal/ShippedScreens.h"
#include "game/UI/SceneCanvases.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <algorithm>

namespace Orvane::Tessary::Plants {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;

constexpr Color Ink{0.2f, 0.26f, 0.2f, 1};
constexpr Color Paper{0.97f, 0.95f, 0.89f, 1};
constexpr Color Leaf{0.42f, 0.62f, 0.4f, 1};
constexpr Color Gold{0.93f, 0.74f, 0.25f, 1};
// Opaque, so a cover hides the strip of art beneath it for as long as the cover is there.
constexpr Color CoverGrey{0.6f, 0.64f, 0.6f, 1};

// The card art's colour per species, in species order.
constexpr Color CardColours[] = {{0.36f, 0.6f, 0.38f, 1}, {0.55f, 0.42f, 0.62f, 1}, {0.3f, 0.55f, 0.55f, 1},
                                 {0.85f, 0.5f, 0.6f, 1},  {0.5f, 0.7f, 0.35f, 1},   {0.3f, 0.48f, 0.32f, 1},
                                 {0.45f, 0.65f, 0.55f, 1}};

// Adds the RectTransform, so it is for objects that have none yet. Stretched adds one too: an
// object goes through one of the two, and a stretched one is adjusted afterwards through
// GetComponent, as FrameInside is.
RectTransform& Rect(GameObject& o, Vector2 position, Vector2 size) {
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// The Image is left with its default raycast setting. Callers that lay a box over something
// tappable switch raycastTarget off themselves, as the sparkle and the magnifier do.
GameObject& Box(GameObject& parent, const std::string& name, Vector2 position, Vector2 size, Color colour) {
    GameObject& o = parent.CreateChild(name);
    Rect(o, position, size);
    o.AddComponent<Image>().SetColor(colour);
    return o;
}

// For children that have to follow their parent's size; offsets set afterwards inset the edges
// from the parent's.
GameObject& Stretched(GameObject& parent, const std::string& name) {
    GameObject& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>().Stretch();
    return o;
}

// Adds the text to an object that already has its rectangle. Raycasts are off so that a label
// lying over a button does not take the button's taps.
Text& Label(GameObject& o, float size, Color colour, bool bold = false) {
    auto& text = o.AddComponent<Text>();
    text.raycastTarget = false;
    text.SetFontSize(size);
    text.SetColor(colour);
    text.SetBold(bold);
    text.SetWrap(true);
    text.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    return text;
}

// Leaves the text empty: the words come from a LocalizedText added by the caller or are written
// later through the Text component.
GameObject& TextObject(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                       float fontSize, Color colour, bool bold = false) {
    GameObject& o = parent.CreateChild(name);
    Rect(o, position, size);
    Label(o, fontSize, colour, bold);
    return o;
}

// A text whose words come from the collection's string table.
GameObject& LocalizedLabel(GameObject& parent, const std::string& name, const std::string& key,
                           Vector2 position, Vector2 size, float fontSize, Color colour, bool bold = false) {
    GameObject& o = TextObject(parent, name, position, size, fontSize, colour, bold);
    o.AddComponent<LocalizedText>().SetReference(StringTable, key);
    return o;
}

// The label is a stretched child named after the button, so "ClaimButton" holds "ClaimButtonLabel"
// and its text area follows whatever size the button has. The button does nothing of its own
// beyond the effects; the caller wires it or adds a listener.
GameObject& TextButton(GameObject& parent, const std::string& name, const std::string& key, Vector2 position,
                       Vector2 size, Color colour) {
    GameObject& o = Box(parent, name, position, size, colour);
    o.AddComponent<Button>();
    o.AddComponent<Orvane::Tessary::UI::ButtonEffects>(); // the tap sound and ButtonClicked
    GameObject& label = Stretched(o, name + "Label");
    Label(label, 40, Color::White(), true);
    label.AddComponent<LocalizedText>().SetReference(StringTable, key);
    return o;
}

// Card picture, laid out for 260 x 377: the art, five covers under child 0, the frame (a rounded gold band)
// as child 1.
void BuildCardPicture(GameObject& root, Color art) {
    // The picture fills the parent it is put under, so the card view's picture parent decides its
    // size.
    root.AddComponent<RectTransform>().Stretch();
    auto& picture = root.AddComponent<Image>();
    picture.SetColor(art);
    picture.cornerRadius = ::Orvane::Tessary::UI::CornerLook::Shipped().card;
    picture.shadowSize = ::Orvane::Tessary::UI::CornerLook::Shipped().cardShadow;
    GameObject& covers = Stretched(root, "Covers");
    for (int i = 0; i < 5; ++i) {
        GameObject& cover = covers.CreateChild("Cover" + std::to_string(i));
        // Covers run from top to bottom at a pitch of 72: cover 0 is centred at y 150, cover 1 at
        // 78 and cover 4 at -138. With a height of 66 that leaves gaps of 6, and the width of 240
        // leaves 10 on each side of a 260 wide card.
        Rect(cover, {0, 150.0f - 72.0f * static_cast<float>(i)}, {240, 66});
        cover.AddComponent<Image>().SetColor(CoverGrey);
    }
    // The frame: a gold band along the picture's edges that follows the art's rounded corners (a gold
    // rounded panel with the art's colour inside it, both holding to the picture's edges, so the frame
    // fits a picture of any size). It shows on a completed card, whose covers are all gone.
    const float radius = ::Orvane::Tessary::UI::CornerLook::Shipped().card;
    constexpr float FrameWidth = 12;
    GameObject& frame = Stretched(root, "Frame");
    GameObject& band = Stretched(frame, "FrameBand");
    auto& bandImage = band.AddComponent<Image>();
    bandImage.SetColor(Gold);
    bandImage.cornerRadius = radius;
    GameObject& inside = Stretched(frame, "FrameInside");
    // Insets the inner panel by 12 on all four sides, which leaves just that much of the gold band
    // visible. The maximum offset is negative because it counts inwards from the top right corner.
    inside.GetComponent<RectTransform>()->SetOffsetMin({FrameWidth, FrameWidth});
    inside.GetComponent<RectTransform>()->SetOffsetMax({-FrameWidth, -FrameWidth});
    auto& insideImage = inside.AddComponent<Image>();
    insideImage.SetColor(art);
    // The inner corner is tighter by the band's width so that the gold keeps an even thickness
    // round the bend: a radius of 30 gives 18 inside. The lower limit of 1 keeps a radius of 12 or
    // less from reaching zero or going negative.
    insideImage.cornerRadius = std::max(radius - FrameWidth, 1.0f);
    frame.SetActive(false);
}

// The side is captured by value because the builder runs when a star is made, after this call has
// returned. The star has no sprite yet; the filled and empty sprite keys are given to the card
// view.
Template StarTemplate(float side) {
    return Template("CardStar", [side](GameObject& root) {
        root.AddComponent<RectTransform>().SetSizeDelta({side, side});
        root.AddComponent<Image>().raycastTarget = false;
    });
}

// The picture parent (of `pictureSize`), star row and name of a card view; the view goes on `holder`.
PlantCardDisplayView& CardView(GameObject& holder, Vector2 picturePosition, Vector2 pictureSize,
                               Vector2 starsPosition, float starSide, Vector2 namePosition, float nameSize) {
    // Only an empty, sized parent. The species' picture is a separate template, named by
    // CardPictureTemplateName, so the same layout serves every species.
    GameObject& picture = holder.CreateChild("CardPicture");
    Rect(picture, picturePosition, pictureSize);
    GameObject& stars = holder.CreateChild("CardStars");
    // The row is as wide as the picture and slightly taller than a star. With a side of 34 the
    // spacing is 8.5, so five stars take 5 * 34 + 4 * 8.5 = 204 of the tile's 260.
    Rect(stars, starsPosition, {pictureSize.x, starSide + 8});
    auto& row = stars.AddComponent<HorizontalLayoutGroup>();
    row.spacing = starSide / 4;
    row.childAlignment = TextAnchor::MiddleCenter;
    GameObject& name = TextObject(holder, "CardName", namePosition, {pictureSize.x + 20, nameSize * 1.6f},
                                  nameSize, Ink, true);
    // The view is added last, when the objects it points at exist. It gets the picture parent, the
    // star row and the name's Text, so callers that need the same parts take them from the
    // returned view instead of searching by name.
    auto& view = holder.AddComponent<PlantCardDisplayView>();
    view.CardImageParentObject = &picture;
    view.StarObject = &stars;
    view.PlantCardNameText = name.GetComponent<Text>();
    view.starTemplate = StarTemplate(starSide);
    view.FilledStar = "Sprites/Stars/Filled";
    view.EmptyStar = "Sprites/Stars/Empty";
    return view;
}

void BuildTile(GameObject& root) {
    // The size equals the grid's cellSize in BuildCollectionScene; change the two together. The
    // picture, 377 high and centred at 20, ends at -168.5, so the stars at -148 overlap its lower
    // edge and the name at -196 stands below it.
    Rect(root, {}, {300, 435});
    root.AddComponent<Image>().SetColor(Color::White());
    root.AddComponent<Button>();
    root.AddComponent<CanvasGroup>();
    GameObject& card = Stretched(root, "TileCard");
    CardView(card, {0, 20}, {260, 377}, {0, -148}, 34, {0, -196}, 28);
}

// With raycasts off on both the disc and the mark, a tap on the badge reaches whatever it has been
// placed on.
void BuildBadge(GameObject& root) {
    root.AddComponent<RectTransform>().SetSizeDelta({55, 55});
    auto& image = root.AddComponent<Image>();
    image.SetColor({0.88f, 0.25f, 0.25f, 1});
    image.raycastTarget = false;
    GameObject& mark = Stretched(root, "AlertMark");
    Label(mark, 36, Color::White(), true).SetText("!");
}

// Makes the three kinds of stage row, 960 wide. With a claim button the text is 700 wide and
// centred at -110, so it spans -460 to 240, and the button spans 260 to 460. Without one the text
// takes the whole -460 to 460. Colour and flag are captured by value because rows are built later.
Template RowTemplate(const std::string& name, Color colour, bool claim) {
    return Template(name, [colour, claim](GameObject& root) {
        root.AddComponent<RectTransform>().SetSizeDelta({960, 150});
        root.AddComponent<Image>().SetColor(colour);
        GameObject& text = TextObject(root, "StageText", {claim ? -110.0f : 0.0f, 0},
                                      {claim ? 700.0f : 920.0f, 140}, 32, Ink);
        text.GetComponent<Text>()->SetAlignment(Text::HorizontalAlignment::Left,
                                                Text::VerticalAlignment::Middle);
        if (claim)
            TextButton(root, "ClaimButton", "claim", {360, 0}, {200, 100}, Leaf);
    });
}

// Starts fully transparent and lets taps through, so adding it changes nothing on screen until its
// colour is changed. The full image and the unlock card both receive it as a template.
void BuildWhitePanel(GameObject& root) {
    root.AddComponent<RectTransform>().Stretch();
    auto& image = root.AddComponent<Image>();
    image.SetColor({1, 1, 1, 0});
    image.raycastTarget = false;
}

void BuildFullImage(GameObject& root, const PlantCollectionTemplates& templates) {
    root.AddComponent<RectTransform>().Stretch();
    root.AddComponent<Image>().SetColor({0.12f, 0.16f, 0.13f, 0.94f});
    // The first button inside the image closes it.
    TextButton(root, "FullImageCloseButton", "close", {400, 1030}, {200, 100}, {0.55f, 0.45f, 0.4f, 1});
    // 780 x 1131 is three times the 260 x 377 the card picture is laid out for, so the proportions
    // stay the same.
    GameObject& card = Stretched(root, "FullImageCard");
    PlantCardDisplayView& view = CardView(card, {0, 260}, {780, 1131}, {0, -380}, 64, {0, 900}, 60);
    view.PlantCardNameText->SetColor(Color::White());
    auto& full = root.AddComponent<PlantCardFullImageDisplayView>();
    // Shares the picture parent with the card view, so both components work on the same picture
    // although they sit on different objects.
    full.CardImageParentObject = view.CardImageParentObject;
    full.DisappearMaterial = "Materials/CoverDissolve";
    full.whitePanelTemplate = templates.whitePanel;

    // The panel for the current stage starts inactive and overlaps the place of the "cardComplete"
    // text (-470 to -770 against -430 to -550), so the two are not meant to be visible together.
    GameObject& stage = Box(root, "CurrentStage", {0, -620}, {980, 300}, {1, 1, 1, 0.95f});
    GameObject& box = Box(stage, "StageBox", {-400, 90}, {110, 110}, Leaf);
    Box(box, "StageSparkle", {}, {60, 60}, Gold).GetComponent<Image>()->raycastTarget = false;
    TextObject(stage, "StageText", {80, -10}, {780, 260}, 36, Ink);
    stage.AddComponent<PlantCardDetailAnimationHelpher>();
    stage.SetActive(false);
    full.CurrentStage = &stage;

    // Created after the close button because the first button found inside the image is the one
    // that closes it. The reward and gift buttons share the position {0, -920} and both start
    // inactive; showing both would stack one on the other.
    GameObject& icon = TextButton(root, "RewardIcon", "reward", {0, -920}, {320, 150}, Gold);
    icon.SetActive(false);
    full.RewardIconObject = icon.GetComponent<Button>();
    GameObject& gift =
        TextButton(root, "SpecialGiftButton", "specialGift", {0, -920}, {360, 150}, {0.86f, 0.45f, 0.6f, 1});
    gift.SetActive(false);
    full.SpecialGiftButton = gift.GetComponent<Button>();
    GameObject& done =
        LocalizedLabel(root, "FullyUnlocked", "cardComplete", {0, -490}, {980, 120}, 64, Gold, true);
    done.SetActive(false);
    full.FullyUnlockPanel = &done;
    GameObject& more =
        LocalizedLabel(root, "ContinueText", "tapToContinue", {0, -1000}, {800, 90}, 40, Color::White());
    more.SetActive(false);
    full.ContinueText = &more;
}

void BuildDetailPanel(GameObject& root, const PlantCollectionTemplates& templates) {
    root.AddComponent<RectTransform>().Stretch();
    root.AddComponent<Image>().SetColor(Paper);
    // Child order matters in this panel. DetailCard has to be child 0 so that DetailBar becomes
    // child 1, and within the bar the title has to come before the button. Anything inserted ahead
    // of them would make the position lookup find another object.
    GameObject& card = Stretched(root, "DetailCard");
    PlantCardDisplayView& view = CardView(card, {0, 470}, {520, 754}, {0, 50}, 56, {0, 920}, 60);
    // A child of the picture parent, not of the panel, so it moves with the card and does not
    // shift the panel's own child order. At {220, -330} with a side of 80 its right edge meets the
    // picture's, at 260.
    GameObject& magnifier =
        Box(*view.CardImageParentObject.Get(), "Magnifier", {220, -330}, {80, 80}, Color::White());
    magnifier.GetComponent<Image>()->spriteKey = "Sprites/UI/Magnifier";
    magnifier.GetComponent<Image>()->raycastTarget = false;

    // The close button is the second child of the second child.
    GameObject& bar = root.CreateChild("DetailBar");
    Rect(bar, {0, 1060}, {1080, 180});
    LocalizedLabel(bar, "DetailTitle", "detailTitle", {-120, 0}, {700, 120}, 50, Ink, true);
    TextButton(bar, "DetailCloseButton", "close", {400, 0}, {200, 100}, {0.55f, 0.45f, 0.4f, 1});

    GameObject& stages = root.CreateChild("DetailStages");
    // Fits five rows exactly: 5 * 150 + 4 * 20 = 830. A taller row, a wider spacing or a sixth
    // stage would run past this area.
    Rect(stages, {0, -620}, {960, 830});
    auto& list = stages.AddComponent<VerticalLayoutGroup>();
    list.spacing = 20;
    list.childAlignment = TextAnchor::UpperCenter;

    auto& detail = root.AddComponent<PlantCardDetailedPanelDisplayView>();
    detail.CardImageParentObject = view.CardImageParentObject;
    detail.StarObject = view.StarObject;
    detail.PlantDetailedInfoObject = &stages;
    detail.Magnifier = &magnifier;
    // The three row kinds differ in colour, and only the unclaimed one has a claim button.
    detail.unlockedStageTemplate = RowTemplate("UnlockedStage", {0.85f, 0.93f, 0.82f, 1}, false);
    detail.unclaimedStageTemplate = RowTemplate("UnclaimedStage", {1, 0.93f, 0.7f, 1}, true);
    detail.lockedStageTemplate = RowTemplate("LockedStage", {0.88f, 0.88f, 0.86f, 1}, false);
    detail.fullImageTemplate = templates.fullImage;
    detail.dialogueTemplate = NPCDialogueTemplate();
    // Moves the same picture and stage list that the detail view fills, so both components have to
    // point at the same objects.
    auto& entrance = root.AddComponent<PlantCardDetailAnimationHelpher>();
    entrance.CardImageParentObject = view.CardImageParentObject;
    entrance.PlantInformationObject = &stages;
}

// The unlock popups: the new species' dialogue (child 0 the dim background, child 1 the dialogue),
// the flipping card over a flash, and the confirmation with the card icon the seed pack flies into.
class CloseNewPlantDialogueOnButton final : public UI::ClickListener {
protected:
    // Looks for the dialogue among the parents at the moment of the tap, so the builder can add
    // this before the dialogue component exists. A button placed outside such a dialogue does
    // nothing.
    void OnClick() override {
        if (auto* dialogue = GetGameObject().GetComponentInParent<LoadNewPlantSelectionDialogue>(true))
            dialogue->CloseButtonPressed();
    }
};

// Lays out the popup with a blank seed pack and an empty name, then gives both to
// LoadNewPlantSelectionDialogue. The close button needs no reference, since its listener finds the
// dialogue through its parents.
void BuildNewPlantDialogue(GameObject& root) {
    root.AddComponent<RectTransform>().Stretch();
    root.AddComponent<UI::BlockInputBeneath>();
    Stretched(root, "NewPlantBackground").AddComponent<Image>().SetColor({0, 0, 0, 0.6f});
    GameObject& dialogue = Box(root, "NewPlantDialogue", {0, 0}, {900, 1000}, Paper);
    LocalizedLabel(dialogue, "NewPlantTitle", "newPlantTitle", {0, 380}, {800, 120}, 52, Ink, true);
    GameObject& pack = Box(dialogue, "NewPlantSeedPack", {0, 60}, {360, 440}, Color::White());
    GameObject& name = TextObject(dialogue, "NewPlantName", {0, -240}, {800, 100}, 56, Ink, true);
    GameObject& close = TextButton(dialogue, "NewPlantCloseButton", "ok", {0, -390}, {300, 120}, Leaf);
    close.AddComponent<CloseNewPlantDialogueOnButton>();
    auto& component = root.AddComponent<LoadNewPlantSelectionDialogue>();
    component.SeedPackImage = pack.GetComponent<Image>();
    component.PlantName = name.GetComponent<Text>();
}

void BuildUnlockFullCardImage(GameObject& root, const PlantCollectionTemplates& templates) {
    root.AddComponent<RectTransform>().Stretch();
    root.AddComponent<UI::BlockInputBeneath>();
    root.AddComponent<Image>().SetColor({0.12f, 0.16f, 0.13f, 0.94f});
    // The button sits on the stretched root, so a tap anywhere on the popup counts, not just one
    // on the text.
    root.AddComponent<Button>();
    GameObject& card = Stretched(root, "UnlockCard");
    CardView(card, {0, 200}, {520, 754}, {0, -230}, 50, {0, 650}, 60)
        .PlantCardNameText->SetColor(Color::White());
    GameObject& pack = Box(root, "UnlockSeedPack", {300, -500}, {220, 270}, Color::White());
    GameObject& more =
        LocalizedLabel(root, "UnlockContinueText", "tapToContinue", {0, -900}, {800, 90}, 40, Color::White());
    auto& popup = root.AddComponent<LoadUnlockPlantCardFullImage>();
    popup.whitePanelTemplate = templates.whitePanel;
    // Points at the object that holds the card view, so picture, stars and name turn together as
    // one card.
    popup.CardImage = &card;
    popup.SeedPackImage = pack.GetComponent<Image>();
    popup.ContinueText = more.GetComponent<Text>();
}

void BuildUnlockConfirmation(GameObject& root) {
    root.AddComponent<RectTransform>().Stretch();
    root.AddComponent<UI::BlockInputBeneath>();
    GameObject& black = Stretched(root, "ConfirmationBackground");
    black.AddComponent<Image>().SetColor({0, 0, 0, 0.6f});
    GameObject& dialogue = Box(root, "ConfirmationDialogue", {0, 100}, {900, 1100}, Paper);
    LocalizedLabel(dialogue, "ConfirmationTitle", "unlockedTitle", {0, 440}, {800, 120}, 52, Ink, true);
    GameObject& picture = Stretched(dialogue, "ConfirmationPicture");
    // Insets from the 900 x 1100 dialogue: 250 left and right leave a width of 400, and 400 below
    // with 240 above leave a height of 460. The picture thus spans -150 to 310, between the name
    // and the title.
    picture.GetComponent<RectTransform>()->SetOffsetMin({250, 400});
    picture.GetComponent<RectTransform>()->SetOffsetMax({-250, -240});
    GameObject& name = TextObject(dialogue, "ConfirmationCardName", {0, -260}, {800, 100}, 56, Ink, true);
    GameObject& ok = TextButton(dialogue, "UnlockOKButton", "ok", {0, -440}, {300, 120}, Leaf);
    // The card icon waits above the top edge, inactive (not drawn), and drops in when OK is pressed.
    GameObject& icon = Box(root, "PlantCardIcon", {160, 120}, {140, 140}, Gold);
    // With both anchors on the top left corner, {160, 120} counts from there: 160 inwards and 120
    // above the edge, whatever the screen's size.
    icon.GetComponent<RectTransform>()->SetAnchors({0, 1}, {0, 1});
    icon.SetActive(false);
    icon.GetComponent<Image>()->spriteKey = "Sprites/UI/PlantCardIcon";
    GameObject& pack = Box(root, "ConfirmationSeedPack", {0, 100}, {220, 270}, Color::White());
    pack.GetTransform().SetLocalScale({0, 0, 0}); // grows in once OK is pressed
    pack.SetActive(false);
    auto& popup = root.AddComponent<LoadUnlockConfirmationPopUp>();
    popup.BlackPanel = &black;
    popup.Dialogue = &dialogue;
    popup.UnlockCardPackImage = &picture;
    popup.CardNameText = name.GetComponent<Text>();
    popup.PlantCardIcon = &icon;
    popup.OKButton = ok.GetComponent<Button>();
    popup.SeedpackImage = pack.GetComponent<Image>();
}

void BuildCollectionScene(Scene& scene) {
    scene.CreateGameObject("SceneContext").AddComponent<SceneContext>();
    scene.CreateGameObject("BackButtonManager").AddComponent<Orvane::Tessary::BackButtonManager>();
    // Everything visible goes under this canvas root. The background is added to it first so that
    // the later children are drawn over it.
    const UI::SceneCanvases canvases = UI::AddSceneCanvases(scene);
    const PlantCollectionTemplates& templates = PlantCollectionTemplates::Shipped();
    GameObject& root = canvases.sceneRoot->GetGameObject();
    Stretched(root, "CollectionBackground").AddComponent<Image>().SetColor(Paper);

    GameObject& header =
        LocalizedLabel(root, "CollectionHeader", "header", {0, 1010}, {1000, 160}, 80, Ink, true);
    GameObject& dialogue = Box(root, "CollectionDialogue", {0, 60}, {1020, 1640}, {1, 1, 1, 0.55f});
    GameObject& grid = Stretched(dialogue, "CollectionGrid");
    auto& layout = grid.AddComponent<GridLayoutGroup>();
    // Three columns take 3 * 300 + 2 * 30 = 960 of the dialogue's 1020. Seven cards make three
    // rows, 3 * 435 + 2 * 40 = 1385, and with 40 of padding at top and bottom that is 1465 of the
    // 1640 available.
    layout.cellSize = {300, 435};
    layout.spacing = {30, 40};
    layout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout.constraintCount = 3;
    layout.childAlignment = TextAnchor::UpperCenter;
    layout.padding = {0, 0, 40, 40};

    GameObject& bottom = Box(root, "CollectionBottomPanel", {0, -1040}, {1080, 260}, {0.85f, 0.9f, 0.8f, 1});
    GameObject& back = TextButton(bottom, "CollectionBackButton", "back", {-330, 0}, {280, 120}, Leaf);
    back.AddComponent<PlantCollectionBackButton>();

    // Created after the objects it refers to. The grid is left empty here and the manager receives
    // the tile, badge and detail panel as templates.
    auto& ui = scene.CreateGameObject("PlantCollectionUIManager").AddComponent<PlantCollectionUIManager>();
    ui.blackPanelTemplate = UI::Modal::ShippedScreens::Shipped().GenericBlackPanel;
    ui.canvas = &root;
    ui.bottomPanel = &bottom;
    ui.collectionDialogue = &dialogue;
    ui.tileTemplate = templates.tile;
    ui.header = &header;
    ui.gridContent = &grid;
    ui.detailPanelTemplate = templates.detailPanel;
    ui.alertBadgeTemplate = templates.alertBadge;
    ui.lockedPlantMessage = {"UI", "lockedPlantMessage"};
}

} // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const PlantCollectionTemplates& PlantCollectionTemplates::Shipped() {
    static const PlantCollectionTemplates templates = [] {
        PlantCollectionTemplates t;
        t.tile = Template("PlantCardTile", &BuildTile);
        t.alertBadge = Template("AlertBadge", &BuildBadge);
        t.whitePanel = Template("WhitePanel", &BuildWhitePanel);
        // The lambda copies t as it stands at this point, so whitePanel has to be set already; a
        // template assigned later would be missing from the copy. For the same reason fullImage
        // comes before detailPanel. A reference would outlive the local t, and calling Shipped
        // from here would re-enter its own initialisation.
        t.fullImage = Template("PlantCardFullImage", [t](GameObject& root) { BuildFullImage(root, t); });
        t.detailPanel =
            Template("PlantCardDetailPanel", [t](GameObject& root) { BuildDetailPanel(root, t); });
        t.newPlantDialogue = Template("NewPlantSelectionDialogue", &BuildNewPlantDialogue);
        t.unlockFullCardImage =
            Template("UnlockFullCardImage", [t](GameObject& root) { BuildUnlockFullCardImage(root, t); });
        t.unlockConfirmation = Template("UnlockConfirmationPopUp", &BuildUnlockConfirmation);
        return t;
    }();
    return templates;
}

// A species named "Monstera" gives "PlantCards/MonsteraCard". Registration and lookup have to use
// this one function to agree on the name.
std::string CardPictureTemplateName(const std::string& species) {
    return "PlantCards/" + species + "Card";
}

void RegisterPlantCollectionScenes(Application& app) {
    // Pairs each species with the colour at the same index, so CardColours needs an entry for
    // every member of PlantTypes::All, in the same order.
    for (size_t i = 0; i < PlantTypes::All.size(); ++i) {
        const std::string name = CardPictureTemplateName(std::string(PlantTypes::Name(PlantTypes::All[i])));
        // A name that is already registered keeps its template, so a picture registered earlier
        // under that name takes precedence over the one built here.
        if (!app.Templates().Has(name))
            app.Templates().Register(
                name, [colour = CardColours[i]](GameObject& root) { BuildCardPicture(root, colour); });
    }
    RegisterNPCDialogueTemplates(app);
    app.Scenes().Register(PlantCollectionUIManager::SceneName, &BuildCollectionScene);
}

} // namespace Orvane::Tessary::Plants

// Asks the collection manager through its static instance, so the button needs no reference to it.
// Without a live manager the press is ignored.
void PlantCollectionBackButton::OnPressed() {
    if (auto* collection = PlantCollectionUIManager::instance.Get())
        collection->BackButtonPressed();
}
