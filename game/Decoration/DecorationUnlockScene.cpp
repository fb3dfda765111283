/*
 * Builds the decoration scene's camera zoom, sub-scene unlocks and guided tour in code.
 * BuildDecorationZoomAndUnlocks first reads a look (colours, sizes, sprite keys) from a JSON file,
 * then adds three managers to the display manager's own object and fills their fields. Dialogues,
 * popups and step boxes are handed over as templates, recipes that run when a manager needs the
 * object, while fixed pieces such as the unlock button and the zoom panel are made at once. The
 * caller must have filled the display manager and the UI manager beforehand, because their
 * references and templates are copied here.
 */
#include "game/Decoration/DecorationUnlockScene.h"

#include "game/Decoration/CameraZoomManager.h"
#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationTutorialManager.h"
#include "game/Decoration/DecorationUIManager.h"
#include "game/Decoration/DecorationUnlockManager.h"
#include "game/Dialogue/NPCDialogueManager.h"
#include "game/Dialogue/NPCDialogueTemplates.h"
#include "game/Plants/NewPlant/NewPlantTemplates.h"
#include "game/Plants/PlantCollectionScene.h"
#include "game/Progression/IProgression.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/ButtonEffects.h"
#include "game/UI/SceneCanvases.h"
#include "game/UI/ScreenValues.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/Template.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/VirtualCamera.h"
#include "platform/Localization/StringTables.h"
#include "platform/Render/SpriteRenderer.h"

#include <filesystem>
#include <functional>
#include <string>

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;

// The string table behind the labels made with Localized, the tour's lines and Quilliam's header,
// so a key added for one of them must exist in this table.
constexpr const char* UnlockStrings = "Decoration";
// The main camera's size: the overall view the zoom buttons are laid out in.
constexpr float OverallViewSize = 5;
// The number of icons in the stage track. The track is laid out from this constant and not from
// the room's data, so a room with another number of sub-scenes still gets five icons and four
// lines.
constexpr int StageCount = 5;
// Both line counts must agree with the numbered keys in the string table, since TutorialLines asks
// for exactly this many, counting from 0.
constexpr int QuilliamTutorialLines = 8;
constexpr int VuzuTutorialLines = 14;

// The initialisers are the working defaults: the scene can be built from them alone when the JSON
// file can't be loaded. A new field needs its default here and its read in LoadUnlockLook.
struct UnlockLook {
    float canvasHeight = 1560;
    Color panel{0.99f, 0.96f, 0.9f, 1};
    Color row{1, 1, 1, 1};
    Color button{0.36f, 0.62f, 0.4f, 1};
    Color ink{0.22f, 0.22f, 0.22f, 1};
    Color shade{0, 0, 0, 0.6f};
    float zoomButtonSize = 96;
    float textSize = 44;
    float finalPanelRaise = 1100;
    std::string zoomIn = "Sprites/Decoration/ZoomIn";
    std::string zoomInPressed = "Sprites/Decoration/ZoomInPressed";
    std::string zoomOut = "Sprites/Decoration/ZoomOut";
    std::string zoomOutPressed = "Sprites/Decoration/ZoomOutPressed";
    std::string cancelZoom = "Sprites/Decoration/CancelZoom";
    std::string cancelZoomPressed = "Sprites/Decoration/CancelZoomPressed";
    std::string zoomSpot = "Sprites/Decoration/ZoomSpot";
    std::string unlockIcon = "Sprites/Decoration/UnlockRoom";
    std::string stageEmpty = "Sprites/Decoration/StageEmpty";
    std::string stageFilled = "Sprites/Decoration/StageFilled";
    std::string lineEmpty = "Sprites/Decoration/LineEmpty";
    std::string lineFilled = "Sprites/Decoration/LineFilled";
    std::string unavailable = "Sprites/Decoration/ButtonUnavailable";
    std::string goal = "Sprites/Decoration/RoomGoal";
    std::string alternativeGoal = "Sprites/Decoration/RoomGoalAlternative";
    std::string treat = "Sprites/DogTreat";
    std::string quilliam = "Sprites/Characters/Quilliam/Portrait";
    std::string hand = "Sprites/TutorialHand";
};

