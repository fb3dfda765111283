/*
 * Builds the progression experiment's interface in code: the journal with its reward rows, the XP
 * toast and the letter-arrived screen. Each builder fills a root object with children and hands
 * references to them to the controller or view component that runs the screen. Sizes and colours
 * come from Look(), which reads the values file once. Shipped() wraps the builders as templates,
 * and the two Add functions place the components that use them in the close-up and the room.
 * SlideWithAnimator turns the toast's animator state into a position on every frame.
 */
#include "game/Experiments/LinearProgression/ProgressionTemplates.h"

#include "game/Analytics/IService.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/Experiments/LinearProgression/CalatheaUnlockDialogue.h"
#include "game/Experiments/LinearProgression/DeliverLetters.h"
#include "game/Experiments/LinearProgression/JournalAccessController.h"
#include "game/Experiments/LinearProgression/JournalController.h"
#include "game/Experiments/LinearProgression/LinearProgressionAssigner.h"
#include "game/Experiments/LinearProgression/LinearProgressionController.h"
#include "game/Experiments/LinearProgression/WateringProgressionLink.h"
#include "game/Hub/GameManager.h"
#include "game/Plants/PlantCollectionScene.h"
#include "game/PlayerState/IExperiments.h"
#include "game/PlayerState/IProvider.h"
#include "game/Progression/IProgression.h"
#include "game/Progression/XPToast/Controller.h"
#include "game/Progression/XPToast/Factory.h"
#include "game/Progression/XPToast/UI.h"
#include "game/UI/BlockInputBeneath.h"
#include "game/UI/ButtonEffects.h"
#include "game/UI/DisplayableScreen/DisplayableScreenRoot.h"
#include "game/UI/DisplayableScreen/HideScreen.h"
#include "game/UI/Modal/IManager.h"
#include "game/UI/SceneKit.h"
#include "game/UI/ScreenValues.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Media/Animator.h"
#include "platform/Yarn/DialogueRunner.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace Orvane::Tessary::Experiments::LinearProgression {

