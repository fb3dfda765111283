/*
 * Builds the woodlands scene, its popups and the room's button into it, all from code. A screen is
 * a Template holding a lambda that fills a root object when the screen is built; the lambda keeps
 * its own copy of the look and of the templates it opens. MakeScreens therefore works from the
 * screens that open nothing to those that open others. WoodlandsScreens::Shipped keeps the one
 * finished set, which Installer::Shipped, the scene builder and the room's entry share. The
 * buttons, triggers and components placed here are wired by reference, so creation order matters
 * in several places, first of all for the first-visit controller, which precedes Fern's tent.
 */
#include "game/Woodlands/WoodlandsScene.h"

#include "game/Actions/OpenLinkAction.h"
#include "game/Actions/TriggerActionsOnPressed.h"
#include "game/Actions/TriggerActionsOnStart.h"
#include "game/Actions/TriggerActionsOnYarn.h"
#include "game/Actions/TriggerManager.h"
#include "game/Analytics/IService.h"
#include "game/BusyService/Manager.h"
#include "game/BusyService/SetBusy.h"
#include "game/Config/IContainer.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/Hub/GameManager.h"
#include "game/Navigation/ISceneTransition.h"
#include "game/Network/Moments/IManager.h"
#include "game/Network/ZuzidOzavirodor/IManager.h"
#include "game/RewardService/IManager.h"
#include "game/RewardService/UI/RewardScreens.h"
#include "game/Screenshot/ScreenshotService.h"
#include "game/Screenshot/ScreenshotShareHelper.h"
#include "game/Telemetry/IBackend.h"
#include "game/UI/BackButton/BackButtonBehaviours.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/ButtonEffects.h"
#include "game/UI/CanvasGroupDisplay.h"
#include "game/UI/ClickListener.h"
#include "game/UI/DisplayableScreen/DisplayableScreenRoot.h"
#include "game/UI/DisplayableScreen/HideScreen.h"
#include "game/UI/Modal/ErrorDisplay/IDisplayScreen.h"
#include "game/UI/Modal/IManager.h"
#include "game/UI/OnButtonBase.h"
#include "game/UI/SceneCanvases.h"
#include "game/UI/SceneKit.h"
#include "game/UI/ScreenValues.h"
#include "game/Util/Log.h"
#include "game/Woodlands/Actions.h"
#include "game/Woodlands/Clues/ClueComponents.h"
#include "game/Woodlands/CommunityProgress/ProgressController.h"
#include "game/Woodlands/EventProgress.h"
#include "game/Woodlands/ISaveData.h"
#include "game/Woodlands/Installer.h"
#include "game/Woodlands/Map/Clouds.h"
#include "game/Woodlands/MilestoneUnlockController.h"
#include "game/Woodlands/Moments/MomentScreens.h"
#include "game/Woodlands/SceneComponents.h"
#include "game/Woodlands/SceneValues.h"
#include "platform/Core/Clock.h"
#include "platform/Device/UrlOpener.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Localization/StringTables.h"
#include "platform/Media/Skeleton.h"

#include <filesystem>
#include <string>

namespace Orvane::Tessary::Woodlands {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;

// The initial values are the fallback for whatever the values file does not give. The templates'
// lambdas copy the whole struct and use it long after the function that made it has returned, so
// it should hold plain values and no references.
struct WoodsLook {
    Color background{0.78f, 0.88f, 0.74f, 1};
    Color map{0.62f, 0.78f, 0.56f, 1};
    Color ink{0.16f, 0.24f, 0.16f, 1};
    Color panel{0.98f, 0.97f, 0.92f, 1};
    Color button{0.33f, 0.55f, 0.35f, 1};
    Color shade{0, 0, 0, 0.6f};
    Color cloud{0.95f, 0.96f, 0.98f, 0.92f};
    Color bar{0.85f, 0.85f, 0.8f, 1};
    Color barFill{0.96f, 0.7f, 0.25f, 1};
    float titleSize = 64;
    float textSize = 42;
    float smallTextSize = 32;