// Starts from the struct's defaults and overwrites them field by field. Each read hands in the
// field's present value as its last argument, so the defaults are kept in one place, the struct.
UnlockLook LoadUnlockLook() {
    UnlockLook look;
    const auto file = std::filesystem::path(TESSARY_ASSETS_DIR) / "ui" / "Decoration.json";
    // Declared outside the try block because the reads below it still need the values once loading
    // has succeeded.
    Orvane::Tessary::UI::ScreenValues values;
    try {
        values = Orvane::Tessary::UI::ScreenValues::Load(file);
    } catch (const std::exception& e) {
        // A failed load is logged and the untouched defaults go back, so the scene is still built
        // and the look is not a mix of file and default values.
        Platform::Core::Console::Error("Decoration: " + file.string() + ": " + e.what());
        return look;
    }
    // This value comes from the screen's section and not from the unlocks' own, so that the zoom
    // buttons are scaled by the same reference height the screen is configured with.
    look.canvasHeight = static_cast<float>(
        values.Number("DecorationScreen", "canvasReferenceHeight", 640, 4680, look.canvasHeight));
    const char* s = "DecorationUnlocks";
    look.panel = values.ColorOf(s, "panelColor", look.panel);
    look.row = values.ColorOf(s, "rowColor", look.row);
    look.button = values.ColorOf(s, "buttonColor", look.button);
    look.ink = values.ColorOf(s, "textColor", look.ink);
    look.shade = values.ColorOf(s, "shadeColor", look.shade);
    look.zoomButtonSize =
        static_cast<float>(values.Number(s, "zoomButtonSize", 48, 200, look.zoomButtonSize));
    look.textSize = static_cast<float>(values.Number(s, "textSize", 12, 80, look.textSize));
    look.finalPanelRaise =
        static_cast<float>(values.Number(s, "finalPanelRaise", 0, 1600, look.finalPanelRaise));
    // The loop copies each pair, but the second half is a pointer into look, so the assignment
    // reaches the field itself. The entries must share one type, a key and a std::string pointer,
    // or the braced list won't compile.
    for (auto [key, value] :
         {std::pair{"zoomInSprite", &look.zoomIn}, std::pair{"zoomInPressedSprite", &look.zoomInPressed},
          std::pair{"zoomOutSprite", &look.zoomOut}, std::pair{"zoomOutPressedSprite", &look.zoomOutPressed},
          std::pair{"cancelZoomSprite", &look.cancelZoom},
          std::pair{"cancelZoomPressedSprite", &look.cancelZoomPressed},
          std::pair{"zoomButtonSprite", &look.zoomSpot}, std::pair{"unlockButtonSprite", &look.unlockIcon},
          std::pair{"stageIconSprite", &look.stageEmpty}, std::pair{"filledStageSprite", &look.stageFilled},
          std::pair{"stageLineSprite", &look.lineEmpty}, std::pair{"filledLineSprite", &look.lineFilled},
          std::pair{"unavailableButtonSprite", &look.unavailable}, std::pair{"goalSprite", &look.goal},
          std::pair{"alternativeGoalSprite", &look.alternativeGoal}, std::pair{"dogTreatSprite", &look.treat},
          std::pair{"quilliamSprite", &look.quilliam}, std::pair{"tutorialHandSprite", &look.hand}})
        *value = values.Text(s, key, *value);
    return look;
}

// Places an object by a single anchor point. For example, anchor and pivot {1, 0.5}, position
// {-36, 0} and size {260, 120} in a row 960 wide give a box from x 664 to 924, centred vertically.
RectTransform& At(GameObject& o, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
    // An object that already has a RectTransform keeps it, so the function also works on a
    // template's root and can be applied again to move something.
    auto* rect = o.GetComponent<RectTransform>();
    if (!rect)
        rect = &o.AddComponent<RectTransform>();
    // The same point serves as minimum and maximum anchor, so the box does not stretch with its
    // parent and the size delta is its real size.
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return *rect;
}

// The text goes on a new child stretched over the parent, so the parent's rectangle decides where
// the words wrap. That is why callers first make an area of the wanted size and then label it.
Text& Label(GameObject& parent, const std::string& name, float size, Color colour, bool bold,
            Text::HorizontalAlignment align = Text::HorizontalAlignment::Center) {
    GameObject& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>().Stretch();
    auto& text = o.AddComponent<Text>();
    // Text lies over the buttons it names, so it must not take the pointer hits meant for them.
    text.raycastTarget = false;
    text.SetFontSize(size);
    text.SetColor(colour);
    text.SetBold(bold);
    text.SetWrap(true);
    text.SetAlignment(align, Text::VerticalAlignment::Middle);
    return text;
}

