/*
 * Builds the event's scene and its way in from the room. The application is given the builder
 * under the scene's name; the builder creates the manager object before the canvas content, and
 * last the countdown object, which is handed texts and buttons that exist by then. Wording, goals,
 * visitors and dates come from KindClippingsContent. The components are connected by pointers set
 * here, many of them to the manager. The Kc helpers only create and place objects, and the popups
 * are templates handed to components instead of being created along with the scene.
 */
#include "game/SpecialEvents/KindClippings/ViralityFeatureScene.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/Network/Voucher/IManager.h"
#include "game/Plants/PlantCollectionScene.h"
#include "game/SpecialEvents/KindClippings/EventWidgets.h"
#include "game/SpecialEvents/KindClippings/KindClippingVisitorController.h"
#include "game/SpecialEvents/KindClippings/KindClippingsAlertChecker.h"
#include "game/SpecialEvents/KindClippings/KindClippingsContent.h"
#include "game/SpecialEvents/KindClippings/KindClippingsEventDateFetcher.h"
#include "game/SpecialEvents/KindClippings/KindClippingsManager.h"
#include "game/SpecialEvents/KindClippings/KindClippingsRewardButton.h"
#include "game/SpecialEvents/KindClippings/KindClippingsUpdater.h"
#include "game/SpecialEvents/KindClippings/RedeemCodeButton.h"
#include "game/SpecialEvents/KindClippings/SwitchToKindClippingOnPointerClick.h"
#include "game/SpecialEvents/KindClippings/ViralityFeatureExternalSharing.h"
#include "game/SpecialEvents/KindClippings/ViralityUIController.h"
#include "game/UI/BlockInputBeneath.h"
#include "game/UI/ButtonEffects.h"
#include "game/UI/ClassicTemplates.h"
#include "game/UI/OnButtonBase.h"
#include "game/UI/Popups.h"
#include "game/UI/SceneCanvases.h"
#include "game/Util/Log.h"
#include "game/ValueObjects/ValueObjectAssets.h"
#include "game/Voucher/IManager.h"
#include "game/Voucher/VoucherInstaller.h"
#include "platform/Assets/Loader.h"
#include "platform/Backend/IClient.h"
#include "platform/Core/Clock.h"
#include "platform/Device/ShareSheet.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Render/SpriteRenderer.h"

#include <string>