namespace {

using Platform::Core::Color;
using Platform::Core::Vector2;
using Platform::Engine::GameObject;
using Platform::Engine::Ref;
using Platform::Engine::Template;
using namespace Platform::Engine::UI;

constexpr const char* Strings = ProgressionTemplates::StringTable;

// The values of assets/ui/Progression.json, each with its builder's fallback.
struct ProgressionLook {
    // The toast.
    float showTime = 2.5f;
    // The heights below count from the canvas's top edge, where the toast is anchored, so negative
    // values lie on the screen and positive ones above it.
    Vector2 toastSize{760, 190};
    float toastShownY = -700;
    // At 200 a toast 190 high is wholly off the screen: even if it hung from its own top edge, its
    // bottom would be 200 - 190 = 10 above the canvas.
    float toastHiddenY = 200;
    Color toastPanel{1, 0.97f, 0.9f, 1};
    Color bar{0.85f, 0.82f, 0.76f, 1};
    Color fill{0.45f, 0.7f, 0.4f, 1};
    Color ink{0.25f, 0.2f, 0.18f, 1};
    float toastText = 40;
    // The journal.
    Color panel{1, 0.97f, 0.9f, 1};
    Color background{0, 0, 0, 0.55f};
    Color row{0.96f, 0.91f, 0.82f, 1};
    Color button{0.45f, 0.7f, 0.4f, 1};
    float titleSize = 64;
    float textSize = 38;
    float rowHeight = 150;
    // Row i stands for level i, so 6 rows cover levels 0 to 5.
    int rows = 6;
    std::string xpPrefix = "XP ";
    // The letters-only arrival.
    float arrivedText = 44;
};

// Each value passes its field's present content as the fallback, so the initialisers above are the
// one place where defaults are kept. If the file cannot be loaded, the error is logged and the
// whole look stays at those defaults, so the screens can still be built.
ProgressionLook LoadLook() {
    ProgressionLook look;
    const auto file = std::filesystem::path(TESSARY_ASSETS_DIR) / "ui" / "Progression.json";
    UI::ScreenValues values;
    try {
        values = UI::ScreenValues::Load(file);
    } catch (const std::exception& e) {
        Platform::Core::Console::Error("Progression screens: " + file.string() + ": " + e.what());
        return look;
    }
    const char* t = "XPToast";
    look.showTime = static_cast<float>(values.Number(t, "showTimeInSeconds", 0.1, 30, look.showTime));
    look.toastSize = {static_cast<float>(values.Number(t, "width", 200, 1080, look.toastSize.x)),
                      static_cast<float>(values.Number(t, "height", 80, 600, look.toastSize.y))};
    // The two ranges meet at 0, the canvas's top edge: the shown position lies at or below it and
    // the hidden one at or above it.
    look.toastShownY = static_cast<float>(values.Number(t, "shownY", -2000, 0, look.toastShownY));
    look.toastHiddenY = static_cast<float>(values.Number(t, "hiddenY", 0, 1000, look.toastHiddenY));
    look.toastPanel = values.ColorOf(t, "panelColor", look.toastPanel);
    look.bar = values.ColorOf(t, "barColor", look.bar);
    look.fill = values.ColorOf(t, "fillColor", look.fill);
    look.ink = values.ColorOf(t, "textColor", look.ink);
    look.toastText = static_cast<float>(values.Number(t, "textSize", 12, 100, look.toastText));
    const char* j = "ProgressionJournal";
    look.panel = values.ColorOf(j, "panelColor", look.panel);
    look.background = values.ColorOf(j, "backgroundColor", look.background);
    look.row = values.ColorOf(j, "rowColor", look.row);
    look.button = values.ColorOf(j, "buttonColor", look.button);
    look.titleSize = static_cast<float>(values.Number(j, "titleSize", 20, 120, look.titleSize));
    look.textSize = static_cast<float>(values.Number(j, "textSize", 12, 100, look.textSize));
    look.rowHeight = static_cast<float>(values.Number(j, "rowHeight", 80, 300, look.rowHeight));
    look.rows = values.WholeNumber(j, "rows", 1, 10, look.rows);
    look.xpPrefix = values.Text(j, "xpPrefix", look.xpPrefix);
    look.arrivedText =
        static_cast<float>(values.Number("ProgressionLetterArrived", "textSize", 12, 100, look.arrivedText));
    return look;
}

// The file is read at the first call and the result kept for the rest of the run, so a later edit
// of the file needs a restart to show. The returned reference stays valid all that time.
const ProgressionLook& Look() {
    static const ProgressionLook look = LoadLook();
    return look;
}

using Orvane::Tessary::UI::SceneKit::Place;

// Pictures take no taps, so an icon laid over a button, such as the book stack on the journal
// entry, lets the tap reach the button beneath.
Image& Picture(GameObject& parent, const std::string& name, const char* sprite, Vector2 anchor,
               Vector2 position, Vector2 size) {
    GameObject& o = parent.CreateChild(name);
    Place(o, anchor, position, size);
    auto& image = o.AddComponent<Image>();
    image.SetSprite(sprite, size);
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

// With a key the words come from the string table. Without one no LocalizedText is added, which
// suits the amounts that a controller or view writes through the returned text.
Text& Words(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
            float fontSize, const char* key = nullptr,
            Text::HorizontalAlignment align = Text::HorizontalAlignment::Center) {
    GameObject& o = parent.CreateChild(name);
    Place(o, anchor, position, size);
    auto& text = o.AddComponent<Text>();
    text.raycastTarget = false;
    text.SetFontSize(fontSize);
    // The ink is read from the XPToast section of the values, but the journal and the letter
    // screen use it too, so changing it there recolours all three.
    text.SetColor(Look().ink);
    text.SetAlignment(align, Text::VerticalAlignment::Middle);
    if (key)
        o.AddComponent<LocalizedText>().SetReference(Strings, key);
    return text;
}

// The button's own image receives the taps, because the label made by Words takes none. The label
// is 20 narrower and 10 lower than the button, which keeps the words off its rounded ends.
Button& TextButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                   Vector2 size, const char* key) {
    GameObject& o = parent.CreateChild(name);
    Place(o, anchor, position, size);
    auto& image = o.AddComponent<Image>();
    image.SetColor(Look().button);
    image.cornerRadius = Image::Pill;
    auto& button = o.AddComponent<Button>();
    o.AddComponent<UI::ButtonEffects>();
    Text& label =
        Words(o, name + "Label", {0.5f, 0.5f}, {0, 0}, {size.x - 20, size.y - 10}, Look().textSize, key);
    label.SetColor({1, 1, 1, 1});
    label.SetBold(true);
    return button;
}

// The bar is a slider used only for display: a track with a fill child, both without taps.
Slider& Bar(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject& track = parent.CreateChild(name);
    Place(track, anchor, position, size);
    auto& trackImage = track.AddComponent<Image>();
    trackImage.SetColor(Look().bar);
    trackImage.cornerRadius = Image::Pill;
    trackImage.raycastTarget = false;
    auto& slider = track.AddComponent<Slider>();
    // Without this the player could drag the bar to another value.
    slider.SetInteractable(false);
    GameObject& fill = track.CreateChild(name + "Fill");
    auto& fillRect = fill.AddComponent<RectTransform>();
    // The fill has no size of its own beyond its anchors, so it covers just the part of the track
    // that the slider gives it.
    fillRect.SetSizeDelta({0, 0});
    auto& fillImage = fill.AddComponent<Image>();
    fillImage.SetColor(Look().fill);
    fillImage.cornerRadius = Image::Pill;
    fillImage.raycastTarget = false;
    slider.fillRect = &fillRect;
    // Values are shares of the whole, not XP amounts: 0.5 fills half of the bar.
    slider.SetRange(0, 1);
    slider.SetValue(0);
    return slider;
}

// The dimmed background and the paper panel of a modal screen.
GameObject& ModalPaper(GameObject& root, Vector2 size) {
    // The screen below must not react while this one is open. The background's image also keeps
    // its raycastTarget as it was, where the decorative images in this file switch theirs off.
    root.AddComponent<UI::BlockInputBeneath>();
    GameObject& background = root.CreateChild("Background");
    background.AddComponent<RectTransform>().Stretch();
    background.AddComponent<Image>().SetColor(Look().background);
    // The paper is made after the background, so it is drawn over it.
    GameObject& paper = root.CreateChild("Paper");
    Place(paper, {0.5f, 0.5f}, {0, 0}, size);
    auto& image = paper.AddComponent<Image>();
    image.SetColor(Look().panel);
    image.cornerRadius = 36;
    image.shadowSize = 18;
    return paper;
}

// Serves both the journal, which builds a row for each level, and the single-row template. Icon
// and words are chosen once from the level, while the three state faces are all built and handed
// to JournalRewardState.
void BuildRewardRow(GameObject& root, uint32_t levelId) {
    const ProgressionLook& look = Look();
    auto& rect = root.AddComponent<RectTransform>();
    // The row is 14 lower than its slot, which leaves the gap between neighbours: a rowHeight of
    // 150 gives a row of 136.
    rect.SetSizeDelta({860, look.rowHeight - 14});
    auto& image = root.AddComponent<Image>();
    image.SetColor(look.row);
    image.cornerRadius = 24;
    image.raycastTarget = false;
    auto& row = root.AddComponent<JournalRewardState>();
    row.levelId = levelId;
    row.xpPrefix = look.xpPrefix;
    const float h = look.rowHeight - 14;
    row.xpDisplays.push_back(&Words(root, "RowXP", {0, 0.5f}, {130, 0}, {220, h - 20}, look.textSize, nullptr,
                                    Text::HorizontalAlignment::Left));
    // Each state's face: the reward's kind with its lock, its claim button, or its tick.
    const bool plant = levelId == JournalController::PlantLevel;
    // One level gives the plant and all others a letter, so the icon and the words must be chosen
    // by the same test.
    const char* rewardKey = plant ? "JournalPlantReward" : "JournalLetterReward";
    const char* rewardIcon =
        plant ? "Sprites/SeedPacks/Calathea" : "Sprites/Characters/Quilliam/ClosedEnvelope";
    Picture(root, "RowRewardIcon", rewardIcon, {0, 0.5f}, {300, 0}, {h - 40, h - 40});
    Words(root, "RowReward", {0, 0.5f}, {500, 0}, {300, h - 20}, look.textSize * 0.8f, rewardKey,
          Text::HorizontalAlignment::Left);

    // Locked, Unclaimed and Completed share one place at the right end of the row, so only one of
    // them should be visible at a time.
    GameObject& locked = root.CreateChild("Locked");
    Place(locked, {1, 0.5f}, {-120, 0}, {200, h - 20});
    Picture(locked, "LockedIcon", "Sprites/House/WindowLocked", {0.5f, 0.5f}, {-60, 0}, {60, 60});
    Words(locked, "LockedText", {0.5f, 0.5f}, {35, 0}, {130, h - 30}, look.textSize * 0.7f, "JournalLocked");
    GameObject& unclaimed = root.CreateChild("Unclaimed");
    Place(unclaimed, {1, 0.5f}, {-120, 0}, {200, h - 20});
    auto& claim = TextButton(unclaimed, "ClaimButton", {0.5f, 0.5f}, {0, 0}, {190, 90}, "JournalClaim");
    GameObject& completed = root.CreateChild("Completed");
    Place(completed, {1, 0.5f}, {-120, 0}, {200, h - 20});
    Picture(completed, "CompletedIcon", "Sprites/Rivivi/CheckMark", {0.5f, 0.5f}, {-60, 0}, {60, 60});
    Words(completed, "CompletedText", {0.5f, 0.5f}, {35, 0}, {130, h - 30}, look.textSize * 0.7f,
          "JournalClaimed");
    // The row's state component reaches the faces only through these references, so a new face
    // needs one as well.
    row.lockedObject = &locked;
    row.unclaimedObject = &unclaimed;
    row.completedObject = &completed;
    // The click handler holds a Ref and not a bare pointer, so a tap that comes after the row is
    // gone finds nothing and does nothing.
    Ref<JournalRewardState> self(&row);
    claim.OnClick
        .Add([self] {
            if (auto* r = self.Get())
                r->RequestReward();
        })
        .Detach();
}

// Lays out the title, the XP block, the reward rows and the close button on one paper. The
// JournalController gets references to the parts that change, and each row looks after its own
// state.
void BuildJournal(GameObject& root) {
    const ProgressionLook& look = Look();
    UI::DisplayableScreen::MakeScreenRoot(root);
    // The paper grows with the number of rows: 6 rows of 150 take 900, and with 560 for the title,
    // the XP block and the close button it is 1460 high.
    const float rowsHeight = look.rowHeight * static_cast<float>(look.rows);
    GameObject& paper = ModalPaper(root, {960, 560 + rowsHeight});
    Words(paper, "JournalTitle", {0.5f, 1}, {0, -80}, {860, 100}, look.titleSize, "JournalTitle")
        .SetBold(true);

    auto& journal = paper.AddComponent<JournalController>();
    // The context looked up here comes from MakeScreenRoot, so that call has to come first; the
    // result is used without a check. The controller sits on the paper but is registered with the
    // root's context.
    root.GetComponent<Platform::Engine::ObjectContext>()->Installers.emplace_back(&journal);
    // XPActive and XPCompleted fill the same place: the first shows the bar towards the next
    // reward, the second replaces it when there is nothing left to earn.
    GameObject& active = paper.CreateChild("XPActive");
    Place(active, {0.5f, 1}, {0, -230}, {860, 180});
    journal.xpActive = &active;
    journal.xpCurrentText =
        &Words(active, "XPCurrent", {0, 0.5f}, {70, 20}, {140, 80}, look.textSize, nullptr);
    journal.xpSlider = &Bar(active, "XPBar", {0.5f, 0.5f}, {0, 20}, {520, 48});
    Image& letter = Picture(active, "XPRewardLetter", "Sprites/Characters/Quilliam/ClosedEnvelope", {1, 0.5f},
                            {-70, 20}, {110, 110});
    // The plant lies exactly over the letter, so the controller gets both objects in order to show
    // the one that fits the next reward.
    Image& plant =
        Picture(active, "XPRewardPlant", "Sprites/SeedPacks/Calathea", {1, 0.5f}, {-70, 20}, {110, 110});
    journal.xpRewardLetter = &letter.GetGameObject();
    journal.xpRewardPlant = &plant.GetGameObject();
    GameObject& next = active.CreateChild("XPNext");
    Place(next, {0.5f, 0}, {0, 20}, {700, 60});
    journal.xpNextText =
        &Words(next, "XPNextAmount", {0, 0.5f}, {60, 0}, {120, 60}, look.textSize * 0.9f, nullptr);
    Words(next, "XPNextLabel", {0, 0.5f}, {400, 0}, {540, 60}, look.textSize * 0.8f, "JournalXPToGo",
          Text::HorizontalAlignment::Left);
    GameObject& completed = paper.CreateChild("XPCompleted");
    Place(completed, {0.5f, 1}, {0, -230}, {860, 180});
    Words(completed, "XPCompletedText", {0.5f, 0.5f}, {0, 0}, {840, 170}, look.textSize, "JournalCompleted");
    // Hidden from the start, so the two blocks never overlap before the controller has chosen.
    completed.SetActive(false);
    journal.xpCompleted = &completed;

    GameObject& rows = paper.CreateChild("Rows");
    // Subtracting half the height keeps the top of the rows at -340 for any number of rows. With
    // 900 the centre is at -340 - 450 = -790. The XP block above ends at -320, so 20 stay free.
    Place(rows, {0.5f, 1}, {0, -340 - rowsHeight / 2}, {880, rowsHeight});
    for (int i = 0; i < look.rows; ++i) {
        GameObject& row = rows.CreateChild("JournalRewardRow" + std::to_string(i));
        // The index is also the level id, so the order of the rows is the order of the levels.
        // This call adds the RectTransform that the next lines fetch, so it must run before them.
        BuildRewardRow(row, static_cast<uint32_t>(i));
        row.GetComponent<RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
        // Counted from the top of Rows, each row sits in the middle of its slot: with a height of
        // 150, row 0 is at -75 and row 5 at -825, whose slot ends at -900, the bottom of the area.
        row.GetComponent<RectTransform>()->SetAnchoredPosition(
            {0, -look.rowHeight / 2 - look.rowHeight * static_cast<float>(i)});
    }
    auto& close = TextButton(paper, "JournalCloseButton", {0.5f, 0}, {0, 90}, {360, 110}, "JournalClose");
    // No click handler is added here; the HideScreen component on the button is what closes the
    // journal.
    close.GetGameObject().AddComponent<UI::DisplayableScreen::HideScreen>();
}

// Unlike the other two screens the toast is not modal: it blocks no input and has no screen root.
// The view fills in the texts and the bar, and SlideWithAnimator moves the whole root.
void BuildToast(GameObject& root) {
    const ProgressionLook& look = Look();
    // Placed at the hidden height, so nothing shows before the animator brings it in.
    Place(root, {0.5f, 1}, {0, look.toastHiddenY}, look.toastSize);
    auto& image = root.AddComponent<Image>();
    image.SetColor(look.toastPanel);
    image.cornerRadius = 32;
    image.shadowSize = 14;
    // The toast lies over the game while it shows, so its panel lets taps through.
    image.raycastTarget = false;
    auto& controller = root.AddComponent<XPToast::Controller>();
    controller.showTimeInSeconds = look.showTime;
    // Without MakeScreenRoot there is no context yet, so the toast adds its own and registers its
    // controller there.
    auto& context = root.AddComponent<Platform::Engine::ObjectContext>();
    context.Installers.emplace_back(&controller);
    auto& animator = root.AddComponent<Platform::Media::Animator>();
    // The state names of this controller must match those SlideWithAnimator compares with; a state
    // it does not know counts as hidden.
    animator.SetController("XPToast");
    auto& view = root.AddComponent<XPToast::UI>();
    view.animator = &animator;
    // View and slide share one animator, so the state that the view works with is also the one
    // that sets the height.
    auto& slide = root.AddComponent<SlideWithAnimator>();
    slide.animator = &animator;
    slide.hiddenY = look.toastHiddenY;
    slide.shownY = look.toastShownY;

    const float w = look.toastSize.x;
    const float h = look.toastSize.y;
    GameObject& progress = root.CreateChild("Progress");
    progress.AddComponent<RectTransform>().Stretch();
    view.progressRoot = &progress;
    view.xpEarnedText = &Words(progress, "XPEarned", {0, 1}, {90, -50}, {150, 70}, look.toastText * 1.2f);
    view.xpEarnedText.Get()->SetBold(true);
    Words(progress, "XPEarnedLabel", {0, 1}, {300, -50}, {260, 60}, look.toastText * 0.7f, "ToastEarned",
          Text::HorizontalAlignment::Left);
    view.xpToGoText = &Words(progress, "XPToGo", {1, 1}, {-260, -50}, {110, 60}, look.toastText * 0.9f);
    Words(progress, "XPToGoLabel", {1, 1}, {-120, -50}, {160, 60}, look.toastText * 0.6f, "ToastToGo",
          Text::HorizontalAlignment::Left);
    // With a width of 760 the bar is 570 long and centred at 335, so it runs from 50 to 620. The
    // reward icon is centred 70 from the right edge and starts at 645, clear of the bar.
    view.xpProgressSlider = &Bar(progress, "XPProgress", {0, 0}, {(w - 150) / 2 + 30, 55}, {w - 190, 40});
    view.letterReward = &Picture(progress, "LetterReward", "Sprites/Characters/Quilliam/ClosedEnvelope",
                                 {1, 0}, {-70, 55}, {90, 90})
                             .GetGameObject();
    view.plantReward =
        &Picture(progress, "PlantReward", "Sprites/SeedPacks/Calathea", {1, 0}, {-70, 55}, {90, 90})
             .GetGameObject();
    // This face covers the same area as Progress and starts hidden; the view holds both roots so
    // that it can swap them.
    GameObject& gained = root.CreateChild("LevelGained");
    gained.AddComponent<RectTransform>().Stretch();
    Picture(gained, "LevelGainedStar", "Sprites/Stars/Filled", {0, 0.5f}, {90, 0}, {110, 110});
    Words(gained, "LevelGainedText", {0, 0.5f}, {w / 2 + 60, 0}, {w - 220, h - 30}, look.toastText * 0.85f,
          "ToastLevelGained", Text::HorizontalAlignment::Left);
    gained.SetActive(false);
    view.levelGainedRoot = &gained;
}

// The words are fixed, so the screen needs no controller and its button only hides it. Panel,
// background and button colours come from the journal's section of the values; only the text size
// has a section of its own.
void BuildLetterArrived(GameObject& root) {
    const ProgressionLook& look = Look();
    UI::DisplayableScreen::MakeScreenRoot(root);
    GameObject& paper = ModalPaper(root, {860, 760});
    Picture(paper, "LetterArrivedIcon", "Sprites/Characters/Quilliam/ClosedEnvelope", {0.5f, 1}, {0, -160},
            {200, 200});
    Words(paper, "LetterArrivedTitle", {0.5f, 1}, {0, -330}, {780, 90}, look.arrivedText * 1.3f,
          "LetterArrivedTitle")
        .SetBold(true);
    Words(paper, "LetterArrivedBody", {0.5f, 0.5f}, {0, -40}, {760, 180}, look.arrivedText,
          "LetterArrivedBody");
    auto& ok =
        TextButton(paper, "LetterArrivedButton", {0.5f, 0}, {0, 100}, {360, 120}, "LetterArrivedButton");
    ok.GetGameObject().AddComponent<UI::DisplayableScreen::HideScreen>();
}

// The journal entry's tap: the analytics record, then the journal on the modal stack.
class OpenProgressionJournal final : public Platform::Engine::Component {
public:
    Ref<JournalAccessController> access;