// Attaches a table reference instead of a finished string. It returns the same text, so it can
// wrap a Label call.
Text& Localized(Text& text, const char* key) {
    text.GetGameObject().AddComponent<LocalizedText>().SetReference(UnlockStrings, key);
    return text;
}

// The pivot is the centre, so position gives the picture's middle, measured from the anchor. Like
// a label it ignores the pointer, which lets it sit on a button.
Image& Picture(GameObject& parent, const std::string& name, const std::string& sprite, Vector2 anchor,
               Vector2 position, Vector2 size) {
    GameObject& o = parent.CreateChild(name);
    At(o, anchor, {0.5f, 0.5f}, position, size);
    auto& image = o.AddComponent<Image>();
    image.SetSprite(sprite, size);
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

// Makes the button without a click handler. The caller either subscribes to OnClick or passes the
// button on to the component that will.
Button& Pill(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pivot, Vector2 position,
             Vector2 size, Color colour) {
    GameObject& o = parent.CreateChild(name);
    At(o, anchor, pivot, position, size);
    auto& image = o.AddComponent<Image>();
    image.SetColor(colour);
    image.cornerRadius = Image::Pill;
    auto& button = o.AddComponent<Button>();
    o.AddComponent<Orvane::Tessary::UI::ButtonEffects>();
    return button;
}

// A stage row: title and description on the left, the price on the pay button (its Vor Adivi beside
// it), and the hidden completion button in its place.
Template StageRow(const UnlockLook& look) {
    // The look is captured by value because the recipe outlives the function that loaded it: a
    // reference would dangle by the time a row is built. The other templates here capture for the
    // same reason.
    return Template("UnlockStageRow", [look](GameObject& root) {
        At(root, {0.5f, 1}, {0.5f, 1}, {}, {960, 210});
        auto& background = root.AddComponent<Image>();
        background.SetColor(look.row);
        background.cornerRadius = 24;
        // The order of creation matters: the dialogue takes a row's first three texts as title,
        // description and price. A text added before the price would shift them, while the
        // completion label is safely fourth.
        GameObject& title = root.CreateChild("StageTitle");
        At(title, {0, 1}, {0, 1}, {40, -20}, {600, 80});
        Label(title, "StageTitleText", look.textSize * 1.1f, look.ink, true, Text::HorizontalAlignment::Left);
        GameObject& description = root.CreateChild("StageDescription");
        At(description, {0, 0}, {0, 0}, {40, 16}, {600, 100});
        Label(description, "StageDescriptionText", look.textSize * 0.8f, look.ink, false,
              Text::HorizontalAlignment::Left);
        // The pay button must come before the completion button. Both have the same place and
        // size, so one of the two has to be hidden at any time; a new row starts with the price
        // showing.
        Button& pay = Pill(root, "PayButton", {1, 0.5f}, {1, 0.5f}, {-36, 0}, {260, 120}, look.button);
        GameObject& price = pay.GetGameObject().CreateChild("Price");
        At(price, {0, 0.5f}, {0, 0.5f}, {30, 0}, {130, 100});
        Label(price, "PriceText", look.textSize * 1.1f, Color::White(), true);
        Picture(pay.GetGameObject(), "PriceTreat", look.treat, {1, 0.5f}, {-70, 0}, {80, 80});
        Button& complete =
            Pill(root, "CompleteButton", {1, 0.5f}, {1, 0.5f}, {-36, 0}, {260, 120}, look.button);
        Localized(Label(complete.GetGameObject(), "CompleteLabel", look.textSize, Color::White(), true),
                  "FinishRoomButton");
        complete.GetGameObject().SetActive(false);
    });
}

Template FinishedPart(const UnlockLook& look) {
    return Template("UnlockFinishedPart", [look](GameObject& root) {
        At(root, {0.5f, 1}, {0.5f, 1}, {}, {960, 170});
        auto& background = root.AddComponent<Image>();
        background.SetColor(look.row);
        background.cornerRadius = 24;
        Label(root, "FinishedText", look.textSize * 1.2f, look.ink, true);
    });
}

// The unlock dialogue: the panel rises from below the screen; its close button sends it back.
Template UnlockDialogue(const UnlockLook& look) {
    return Template("UnlockDialogue", [look](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        // The component is added before the panel's content so that its references can be filled
        // in as the pieces are made. The dialogue reaches its parts through these fields, so a
        // part left unassigned here stays unknown to it.
        auto& dialogue = root.AddComponent<LoadUnlockDialogue>();
        GameObject& panel = root.CreateChild("DialoguePanel");
        // The panel starts at the lower of the dialogue's two heights, so the slide up begins from
        // the same place the slide down ends.
        At(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, LoadUnlockDialogue::_dialogueDownYPosition}, {1080, 1190});
        auto& panelImage = panel.AddComponent<Image>();
        panelImage.SetColor(look.panel);
        panelImage.cornerRadius = 40;
        dialogue.DialoguePanel = &panel;

        GameObject& title = panel.CreateChild("Title");
        At(title, {0.5f, 1}, {0.5f, 1}, {-50, -40}, {840, 130});
        dialogue.TitleText = &Label(title, "TitleText", look.textSize * 1.15f, look.ink, true);
        Button& close = Pill(panel, "CloseButton", {1, 1}, {1, 1}, {-36, -44}, {120, 120}, look.button);
        Label(close.GetGameObject(), "CloseLabel", look.textSize * 1.2f, Color::White(), true).SetText("X");
        // The handler holds a Ref and tests it before the call, instead of keeping a plain
        // reference to a dialogue that is destroyed when it closes.
        Ref<LoadUnlockDialogue> self(&dialogue);
        close.OnClick
            .Add([self] {
                if (self)
                    self->CloseDialogue();
            })
            .Detach();

        // The sprite given here is a starting picture; SetRoomPreview takes the key of the room
        // being shown.
        dialogue.RoomPreviewImage =
            &Picture(panel, "RoomPreview", "Sprites/Rooms/Preview40001", {0.5f, 1}, {-180, -300}, {240, 240});
        // The panel starts with the normal goal. The alternative is stored as a key beside it, so
        // the dialogue can swap the sprite on the same image.
        dialogue.goalImage = &Picture(panel, "GoalImage", look.goal, {0.5f, 1}, {180, -300}, {200, 200});
        dialogue.alternativeGoalSprite = look.alternativeGoal;

        // The stage track: an icon per sub-scene and a line between each two.
        GameObject& lines = panel.CreateChild("ProgressGroup");
        At(lines, {0.5f, 1}, {0.5f, 0.5f}, {0, -480}, {900, 90});
        GameObject& icons = panel.CreateChild("StageIconGroup");
        At(icons, {0.5f, 1}, {0.5f, 0.5f}, {0, -480}, {900, 90});
        const float step = 190;
        for (int i = 0; i < StageCount; ++i) {
            // Centres the track on its group. With five stages and a step of 190 the icons stand
            // at -380, -190, 0, 190 and 380.
            const float x = (static_cast<float>(i) - (StageCount - 1) / 2.0f) * step;
            Picture(icons, "Stage" + std::to_string(i), look.stageEmpty, {0.5f, 0.5f}, {x, 0}, {80, 80});
            // The last icon has no line after it. Each line sits half a step to the right of its
            // icon, at -285, -95, 95 and 285, and is 100 wide in the 110 left between two icons of
            // 80.
            if (i + 1 < StageCount)
                Picture(lines, "Line" + std::to_string(i), look.lineEmpty, {0.5f, 0.5f}, {x + step / 2, 0},
                        {100, 60});
        }
        // Icons and lines are kept in separate groups, so a child's index within its group is its
        // stage number and the filling code needs no name lookup to find it.
        dialogue.StageIconGroup = &icons;
        dialogue.ProgressGroup = &lines;
        dialogue.FilledStageSprite = look.stageFilled;
        dialogue.FilledLineSprite = look.lineFilled;

        GameObject& balance = panel.CreateChild("Balance");
        At(balance, {0.5f, 1}, {0.5f, 0.5f}, {0, -590}, {380, 100});
        Picture(balance, "BalanceTreat", look.treat, {0, 0.5f}, {60, 0}, {80, 80});
        GameObject& amount = balance.CreateChild("Amount");
        At(amount, {0, 0.5f}, {0, 0.5f}, {120, 0}, {250, 100});
        dialogue.DogTreatAmountText = &Label(amount, "DogTreatAmountText", look.textSize * 1.3f, look.ink,
                                             true, Text::HorizontalAlignment::Left);

        GameObject& rows = panel.CreateChild("UnlockedStagePanel");
        // The pivot is at the top, so rows grow downward from a fixed edge. Two rows of 210 with
        // the spacing of 24 take 444 of the 500 units; a third would bring it to 678 and run past
        // the area, which does not scroll.
        At(rows, {0.5f, 1}, {0.5f, 1}, {0, -670}, {960, 500});
        auto& column = rows.AddComponent<VerticalLayoutGroup>();
        column.spacing = 24;
        column.childAlignment = TextAnchor::UpperCenter;
        dialogue.UnlockedStagePanel = &rows;
        // The row recipes travel with the dialogue, because rows are added when its content is
        // filled and not when the panel is built.
        dialogue.StageRowTemplate = StageRow(look);
        dialogue.FinishedPartTemplate = FinishedPart(look);
        dialogue.UnavailableButtonSprite = look.unavailable;
    });
}

