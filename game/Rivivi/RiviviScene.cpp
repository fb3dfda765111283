/*
 * Builds the letters scene in code: the look is read from a JSON file, then come the camera, the
 * canvas with the mailbox, the letter-writing area and the templates of the screens opened later.
 * RegisterRiviviScene hands the builder to the scene manager under SceneName, and
 * BuildRoomLettersEntry makes the object in the room that loads that name. The builders mainly add
 * components and point their fields at each other, while the behaviour lies in the components.
 * Screens that need controllers of their own carry an ObjectContext. Children made later are drawn
 * over earlier ones, so the order of creation matters throughout.
 */
#include "game/Rivivi/RiviviScene.h"

#include "game/Actions/TriggerActionsOnPressed.h"
#include "game/Actions/TriggerActionsOnStart.h"
#include "game/Analytics/IService.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/Commands/RiviviController.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/Hub/Audio/AudioHelper.h"
#include "game/Hub/GameManager.h"
#include "game/Navigation/ISceneTransition.h"
#include "game/Navigation/LoadSceneAction.h"
#include "game/Network/Rivivi/IManager.h"
#include "game/Rivivi/Actions/SendEnteredAnalyticsAction.h"
#include "game/Rivivi/ISaveData.h"
#include "game/Rivivi/Introduction.h"
#include "game/Rivivi/LetterCategories/Selector.h"
#include "game/Rivivi/Mailbox.h"
#include "game/Rivivi/Manager.h"
#include "game/Rivivi/ReadReceivedLetter.h"
#include "game/Rivivi/ReceiveLetterManager.h"
#include "game/Rivivi/SendLetter/LetterExample.h"
#include "game/Rivivi/SendLetter/SendLetter.h"
#include "game/Telemetry/IBackend.h"
#include "game/UI/Animation/LoopingScaleAnimation.h"
#include "game/UI/BackButton/BackButtonBehaviours.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/ButtonEffects.h"
#include "game/UI/CanvasGroupDisplay.h"
#include "game/UI/DisplayableScreen/DisplayableScreenRoot.h"
#include "game/UI/ICanvasManager.h"
#include "game/UI/ModalClassic/IManager.h"
#include "game/UI/OnButtonBase.h"
#include "game/UI/SceneCanvases.h"
#include "game/UI/SceneKit.h"
#include "game/UI/ScreenValues.h"
#include "game/Util/Log.h"
#include "platform/Core/Clock.h"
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
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Media/Animator.h"
#include "platform/Media/Skeleton.h"
#include "platform/Render/ParticleSystem.h"
#include "platform/Render/Sprite.h"
#include "platform/Render/SpriteRenderer.h"

#include <filesystem>
#include <string>

namespace Orvane::Tessary::Rivivi {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;
using LetterState = ReadReceivedLetterManager::State;

// Colours and sizes shared by the builders below. The initial values double as the fallbacks for
// whatever the scene's JSON file does not give.
struct LettersLook {
    Color background{0.93f, 0.9f, 0.96f, 1};
    Color ink{0.24f, 0.21f, 0.27f, 1};
    Color panel{1, 0.98f, 0.95f, 1};
    Color button{0.55f, 0.45f, 0.72f, 1};
    Color shade{0, 0, 0, 0.6f};
    Color optionRow{0.96f, 0.93f, 0.99f, 1};
    float titleSize = 60;
    float textSize = 40;
    float smallTextSize = 30;
    float optionHeight = 170;
    float letterTextSize = 40;