    // The modal manager is optional: where none is bound, a tap still sends the analytics record
    // but opens nothing.
    void InjectDependencies(Platform::DI::Optional<UI::Modal::IManager> modals) { modals_ = modals; }
    void Open() {
        if (auto* a = access.Get())
            a->SendEnterAnalytics();
        if (modals_)
            modals_->PushModal(UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>(
                ProgressionTemplates::Shipped().journal));
    }

private:
    std::shared_ptr<UI::Modal::IManager> modals_;
};

} // namespace

// The level is captured by value, so the template can be used long after this call has returned.
// Shipped() has no row among its templates because each row needs its level.
Template ProgressionTemplates::RewardRow(uint32_t levelId) {
    return Template("JournalRewardRow", [levelId](GameObject& root) { BuildRewardRow(root, levelId); });
}

// Built at the first call and then shared, so references to the templates stay valid for the rest
// of the run.
const ProgressionTemplates& ProgressionTemplates::Shipped() {
    static const ProgressionTemplates templates = [] {
        ProgressionTemplates t;
        t.journal = Template("ProgressionJournal", &BuildJournal);
        t.toast = Template("XPToast", &BuildToast);
        t.letterArrived = Template("ProgressionLetterArrived", &BuildLetterArrived);
        return t;
    }();
    return templates;
}