// The room-finished popup: the grey background (child 0) and the box that scales in (child 1).
Template RoomFinishPopUp(const UnlockLook& look) {
    return Template("RoomFinishPopUp", [look](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        auto& popup = root.AddComponent<LoadRoomFinishPopUp>();
        // The shade has to be made before the box: that gives them child positions 0 and 1 and
        // draws the box over the shade.
        GameObject& shade = root.CreateChild("GreyBackground");
        shade.AddComponent<RectTransform>().Stretch();
        shade.AddComponent<Image>().SetColor(look.shade);
        GameObject& box = root.CreateChild("RoomFinishBox");
        At(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 1000});
        auto& boxImage = box.AddComponent<Image>();
        boxImage.SetColor(look.panel);
        boxImage.cornerRadius = 40;
        // Measured from the top of the 1000-high box, the picture takes 80 to 460, the words 490
        // to 710 and the button 790 to 930. Changing one height means checking it against its
        // neighbours.
        popup.RoomPreviewImage =
            &Picture(box, "RoomPreview", "Sprites/Rooms/Preview40001", {0.5f, 1}, {0, -270}, {380, 380});
        GameObject& words = box.CreateChild("Description");
        At(words, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -100}, {800, 220});
        popup.DescriptionText = &Label(words, "DescriptionText", look.textSize * 1.2f, look.ink, true);
        Button& ok = Pill(box, "OkButton", {0.5f, 0}, {0.5f, 0}, {0, 70}, {420, 140}, look.button);
        Localized(Label(ok.GetGameObject(), "OkLabel", look.textSize * 1.2f, Color::White(), true),
                  "RoomFinishedOk");
        // The button is exposed without a handler, so what happens after the popup is decided by
        // whoever shows it.
        popup.CloseButton = &ok;
    });
}