    // Starts from the built-in defaults and lays the file's values over them one by one. A file
    // that cannot be read is logged and costs the scene its tuning, not its start.
    static WoodsLook Load() {
        WoodsLook look;
        Orvane::Tessary::UI::ScreenValues values;
        try {
            // Assigned inside the try so that a throw leaves `values` unused: the function then
            // returns the defaults untouched.
            values = Orvane::Tessary::UI::ScreenValues::Load(std::filesystem::path(TESSARY_ASSETS_DIR) /
                                                             "scenes" / "Woodlands.json");
        } catch (const std::exception& e) {
            Log::Error(std::string("The woodlands' values cannot be read: ") + e.what());
            return look;
        }
        // Each lookup passes the field's present value as its fallback, which at this point is
        // still the default. A file that names only "map" changes the map's colour and leaves the
        // other eight colours alone.
        const char* colours = "Colors";
        look.background = values.ColorOf(colours, "background", look.background);
        look.map = values.ColorOf(colours, "map", look.map);
        look.ink = values.ColorOf(colours, "ink", look.ink);
        look.panel = values.ColorOf(colours, "panel", look.panel);
        look.button = values.ColorOf(colours, "button", look.button);
        look.shade = values.ColorOf(colours, "shade", look.shade);
        look.cloud = values.ColorOf(colours, "cloud", look.cloud);
        look.bar = values.ColorOf(colours, "bar", look.bar);
        look.barFill = values.ColorOf(colours, "barFill", look.barFill);
        const char* layout = "Layout";
        // The three text sizes share one pair of bounds, 12 to 400, with the default as fallback.
        const auto size = [&](const char* key, float fallback) {
            return static_cast<float>(values.Number(layout, key, 12, 400, fallback));
        };
        look.titleSize = size("titleSize", look.titleSize);
        look.textSize = size("textSize", look.textSize);
        look.smallTextSize = size("smallTextSize", look.smallTextSize);
        return look;
    }
};

namespace Kit = Orvane::Tessary::UI::SceneKit;
using Kit::Picture;
using Kit::Place;

// Ties the kit's text to this scene's string table. A text whose LocalizedText is fetched
// afterwards, such as MomentHeader, needs a key here; one that a component writes directly, such
// as TimerText or the typed pathword, passes nullptr so that no translation competes with it.
Text& Words(GameObject& parent, const std::string& name, Vector2 position, Vector2 size, float fontSize,
            Color colour, const char* key) {
    return Kit::Words(parent, name, position, size, fontSize, colour, StringTable, key);
}

// Anchored at the parent's centre, so `position` is an offset from there: {0, -330} lies below the
// middle.
Button& PillButton(GameObject& parent, const WoodsLook& look, const std::string& name, const char* key,
                   Vector2 position, Vector2 size) {
    return Kit::PillButton(parent, {look.button, look.textSize, StringTable}, name, key, {0.5f, 0.5f},
                           position, size);
}

// A screen's root over a dimmed background, with its panel; the panel is returned.
GameObject& ScreenPanel(GameObject& root, const WoodsLook& look, Vector2 size) {
    return Kit::ScreenPanel(root, look.shade, look.panel, size);
}

// For screens that may simply go away. The moment card does not use it, because its closing has to
// run through its controller.
void CloseButton(GameObject& panel, const WoodsLook& look, const std::string& name, const char* key,
                 Vector2 at) {
    PillButton(panel, look, name, key, at, {420, 120})
        .GetGameObject()
        .AddComponent<Orvane::Tessary::UI::DisplayableScreen::HideScreen>();
}

// Runs its action on a click of the button on its object (while enabled).
class OnClickDo final : public Orvane::Tessary::UI::ClickListener {
public:
    // Set right after the component is added; a click while it is empty does nothing. The actions
    // set below capture a Ref and check it at the click, because a plain pointer could outlast the
    // popup it points to.
    std::function<void()> action;

protected:
    void OnClick() override {
        if (action)
            action();
    }
};

// Pushes a screen on the modal stack when its trigger fires.
class PushScreenAction final : public Component, public Orvane::Tessary::Actions::IActionHandler<> {
public:
    // Has to be assigned after AddComponent. A template that was not set makes the action a silent
    // no-op.
    Template screen;
    void InjectDependencies(std::shared_ptr<Orvane::Tessary::UI::Modal::IManager> modals) {
        modals_ = std::move(modals);
    }
    // Needs a trigger component on the same object to call it, TriggerActionsOnPressed for the
    // buttons or TriggerActionsOnYarn for the dialogue. The template is handed to the modal
    // manager, which builds the screen, so nothing of the screen exists before that.
    void OnAction() override {
        if (modals_ && screen.IsValid())
            modals_->PushModal(Orvane::Tessary::UI::Modal::ScreenTemplate<
                               Orvane::Tessary::UI::DisplayableScreen::IDisplayableScreen>(screen));
    }

private:
    // Null until injection, which OnAction allows for.
    std::shared_ptr<Orvane::Tessary::UI::Modal::IManager> modals_;
};

// A popup of a title, a line and a close button.
Template InfoPopup(const WoodsLook& look, const char* name, const char* titleKey, const char* bodyKey,
                   bool marksClosingSeen) {
    // The two keys are captured as bare pointers and read whenever the popup is built, possibly
    // much later. They must therefore be string literals or live as long as the program.
    return Template(name, [look, titleKey, bodyKey, marksClosingSeen](GameObject& root) {
        Orvane::Tessary::UI::DisplayableScreen::MakeScreenRoot(root);
        GameObject& panel = ScreenPanel(root, look, {900, 900});
        Picture(panel, "FernPortrait", "Sprites/Dialogue/FernMotif", {0, 280}, {200, 200});
        Words(panel, "PopupTitle", {0, 110}, {800, 110}, look.titleSize, look.ink, titleKey).SetBold(true);
        Words(panel, "PopupBody", {0, -90}, {780, 260}, look.textSize, look.ink, bodyKey);
        CloseButton(panel, look, "PopupCloseButton", "Close", {0, -330});
        // "Closing" is the expedition's, not the popup's. The action is fired by the start
        // trigger, so the popup counts as seen as soon as it is shown, whether or not its button
        // is pressed.
        if (marksClosingSeen) {
            root.AddComponent<SetSawExpeditionClosingPopup>();
            root.AddComponent<Orvane::Tessary::Actions::Triggers::TriggerActionsOnStart>();
        }
    });
}

// The community bar: three milestone segments over a filled bar, the marker walking above it.
void CommunityBar(GameObject& parent, const WoodsLook& look, Vector2 at) {
    // The marks, the marker and its path are all placed by hand against the bar's drawn width of
    // 720, which runs from x = -360 to 360 around the centre. A change of that width has to be
    // made in every one of these places.
    GameObject& bar = parent.CreateChild("CommunityBar");
    Place(bar, {0.5f, 0.5f}, at, {760, 200});
    GameObject& back = bar.CreateChild("BarBack");
    Place(back, {0.5f, 0.5f}, {0, -30}, {720, 40});
    auto& backImage = back.AddComponent<Image>();
    backImage.SetColor(look.bar);
    backImage.cornerRadius = Image::Pill;
    backImage.raycastTarget = false;
    GameObject& fill = bar.CreateChild("BarFill");
    Place(fill, {0.5f, 0.5f}, {0, -30}, {720, 40});
    auto& fillImage = fill.AddComponent<Image>();
    fillImage.SetColor(look.barFill);
    // The same place and size as BarBack, with part of the image drawn instead of the rectangle
    // being resized, so the two line up at any amount.
    fillImage.type = Image::Type::Filled;
    fillImage.fillMethod = Image::FillMethod::Horizontal;
    fillImage.fillOrigin = 0;
    fillImage.raycastTarget = false;

    auto& controller = bar.AddComponent<CommunityProgress::ProgressController>();
    controller.progressImage = &fillImage;
    controller.delayBeforeAnimation = true;
    // The segments must follow each other without a gap: each begins where the one before ends,
    // and together they cover 0 to 1. Progress is kept on this scale, so a quarter of the way to
    // the first milestone is 0.0825.
    const Vector2 ranges[] = {{0, 0.33f}, {0.33f, 0.66f}, {0.66f, 1}};
    for (int i = 0; i < 3; ++i) {
        // A mark stands at the upper end of its segment: -360 + 720 * 0.33 = -122.4 for the first,
        // 115.2 for the second and 360, the bar's right end, for the third.
        const float x = -360 + 720 * ranges[i].y;
        Image& icon = Picture(bar, "Milestone" + std::to_string(i + 1), "Sprites/Woodlands/MilestoneOpen",
                              {x, -30}, {80, 80});
        // A child of the milestone's picture, so its {0, 70} is measured from the mark and it
        // follows the mark when that is moved.
        Image& reward =
            Picture(icon.GetGameObject(), "RewardIcon", "Sprites/Woodlands/Reward", {0, 70}, {64, 64});
        CommunityProgress::MilestoneDisplay milestone;
        milestone.rewardIcon = &reward.GetGameObject();
        milestone.image = &icon;
        milestone.filledSprite = "Sprites/Woodlands/MilestoneReached";
        milestone.range = ranges[i];
        controller.milestones.push_back(std::move(milestone));
    }
    GameObject& markerObject = bar.CreateChild("Marker");
    auto& markerRect = Place(markerObject, {0.5f, 0.5f}, {-360, 40}, {90, 90});
    auto& skeleton = markerObject.AddComponent<Platform::Media::SkeletonGraphic>();
    skeleton.Skeleton().SetSkeletonData("Skeletons/WoodlandsMarker");
    skeleton.Skeleton().SetStartingAnimation("idle", true);
    controller.markerSkeleton = &skeleton;
    auto& marker = bar.AddComponent<CommunityProgress::ProgressMarker>();
    marker.marker = &markerRect;
    // The two stops give the walk its ends. The height comes from the curve set below: at f = 0
    // and f = 1 it is 40, the stops' own y, and at f = 0.5 it is 40 + 30 * 4 * 0.25 = 70. Change
    // the y here and the 40 there together, or the marker jumps at the ends.
    for (float x : {-360.0f, 360.0f}) {
        GameObject& stop = bar.CreateChild(x < 0 ? "PathStart" : "PathEnd");
        marker.positions.emplace_back(&Place(stop, {0.5f, 0.5f}, {x, 40}, {1, 1}));
    }
    // A gentle arc over the bar.
    marker.movementCurve = [](float f) { return 40 + 30 * 4 * f * (1 - f); };
    controller.marker = &marker;
}

Template EventScreen(const WoodsLook& look) {
    return Template("WoodlandsEventScreen", [look](GameObject& root) {
        Orvane::Tessary::UI::DisplayableScreen::MakeScreenRoot(root);
        // A milestone reached meanwhile waits until the player has seen the bar and closed the screen.
        root.AddComponent<BusyService::SetBusy>();
        // Tells the bar's ProgressController how to animate. It stays at the default mode unless
        // OpenFromMoment is called on it, as for a screen that a moment opened.
        root.AddComponent<EventModalController>();
        GameObject& panel = ScreenPanel(root, look, {940, 1300});
        Words(panel, "EventTitle", {0, 520}, {840, 110}, look.titleSize, look.ink, "EventScreenTitle")
            .SetBold(true);
        Words(panel, "EventBody", {0, 380}, {820, 160}, look.textSize, look.ink, "EventScreenBody");
        CommunityBar(panel, look, {0, 170});
        Words(panel, "ActiveClueHeading", {0, -40}, {820, 80}, look.textSize, look.ink, "ActiveClueHeading")
            .SetBold(true);
        // Starts with the text for "no clue", so the screen reads correctly even if the receiver
        // below has nothing to put in. The receiver works through the LocalizedText, which is
        // there because a key was given.
        Text& clue =
            Words(panel, "ActiveClueText", {0, -180}, {800, 200}, look.textSize, look.ink, "NoActiveClue");
        Image& solved = Picture(panel, "ClueSolvedIcon", "Sprites/Woodlands/Solved", {360, -40}, {80, 80});
        // Hidden from the start, so that without a solved clue no mark is shown; the receiver
        // holds the object to switch it.
        solved.GetGameObject().SetActive(false);
        auto& receiver = panel.AddComponent<Clues::ClueReceiverEventScreen>();
        receiver.clueDescription = clue.GetGameObject().GetComponent<LocalizedText>();
        receiver.clueSolvedIcon = &solved.GetGameObject();
        CloseButton(panel, look, "EventCloseButton", "Close", {0, -540});
    });
}

Template FoundClueScreen(const WoodsLook& look) {
    // One panel serves both outcomes. The popup gets two lists of objects, one for a pathword
    // received and one for a failure, and what is in neither list, such as the close button, stays
    // for both.
    return Template("WoodlandsFoundClueScreen", [look](GameObject& root) {
        Orvane::Tessary::UI::DisplayableScreen::MakeScreenRoot(root);
        GameObject& panel = ScreenPanel(root, look, {900, 1000});
        auto& popup = panel.AddComponent<Clues::ReceivedPathwordPopup>();
        popup.pathwordErrorString = Platform::Localization::LocalizedString(StringTable, "PathwordError");
        Text& heading =
            Words(panel, "FoundClueTitle", {0, 360}, {800, 110}, look.titleSize, look.ink, "FoundClueTitle");
        heading.SetBold(true);
        popup.successElements.emplace_back(&heading.GetGameObject());
        Text& hint =
            Words(panel, "FoundClueHint", {0, 200}, {800, 160}, look.textSize, look.ink, "FoundClueHint");
        popup.successElements.emplace_back(&hint.GetGameObject());
        // Takes the space of the title and the hint: it reaches from y = 180 to 380, across both
        // of them. It has to be in failureElements and they in successElements, or the texts are
        // drawn over each other.
        Text& failed =
            Words(panel, "FoundClueFailed", {0, 280}, {800, 200}, look.textSize, look.ink, "FoundClueFailed");
        popup.failureElements.emplace_back(&failed.GetGameObject());
        Text& pathword =
            Words(panel, "PathwordText", {0, 20}, {800, 140}, look.titleSize, look.button, nullptr);
        pathword.SetBold(true);
        popup.pathwordTextmesh = &pathword;
        // In the success list because without a pathword there is nothing to submit. The scene has
        // a button of the same name that opens an empty redeem popup; this one passes on the
        // pathword on show.
        Button& redeem =
            PillButton(panel, look, "RedeemPathwordButton", "RedeemPathword", {0, -200}, {560, 120});
        popup.successElements.emplace_back(&redeem.GetGameObject());
        // Captured by value in the click action, which outlives this builder.
        Ref<Clues::ReceivedPathwordPopup> popupRef(&popup);
        redeem.GetGameObject().AddComponent<OnClickDo>().action = [popupRef] {
            if (auto* p = popupRef.Get())
                p->SubmitPathword();
        };
        CloseButton(panel, look, "FoundClueCloseButton", "Close", {0, -360});
    });
}

Template NewCluePopup(const WoodsLook& look, const Template& eventScreen) {
    // The event screen is captured by value, since the parameter is a reference that is good for
    // this call only.
    return Template("WoodlandsNewCluePopup", [look, eventScreen](GameObject& root) {
        Orvane::Tessary::UI::DisplayableScreen::MakeScreenRoot(root);
        GameObject& panel = ScreenPanel(root, look, {900, 800});
        auto& popup = panel.AddComponent<Clues::ReceivedCluePopup>();
        popup.eventPopup = eventScreen;
        Picture(panel, "ClueIcon", "Sprites/Woodlands/ClueSpot", {0, 240}, {160, 160});
        Words(panel, "NewClueTitle", {0, 80}, {800, 110}, look.titleSize, look.ink, "NewClueTitle")
            .SetBold(true);
        Words(panel, "NewClueBody", {0, -70}, {780, 160}, look.textSize, look.ink, "NewClueBody");
        Button& open = PillButton(panel, look, "ShowClueButton", "ShowClue", {0, -250}, {480, 120});
        // Two handlers sit on this button: HideScreen takes this popup away, and the action below
        // opens the event screen. The popup has no separate close button.
        open.GetGameObject().AddComponent<Orvane::Tessary::UI::DisplayableScreen::HideScreen>();
        Ref<Clues::ReceivedCluePopup> popupRef(&popup);
        open.GetGameObject().AddComponent<OnClickDo>().action = [popupRef] {
            if (auto* p = popupRef.Get()) {
                // Sent from the click, so a popup that is shown but not acted on does not count as
                // opening the clue from "Popup".
                p->SendAnalytics("Popup");
                p->OpenEventScreen();
            }
        };
    });
}

// The moment card: the intro, then the polaroid (picture, words, author), a clipboard view of the
// words, and the share view; the close button runs the controller's close.
Template MomentScreen(const WoodsLook& look, const Template& eventScreen) {
    return Template("WoodlandsMomentScreen", [look, eventScreen](GameObject& root) {
        Orvane::Tessary::UI::DisplayableScreen::MakeScreenRoot(root);
        root.AddComponent<BusyService::SetBusy>(); // the milestones wait until the card is closed
        // Goes into the screen's own ObjectContext, so the card's components get this controller
        // and not one from the scene. MakeScreenRoot must have run first: the context is
        // dereferenced without a check.
        auto& controller = root.GetComponent<ObjectContext>()->AddInstaller<Moments::MomentsController>();
        controller.eventModalTemplate = eventScreen;
        controller.shareHeaderText = "MomentShareHeader";
        controller.specialGuestShareInfoText = "MomentShareInfoGuest";
        GameObject& panel = ScreenPanel(root, look, {940, 1500});
        Text& header =
            Words(panel, "MomentHeader", {0, 640}, {840, 170}, look.titleSize, look.ink, "MomentHeader");
        header.SetBold(true);
        controller.headerStringEvent = header.GetGameObject().GetComponent<LocalizedText>();
        // Makes a view that fills the panel and can be shown or hidden as a whole. The CanvasGroup
        // is added before the display that works on it. `shown` is the state at creation; later
        // changes are the controller's.
        const auto group = [&](const char* name, bool shown) -> Orvane::Tessary::UI::CanvasGroupDisplay& {
            GameObject& o = panel.CreateChild(name);
            o.AddComponent<RectTransform>().Stretch();
            o.AddComponent<CanvasGroup>();
            auto& display = o.AddComponent<Orvane::Tessary::UI::CanvasGroupDisplay>();
            display.hideOnCreate = !shown;
            return display;
        };
        auto& intro = group("MomentIntro", true);
        controller.introAnimationGroup = &intro;
        GameObject& introSkeleton = intro.GetGameObject().CreateChild("MomentIntroAnimation");
        Place(introSkeleton, {0.5f, 0.5f}, {0, 60}, {400, 400});
        auto& skeleton = introSkeleton.AddComponent<Platform::Media::SkeletonGraphic>();
        skeleton.Skeleton().SetSkeletonData("Skeletons/WoodlandsMomentIntro");
        controller.introAnimation = &skeleton;

        // Shown from the start, yet empty to the eye: both views inside it begin hidden, so the
        // intro is what the player sees first.
        auto& moments = group("MomentViews", true);
        controller.momentsGroup = &moments;
        auto& polaroid = group("MomentPolaroid", false);
        // group() puts its views directly on the panel, so this one is moved under MomentViews, as
        // the clipboard is below. Hiding that one group then hides whichever of the two is open.
        // The share view stays on the panel and is switched by itself.
        polaroid.GetGameObject().GetTransform().SetParent(&moments.GetGameObject().GetTransform(), false);
        controller.polaroidGroup = &polaroid;
        // This object is also what the share button captures. Whatever is made a child of the
        // frame appears in the shared picture: the moment's image, the author and the reward icon.
        // The pathword and the buttons hang on the polaroid group instead and stay out of it.
        GameObject& frame = polaroid.GetGameObject().CreateChild("PolaroidFrame");
        Place(frame, {0.5f, 0.5f}, {0, 150}, {700, 820});
        auto& frameImage = frame.AddComponent<Image>();
        frameImage.SetColor(Color::White());
        frameImage.cornerRadius = 16;
        frameImage.shadowSize = 12;
        frameImage.raycastTarget = false;
        Image& picture = Picture(frame, "MomentPicture", "", {0, 60}, {620, 620});
        controller.contentImages.emplace_back(&picture);
        Text& author =
            Words(frame, "MomentAuthor", {0, -330}, {620, 80}, look.textSize, look.ink, "MomentAuthor");
        author.SetRichText(false); // the author's name as written
        controller.authorEvents.emplace_back(author.GetGameObject().GetComponent<LocalizedText>());
        Text& pathword = Words(polaroid.GetGameObject(), "MomentPathword", {0, -340}, {800, 90},
                               look.textSize, look.button, "MomentPathword");
        pathword.SetBold(true);
        // As with the author's name, markup characters in a pathword are shown as they are and not
        // read as formatting.
        pathword.SetRichText(false);
        controller.pathwordEvents.emplace_back(pathword.GetGameObject().GetComponent<LocalizedText>());
        Image& rewardIcon =
            Picture(frame, "MomentRewardIcon", "Sprites/Woodlands/Reward", {290, 360}, {110, 110});
        controller.rewardIcons.emplace_back(&rewardIcon.GetGameObject());
        Button& read = PillButton(polaroid.GetGameObject(), look, "MomentReadButton", "MomentRead",
                                  {-220, -500}, {400, 120});
        Button& share = PillButton(polaroid.GetGameObject(), look, "MomentShareButton", "MomentShare",
                                   {220, -500}, {400, 120});

        auto& clipboard = group("MomentClipboard", false);
        clipboard.GetGameObject().GetTransform().SetParent(&moments.GetGameObject().GetTransform(), false);
        controller.clipboardGroup = &clipboard;
        Text& body = Words(clipboard.GetGameObject(), "MomentBodyText", {0, 120}, {800, 900}, look.textSize,
                           look.ink, nullptr);
        // The body may run to many lines, so it starts at the upper left and grows downwards, not
        // outwards from the middle.
        body.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Upper);
        controller.contentText = &body;

        auto& shareView = group("MomentShareView", false);
        controller.shareGroup = &shareView;
        Text& info = Words(shareView.GetGameObject(), "MomentShareInfo", {0, 200}, {820, 300}, look.textSize,
                           look.ink, "MomentShareInfo");
        controller.shareInfoEvent = info.GetGameObject().GetComponent<LocalizedText>();
        // The share view's line is listed here as well as in shareInfoEvent, so that it receives
        // the pathword together with the polaroid's.
        controller.pathwordEvents.emplace_back(controller.shareInfoEvent);
        Button& send = PillButton(shareView.GetGameObject(), look, "MomentSendShareButton", "MomentSendShare",
                                  {0, -150}, {620, 120});
        // Turns one press into the actions on this object, so what belongs to sending must be
        // added to this button and not to the view around it.
        send.GetGameObject().AddComponent<Orvane::Tessary::Actions::Triggers::TriggerActionsOnPressed>();
        send.GetGameObject().AddComponent<Moments::SendShareAnalyticsAction>();
        // The polaroid goes out as the picture, with the pathword in the message.
        auto& helper =
            send.GetGameObject().AddComponent<Orvane::Tessary::ScreenshotService::ScreenshotShareHelper>();
        helper.targetCapture = &frame;
        helper.targetSize = {960, 1120}; // the frame at the capture's resolution, with a margin
        helper.transparentBackground = true;
        helper.shareHeader = {"Woodlands", "MomentShareHeader"};
        helper.shareMessage = {{"Woodlands", "MomentShareMessage"}};
        send.GetGameObject().AddComponent<Moments::SetShareMessageVariables>();

        // Built without CloseButton(), whose HideScreen would take the card away and bypass the
        // controller's own closing.
        Button& close = PillButton(panel, look, "MomentCloseButton", "Close", {0, -650}, {420, 120});
        Ref<Moments::MomentsController> ref(&controller);
        read.GetGameObject().AddComponent<OnClickDo>().action = [ref] {
            if (auto* c = ref.Get())
                c->ShowClipboardView();
        };
        share.GetGameObject().AddComponent<OnClickDo>().action = [ref] {
            if (auto* c = ref.Get())
                c->ShowShareView();
        };
        close.GetGameObject().AddComponent<OnClickDo>().action = [ref] {
            // Close is asynchronous and a click handler cannot wait for it, so it is started and
            // its result is dropped.
            if (auto* c = ref.Get())
                c->Close().Forget();
        };
    });
}