    // A file that cannot be read is logged and the defaults are returned whole, so the scene still
    // gets built. With a readable file each value is asked for separately and passes its own
    // default as the fallback, so one absent entry does not cost the others.
    static LettersLook Load() {
        LettersLook look;
        Orvane::Tessary::UI::ScreenValues values;
        try {
            values = Orvane::Tessary::UI::ScreenValues::Load(std::filesystem::path(TESSARY_ASSETS_DIR) /
                                                             "scenes" / "Rivivi.json");
        } catch (const std::exception& e) {
            Log::Error(std::string("The letters scene's values cannot be read: ") + e.what());
            return look;
        }
        const char* colours = "Colors";
        look.background = values.ColorOf(colours, "background", look.background);
        look.ink = values.ColorOf(colours, "ink", look.ink);
        look.panel = values.ColorOf(colours, "panel", look.panel);
        look.button = values.ColorOf(colours, "button", look.button);
        look.shade = values.ColorOf(colours, "shade", look.shade);
        look.optionRow = values.ColorOf(colours, "optionRow", look.optionRow);
        const char* layout = "Layout";
        // One pair of bounds, 12 and 400, serves the font sizes and the option height alike.
        // Widening it for one of them widens it for the rest.
        const auto size = [&](const char* key, float fallback) {
            return static_cast<float>(values.Number(layout, key, 12, 400, fallback));
        };
        look.titleSize = size("titleSize", look.titleSize);
        look.textSize = size("textSize", look.textSize);
        look.smallTextSize = size("smallTextSize", look.smallTextSize);
        look.optionHeight = size("optionHeight", look.optionHeight);
        look.letterTextSize = size("letterTextSize", look.letterTextSize);
        return look;
    }
};

namespace Kit = Orvane::Tessary::UI::SceneKit;
using Kit::Picture;
using Kit::Place;

// Puts the letters string table behind every key. Callers pass nullptr as the key when the words
// come at run time, from a LocalizedText added to the same object, from a letter or from the
// player.
Text& Words(GameObject& parent, const std::string& name, Vector2 position, Vector2 size, float fontSize,
            Color colour, const char* key) {
    return Kit::Words(parent, name, position, size, fontSize, colour, StringTable, key);
}

// Positions are measured from the middle of the parent. The Button is returned so that the caller
// can add the component that gives it its action, as the pill itself has none.
Button& PillButton(GameObject& parent, const LettersLook& look, const std::string& name, const char* key,
                   Vector2 position, Vector2 size) {
    return Kit::PillButton(parent, {look.button, look.textSize, StringTable}, name, key, {0.5f, 0.5f},
                           position, size);
}

// A screen's root over a dimmed background, with its panel; the panel is returned.
GameObject& ScreenPanel(GameObject& root, const LettersLook& look, Vector2 size) {
    return Kit::ScreenPanel(root, look.shade, look.panel, size);
}

// ------------------------------------------------------------------ the category screen

Template OptionTemplate(const LettersLook& look) {
    // One row of the category list, used by the receiving screen and by the sending choice. The
    // look is captured by value because the builder runs when a row is made, long after the
    // caller's reference may have ended; the other templates here do the same.
    return Template("LetterCategoryOption", [look](GameObject& root) {
        auto& rect = root.AddComponent<RectTransform>();
        rect.SetSizeDelta({820, look.optionHeight});
        // The column that holds the rows controls their height, so the height has to be given as a
        // preference as well as in the rectangle.
        root.AddComponent<LayoutElement>().preferredHeight = look.optionHeight;
        auto& group = root.AddComponent<CanvasGroup>();
        // Each row has its own context and therefore its own OptionController; the rows do not
        // share one.
        root.AddComponent<ObjectContext>().AddInstaller<LetterCategories::OptionController>();
        auto& background = root.AddComponent<Image>();
        background.SetColor(look.optionRow);
        background.cornerRadius = 32;
        root.AddComponent<Button>();
        root.AddComponent<Orvane::Tessary::UI::ButtonEffects>();
        root.AddComponent<LetterCategories::OptionSelect>();
        // The view builds nothing itself. It receives pointers to the parts made below, so a part
        // that is removed or renamed here must be followed up in these assignments.
        auto& view = root.AddComponent<LetterCategories::OptionUI>();
        view.canvas = &group;
        Image& icon = Picture(root, "CategoryIcon", "", {-330, 0}, {110, 110});
        view.categoryIcon = &icon;
        Text& title = Words(root, "CategoryTitle", {20, 34}, {560, 60}, look.textSize, look.ink, nullptr);
        title.SetBold(true);
        title.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Middle);
        // The title was made without a key; this LocalizedText sits on the same object as the Text
        // and gives the view a place to put the category's string.
        view.categoryTitleDisplay = &title.GetGameObject().AddComponent<LocalizedText>();
        Text& description =
            Words(root, "CategoryDescription", {20, -34}, {560, 70}, look.smallTextSize, look.ink, nullptr);
        description.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Middle);
        view.categoryDescriptionDisplay = &description.GetGameObject().AddComponent<LocalizedText>();
        GameObject& check = root.CreateChild("CheckBox");
        Place(check, {0.5f, 0.5f}, {340, 0}, {80, 80});
        auto& box = check.AddComponent<Image>();
        box.SetColor(Color::White());
        box.cornerRadius = 18;
        // The box takes no taps, which leaves them to the button of the whole row behind it.
        box.raycastTarget = false;
        Image& mark = Picture(check, "CheckMark", "Sprites/Rivivi/CheckMark", {0, 0}, {64, 64});
        auto& toggle = check.AddComponent<Toggle>();
        // The mark is the toggle's graphic, so it shows with the toggle on and disappears with it
        // off, while the white box stays.
        toggle.graphic = &mark;
        view.toggle = &toggle;
        view.checkBox = &check;
        GameObject& info = root.CreateChild("InfoButton");
        // Exactly the place and size of the check box, {340, 0} and 80 by 80. The two would cover
        // each other, so the view is given both objects and can switch them separately.
        Place(info, {0.5f, 0.5f}, {340, 0}, {80, 80});
        info.AddComponent<Image>().SetSprite("Sprites/Rivivi/Info", {80, 80});
        info.AddComponent<Button>();
        // With an image and a button of its own, a tap here is handled apart from a tap on the
        // row.
        info.AddComponent<LetterCategories::InfoSelect>();
        view.infoButton = &info;
    });
}

// The screen where the player chooses the categories to receive. The panel is fixed here, while
// the rows are produced by the spawner from the option template.
Template CategoryScreen(const LettersLook& look) {
    return Template("RiviviCategoryScreen", [look](GameObject& root) {
        // Has to come first: the next statement takes the ObjectContext from the root without a
        // check and relies on this call having put it there.
        Orvane::Tessary::UI::DisplayableScreen::MakeScreenRoot(root);
        auto& selector =
            root.GetComponent<ObjectContext>()->AddInstaller<LetterCategories::SelectorController>();
        // The same controller type serves the writing area, where the state is Sending. The state
        // must be set here for the rows to belong to the receiving choice.
        selector.state = LetterCategories::SelectorControllerState::Receiving;
        GameObject& panel = ScreenPanel(root, look, {940, 1700});
        Words(panel, "CategoryTitle", {0, 720}, {840, 160}, look.titleSize, look.ink, "CategoriesTitle")
            .SetBold(true);
        Words(panel, "CategoryHint", {0, 600}, {840, 90}, look.smallTextSize, look.ink, "CategoriesHint");
        GameObject& list = panel.CreateChild("CategoryList");
        // Room for six rows and five gaps: 6 * 170 + 5 * 16 = 1100 with the default height.
        // Centred, the list reaches up to 550, and the hint above ends at 600 - 45 = 555, so a
        // larger option height or a seventh category needs the panel laid out anew.
        Place(list, {0.5f, 0.5f}, {0, 0}, {820, 6 * look.optionHeight + 5 * 16});
        auto& column = list.AddComponent<VerticalLayoutGroup>();
        // The gap must stay equal to the 16 in the list's height above, or the rows no longer fill
        // the list exactly.
        column.spacing = 16;
        column.childControlHeight = true;
        column.childControlWidth = true;
        column.childForceExpandWidth = true;
        auto& spawner = panel.AddComponent<LetterCategories::OptionSpawner>();
        // The spawner gets its own copy of the template and the list as the parent for the rows;
        // it sits on the panel, so the list holds rows alone.
        spawner.optionTemplate = OptionTemplate(look);
        spawner.listRoot = &list;
        // Saving and clearing differ only in the component added to the button's object; the pills
        // are otherwise built alike.
        PillButton(panel, look, "SaveButton", "Save", {170, -740}, {360, 120})
            .GetGameObject()
            .AddComponent<LetterCategories::SaveSelectedSelect>();
        PillButton(panel, look, "ClearButton", "Clear", {-210, -740}, {280, 120})
            .GetGameObject()
            .AddComponent<LetterCategories::ClearAndCloseSelect>();
    });
}