// A sub-scene's zoom button, bobbing over its corner while the player chooses.
Template ZoomSpot(const UnlockLook& look) {
    return Template("SubSceneZoomButton", [look](GameObject& root) {
        // The root is anchored to the middle of the zoom panel, so a button's position is an
        // offset from the centre of the view. The button is built at zero and has to be moved
        // afterwards.
        At(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {look.zoomButtonSize, look.zoomButtonSize});
        auto& image = root.AddComponent<Image>();
        image.SetColor({1, 1, 1, 0.9f});
        image.cornerRadius = Image::Pill;
        image.shadowSize = 10;
        root.AddComponent<Button>();
        root.AddComponent<Orvane::Tessary::UI::ButtonEffects>();
        GameObject& icon = root.CreateChild("Icon");
        icon.AddComponent<RectTransform>().Stretch();
        auto& picture = icon.AddComponent<Image>();
        picture.SetSprite(look.zoomSpot, {look.zoomButtonSize, look.zoomButtonSize});
        picture.preserveAspect = true;
        picture.raycastTarget = false;
    });
}

// Quilliam speaking in the step box the other characters use.
Template QuilliamDialogue(const UnlockLook& look) {
    return Template("QuilliamDialogue", [look](GameObject& root) {
        // The shared box is built first and then changed, so alterations to the common step box
        // reach Quilliam's too. The lookups below depend on this order.
        NPCDialogueTemplate().Build(root);
        auto* dialogue = root.GetComponent<NPCDialogueManager>();
        if (!dialogue)
            return;
        // Each part is looked up separately: if the picture or the header is missing, that part is
        // skipped and the rest of the box still works.
        if (GameObject* picture = dialogue->NPCImage.Get())
            if (auto* image = picture->GetComponent<Image>())
                image->spriteKey = look.quilliam;
        if (GameObject* header = dialogue->Header.Get())
            if (auto* words = header->GetComponent<LocalizedText>())
                words->SetReference(UnlockStrings, "QuilliamHeader");
    });
}