// The redeem popup: a field for the word (64 code points at most) and its button.
Template RedeemPopup(const WoodsLook& look, const Template& momentScreen) {
    return Template("WoodlandsRedeemPopup", [look, momentScreen](GameObject& root) {
        Orvane::Tessary::UI::DisplayableScreen::MakeScreenRoot(root);
        GameObject& panel = ScreenPanel(root, look, {900, 800});
        Words(panel, "RedeemTitle", {0, 270}, {800, 110}, look.titleSize, look.ink, "RedeemTitle")
            .SetBold(true);
        Words(panel, "RedeemHint", {0, 140}, {800, 120}, look.textSize, look.ink, "RedeemHint");
        GameObject& field = panel.CreateChild("PathwordInput");
        Place(field, {0.5f, 0.5f}, {0, 0}, {700, 120});
        auto& fieldImage = field.AddComponent<Image>();
        fieldImage.SetColor({0.93f, 0.93f, 0.9f, 1});
        fieldImage.cornerRadius = 24;
        auto& input = field.AddComponent<InputField>();
        input.lineType = InputField::LineType::SingleLine;
        input.SetCharacterLimit(64);
        // No key: this text belongs to the input field, and a translation would overwrite what the
        // player types. The placeholder has one, and fills the same rectangle while the field is
        // empty.
        Text& typed = Words(field, "PathwordInputText", {0, 0}, {660, 100}, look.textSize, look.ink, nullptr);
        Text& placeholder = Words(field, "PathwordInputPlaceholder", {0, 0}, {660, 100}, look.textSize,
                                  look.ink, "RedeemPlaceholder");
        // Words gives it the ink colour; grey sets it apart from typed text.
        placeholder.SetColor({0.5f, 0.5f, 0.5f, 1});
        input.textComponent = &typed;
        input.placeholder = &placeholder;
        auto& popup = panel.AddComponent<Moments::RedeemPathwordPopup>();
        popup.pathwordInput = &input;
        // The card to open for a pathword that is accepted. Holding the template here is why the
        // moment screen has to be made before this popup.
        popup.momentsModalTemplate = momentScreen;
        Button& submit = PillButton(panel, look, "RedeemSubmitButton", "RedeemSubmit", {0, -170}, {480, 120});
        Ref<Moments::RedeemPathwordPopup> ref(&popup);
        submit.GetGameObject().AddComponent<OnClickDo>().action = [ref] {
            if (auto* p = ref.Get())
                p->Submit();
        };
        CloseButton(panel, look, "RedeemCloseButton", "Close", {0, -310});
    });
}