// ------------------------------------------------------------------ the letter screen

// Shows its object in the given states of the letter screen only (the two faces of the envelope).
class ShowInLetterStates final : public Component {
public:
    // Set by the builder. An empty list matches no state and so hides the object throughout.
    std::vector<LetterState> states;
    void InjectDependencies(std::shared_ptr<ReadReceivedLetterManager> manager) {
        manager_ = std::move(manager);
    }

protected:
    void Awake() override {
        // Without a manager there is no state to follow, and the object stays as it was built.
        if (!manager_)
            return;
        // The handler keeps a Ref instead of a bare this, so a change reported after the component
        // is gone finds nothing and does nothing.
        Ref<ShowInLetterStates> self(this);
        changed_ = manager_->StateChanged().Add([self](LetterState state) {
            if (auto* part = self.Get())
                part->Apply(state);
        });
        // The event reports later changes only, so the present state is applied by hand. Without
        // this call both faces of the envelope would show until the first change.
        Apply(manager_->ActiveState());
    }

private:
    void Apply(LetterState state) {
        // This switches off the very object the component sits on. The subscription is made in
        // Awake and not tied to the object being active, so a later state can bring the object
        // back; moving it to an enable and disable pair would leave a hidden face hidden.
        GetGameObject().SetActive(std::find(states.begin(), states.end(), state) != states.end());
    }
    std::shared_ptr<ReadReceivedLetterManager> manager_;
    // Held as a member so that the subscription made in Awake belongs to the component.
    Platform::Subscription changed_;
};

// Closes the whole screen through its IDisplayableScreen instead of destroying an object directly,
// so the screen does its own hiding first. Without a screen a press does nothing.
class CloseLetterScreen final : public OnButtonBase {
public:
    void
    InjectDependencies(std::shared_ptr<Orvane::Tessary::UI::DisplayableScreen::IDisplayableScreen> screen) {
        screen_ = std::move(screen);
    }

protected:
    void OnPressed() override {
        if (screen_)
            screen_->HideAndDestroy();
    }

private:
    std::shared_ptr<Orvane::Tessary::UI::DisplayableScreen::IDisplayableScreen> screen_;
};

// Envelope, sheet and action bar are all built at once. The two faces are switched by the state of
// one ReadReceivedLetterManager, which lives in this screen's context, while the sheet and the bar
// start hidden and are shown by their own components.
Template LetterScreen(const LettersLook& look) {
    return Template("RiviviLetterScreen", [look](GameObject& root) {
        Orvane::Tessary::UI::DisplayableScreen::MakeScreenRoot(root);
        root.GetComponent<ObjectContext>()->AddInstaller<ReadReceivedLetterManager>();
        GameObject& shade = root.CreateChild("Shade");
        // Created first and stretched over the screen, so it lies behind the envelope, the sheet
        // and the buttons.
        shade.AddComponent<RectTransform>().Stretch();
        shade.AddComponent<Image>().SetColor(look.shade);

        // The envelope: its back until turned, then its front with the seal until opened.
        GameObject& pivot = root.CreateChild("EnvelopePivot");
        Place(pivot, {0.5f, 0.5f}, {0, 150}, {760, 520});
        // The pulse sits on the pivot and not on a face, so both faces scale together and the
        // change of face does not interrupt it.
        pivot.AddComponent<LoopingScaleAnimation>().scaleMultiplier = 1.05f;
        pivot.AddComponent<TriggerIdleEnvelopeAnimations>();
        GameObject& back = pivot.CreateChild("EnvelopeBack");
        Place(back, {0.5f, 0.5f}, {0, 0}, {760, 520});
        back.AddComponent<Image>().preserveAspect = true;
        back.AddComponent<SetSpriteToReceivedLetter>().customisationType =
            SetSpriteToReceivedLetter::CustomisationType::EnvelopeBack;
        // The back stays active during the transition as well, because it is the face seen while
        // the pivot starts to turn.
        back.AddComponent<ShowInLetterStates>().states = {LetterState::BackEnvelope,
                                                          LetterState::BackToFrontTransition};
        auto& turn = back.AddComponent<Button>();
        (void)turn;
        back.AddComponent<Orvane::Tessary::UI::ButtonEffects>();
        // Turns the pivot and not the back alone, so the front comes round with it. A pivot turned
        // by 180 degrees and the front's own 180 add up to 360, which is why the front then reads
        // normally.
        back.AddComponent<RotateReceivedLetterOnButton>().pivot = &pivot;
        Words(back, "TurnHint", {0, -330}, {760, 80}, look.textSize, Color::White(), "TurnHint");

        GameObject& front = pivot.CreateChild("EnvelopeFront");
        Place(front, {0.5f, 0.5f}, {0, 0}, {760, 520});
        // Seen through the turned pivot: turned back once more so it reads the right way round.
        front.GetTransform().SetLocalEulerAngles({0, 180, 0});
        front.AddComponent<Image>().preserveAspect = true;
        front.AddComponent<ChangeEnvelopeSpriteOnOpen>();
        // Takes over where the back's states end and lasts through the opening. In a state outside
        // these two pairs neither face shows, which leaves the view to the sheet.
        front.AddComponent<ShowInLetterStates>().states = {LetterState::FrontEnvelope,
                                                           LetterState::FrontToOpenTransition};
        front.AddComponent<Button>();
        front.AddComponent<Orvane::Tessary::UI::ButtonEffects>();
        // Kept as a reference because the letter it has to show is created further down; its
        // letter field is filled there.
        auto& open = front.AddComponent<ShowReceivedLetterOnButton>();
        // A child of the front, so it turns, shows and hides with that face and needs no states of
        // its own.
        Image& seal = Picture(front, "Seal", "", {0, -40}, {150, 150});
        seal.GetGameObject().AddComponent<SetSpriteToReceivedLetter>().customisationType =
            SetSpriteToReceivedLetter::CustomisationType::Seal;
        Words(front, "OpenHint", {0, -330}, {760, 80}, look.textSize, Color::White(), "OpenHint");

        // The sheet, waiting below until the envelope opens.
        GameObject& sheet = root.CreateChild("LetterSheet");
        Place(sheet, {0.5f, 0.5f}, {0, 60}, {900, 1500});
        auto& paper = sheet.AddComponent<Image>();
        // A plain sheet in the panel colour with round corners; the letter's paper is set on this
        // same image by the component added below.
        paper.SetColor(look.panel);
        paper.cornerRadius = 24;
        sheet.AddComponent<SetSpriteToReceivedLetter>().customisationType =
            SetSpriteToReceivedLetter::CustomisationType::Paper;
        sheet.AddComponent<CanvasGroup>();
        // Hides the sheet through the CanvasGroup beside it, so the object itself stays active and
        // its components keep running.
        sheet.AddComponent<Orvane::Tessary::UI::CanvasGroupDisplay>().hideOnCreate = true;
        auto& letter = sheet.AddComponent<ReceivedLetter>();
        // The sheet rests at a height of 60, so from -1600 it has 1660 units to rise. Being 1500
        // high, its top edge begins at -1600 + 750 = -850.
        letter.startY = -1600;
        // Closes the link left open above: the button on the front now knows which sheet to bring
        // up.
        open.letter = &letter;
        Image& icon = Picture(sheet, "CategoryIcon", "", {0, 620}, {130, 130});
        icon.GetGameObject().AddComponent<SetSpriteToReceivedLetter>().customisationType =
            SetSpriteToReceivedLetter::CustomisationType::CategoryIcon;
        Text& words =
            Words(sheet, "LetterText", {0, -20}, {760, 1080}, look.letterTextSize, look.ink, nullptr);
        // Letters differ in length, so the text starts at the top left and grows downwards instead
        // of spreading from the middle.
        words.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Upper);
        words.GetGameObject().AddComponent<SetTextToReceivedLetter>();

        GameObject& actions = root.CreateChild("LetterActions");
        // Anchored to the bottom edge, 350 units above it, unlike the parts placed from the
        // middle. The bar keeps its distance from the edge on screens of different heights.
        Place(actions, {0.5f, 0}, {0, 350}, {900, 140});
        actions.AddComponent<CanvasGroup>();
        actions.AddComponent<Orvane::Tessary::UI::CanvasGroupDisplay>().hideOnCreate = true;
        actions.AddComponent<ShowReceivedLetterActionButtons>();
        PillButton(actions, look, "CloseLetterButton", "Close", {210, 0}, {380, 120})
            .GetGameObject()
            .AddComponent<CloseLetterScreen>();
        PillButton(actions, look, "ShareReceivedLetterButton", "Share", {-210, 0}, {380, 120})
            .GetGameObject()
            .AddComponent<RiviviShareReceivingAnalytics>();
    });
}