// Adds the watering side of the experiment. The player's group is not checked here: the pieces are
// added in any case, and choosing what to do is left to them.
void AddCloseupProgression(Platform::Engine::Scene& scene, GameObject& canvas) {
    GameObject& pieces = scene.CreateGameObject("LinearProgression");
    pieces.AddComponent<LinearProgressionAssigner>();
    pieces.AddComponent<WateringProgressionLink>();
    pieces.AddComponent<DeliverLetters>().screen =
        UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>(
            ProgressionTemplates::Shipped().letterArrived);
    // The factory's object fills the canvas, so a toast made beneath it and anchored to the top
    // measures its heights from the canvas's own top edge.
    GameObject& toasts = canvas.CreateChild("XPToastFactory");
    toasts.AddComponent<RectTransform>().Stretch();
    toasts.AddComponent<XPToast::Factory>().toastTemplate = ProgressionTemplates::Shipped().toast;
}

// Adds the room's side: the journal entry in the menu and the dialogue that hands over the
// Calathea. Here too the group is not checked. The assigner is added again because each scene gets
// its own.
void AddRoomProgression(Platform::Engine::Scene& scene, GameObject& menu, GameObject& canvas) {
    const ProgressionLook& look = Look();
    GameObject& pieces = scene.CreateGameObject("LinearProgression");
    pieces.AddComponent<LinearProgressionAssigner>();

    // The journal entry, beside the menu's top-right buttons.
    GameObject& entry = menu.CreateChild("ProgressionJournalEntry");
    Place(entry, {1, 1}, {-100, -270}, {130, 130});
    // The visible part is a child of the entry, while the access controller sits on the entry
    // itself. Hiding the visuals therefore does not switch off the controller that has to show
    // them again.
    GameObject& visuals = entry.CreateChild("ProgressionJournalButton");
    visuals.AddComponent<RectTransform>().Stretch();
    auto& image = visuals.AddComponent<Image>();
    image.SetColor(look.panel);
    image.cornerRadius = Image::Pill;
    auto& button = visuals.AddComponent<Button>();
    visuals.AddComponent<UI::ButtonEffects>();
    Picture(visuals, "ProgressionJournalIcon", "Sprites/Items/BookStack", {0.5f, 0.5f}, {0, 0}, {90, 90});
    Image& alert =
        Picture(visuals, "ProgressionJournalAlert", "Sprites/Room/AlertIcon", {0, 1}, {10, -10}, {50, 50});
    auto& access = entry.AddComponent<JournalAccessController>();
    access.visuals = &visuals;
    access.alert = &alert.GetGameObject();
    access.source = ProgressionTemplates::JournalEntrySource;
    auto& open = entry.AddComponent<OpenProgressionJournal>();
    open.access = &access;
    // A Ref for the same reason as at the claim button: the handler must not reach a component
    // that is gone.
    Ref<OpenProgressionJournal> self(&open);
    button.OnClick
        .Add([self] {
            if (auto* o = self.Get())
                o->Open();
        })
        .Detach();

    // The dialogue uses the plant collection's own card templates, so a Calathea unlocked here
    // looks like any other new plant, and a change to those templates shows here as well.
    const auto& cards = Plants::PlantCollectionTemplates::Shipped();
    auto& calathea = pieces.AddComponent<CalatheaUnlockDialogue>();
    calathea.canvas = &canvas;
    calathea.newPlantDialogue = cards.newPlantDialogue;
    calathea.fullCardImage = cards.unlockFullCardImage;
    calathea.confirmation = cards.unlockConfirmation;
}