// The special guest's reward screen: the shared reward list (a guest may leave several) with the
// guest's link below.
Template SpecialGuestRewardScreen(const WoodsLook& look) {
    const Template list = RewardService::UI::RewardScreens::Shipped().RegularRewardScreenMultiple;
    return Template("WoodlandsSpecialGuestRewardScreen", [look, list](GameObject& root) {
        // Fills the root with the whole shared list first, which is why this builder makes no
        // screen root of its own. The link is added on top of the finished list.
        list.Build(root);
        GameObject& link = root.CreateChild("SpecialGuestLink");
        // Anchored to the bottom edge and not to the centre like most of the other pieces, so it
        // keeps its 260 units above the edge on screens of different height.
        Place(link, {0.5f, 0}, {0, 260}, {900, 110});
        link.AddComponent<Button>();
        link.AddComponent<Orvane::Tessary::Actions::Triggers::TriggerActionsOnPressed>();
        auto& action = link.AddComponent<Orvane::Tessary::Actions::OpenLinkAction>();
        Text& text = Words(link, "SpecialGuestLinkText", {0, 0}, {880, 100}, look.smallTextSize,
                           Color::White(), nullptr);
        text.raycastTarget = false;
        // Text and target depend on the guest, so both the label and the action are handed to the
        // controller, and neither gets a value here.
        auto& controller = root.AddComponent<Moments::SpecialGuestRewardModalController>();
        controller.linkText = &text;
        controller.linkAction = &action;
    });
}