// ------------------------------------------------------------------ writing a letter

class DestroyLetterPanelOnButton final : public OnButtonBase {
public:
    // The object to remove, set by the builder. A Ref, so a target that is already gone makes the
    // press do nothing.
    Ref<GameObject> target;

protected:
    void OnPressed() override {
        if (auto* o = target.Get())
            o->Destroy();
    }
};

using SendLetter::SceneViewModel;

// Only pairs a key with the letters table. The compiler does not check the key, so a misspelt one
// shows up at run time at the earliest.
Platform::Localization::LocalizedString LettersTableString(const char* key) {
    return {StringTable, key};
}

// One template serves papers, envelopes and seals alike; the displayer gets the picture and the
// marker of the choice to fill in for its item.
Template DecorationItemButtonTemplate(const LettersLook& look) {
    return Template("DecorationItem", [look](GameObject& root) {
        auto& rect = root.AddComponent<RectTransform>();
        rect.SetSizeDelta({180, 180});
        // The row lays its items out side by side and takes the width from here.
        root.AddComponent<LayoutElement>().preferredWidth = 180;
        auto& background = root.AddComponent<Image>();
        background.SetColor(look.optionRow);
        background.cornerRadius = 28;
        root.AddComponent<Button>();
        root.AddComponent<Orvane::Tessary::UI::ButtonEffects>();
        auto& displayer = root.AddComponent<SendLetter::DecorationItemButtonDisplayer>();
        GameObject& overlay = root.CreateChild("Chosen");
        // Made before the picture and therefore drawn under it. The picture measures 150 in a
        // field of 180, so the marker remains visible as a border of 15 on each side.
        Place(overlay, {0.5f, 0.5f}, {0, 0}, {180, 180});
        auto& ring = overlay.AddComponent<Image>();
        ring.SetColor(look.button.WithAlpha(0.45f));
        ring.cornerRadius = 28;
        // The marker covers the whole item, so it must let taps through to the item's button.
        ring.raycastTarget = false;
        displayer.selectedOverlay = &overlay;
        displayer.decorationSprite = &Picture(root, "Picture", "", {0, 0}, {150, 150});
    });
}