// Asks for an update on each frame and runs one at once, so the position is right before the first
// of them.
void SlideWithAnimator::Start() {
    SetFrameCalls(Platform::Engine::FrameCall::Update);
    Update();
}

void SlideWithAnimator::Update() {
    auto* a = animator.Get();
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    // Either part may be missing; the object then simply stays where it is.
    if (!a || !rect)
        return;
    const std::string& state = a->CurrentState();
    const double length = a->StateLength();
    // A state without length counts as finished, which also avoids dividing by zero. The clamp
    // holds the share at 1 once the time has passed the end: 0.125 of 0.5 gives 0.25, and 0.8 of
    // 0.5 gives 1.
    const float through =
        length > 0 ? static_cast<float>(std::clamp(a->StateTime() / length, 0.0, 1.0)) : 1.0f;
    // Starts as hidden, so any state other than the three named below keeps the toast out of
    // sight.
    float shown = 0; // 0 hidden, 1 shown
    if (state == shownState)
        shown = 1;
    else if (state == inState)
        shown = through;
    else if (state == outState)
        shown = 1 - through;
    const Vector2 at = rect->AnchoredPosition();
    // Moves in a straight line between the two heights and leaves x alone. With 200 hidden and
    // -700 shown, a quarter of the way in gives 200 - 900 * 0.25 = -25, and a quarter of the way
    // out gives 200 - 900 * 0.75 = -475.
    rect->SetAnchoredPosition({at.x, hiddenY + (shownY - hiddenY) * shown});
}

} // namespace Orvane::Tessary::Experiments::LinearProgression