WoodlandsScreens MakeScreens(const WoodsLook& look) {
    WoodlandsScreens screens;
    screens.preEventPopup = InfoPopup(look, "WoodlandsPreEventPopup", "PreEventTitle", "PreEventBody", false);
    screens.eventLivePopup =
        InfoPopup(look, "WoodlandsEventLivePopup", "EventLiveTitle", "EventLiveBody", false);
    screens.eventEndedPopup =
        InfoPopup(look, "WoodlandsEventEndedPopup", "EventEndedTitle", "EventEndedBody", true);
    // From here the order counts. The builders copy the templates passed to them, so a screen used
    // before it is assigned would be captured empty: the event screen comes before the new-clue
    // popup and the moment card, and the moment card before the redeem popup.
    screens.eventScreen = EventScreen(look);
    screens.foundClueScreen = FoundClueScreen(look);
    screens.newCluePopup = NewCluePopup(look, screens.eventScreen);
    screens.momentScreen = MomentScreen(look, screens.eventScreen);
    screens.redeemPopup = RedeemPopup(look, screens.momentScreen);
    screens.specialGuestRewardScreen = SpecialGuestRewardScreen(look);
    return screens;
}

// ------------------------------------------------------------------ the scene

void CloudCluster(GameObject& map, Map::CloudController& clouds, const WoodsLook& look, int index, float y) {
    // Named from 1 although `index` counts from 0.
    GameObject& cluster = map.CreateChild("CloudCluster" + std::to_string(index + 1));
    Place(cluster, {0.5f, 0.5f}, {0, y}, {960, 330});
    auto& veil = cluster.AddComponent<Image>();
    veil.SetColor(look.cloud);
    veil.cornerRadius = 60;
    veil.raycastTarget = true; // the clouds keep taps off the sections still locked
    // Three clouds at x = -300, 0 and 300, the middle one raised to 40 and the outer two lowered
    // to -20, so they do not stand in a row.
    for (int c = 0; c < 3; ++c) {
        GameObject& cloud = cluster.CreateChild("Cloud" + std::to_string(c + 1));
        Place(cloud, {0.5f, 0.5f}, {-300.0f + 300.0f * static_cast<float>(c), c == 1 ? 40.0f : -20.0f},
              {220, 160});
        auto& skeleton = cloud.AddComponent<Platform::Media::SkeletonGraphic>();
        skeleton.Skeleton().SetSkeletonData("Skeletons/WoodlandsCloud");
        skeleton.Skeleton().SetStartingAnimation("idle", true);
    }
    GameObject& lock = cluster.CreateChild("Lock");
    Place(lock, {0.5f, 0.5f}, {0, -110}, {90, 90});
    auto& lockImage = lock.AddComponent<Image>();
    lockImage.SetSprite("Sprites/Woodlands/Lock", {90, 90});
    lockImage.preserveAspect = true;
    lockImage.raycastTarget = false;
    auto& component = cluster.AddComponent<Map::CloudCluster>();
    component.lockObject = &lock.AddComponent<Map::MilestoneLock>();
    // The controller's list follows the order of the calls, which the scene makes from the bottom
    // of the map upwards: entry 0 is the section next to the glade.
    clouds.cloudClusters.emplace_back(&component);
}