// The panel with example letters. Its root carries a context with its own
// LetterExample::Controller, so each opened panel has a controller to itself.
Template LetterExampleTemplate(const LettersLook& look) {
    return Template("LetterExamplePanel", [look](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        root.AddComponent<ObjectContext>().AddInstaller<LetterExample::Controller>();
        GameObject& panel = ScreenPanel(root, look, {940, 1500});
        auto& view = panel.AddComponent<LetterExample::UI>();
        // The decorations around the example, drawn anew with every page.
        const auto decoration = [&](const char* name, RandomizeDecoration::DecorationType type, Vector2 at,
                                    Vector2 size) {
            // The image is handed to the component that picks the decoration, and the type tells
            // it which kind of picture to draw from.
            Image& image = Picture(panel, name, "", at, size);
            auto& random = image.GetGameObject().AddComponent<RandomizeDecoration>();
            random.decoration = &image;
            random.type = type;
        };
        // The paper comes before the texts so that they lie on it. The example text has the same
        // centre and measures 680 by 480 on 820 by 640, leaving a margin of 70 at the sides and 80
        // above and below.
        decoration("ExamplePaper", RandomizeDecoration::DecorationType::Paper, {0, -40}, {820, 640});
        decoration("ExampleEnvelope", RandomizeDecoration::DecorationType::EnvelopeClosed, {-300, -520},
                   {220, 220});
        decoration("ExampleSeal", RandomizeDecoration::DecorationType::Seal, {300, -520}, {140, 140});
        Words(panel, "ExamplesTitle", {0, 660}, {840, 90}, look.titleSize, look.ink, "ExamplesTitle")
            .SetBold(true);
        Image& icon = Picture(panel, "ExampleCategoryIcon", "", {-330, 520}, {120, 120});
        // The view keeps a list of icons; this panel puts a single one into it.
        view.categoryIcons.emplace_back(&icon);
        Text& title =
            Words(panel, "ExampleCategoryTitle", {60, 545}, {600, 70}, look.textSize, look.ink, nullptr);
        title.SetBold(true);
        title.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Middle);
        view.categoryTitleDisplay = &title.GetGameObject().AddComponent<LocalizedText>();
        Text& description = Words(panel, "ExampleCategoryDescription", {60, 480}, {600, 80},
                                  look.smallTextSize, look.ink, nullptr);
        description.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Middle);
        view.categoryDescriptionDisplay = &description.GetGameObject().AddComponent<LocalizedText>();
        Text& tip = Words(panel, "ExampleTip", {0, 370}, {820, 110}, look.smallTextSize, look.ink, nullptr);
        view.tipDisplay = &tip.GetGameObject().AddComponent<LocalizedText>();
        Text& example =
            Words(panel, "ExampleText", {0, -40}, {680, 480}, look.letterTextSize, look.ink, nullptr);
        view.currentExampleDisplay = &example.GetGameObject().AddComponent<LocalizedText>();
        // Builds a button for turning pages. Both directions use the same component and differ
        // only in the step, -1 or 1. The component also gets its own button, and the pointer
        // returned lets the view reach it too.
        const auto page = [&](const char* name, const char* key, int step, Vector2 at) {
            Button& button = PillButton(panel, look, name, key, at, {300, 110});
            auto& select = button.GetGameObject().AddComponent<LetterExample::ExampleIncrementSelect>();
            select.incrementValue = step;
            select.button = &button;
            return &button;
        };
        view.backButton = page("ExamplePrevious", "Previous", -1, {-250, -360});
        view.forwardButton = page("ExampleNext", "Next", 1, {250, -360});
        // The target is the root and not the panel, so the shade and the context with its
        // controller go away together with the panel.
        PillButton(panel, look, "ExampleClose", "Close", {0, -660}, {320, 110})
            .GetGameObject()
            .AddComponent<DestroyLetterPanelOnButton>()
            .target = &root;
    });
}