// A step box made for the 1080-wide canvas, the box raised by `raise` (the closing panels speak from
// higher up).
Template TutorialPanel(const char* name, const Template& box, float raise) {
    // The box template is captured by value too, so one wrapper can be built repeatedly and on its
    // own.
    return Template(name, [box, raise](GameObject& root) {
        box.Build(root);
        if (auto* dialogue = root.GetComponent<NPCDialogueManager>())
            if (GameObject* panel = dialogue->DialoguePanel.Get())
                if (auto* rect = panel->GetComponent<RectTransform>())
                    rect->SetAnchoredPosition(rect->AnchoredPosition() + Vector2{0, raise});
    });
}

// The hand that points at the decorate button, drawn over the room.
Template TutorialHand(const UnlockLook& look) {
    return Template("TutorialHand", [look](GameObject& root) {
        // The hand is a sprite in the scene and not a canvas graphic, so its sorting layer and
        // order decide what it covers, not its place among siblings.
        auto& sprite = root.AddComponent<Platform::Render::SpriteRenderer>();
        sprite.SetSprite(Platform::Render::Sprite::FromKey(look.hand));
        sprite.SetSortingLayerName("UI");
        sprite.SetSortingOrder(20);
    });
}

// What the depth buttons do: the grey background (child 0) and the box (child 1) with its button.
Template DepthPopup(const UnlockLook& look) {
    return Template("DecorationDepthTutorial", [look](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        // Shade first, box second, as in the room-finished popup; the child positions are part of
        // what this template promises.
        GameObject& shade = root.CreateChild("GreyBackground");
        shade.AddComponent<RectTransform>().Stretch();
        shade.AddComponent<Image>().SetColor(look.shade);
        GameObject& box = root.CreateChild("DepthBox");
        At(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 900});
        auto& boxImage = box.AddComponent<Image>();
        boxImage.SetColor(look.panel);
        boxImage.cornerRadius = 40;
        GameObject& title = box.CreateChild("Title");
        At(title, {0.5f, 1}, {0.5f, 1}, {0, -50}, {800, 100});
        Localized(Label(title, "TitleText", look.textSize * 1.3f, look.ink, true), "DepthTutorialTitle");
        // Within the 900-high box, from the top, the title takes 50 to 150, the buttons' picture
        // 230 to 450, the words 470 to 690 and the button 700 to 840.
        Picture(box, "DepthButtons", "Sprites/Decoration/DepthButtons", {0.5f, 0.5f}, {0, 110}, {220, 220});
        GameObject& words = box.CreateChild("Description");
        At(words, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -130}, {800, 220});
        Localized(Label(words, "DescriptionText", look.textSize, look.ink, false), "DepthTutorialText");
        Button& ok = Pill(box, "OkButton", {0.5f, 0}, {0.5f, 0}, {0, 60}, {420, 140}, look.button);
        Localized(Label(ok.GetGameObject(), "OkLabel", look.textSize * 1.2f, Color::White(), true),
                  "DepthTutorialOk");
    });
}

// Collects the tour's lines under numbered keys: prefix "QuilliamTutorial" with a count of 8 asks
// for QuilliamTutorial0 to QuilliamTutorial7. A count of 0 gives an empty dialogue.
NPCDialogueSO TutorialLines(const std::string& prefix, int count) {
    // The application, its container and the string tables may each be absent, and a null at any
    // step is passed down to the last one.
    auto* app = Application::TryCurrent();
    auto project = app ? app->ProjectContainer() : nullptr;
    auto strings = project ? project->TryResolve<Platform::Localization::StringTables>() : nullptr;
    NPCDialogueSO data;
    for (int i = 0; i < count; ++i) {
        const std::string key = prefix + std::to_string(i);
        // Without string tables the key itself becomes the line, so the number of steps stays
        // right. The text is fetched once, while the scene is built, and stored as a plain string,
        // unlike the labels that carry a reference.
        data.DialogueTexts.push_back(strings ? strings->GetLocalizedString(UnlockStrings, key) : key);
    }
    return data;
}

} // namespace