void BuildWoodlandsScene(Scene& scene) {
    // Read anew for every build of the scene, while the popups keep the look that was read when
    // WoodlandsScreens::Shipped first ran. A changed values file thus shows on the map before it
    // shows in the popups.
    const WoodsLook look = WoodsLook::Load();
    const auto& screens = WoodlandsScreens::Shipped();
    GameObject& contextObject = scene.CreateGameObject("SceneContext");
    auto& context = contextObject.AddComponent<SceneContext>();
    context.AddInstaller<Orvane::Tessary::Actions::Triggers::Manager>();
    context.AddInstaller<BusyService::Manager>();
    context.AddInstaller<Orvane::Tessary::Screenshot::ScreenshotService>(); // the moments' share
    // Kept as a reference because the clusters made further down register themselves with it.
    auto& clouds = context.AddInstaller<Map::CloudController>();
    scene.CreateGameObject("BackButtonManager").AddComponent<Orvane::Tessary::BackButtonManager>();
    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag(Camera::MainCameraTag);
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().backgroundColor = look.background;

    // Before Fern's tent: the first visit's dialogue comes first (the tent's waits for a later visit).
    scene.CreateGameObject("WoodlandsController").AddComponent<Controller>();
    // An object of its own for the opening event: the start trigger fires the action once when the
    // scene starts, independent of which introduction runs.
    GameObject& opened = scene.CreateGameObject("WoodlandsOpened");
    opened.AddComponent<SendOpenedWoodlandsAnalyticsAction>();
    opened.AddComponent<Orvane::Tessary::Actions::Triggers::TriggerActionsOnStart>();

    auto canvases = Orvane::Tessary::UI::AddSceneCanvases(scene);
    GameObject& canvas = canvases.sceneRoot->GetGameObject();
    Words(canvas, "WoodlandsTitle", {0, 1020}, {960, 120}, look.titleSize, look.ink, "WoodlandsTitle")
        .SetBold(true);
    GameObject& timer = canvas.CreateChild("ExpeditionTimer");
    Place(timer, {0.5f, 0.5f}, {0, 910}, {760, 90});
    auto& timerBack = timer.AddComponent<Image>();
    timerBack.SetColor(look.panel);
    timerBack.cornerRadius = Image::Pill;
    timerBack.raycastTarget = false;
    Words(timer, "TimerLabel", {-150, 0}, {420, 80}, look.smallTextSize, look.ink, "ExpeditionEndsIn");
    Text& left = Words(timer, "TimerText", {200, 0}, {280, 80}, look.textSize, look.ink, nullptr);
    left.SetBold(true);
    auto& countdown = timer.AddComponent<CountdownClock>();
    countdown.textField = &left;
    // The clock sits on the very object it hides, so at the expedition's end the label and the
    // background go with the digits.
    countdown.timer = &timer;

    // The map: the open glade at the bottom, three sections above it under clouds.
    GameObject& map = canvas.CreateChild("WoodlandsMap");
    Place(map, {0.5f, 0.5f}, {0, 60}, {1000, 1500});
    auto& mapImage = map.AddComponent<Image>();
    mapImage.SetColor(look.map);
    mapImage.cornerRadius = 60;
    mapImage.raycastTarget = false;
    // Alternates between the left and the right side, 370 apart in height: y = -560, -190, 180 and
    // 550.
    for (int i = 0; i < 4; ++i)
        Picture(map, "Trees" + std::to_string(i + 1), "Sprites/Woodlands/Trees",
                {i % 2 ? 360.0f : -360.0f, -560.0f + 370.0f * static_cast<float>(i)}, {160, 160});

    // Fern's tent in the glade: her figure beside it, her story at the tent.
    GameObject& tent = map.CreateChild("FernsTent");
    Place(tent, {0.5f, 0.5f}, {0, -560}, {240, 240});
    auto& tentImage = tent.AddComponent<Image>();
    tentImage.SetSprite("Sprites/Woodlands/Tent", {240, 240});
    tentImage.preserveAspect = true;
    tentImage.raycastTarget = false;
    GameObject& fern = map.CreateChild("FernInScene");
    Place(fern, {0.5f, 0.5f}, {170, -600}, {150, 190});
    auto& fernSkeleton = fern.AddComponent<Platform::Media::SkeletonGraphic>();
    fernSkeleton.Skeleton().SetSkeletonData("Skeletons/Fern");
    // Fern is a child of the map and not of the tent, so the controller on the tent can reach her
    // only through this reference.
    tent.AddComponent<FernsTentController>().fernInScene = &fern;

    // The door to the woodlands' decoration room, locked until the player owns it.
    GameObject& door = map.CreateChild("WoodlandsRoomDoor");
    Place(door, {0.5f, 0.5f}, {380, -640}, {140, 140});
    auto& doorImage = door.AddComponent<Image>();
    // The tent's image lets taps through, but this one must go on catching them, since they are
    // what presses the door's Button.
    doorImage.SetSprite("Sprites/Woodlands/Door", {140, 140});
    doorImage.preserveAspect = true;
    door.AddComponent<Button>();
    door.AddComponent<Orvane::Tessary::Actions::Triggers::TriggerActionsOnPressed>();
    auto& room = door.AddComponent<LoadDecorationRoomAction>();
    room.roomId = 40005;
    // Made here with every build of the scene, because this popup belongs to the door alone and is
    // not part of the shared WoodlandsScreens.
    room.lockedPopup =
        InfoPopup(look, "WoodlandsRoomLockedPopup", "RoomLockedTitle", "RoomLockedBody", false);
    Image& doorLock = Picture(door, "DoorLock", "Sprites/Woodlands/Lock", {50, -50}, {60, 60});
    room.lockedIndicator = &doorLock.GetGameObject();

    // The centres are at y = -185, 185 and 555. At a height of 330 the clusters cover -350 to -20,
    // 20 to 350 and 390 to 720, which leaves gaps of 40 and keeps the glade with the tent, below
    // -350, open.
    for (int i = 0; i < 3; ++i)
        CloudCluster(map, clouds, look, i, -185.0f + 370.0f * static_cast<float>(i));
    // All three clusters are in the controller's list by now, ahead of the component that gives
    // them their first state.
    map.AddComponent<Map::CloudInitialState>();
    map.AddComponent<MilestoneUnlockController>();

    // A spot per clue, spread over the map and above its clouds; each is tappable while its clue is the
    // active one.
    const auto& overview = Installer::Shipped()->clueOverview;
    // Spots go to clues by position, so a clue inserted in the middle of the overview moves those
    // after it. Keep the list at least as long as the overview.
    const Vector2 spots[] = {{-250, -600}, {230, -480}, {-320, -230}, {280, -130},
                             {-180, 140},  {300, 250},  {-300, 480},  {150, 560}};
    // Stops at the shorter of the two lists: with 5 clues the last three spots stay unused, and a
    // ninth clue would get no spot on the map.
    for (size_t i = 0; i < overview.Clues().size() && i < std::size(spots); ++i) {
        const auto& clue = overview.Clues()[i];
        GameObject& spot = map.CreateChild("ClueSpot_" + clue->id);
        Place(spot, {0.5f, 0.5f}, spots[i], {150, 150});
        auto& image = spot.AddComponent<Image>();
        image.SetSprite("Sprites/Woodlands/ClueSpot", {150, 150});
        image.preserveAspect = true;
        auto& button = spot.AddComponent<Button>();
        spot.AddComponent<Orvane::Tessary::UI::ButtonEffects>();
        auto& object = spot.AddComponent<Clues::ClueObject>();
        // The id ties the spot to its clue in the save data; the same id in the object's name is
        // what the play scripts tap.
        object.clueId = clue->id;
        object.trigger = &button;
    }

    // The event screen: its button (participants only), and the dialogue's "woodlands_show_progress".
    Button& eventButton =
        PillButton(canvas, look, "EventScreenButton", "EventScreenButton", {-230, -860}, {420, 130});
    eventButton.GetGameObject().AddComponent<Map::ShowHideForParticipants>();
    eventButton.GetGameObject().AddComponent<Orvane::Tessary::Actions::Triggers::TriggerActionsOnPressed>();
    eventButton.GetGameObject().AddComponent<PushScreenAction>().screen = screens.eventScreen;
    // Separate from the button above, which is hidden for some players, so the dialogue can open
    // the event screen without depending on the button's state.
    GameObject& showProgress = scene.CreateGameObject("ShowProgressTrigger");
    showProgress.AddComponent<Orvane::Tessary::Actions::Triggers::TriggerActionsOnYarn>().key =
        "woodlands_show_progress";
    showProgress.AddComponent<PushScreenAction>().screen = screens.eventScreen;

    // A typed pathword: the redeem popup; a pathword handed to the scene opens it by itself.
    Button& redeem =
        PillButton(canvas, look, "RedeemPathwordButton", "RedeemPathwordButton", {0, -1010}, {560, 110});
    redeem.GetGameObject().AddComponent<Orvane::Tessary::Actions::Triggers::TriggerActionsOnPressed>();
    redeem.GetGameObject().AddComponent<PushScreenAction>().screen = screens.redeemPopup;
    scene.CreateGameObject("OpenRedeemPathwordLink")
        .AddComponent<Moments::OpenRedeemPathwordLink>()
        .redeemModal = screens.redeemPopup;

    // The first component makes the device's back action press this button, through the
    // BackButtonManager created at the top of the scene; the second does the actual change of
    // scene.
    Button& back = PillButton(canvas, look, "BackButton", "Back", {230, -860}, {360, 130});
    back.GetGameObject().AddComponent<AssignButtonToBackButton>();
    back.GetGameObject().AddComponent<SwitchToHomeSceneOnButton>();
}

} // namespace