// The send-letter area: the start button on the scene, and over it the category choice and the
// writing desk.
void BuildSendLetterArea(GameObject& canvas, const LettersLook& look, SceneViewModel& view) {
    // The whole area is built in one go and nothing is hidden here. The view model receives
    // pointers to the containers, buttons and texts and has to show the ones that belong to the
    // current step.
    Button& write = PillButton(canvas, look, "WriteLetterButton", "WriteLetter", {0, -620}, {520, 130});
    view.startSendLetterFlowButton = &write;

    GameObject& outer = canvas.CreateChild("SendLetterContainer");
    outer.AddComponent<RectTransform>().Stretch();
    // The parent of both steps, so the entire writing flow can be shown or hidden through this one
    // object.
    view.sendLetterOuterContainer = &outer;
    GameObject& shade = outer.CreateChild("SendLetterShade");
    shade.AddComponent<RectTransform>().Stretch();
    // Uses the background colour and not the dimming shade: with its default alpha of 1 it covers
    // the mailbox and the titles behind it completely.
    shade.AddComponent<Image>().SetColor(look.background);

    // The category choice: a sending selector with its own context, one option per category.
    GameObject& choose = outer.CreateChild("ChooseCategoryContainer");
    choose.AddComponent<RectTransform>().Stretch();
    view.chooseCategoryContainer = &choose;
    auto& selector =
        choose.AddComponent<ObjectContext>().AddInstaller<LetterCategories::SelectorController>();
    // Marks this selector as the one for writing. The rows come from the same template as on the
    // receiving screen, so this state is what tells the two uses apart.
    selector.state = LetterCategories::SelectorControllerState::Sending;
    // The view model is installed in the scene's context, outside the one made here, so it is
    // given the controller directly.
    view.categorySelectController = &selector;
    Words(choose, "ChooseCategoryTitle", {0, 860}, {900, 150}, look.titleSize, look.ink,
          "ChooseCategoryTitle")
        .SetBold(true);
    Words(choose, "ChooseCategoryHint", {0, 740}, {900, 90}, look.smallTextSize, look.ink,
          "ChooseCategoryHint");
    GameObject& list = choose.CreateChild("SendCategoryList");
    // The same six rows and five gaps as on the receiving screen, 1100 high with the default size.
    // Moved down by 20, the list reaches from 530 to -570.
    Place(list, {0.5f, 0.5f}, {0, -20}, {820, 6 * look.optionHeight + 5 * 16});
    auto& column = list.AddComponent<VerticalLayoutGroup>();
    column.spacing = 16;
    column.childControlHeight = true;
    column.childControlWidth = true;
    column.childForceExpandWidth = true;
    auto& spawner = choose.AddComponent<LetterCategories::OptionSpawner>();
    spawner.optionTemplate = OptionTemplate(look);
    spawner.listRoot = &list;
    // Back buttons are gathered in one list: this one comes first, the writing desk's is added
    // second.
    view.backButtons.emplace_back(
        &PillButton(choose, look, "ChooseCategoryBack", "Back", {0, -950}, {360, 120}));

    // The writing desk: the letter on its paper, then the tools of each step.
    GameObject& writing = outer.CreateChild("LetterWritingContainer");
    writing.AddComponent<RectTransform>().Stretch();
    // The desk lies over the category choice when both are active, as it is created later; the
    // view model holds both containers to switch between them.
    view.letterWritingContainer = &writing;
    auto& chosen = writing.CreateChild("ChosenCategory").AddComponent<SendLetter::LetterCategoryDisplay>();
    Place(chosen.GetGameObject(), {0.5f, 0.5f}, {0, 900}, {900, 160});
    chosen.categoryIcon = &Picture(chosen.GetGameObject(), "ChosenCategoryIcon", "", {-360, 0}, {120, 120});
    Text& chosenTitle = Words(chosen.GetGameObject(), "ChosenCategoryTitle", {80, 30}, {700, 70},
                              look.textSize, look.ink, nullptr);
    chosenTitle.SetBold(true);
    chosenTitle.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Middle);
    chosen.categoryTitleDisplay = &chosenTitle.GetGameObject().AddComponent<LocalizedText>();
    Text& chosenDescription = Words(chosen.GetGameObject(), "ChosenCategoryDescription", {80, -40}, {700, 70},
                                    look.smallTextSize, look.ink, nullptr);
    chosenDescription.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Middle);
    chosen.categoryDescriptionDisplay = &chosenDescription.GetGameObject().AddComponent<LocalizedText>();
    // The desk's category display joins a list, so the view model can fill several such displays
    // with the chosen category in the same way.
    view.selectedCategoryDisplays.emplace_back(&chosen);

    Image& paper = Picture(writing, "LetterPaper", "", {0, 260}, {900, 1000});
    // The paper fills its 900 by 1000 rectangle whatever shape the picture has. The positions of
    // the text, the input field and the stamp count on that full area.
    paper.preserveAspect = false;
    view.messagePaper = &paper;
    // The text leaves the paper's top right corner to the stamp.
    Text& fixed =
        Words(writing, "LetterTextStatic", {-70, 300}, {640, 820}, look.letterTextSize, look.ink, nullptr);
    fixed.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Upper);
    // The player's own words are shown here literally, so something typed in angle brackets
    // appears as text and is not taken for formatting.
    fixed.SetRichText(false);
    view.messageTextStatic = &fixed;

    GameObject& field = writing.CreateChild("LetterTextInput");
    Place(field, {0.5f, 0.5f}, {0, 300}, {800, 860});
    // Mostly transparent, so the paper below still shows while the player types.
    field.AddComponent<Image>().SetColor(Color{1, 1, 1, 0.35f});
    auto& input = field.AddComponent<InputField>();
    // The return key puts a new line into the letter instead of ending the input.
    input.lineType = InputField::LineType::MultiLineNewline;
    // A child of the field and 40 smaller in both directions, which leaves a margin of 20 all
    // round. The placeholder has the same rectangle, so typed words begin where the hint began.
    Text& typed = Words(field, "LetterTextTyped", {0, 0}, {760, 820}, look.letterTextSize, look.ink, nullptr);
    typed.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Upper);
    Text& hint = Words(field, "LetterTextPlaceholder", {0, 0}, {760, 820}, look.letterTextSize,
                       look.ink.WithAlpha(0.5f), "WritePlaceholder");
    hint.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Upper);
    // The field does not find its texts by itself; it writes into the first and shows the second
    // while nothing has been typed.
    input.textComponent = &typed;
    input.placeholder = &hint;
    view.messageTextInput = &input;
    view.decorateButton = &PillButton(writing, look, "DecorateButton", "Decorate", {0, -430}, {420, 120});

    Image& envelope = Picture(writing, "LetterEnvelope", "", {-300, -380}, {220, 220});
    view.messageEnvelope = &envelope;
    // Same centre as the envelope and made after it, so the seal, 90 wide on 220, lies in the
    // middle of the envelope.
    view.messageSeal = &Picture(writing, "LetterSeal", "", {-300, -380}, {90, 90});

    GameObject& tabs = writing.CreateChild("DecorationTabs");
    Place(tabs, {0.5f, 0.5f}, {0, -640}, {1000, 380});
    view.letterDecorationTabContainer = &tabs;
    // The keys and the names belong together by position, and the loop's bound of 3 is their
    // common length. A further tab needs an entry in both arrays and a new bound.
    const char* tabKeys[] = {"Papers", "Envelopes", "Seals"};
    const char* tabNames[] = {"PaperTab", "EnvelopeTab", "SealTab"};
    for (int i = 0; i < 3; ++i) {
        // The buttons stand at -320, 0 and 320. With a width of 280 that leaves gaps of 40 between
        // them.
        view.decorationTabButtons.emplace_back(&PillButton(tabs, look, std::string(tabNames[i]) + "Button",
                                                           tabKeys[i], {-320.0f + 320.0f * i, 130},
                                                           {280, 100}));
        GameObject& row = tabs.CreateChild(tabNames[i]);
        // The three rows share one place, so one of them at a time can be seen properly. With a
        // spacing of 24 five items need 5 * 180 + 4 * 24 = 996 of the 1000 available; a sixth runs
        // over the edge.
        Place(row, {0.5f, 0.5f}, {0, -70}, {1000, 200});
        auto& line = row.AddComponent<HorizontalLayoutGroup>();
        line.spacing = 24;
        line.childAlignment = TextAnchor::MiddleCenter;
        // Buttons and rows are added in the same pass, so the same index in both lists means the
        // same tab: 0 papers, 1 envelopes, 2 seals.
        view.decorationTabs.emplace_back(&row);
    }
    view.decorationItemButtonTemplate = DecorationItemButtonTemplate(look);

    // Begins at 300 - 160 = 140, while the decorate button at nearly the same height extends to
    // 210. The two belong to different steps and must not be shown together.
    view.stampButton = &PillButton(writing, look, "StampButton", "Stamp", {300, -380}, {320, 120});
    GameObject& stamp = writing.CreateChild("StampAnimation");
    // The stamp's left edge is at 340 - 75 = 265 and the fixed text ends at -70 + 320 = 250, so 15
    // units remain between them. Widening the text or moving the stamp uses up this gap.
    Place(stamp, {0.5f, 0.5f}, {340, 640}, {150, 150});
    auto& animator = stamp.AddComponent<Platform::Media::Animator>();
    animator.SetController("StampAnimation");
    stamp.AddComponent<SendLetter::StampAnimationHelper>();
    view.stampAnimation = &animator;
    // The still picture has the same place and size as the animation, so the stamp does not jump
    // when one takes over from the other.
    Image& stampPicture = Picture(writing, "LetterStamp", "Sprites/Rivivi/Stamp", {340, 640}, {150, 150});
    view.messageStamp = &stampPicture.GetGameObject();

    GameObject& actions = writing.CreateChild("SendLetterActions");
    // The bar spans -770 to -630 and so lies within the area of the decoration tabs, -830 to -450.
    // The view model has both containers and has to hide one before showing the other.
    Place(actions, {0.5f, 0.5f}, {0, -700}, {1000, 140});
    view.sendMessageActions = &actions;
    Button& share = PillButton(actions, look, "ShareLetterButton", "Share", {-230, 0}, {360, 120});
    share.GetGameObject().AddComponent<SendLetter::RiviviShareSendingAnalytics>();
    // The share button has two users: the analytics component on its object and the view model,
    // which gets it here as the screenshot button.
    view.screenshotButton = &share;
    view.postLetterButton = &PillButton(actions, look, "PostLetterButton", "Post", {230, 0}, {360, 120});
    view.backButtons.emplace_back(&PillButton(writing, look, "WritingBack", "Back", {0, -950}, {360, 120}));
    // Only the template is stored. The example panel does not exist until the view model makes one
    // from it, and its close button destroys it again.
    view.letterExampleTemplate = LetterExampleTemplate(look);

    // The dialog texts are handed over as table entries: two loading messages, then a title and a
    // description for each way the sending can fail.
    view.loadingModalStringInitial = LettersTableString("LoadingInitial");
    view.loadingModalStringSendLetter = LettersTableString("LoadingSend");
    view.serverErrorModalStringTitle = LettersTableString("ServerErrorTitle");
    view.serverErrorModalStringDescription = LettersTableString("ServerErrorDescription");
    view.riviviClosedModalStringTitle = LettersTableString("ClosedTitle");
    view.riviviClosedModalStringDescription = LettersTableString("ClosedDescription");
    view.exceededLimitModalStringTitle = LettersTableString("ExceededLimitTitle");
    view.exceededLimitModalStringDescription = LettersTableString("ExceededLimitDescription");
    view.inputErrorModalStringTitle = LettersTableString("InputErrorTitle");
    view.inputErrorModalStringDescription = LettersTableString("InputErrorDescription");
    view.unknownErrorModalStringTitle = LettersTableString("UnknownErrorTitle");
    view.unknownErrorModalStringDescription = LettersTableString("UnknownErrorDescription");
}