void BuildDecorationZoomAndUnlocks(Scene& scene, SceneContext& context, DecorationDisplayManager& manager,
                                   DecorationUIManager& screen, GameObject& mainCamera) {
    const UnlockLook look = LoadUnlockLook();
    // The back key's manager of the scene (the tour switches it off while its characters speak).
    scene.CreateGameObject("BackButtonManager").AddComponent<Orvane::Tessary::BackButtonManager>();
    auto& brain = mainCamera.AddComponent<CameraBrain>();
    brain.defaultBlend.seconds = 0.6;
    GameObject& rigParent = scene.CreateGameObject("CameraRigParent");

    // The zoom, unlock and tour managers all live on the display manager's object, so they share
    // its lifetime.
    GameObject& holder = manager.GetGameObject();
    auto& zoom = holder.AddComponent<CameraZoomManager>();
    manager.cameraZoomManager = &zoom;
    zoom.CameraParentObject = &rigParent;
    zoom.ZoomInSprite = look.zoomIn;
    zoom.ZoomInPressedSprite = look.zoomInPressed;
    zoom.ZoomOutSprite = look.zoomOut;
    zoom.ZoomOutPressedSprite = look.zoomOutPressed;
    zoom.CancelZoomSprite = look.cancelZoom;
    zoom.CancelZoomPressedSprite = look.cancelZoomPressed;

    // The top button shows its icon alone: the pill's label and tint give way to it.
    if (GameObject* top = screen.TopZoomButton.Get()) {
        // The button's image is restyled only if it has one, but the button is shown and passed to
        // the zoom manager either way.
        if (auto* image = top->GetComponent<Image>()) {
            image->SetColor(Color::White());
            image->SetSprite(look.zoomIn, {110, 110});
            image->preserveAspect = true;
        }
        // The true argument takes in inactive texts as well, so a label that is hidden now can't
        // appear later over the icon.
        for (auto* text : top->GetComponentsInChildren<Text>(true))
            text->GetGameObject().SetActive(false);
        top->SetActive(true);
        zoom.TopZoomButton = top;
    }

    // The canvas is optional: without it the panel becomes an object of the scene itself and needs
    // no sibling order.
    GameObject* canvas = manager.UICanvas.Get();
    GameObject& panel =
        canvas ? canvas->CreateChild("ZoomButtonPanel") : scene.CreateGameObject("ZoomButtonPanel");
    panel.AddComponent<RectTransform>().Stretch();
    // The panel starts hidden, so zoom buttons added to it stay out of sight until the panel is
    // switched on.
    panel.SetActive(false);
    zoom.ZoomButtonPanel = &panel;
    // As the first sibling the panel is drawn before the canvas's other children, which keeps the
    // zoom buttons beneath the rest of the screen's controls.
    if (canvas)
        panel.GetTransform().SetSiblingIndex(0);

    // The unlocks' dialogues, popups and character boxes share a canvas drawn over the screen's.
    GameObject& unlockCanvas = scene.CreateGameObject("DecorationUnlockCanvas");
    Orvane::Tessary::UI::ScreenCanvas(unlockCanvas, 6);

    auto& unlocks = holder.AddComponent<DecorationUnlockManager>();
    // The manager is registered twice for two purposes: as an installer of the scene's context,
    // and with the display manager as its IUnlockDisplay, through which the model and the start
    // signal arrive.
    context.Installers.emplace_back(&unlocks);
    manager.unlockDisplay = &unlocks;
    // A camera of size 5 sees 10 units from bottom to top, so the canvas height is divided by 10.
    // The default height of 1560 gives 156 canvas units per room unit, replacing the field's own
    // 100.
    unlocks.ZoomButtonUnitsPerRoomUnit = look.canvasHeight / (2 * OverallViewSize);
    // This is the same panel the zoom manager was given: the unlocks put buttons into it and the
    // zoom manager holds it as its button panel.
    unlocks.ZoomButtonGroup = &panel;
    unlocks.ZoomButtonTemplate = ZoomSpot(look);
    unlocks.OverlayCanvas = &unlockCanvas;
    unlocks.TopZoomButton = screen.TopZoomButton;
    unlocks.UnlockDialogueTemplate = UnlockDialogue(look);
    unlocks.VuzuBottomDialogueTemplate = NewPlantTemplates::VuzuDialogue();
    unlocks.VuzuCharacterDialogueTemplate = NPCDialogueTemplate();
    unlocks.QuilliamCharacterDialogueTemplate = QuilliamDialogue(look);
    unlocks.RoomFinishPopUpTemplate = RoomFinishPopUp(look);
    // Copied from the UI manager as it stands now; a template assigned there after this call would
    // not reach the unlocks.
    unlocks.BlackPanelTemplate = screen.BlackPanelTemplate;
    const auto& cards = Orvane::Tessary::Plants::PlantCollectionTemplates::Shipped();
    unlocks.NewPlantDialogueTemplate = cards.newPlantDialogue;
    unlocks.FullCardImageTemplate = cards.unlockFullCardImage;
    unlocks.CardConfirmationTemplate = cards.unlockConfirmation;

    // The unlock button stands on the bottom panel, right of the decorate button.
    if (GameObject* bottom = screen.ButtonPanel.Get()) {
        Button& unlock =
            Pill(*bottom, "UnlockButton", {1, 0.5f}, {1, 0.5f}, {-16, 0}, {184, 100}, look.button);
        Picture(unlock.GetGameObject(), "UnlockIcon", look.unlockIcon, {0, 0.5f}, {36, 0}, {52, 52});
        GameObject& words = unlock.GetGameObject().CreateChild("UnlockLabelArea");
        At(words, {1, 0.5f}, {1, 0.5f}, {-12, 0}, {112, 90});
        Localized(Label(words, "UnlockLabel", 26, Color::White(), true), "UnlockButton");
        Ref<DecorationUnlockManager> self(&unlocks);
        unlock.OnClick
            .Add([self] {
                if (self)
                    self->DisplayUnlockDialogue();
            })
            .Detach();
        // Hidden until the unlock manager starts its display, so the dialogue can't be opened from
        // it before the room's objects are shown.
        unlock.GetGameObject().SetActive(false);
        unlocks.unlockButton = &unlock.GetGameObject();
    }

    auto& tour = holder.AddComponent<DecorationTutorialManager>();
    context.Installers.emplace_back(&tour);
    tour.TopZoomButton = screen.TopZoomButton;
    tour.ButtonPanel = screen.ButtonPanel;
    tour.SceneElements = screen.SceneElementsObject;
    // The tour speaks on the same overlay canvas as the unlock dialogues, so both are drawn over
    // the screen's canvas.
    tour.OverlayCanvas = &unlockCanvas;
    tour.CloseButton = screen.CloseButton;
    if (GameObject* bottom = screen.ButtonPanel.Get())
        if (Transform* decorate = bottom->GetTransform().Find("DecorateButton"))
            tour.DecorationButton = &decorate->GetGameObject();
    tour.QuilliamTutorialDialogue = TutorialPanel("QuilliamTutorialDialogue", QuilliamDialogue(look), 0);
    tour.VuzuTutorialDialogue = TutorialPanel("VuzuTutorialDialogue", NPCDialogueTemplate(), 0);
    // The closing pair uses the same boxes as the opening pair and differs in the raise alone, so
    // a change to a character's box shows in both.
    tour.FinalQuilliamTutorialDialogue =
        TutorialPanel("FinalQuilliamTutorialDialogue", QuilliamDialogue(look), look.finalPanelRaise);
    tour.FinalVuzuTutorialDialogue =
        TutorialPanel("FinalVuzuTutorialDialogue", NPCDialogueTemplate(), look.finalPanelRaise);
    tour.QuilliamTutorialData = TutorialLines("QuilliamTutorial", QuilliamTutorialLines);
    tour.VuzuTutorialData = TutorialLines("VuzuTutorial", VuzuTutorialLines);
    tour.TutorialHandTemplate = TutorialHand(look);
    tour.DecorationDepthTutorialTemplate = DepthPopup(look);
}