// Made on the first call and kept until the program ends, so the reference stays valid and the
// templates may be copied from it at any time. Only the templates are made here; a screen's
// objects come into being when it is opened.
const WoodlandsScreens& WoodlandsScreens::Shipped() {
    static const WoodlandsScreens screens = MakeScreens(WoodsLook::Load());
    return screens;
}

std::shared_ptr<Installer> Installer::Shipped() {
    // All callers share this one installer, so a change made through one pointer is seen by the
    // others. Nothing that runs inside this initialiser, MakeScreens included, may call
    // Installer::Shipped(): entering a static's initialisation again is undefined.
    static const std::shared_ptr<Installer> shipped = [] {
        auto installer = std::make_shared<Installer>();
        const auto& screens = WoodlandsScreens::Shipped();
        installer->clueOverview = Clues::ClueOverview::Shipped();
        installer->foundClueModal = screens.foundClueScreen;
        installer->preEventPopup = screens.preEventPopup;
        installer->eventLivePopup = screens.eventLivePopup;
        installer->eventEndedPopup = screens.eventEndedPopup;
        const auto& rewards = RewardService::UI::RewardScreens::Shipped();
        installer->specialGuestRewardModal = screens.specialGuestRewardScreen;
        // The intermediate and the final milestone have separate fields but the same screen today;
        // either can be given its own without touching the other.
        installer->zuzidOzavirodorIntermediateMilestoneUnlockModal = rewards.RegularRewardScreenMultiple;
        installer->zuzidOzavirodorFinalMilestoneUnlockModal = rewards.RegularRewardScreenMultiple;
        installer->milestoneUnlockDialogueKey = "Woodlands_Milestone";
        return installer;
    }();
    return shipped;
}