// ------------------------------------------------------------------ the scene

void BuildRiviviScene(Scene& scene) {
    // Read anew each time the scene is built. The templates below copy it, so it may end with this
    // function.
    const LettersLook look = LettersLook::Load();
    auto& context = scene.CreateGameObject("SceneContext").AddComponent<SceneContext>();
    // Examples that cannot be read are logged and left out of the installers, and the rest of the
    // scene is still built. They have to be added here, with the other installers, before the
    // parts that use the context.
    try {
        context.PlainInstallers.push_back(LetterExample::Data::Shipped());
    } catch (const std::exception& e) {
        Log::Error(std::string("The letter examples cannot be read: ") + e.what());
    }
    context.AddInstaller<SendLetter::SceneModel>();
    // The references to this installer and the next are kept, because their fields are pointed at
    // objects that are created only further down.
    auto& sendView = context.AddInstaller<SendLetter::SceneViewModel>();
    auto& introduction = context.AddInstaller<RiviviIntroductionController>();
    scene.CreateGameObject("BackButtonManager").AddComponent<Orvane::Tessary::BackButtonManager>();
    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag(Camera::MainCameraTag);
    // Moved back by 10 so that objects at depth 0, such as the sparkles, lie in front of the
    // camera.
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().backgroundColor = look.background;

    GameObject& entered = scene.CreateGameObject("RiviviEntered");
    // The action and its trigger work as a pair on one object: the trigger runs the action when
    // the scene starts, so entering is recorded without a tap.
    entered.AddComponent<Actions::SendEnteredAnalyticsAction>();
    entered.AddComponent<Orvane::Tessary::Actions::Triggers::TriggerActionsOnStart>();

    // The sparkles that ask for a first choice, in the world behind the mailbox.
    GameObject& sparkles = scene.CreateGameObject("MailboxSparkles");
    sparkles.GetTransform().SetLocalPosition({0, 0.6f, 0});
    auto& particles = sparkles.AddComponent<Platform::Render::ParticleSystem>();
    particles.SetLoop(true);
    particles.SetDuration(1.2);
    particles.SetStartLifetime(1.0);
    // The sparkles wait for a component to start them. The mailbox and the introduction both get a
    // pointer to this system below.
    particles.SetPlayOnAwake(false);

    auto canvases = Orvane::Tessary::UI::AddSceneCanvases(scene);
    GameObject& canvas = canvases.sceneRoot->GetGameObject();
    Words(canvas, "LettersTitle", {0, 900}, {900, 120}, look.titleSize, look.ink, "MailboxTitle")
        .SetBold(true);
    Words(canvas, "LettersHint", {0, 780}, {900, 120}, look.textSize, look.ink, "MailboxHint");

    // The desk the mailbox stands on.
    GameObject& desk = canvas.CreateChild("Desk");
    Place(desk, {0.5f, 0.5f}, {0, -250}, {900, 200});
    auto& deskLook = desk.AddComponent<Image>();
    deskLook.SetColor(Color::White());
    deskLook.cornerRadius = 40;
    // Decoration only, so it must not swallow taps. It reaches up to -150 while the mailbox comes
    // down to -200; the mailbox is made later and stands in front where they overlap.
    deskLook.raycastTarget = false;
    // The introduction is given the desk's image together with the grey to use for its disabled
    // look, so the normal white is set just above and the other colour here.
    introduction.desk = &deskLook;
    introduction.disabledColor = Color{0.62f, 0.6f, 0.66f, 1};

    GameObject& mailbox = canvas.CreateChild("Mailbox");
    Place(mailbox, {0.5f, 0.5f}, {0, 80}, {560, 560});
    // A soft round backdrop that takes the taps; the skeleton draws the mailbox over it.
    auto& tapArea = mailbox.AddComponent<Image>();
    tapArea.SetColor(Color{1, 1, 1, 0.45f});
    // On a square of 560 by 560 fully rounded corners make a circle.
    tapArea.cornerRadius = Image::Pill;
    mailbox.AddComponent<Button>();
    mailbox.AddComponent<Orvane::Tessary::UI::ButtonEffects>();
    auto& skeleton = mailbox.AddComponent<Platform::Media::SkeletonGraphic>();
    skeleton.Skeleton().SetSkeletonData("Skeletons/Mailbox");
    skeleton.Skeleton().SetStartingAnimation("idle", true);
    GameObject& flag = mailbox.CreateChild("MailboxFlag");
    Place(flag, {0.5f, 0.5f}, {200, 120}, {140, 140});
    // The pivot lies 0.2 * 140 = 28 units from the left and from the bottom edge, so a flag that
    // is turned or scaled moves about that point and not about its middle.
    flag.GetComponent<RectTransform>()->SetPivot({0.2f, 0.2f});
    auto& flagImage = flag.AddComponent<Image>();
    flagImage.SetSprite("Sprites/Rivivi/Flag", {140, 140});
    // The flag lies over the tap area; without this it would catch taps meant for the mailbox.
    flagImage.raycastTarget = false;
    auto& box = mailbox.AddComponent<Mailbox>();
    // The two screens are handed over as templates, so neither exists in the scene until the
    // mailbox opens one.
    box.categoryScreen = CategoryScreen(look);
    box.letterScreen = LetterScreen(look);
    box.particleSystem = &particles;
    box.skeletonAnimator = &skeleton;
    box.flag = &flag;

    // The same skeleton and sparkles that the mailbox holds. Both components act on them, so a
    // change to how one drives them has to allow for the other.
    introduction.mailbox = &skeleton;
    introduction.sparkles.emplace_back(&particles);

    Button& back = PillButton(canvas, look, "BackButton", "Back", {0, -950}, {360, 120});
    // One component ties this button to the back handling of the BackButtonManager made above, the
    // other carries out the change to the home scene.
    back.GetGameObject().AddComponent<AssignButtonToBackButton>();
    back.GetGameObject().AddComponent<SwitchToHomeSceneOnButton>();

    // Called after the mailbox and the back button, so that its full-screen container covers them,
    // and before the start button, which has to stay on top.
    BuildSendLetterArea(canvas, look, sendView);

    // The introduction's start button, over everything until the introduction has begun.
    Button& start = PillButton(canvas, look, "RiviviStartButton", "IntroStart", {0, -440}, {420, 130});
    start.GetGameObject().AddComponent<StartRiviviIntroductionOnButton>();
    // The introduction gets the whole object and not the Button, so it can take the button off the
    // screen along with its text.
    introduction.startButton = &start.GetGameObject();
    // The dialogue's letters commands.
    scene.CreateGameObject("RiviviDialogueCommands").AddComponent<Dialogue::Commands::RiviviController>();
}

} // namespace