namespace Orvane::Tessary::SpecialEvents::KindClippings {

namespace {

using Platform::Core::Color;
using Platform::Core::Vector2;
using Platform::Engine::GameObject;
using Platform::Engine::Ref;
using Platform::Engine::Template;
namespace EngineUI = Platform::Engine::UI;

// The table in which KcWords looks up its localised keys; literal texts bypass it.
constexpr const char* KcTable = "Event";
const Color KcBackground{0.86f, 0.95f, 0.88f, 1};
// KcWords gives this colour to each text it makes; callers that need another one, such as the
// white button labels, set it afterwards.
const Color KcInk{0.16f, 0.27f, 0.2f, 1};
const Color KcPanel{1, 1, 1, 0.92f};
const Color KcAccent{0.36f, 0.66f, 0.45f, 1};
// The grey in which reward rungs start; the hint in the code field uses it too.
const Color KcLocked{0.72f, 0.74f, 0.72f, 1};

// Pins the object to one point of its parent: both anchors are the same, so the size stays fixed
// instead of growing with the parent. With the anchor {0.5, 0.5} a position of {0, 330} lies 330
// units above the parent's centre. The RectTransform is added here, so call this once per object
// and before anything that asks for it.
EngineUI::RectTransform& KcPlace(GameObject& o, Vector2 anchor, Vector2 position, Vector2 size) {
    auto& rect = o.AddComponent<EngineUI::RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// Makes a centred, wrapping text. With a key the words come from the localisation table and
// `authored` is ignored; with a null key `authored` is shown as it stands, or nothing if it was
// left out.
EngineUI::Text& KcWords(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                        float fontSize, const char* key, const std::string& authored = {}) {
    GameObject& o = parent.CreateChild(name);
    KcPlace(o, {0.5f, 0.5f}, position, size);
    auto& text = o.AddComponent<EngineUI::Text>();
    // Labels lie on top of buttons and fields, so they must let touches through to what is beneath
    // them.
    text.raycastTarget = false;
    text.SetFontSize(fontSize);
    text.SetColor(KcInk);
    text.SetWrap(true);
    text.SetAlignment(EngineUI::Text::HorizontalAlignment::Center, EngineUI::Text::VerticalAlignment::Middle);
    if (key)
        o.AddComponent<EngineUI::LocalizedText>().SetReference(KcTable, key);
    else
        text.SetText(authored);
    return text;
}

// Leaves raycastTarget alone: buttons and the popup's panel need their image to take touches, and
// callers that only want a backing switch it off themselves.
EngineUI::Image& KcPanelImage(GameObject& o, Color colour, float radius) {
    auto& image = o.AddComponent<EngineUI::Image>();
    image.SetColor(colour);
    image.cornerRadius = radius;
    return image;
}

// The label is a child with the button's own size, so long translations wrap within the pill. Its
// object is named after the button, for example "ShareButtonLabel".
EngineUI::Button& KcPillButton(GameObject& parent, const std::string& name, const char* key, Vector2 position,
                               Vector2 size) {
    GameObject& o = parent.CreateChild(name);
    KcPlace(o, {0.5f, 0.5f}, position, size);
    KcPanelImage(o, KcAccent, EngineUI::Image::Pill);
    auto& button = o.AddComponent<EngineUI::Button>();
    o.AddComponent<UI::ButtonEffects>();
    EngineUI::Text& label = KcWords(o, name + "Label", {0, 0}, size, 42, key);
    label.SetColor(Color::White());
    label.SetBold(true);
    return button;
}

void KcPicture(GameObject& parent, const std::string& name, const std::string& sprite, Vector2 position,
               Vector2 size) {
    GameObject& o = parent.CreateChild(name);
    KcPlace(o, {0.5f, 0.5f}, position, size);
    auto& image = o.AddComponent<EngineUI::Image>();
    image.SetSprite(sprite, size);
    image.preserveAspect = true;
    // A picture can sit on a button, as the house icon does on the back button, and must not take
    // the press from it.
    image.raycastTarget = false;
}

// The classic popup over this screen: what is beneath it takes no input while it is up.
Template KcPopup() {
    // The lambda captures its own copy of the template, so it can still build after this function
    // has returned.
    const Template classic = UI::ClassicTemplates::Shipped().Popup;
    return Template("KindClippingsPopup", [classic](GameObject& root) {
        classic.Build(root);
        root.AddComponent<UI::BlockInputBeneath>();
    });
}

// The busy indicator of the code panel.
Template KcBusyIndicator() {
    return Template("KindClippingsBusy", [](GameObject& root) {
        KcPlace(root, {0.5f, 0.5f}, {0, 0}, {900, 260});
        // The indicator lies over the code panel but takes no touches, so it does not block the
        // share button while the code is being fetched.
        KcPanelImage(root, KcPanel, 40).raycastTarget = false;
        KcWords(root, "BusyText", {0, 0}, {800, 100}, 40, "EventLoading");
    });
}

// The code-entry popup: a title, the field and the submit button over a panel; tapping beside it
// closes it unsubmitted.
Template KcRedeemPopup() {
    return Template("KindClippingsRedeemPopup", [](GameObject& root) {
        root.AddComponent<EngineUI::RectTransform>().Stretch();
        root.AddComponent<UI::BlockInputBeneath>();
        auto& closeable = root.AddComponent<CloseablePopup>();
        // The backdrop fills the screen only to catch taps: its image is fully transparent but
        // still gives the button an area to hit. It is created before the panel so that the panel
        // lies in front, and a tap on the panel does not close the popup.
        GameObject& backdrop = root.CreateChild("Backdrop");
        backdrop.AddComponent<EngineUI::RectTransform>().Stretch();
        backdrop.AddComponent<EngineUI::Image>().SetColor({0, 0, 0, 0});
        backdrop.AddComponent<EngineUI::Button>();
        backdrop.AddComponent<CancelOnButton>().cancellable = &closeable;
        GameObject& panel = root.CreateChild("RedeemPanel");
        KcPlace(panel, {0.5f, 0.5f}, {0, 100}, {900, 620});
        KcPanelImage(panel, Color::White(), 48);
        closeable.panel = &panel;
        KcWords(panel, "RedeemTitle", {0, 200}, {800, 120}, 48, "EventRedeemTitle").SetBold(true);
        GameObject& field = panel.CreateChild("CodeField");
        KcPlace(field, {0.5f, 0.5f}, {0, 30}, {700, 130});
        KcPanelImage(field, {0.93f, 0.96f, 0.94f, 1}, 30);
        auto& input = field.AddComponent<EngineUI::InputField>();
        // Neither a key nor a text is given, so the field starts empty and has no LocalizedText
        // that could overwrite what the player types.
        EngineUI::Text& typed = KcWords(field, "CodeText", {0, 0}, {660, 120}, 52, nullptr);
        typed.SetBold(true);
        input.textComponent = &typed;
        EngineUI::Text& hint = KcWords(field, "CodeHint", {0, 0}, {660, 120}, 40, "EventRedeemHint");
        hint.SetColor(KcLocked);
        input.placeholder = &hint;
        auto& entry = root.AddComponent<RedeemPopup>();
        entry.inputField = &input;
        EngineUI::Button& submit =
            KcPillButton(panel, "SubmitButton", "EventRedeemSubmit", {0, -180}, {500, 130});
        // The handler keeps a Ref instead of a plain pointer, so a click that comes after the
        // popup is gone finds null and does nothing.
        Ref<RedeemPopup> entryRef(&entry);
        submit.OnClick
            .Add([entryRef] {
                if (auto* e = entryRef.Get())
                    e->OnSubmitButton();
            })
            .Detach();
    });
}

// One rung: a round button with its gift, a pulse while claimable and a tick once claimed, and its
// target below it.
KindClippingsRewardButton& KcRung(GameObject& row, RewardMode mode, int rung, float x,
                                  const std::string& label, GameObject& canvas) {
    // Names run from "PersonalReward1" and "CommunityReward1" upwards. The scene builder looks up
    // the first personal rung by its name, so the format has to stay in step with that lookup.
    // `rung` counts from 1 and is also passed on as the goal number.
    const std::string name = std::string(mode == RewardMode::Personal ? "Personal" : "Community") + "Reward" +
                             std::to_string(rung);
    GameObject& o = row.CreateChild(name);
    KcPlace(o, {0.5f, 0.5f}, {x, 20}, {150, 150});
    auto& image = o.AddComponent<EngineUI::Image>();
    const bool community = mode == RewardMode::Community;
    image.SetSprite(community ? "Sprites/KindClippings/RareLeaf" : "Sprites/KindClippings/Gift", {150, 150});
    image.preserveAspect = true;
    // Each rung is built looking locked; the components added below take over its look once the
    // reward's state changes.
    image.SetColor(KcLocked);
    o.AddComponent<EngineUI::Button>();
    o.AddComponent<UI::ButtonEffects>();
    auto& reward = o.AddComponent<KindClippingsRewardButton>();
    reward.mode = mode;
    reward.goalNumber = rung;
    reward.canvas = &canvas;
    // Rewards use the plant collection's own dialogue, card and confirmation templates, so a
    // change to those shows up here as well.
    const auto& cards = Plants::PlantCollectionTemplates::Shipped();
    reward.newPlantDialogue = cards.newPlantDialogue;
    reward.fullCardImage = cards.unlockFullCardImage;
    reward.confirmation = cards.unlockConfirmation;
    o.AddComponent<ResetImageColorOnRewardUnlock>();
    o.AddComponent<AnimateScaleOnRewardUnlock>();
    auto& claimed = o.AddComponent<ChangeImageOnRewardState>();
    claimed.state = RewardState::Redeemed;
    claimed.sprite = "Sprites/KindClippings/Claimed";
    // The label is a literal, not a key: personal rungs pass their number, community rungs the
    // goal to be reached.
    KcWords(o, name + "Goal", {0, -115}, {180, 60}, 30, nullptr, label);
    return reward;
}

// Lays out the strip above the code panel where visitors appear. The four areas are empty rects
// that the controller receives as bounds. Each off-limits area shares its spawn area's centre and
// height and cuts out the middle: the air area spans x -500 to 500 and its off-limits part -210 to
// 210, which leaves 290 units on either side. On the ground the cut is 300 wide and leaves 350.
// Keep the pairs aligned when moving one of them.
void BuildVisitors(GameObject& canvas, const KindClippingsContent& content) {
    GameObject& visitors = canvas.CreateChild("Visitors");
    KcPlace(visitors, {0.5f, 0.5f}, {0, 700}, {1080, 400});
    GameObject& air = visitors.CreateChild("AirSpawnArea");
    KcPlace(air, {0.5f, 0.5f}, {0, 80}, {1000, 240});
    GameObject& airOff = visitors.CreateChild("AirOffLimitsArea");
    KcPlace(airOff, {0.5f, 0.5f}, {0, 80}, {420, 240});
    GameObject& ground = visitors.CreateChild("GroundSpawnArea");
    KcPlace(ground, {0.5f, 0.5f}, {0, -130}, {1000, 110});
    GameObject& groundOff = visitors.CreateChild("GroundOffLimitsArea");
    KcPlace(groundOff, {0.5f, 0.5f}, {0, -130}, {300, 110});
    auto& controller = visitors.AddComponent<KindClippingVisitorController>();
    controller.groundToAirRatio = content.groundToAirRatio;
    controller.maxSpawns = content.maxSpawns;
    controller.kindClippingVisitors = content.visitors;
    controller.groundSpawnArea = ground.GetComponent<EngineUI::RectTransform>();
    controller.groundOffLimitsArea = groundOff.GetComponent<EngineUI::RectTransform>();
    controller.airSpawnArea = air.GetComponent<EngineUI::RectTransform>();
    controller.airOffLimitsArea = airOff.GetComponent<EngineUI::RectTransform>();
}

// The plant rules' rare-leaf values; none (logged) when the assets cannot be read.
std::shared_ptr<ValueObjects::FloatObject> KcRareLeafChance() {
    // Caught here so that an unreadable asset costs only this value and the scene under
    // construction is still finished.
    try {
        return ValueObjects::SharedFloatObject(KindClippingsUpdater::RareLeafChanceKey);
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

// Handles failure as KcRareLeafChance does: the error is logged and the result is null.
std::shared_ptr<ValueObjects::IntObject> KcRareLeafVariants() {
    try {
        return ValueObjects::SharedIntObject(KindClippingsUpdater::RareLeafVariantsKey);
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

} // namespace

// Blocks stand at fixed heights around the canvas centre, from the title at y 1020 down to the
// redeem button at -850, so moving or resizing one means checking its neighbours. For example, the
// visitor strip is centred at 700 and 400 high and ends at 500, while the code panel, centred at
// 330 and 300 high, begins at 480.
void BuildViralityFeatureScene(Platform::Engine::Scene& scene) {
    const KindClippingsContent& content = KindClippingsContent::Shipped();
    auto& context = scene.CreateGameObject("SceneContext").AddComponent<Platform::Engine::SceneContext>();
    context.PlainInstallers.push_back(std::make_shared<VoucherInstaller>());
    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag(Platform::Engine::Camera::MainCameraTag);
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Platform::Engine::Camera>().backgroundColor = KcBackground;

    auto canvases = UI::AddSceneCanvases(scene);
    GameObject& canvas = canvases.sceneRoot->GetGameObject();

    // The manager and its share component live on one object.
    GameObject& managerObject = scene.CreateGameObject("KindClippingsManager");
    auto& share = managerObject.AddComponent<ViralityFeatureExternalSharing>();
    // Created before the canvas content because the code text, both progress texts and the bar's
    // fill are given its address.
    auto& manager = managerObject.AddComponent<KindClippingsManager>();
    manager.messageBody = content.messageBody;
    // The community rungs further down take their labels from the same list, so the goals shown
    // and the goals the manager works with agree.
    manager.CommunityGoals = content.communityGoals;

    GameObject& back = canvas.CreateChild("BackButton");
    // Unlike the blocks below, this one is anchored to the canvas's top left corner, so it keeps
    // its distance from that corner on any screen shape; the offset goes 100 right and 110 down.
    KcPlace(back, {0, 1}, {100, -110}, {130, 130});
    KcPanelImage(back, KcPanel, EngineUI::Image::Pill);
    back.AddComponent<EngineUI::Button>();
    back.AddComponent<UI::ButtonEffects>();
    back.AddComponent<SwitchToHomeSceneOnButton>();
    KcPicture(back, "BackIcon", "Sprites/Room/HouseIcon", {0, 0}, {90, 90});

    KcWords(canvas, "EventTitle", {0, 1020}, {800, 110}, 64, "EventTitle").SetBold(true);
    // Stays empty until the countdown object, created at the end of this function, fills it.
    EngineUI::Text& header = KcWords(canvas, "EventHeader", {0, 930}, {900, 70}, 38, nullptr, "");

    BuildVisitors(canvas, content);

    // The player's code, the share button and the personal ladder.
    GameObject& codePanel = canvas.CreateChild("CodePanel");
    KcPlace(codePanel, {0.5f, 0.5f}, {0, 330}, {960, 300});
    KcPanelImage(codePanel, KcPanel, 40).raycastTarget = false;
    KcWords(codePanel, "CodeLabel", {-150, 90}, {560, 70}, 34, "EventYourCode");
    // The localised "no code" words stand here until a code arrives. ViralityUIController writes
    // only a code that is not empty, so after a failed fetch it leaves them in place.
    EngineUI::Text& code = KcWords(codePanel, "CodeText", {-150, 0}, {560, 110}, 64, "EventNoCode");
    code.SetBold(true);
    code.GetGameObject().AddComponent<SetTextToVoucher>().generator = &manager;
    // Belongs on the panel itself: its Awake takes its own object as the parent of the busy
    // indicator, which therefore appears over this panel.
    auto& codeScreen = codePanel.AddComponent<ViralityUIController>();
    codeScreen.taskDelayTemplate = KcBusyIndicator();
    codeScreen.voucherCodeField = &code;
    EngineUI::Button& shareButton =
        KcPillButton(codePanel, "ShareButton", "EventShare", {300, 0}, {280, 120});
    // Recording is independent of the sharing handler below, so a press counts even when there is
    // no text to share.
    shareButton.GetGameObject().AddComponent<SendShareButtonAnalyticsOnButton>();
    Ref<ViralityFeatureExternalSharing> shareRef(&share);
    shareButton.OnClick
        .Add([shareRef] {
            if (auto* s = shareRef.Get())
                s->ShareText();
        })
        .Detach();
    EngineUI::Text& refer =
        KcWords(codePanel, "ReferText", {0, -100}, {900, 70}, 32, nullptr, content.dateData.referTextActive);

    GameObject& personal = canvas.CreateChild("PersonalLadder");
    KcPlace(personal, {0.5f, 0.5f}, {0, -10}, {960, 330});
    KcPanelImage(personal, KcPanel, 40).raycastTarget = false;
    KcWords(personal, "PersonalTitle", {0, 125}, {900, 60}, 36, "EventPersonalTitle").SetBold(true);
    // The five centres lie 180 apart: rung 1 at x -360, rung 3 at 0, rung 5 at 360. At 150 wide
    // that leaves gaps of 30, and the outer edges at 435 stay inside the panel's half width of
    // 480. A sixth rung would be centred at 540, outside the panel.
    for (int rung = 1; rung <= 5; ++rung)
        KcRung(personal, RewardMode::Personal, rung, -360.0f + 180.0f * static_cast<float>(rung - 1),
               std::to_string(rung), canvas);
    EngineUI::Text& personalProgress =
        KcWords(canvas, "PersonalProgress", {0, -205}, {900, 60}, 32, nullptr, " ");
    personalProgress.GetGameObject().AddComponent<SetTextToPersonalEventProgress>().goalProvider = &manager;
    // The first rung's error popup: the Monstera's first stage is not claimed yet.
    {
        // Only this rung gets the error popup. The lookup depends on the loop above having run and
        // on the name KcRung composes.
        GameObject& first = personal.GetTransform().Find("PersonalReward1")->GetGameObject();
        auto& error = first.AddComponent<ShowErrorPopup>();
        const auto& classic = UI::ClassicTemplates::Shipped();
        error.blackPanelTemplate = classic.BlackPanel;
        error.popupTemplate = KcPopup();
        error.header = "Claim your Monstera first";
        error.body = "Claim the first stage of your Monstera's card, then come back for this reward.";
    }

    // The community progress and ladder.
    GameObject& community = canvas.CreateChild("CommunityLadder");
    KcPlace(community, {0.5f, 0.5f}, {0, -480}, {960, 480});
    KcPanelImage(community, KcPanel, 40).raycastTarget = false;
    KcWords(community, "CommunityTitle", {0, 195}, {900, 60}, 36, "EventCommunityTitle").SetBold(true);
    EngineUI::Text& communityText = KcWords(community, "CommunityText", {0, 135}, {900, 60}, 30, nullptr,
                                            content.dateData.communityTextActive);
    GameObject& bar = community.CreateChild("CommunityBar");
    // The bar and the "completed" text further down share the same spot at y 65. One carries the
    // component that hides it on completion and the other the one that shows it, so they take
    // turns; move them together.
    KcPlace(bar, {0.5f, 0.5f}, {0, 65}, {800, 56});
    KcPanelImage(bar, {0.9f, 0.93f, 0.9f, 1}, EngineUI::Image::Pill).raycastTarget = false;
    bar.AddComponent<HideIfCommunityEventCompleted>();
    GameObject& fill = bar.CreateChild("CommunityBarFill");
    fill.AddComponent<EngineUI::RectTransform>().Stretch();
    auto& fillImage = KcPanelImage(fill, KcAccent, EngineUI::Image::Pill);
    fillImage.raycastTarget = false;
    // A filled image can be drawn in part, which FillImageOnCommunityProgress needs in order to
    // show progress; the rect itself keeps the bar's full size.
    fillImage.type = EngineUI::Image::Type::Filled;
    fillImage.fillMethod = EngineUI::Image::FillMethod::Horizontal;
    fill.AddComponent<FillImageOnCommunityProgress>().goalProvider = &manager;
    EngineUI::Text& barText = KcWords(bar, "CommunityBarText", {0, 0}, {800, 56}, 30, nullptr, "0/???");
    barText.SetBold(true);
    barText.GetGameObject().AddComponent<SetTextToCommunityEventProgress>().goalProvider = &manager;
    EngineUI::Text& completed =
        KcWords(community, "CommunityCompleted", {0, 65}, {900, 60}, 32, "EventCommunityDone");
    completed.GetGameObject().AddComponent<ShowTextIfCommunityEventCompleted>();
    GameObject& communityRow = community.CreateChild("CommunityRow");
    // The row sits low enough to clear the bar. Its rungs are centred 20 above the row's centre,
    // at y -90 in the ladder, and so reach up to -15, while the bar ends at 37. The labels reach
    // down to -235, just inside the panel's lower edge at -240.
    KcPlace(communityRow, {0.5f, 0.5f}, {0, -110}, {960, 200});
    // Rungs count from 1 and the list from 0, so rung 1 shows communityGoals[0] and rung 5 shows
    // communityGoals[4]. The content must therefore hold at least five goals.
    for (int rung = 1; rung <= 5; ++rung)
        KcRung(communityRow, RewardMode::Community, rung, -360.0f + 180.0f * static_cast<float>(rung - 1),
               std::to_string(content.communityGoals[static_cast<size_t>(rung - 1)]), canvas);

    // Redeeming a friend's code.
    EngineUI::Button& redeem = KcPillButton(canvas, "RedeemButton", "EventRedeem", {0, -850}, {720, 130});
    auto& redeemButton = redeem.GetGameObject().AddComponent<RedeemCodeButton>();
    const auto& classic = UI::ClassicTemplates::Shipped();
    redeemButton.blackPanelTemplate = classic.BlackPanel;
    redeemButton.redeemPopupTemplate = KcRedeemPopup();
    redeemButton.successPopupTemplate = KcPopup();
    // Success and failure share one template and differ only in their words, so a change to the
    // template's look affects both.
    redeemButton.errorPopupTemplate = redeemButton.successPopupTemplate;
    redeemButton.texts = content.popups;
    // The success words are set here, apart from the popup texts that come from the content.
    redeemButton.successText.header = "Code redeemed!";
    redeemButton.successText.body = "Thank you! Your friend's invitation counts for you too.";

#if TESSARY_DEV_TOOLS
    // Exists only in builds with the developer tools. The two placeholders stand for the chance
    // first and the variants second.
    EngineUI::Text& debug = KcWords(canvas, "HoyaKerriiValues", {0, -1080}, {900, 50}, 26, nullptr,
                                    "Rare leaves: chance {0}, variants {1}");
    auto& readout = debug.GetGameObject().AddComponent<Debug_SetTextToHoyaKerriiVariables>();
    readout.rareLeafChance = KcRareLeafChance();
    readout.rareLeafVariants = KcRareLeafVariants();
#endif

    // The countdown: the header, and the ended texts for the other two; what cannot be done after the
    // end goes with it.
    GameObject& dates = scene.CreateGameObject("KindClippingsEventDateFetcher");
    // Comes last because it is given the header, the community and refer texts and the two
    // buttons, which must exist by now. A new control that makes no sense after the event's end
    // has to be added to disableWhenEnded.
    auto& fetcher = dates.AddComponent<KindClippingsEventDateFetcher>();
    fetcher.kindClippingsEventDateData = content.dateData;
    fetcher.headerField = &header;
    fetcher.communityField = &communityText;
    fetcher.referField = &refer;
    fetcher.disableWhenEnded = {&shareButton.GetGameObject(), &redeem.GetGameObject()};
}

// Hands over the builder function itself; nothing is created by this call.
void RegisterViralityFeatureScene(Platform::Engine::Application& app) {
    app.Scenes().Register(ViralityFeatureSceneName, &BuildViralityFeatureScene);
}

// Called for the room's scene, not the event's. The sign hangs under `world` and so moves with the
// room, while `canvas` is only passed on to the tap handler.
void AddRoomEventEntry(Platform::Engine::Scene& scene, GameObject& world, GameObject& canvas) {
    // The event's sign, always there to tap; its alert badge fades in when a personal reward waits.
    GameObject& entry = world.CreateChild("KindClippingsEventEntry");
    entry.GetTransform().SetLocalPosition({-1.2f, 1.5f, 0});
    auto& sprite = entry.AddComponent<Platform::Render::SpriteRenderer>();
    sprite.SetSprite(Platform::Render::Sprite::FromKey("Sprites/KindClippings/RoomEntry"));
    sprite.SetSortingOrder(12);
    // The sign is a world sprite, not a canvas graphic, so it needs a collider of its own to be
    // hit by taps.
    entry.AddComponent<Platform::Engine::BoxCollider2D>().size = {1.4f, 1.4f};
    entry.AddComponent<SwitchToKindClippingOnPointerClick>().canvasTransform = &canvas;
    entry.AddComponent<KindClippingsAlertChecker>();
    // The badge is a separate child so that its fading leaves the sign itself visible. As a child
    // it also keeps its place on the sign's upper right when the sign is moved.
    GameObject& alert = entry.CreateChild("KindClippingsEventAlert");
    alert.GetTransform().SetLocalPosition({0.5f, 0.45f, 0});
    alert.GetTransform().SetLocalScale({0.45f, 0.45f, 1});
    auto& badge = alert.AddComponent<Platform::Render::SpriteRenderer>();
    badge.SetSprite(Platform::Render::Sprite::FromKey("Sprites/Room/AlertIcon"));
    // One above the sign's order of 12, so the badge is drawn over it.
    badge.SetSortingOrder(13);
    alert.AddComponent<FadeSpriteRendererInIfRewardsAvailable>();
    // The updater lives on its own object in the room's scene. Either value can be null here if
    // its asset could not be read.
    auto& updater = scene.CreateGameObject("KindClippingsUpdater").AddComponent<KindClippingsUpdater>();
    updater.rareLeafVariantsObject = KcRareLeafVariants();
    updater.rareLeafChanceObject = KcRareLeafChance();
}

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