// Passes the builder as a function, so nothing is built here; the scene's objects are made when
// the scene is loaded by its name. Register it before anything tries to open that scene.
void RegisterWoodlandsScene(Application& app) {
    app.Scenes().Register(SceneName, &BuildWoodlandsScene);
}

// Adds the button and, beside it, the objects that announce clues in the room. The button is
// anchored to the upper left corner, so its {440, -110} means 440 to the right and 110 down from
// there.
void BuildRoomWoodlandsEntry(GameObject& parent) {
    GameObject& button = parent.CreateChild("WoodlandsButton");
    // Along the top, between the treat counter and the shop's sign.
    Place(button, {0, 1}, {440, -110}, {150, 150});
    auto& back = button.AddComponent<Image>();
    back.SetColor(Color{1, 0.98f, 0.94f, 1});
    back.cornerRadius = 40;
    Picture(button, "WoodlandsIcon", "Sprites/Woodlands/Entry", {0, 0}, {120, 120});
    button.AddComponent<Button>();
    button.AddComponent<Orvane::Tessary::UI::ButtonEffects>();
    button.AddComponent<Orvane::Tessary::Actions::Triggers::TriggerActionsOnPressed>();
    button.AddComponent<WoodlandsAccessPointAction>();
    // Not placed on the button: the clue receivers work by themselves, without a tap on the entry.
    // The popup comes from the shared set and leads on to the same event screen the map uses.
    GameObject& receivers = parent.CreateChild("WoodlandsClueReceivers");
    receivers.AddComponent<Clues::ClueReceiverRoom>().cluePopup = WoodlandsScreens::Shipped().newCluePopup;
    // After the popup's receiver, so a clue handed out at start is announced.
    receivers.AddComponent<Clues::ClueReceiver>();
}

} // namespace Orvane::Tessary::Woodlands