// Only stores the builder under the name; the scene's objects are made when a scene of that name
// is loaded. The room's entry uses the same SceneName, so the two stay in step.
void RegisterRiviviScene(Application& app) {
    app.Scenes().Register(SceneName, &BuildRiviviScene);
}

// Makes the mailbox that leads from the room to the letters. It is built from sprites and a 2D
// collider, not canvas parts, so the parent must be an object in the world; the positions are
// relative to it.
void BuildRoomLettersEntry(GameObject& parent) {
    GameObject& entry = parent.CreateChild("LettersMailbox");
    entry.GetTransform().SetLocalPosition({1.55f, 3.1f, 0});
    entry.GetTransform().SetLocalScale({0.6f, 0.6f, 1});
    auto& sprite = entry.AddComponent<Platform::Render::SpriteRenderer>();
    sprite.SetSprite(Platform::Render::Sprite::FromKey("Sprites/Rivivi/RoomMailbox"));
    sprite.SetSortingOrder(10);
    // The size is in the entry's own units and shrinks with its scale: 2 * 0.6 gives a pressable
    // square of 1.2 in the parent's units.
    entry.AddComponent<BoxCollider2D>().size = {2, 2};
    // The press trigger runs the LoadSceneAction added next to it; without the collider above
    // there would be nothing to press.
    entry.AddComponent<Orvane::Tessary::Actions::Triggers::TriggerActionsOnPressed>();
    entry.AddComponent<Navigation::LoadSceneAction>().sceneName = SceneName;
    GameObject& flag = entry.CreateChild("NewLetterFlag");
    // Relative to the entry, so the scale of 0.6 applies here too and the flag sits 0.3 up and to
    // the right in the parent's units.
    flag.GetTransform().SetLocalPosition({0.5f, 0.5f, 0});
    auto& flagSprite = flag.AddComponent<Platform::Render::SpriteRenderer>();
    flagSprite.SetSprite(Platform::Render::Sprite::FromKey("Sprites/Rivivi/Flag"));
    // One above the mailbox's 10, so the flag is drawn in front of it.
    flagSprite.SetSortingOrder(11);
    // Sits on the flag and not on the entry, so the mailbox itself stays visible whether or not a
    // letter is waiting.
    flag.AddComponent<EnableRendererIfNewLetter>();
}

} // namespace Orvane::Tessary::Rivivi
