/*
 * Builds the settings scene in code: values from a file become a Look, small helpers turn it into
 * rows, buttons, sliders and switches, and the finished widgets are wired to the scene's
 * controllers. Rows are stacked from the top by one running offset that Row advances, so the order
 * of the calls is the order on the screen. Widget events reach the SettingsSceneUIManager through
 * a checked Ref, while reminder, voucher and account deletion widgets carry components of their
 * own. The installers put on the scene context supply the game view that ReminderServices hands to
 * the reminder manager.
 */
#include "game/Settings/SettingsScene.h"

#include "game/Actions/ClipboardActions.h"
#include "game/Actions/TriggerActionsOnPressed.h"
#include "game/Analytics/IService.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/Audio/AudioHelper.h"
#include "game/Hub/GameManager.h"
#include "game/Localization/AppVersionVariables.h"
#include "game/Notification/AndroidNotifications.h"
#include "game/Notification/NotificationManager.h"
#include "game/Notification/ReminderIndicators.h"
#include "game/Notification/ReminderPopup.h"
#include "game/Notification/ReminderPopupControls.h"
#include "game/SaveSystem/ISaveSystem.h"
#include "game/Settings/AccountScreens.h"
#include "game/Settings/AccountUIController.h"
#include "game/Settings/ISettingsGame.h"
#include "game/Settings/SettingsSceneUIManager.h"
#include "game/UI/BackButton/BackButtonBehaviours.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/BlockInputBeneath.h"
#include "game/UI/ButtonEffects.h"
#include "game/UI/ClassicTemplates.h"
#include "game/UI/SceneCanvases.h"
#include "game/UI/ScreenValues.h"
#include "game/Util/Log.h"
#include "game/Voucher/Redeem.h"
#include "game/Voucher/VoucherInstaller.h"
#include "platform/Core/Clock.h"
#include "platform/DI/Container.h"
#include "platform/Device/Clipboard.h"
#include "platform/Device/LocalNotifications.h"
#include "platform/Device/UrlOpener.h"
#include "platform/Engine/Application.h"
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

#include <fstream>
#include <sstream>

namespace Orvane::Tessary::Settings {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;

// The string table in which AddText looks up its keys. Voucher texts live in another table and set
// their reference themselves.
constexpr const char* Table = "Settings";

// The scene's look, from its values file.
struct Look {
    // The margin is kept free on both sides of a row, so it counts twice in the width. The top is
    // the distance from the screen's upper edge to the first row.
    float margin, rowHeight, rowSpacing, titleSize, textSize, smallTextSize, top;
    Color background, ink, button, buttonText, track, fill, error, popupPanel, popupBackground;
    std::string privacyPolicyUrl;

    // The builders below take the finished Look by const reference, so a layout or colour value
    // has one place where it is read and given its fallback.
    static Look From(const UI::ScreenValues& v) {
        Look l;
        l.margin = static_cast<float>(v.Number("Layout", "margin", 0, 400, 70));
        l.rowHeight = static_cast<float>(v.Number("Layout", "rowHeight", 40, 400, 120));
        l.rowSpacing = static_cast<float>(v.Number("Layout", "rowSpacing", 0, 200, 24));
        l.titleSize = static_cast<float>(v.Number("Layout", "titleSize", 10, 200, 80));
        l.textSize = static_cast<float>(v.Number("Layout", "textSize", 10, 200, 46));
        l.smallTextSize = static_cast<float>(v.Number("Layout", "smallTextSize", 10, 200, 36));
        l.top = static_cast<float>(v.Number("Layout", "top", 0, 1000, 230));
        l.background = v.ColorOf("Colors", "background", {0.95f, 0.93f, 0.87f, 1});
        l.ink = v.ColorOf("Colors", "ink", {0.23f, 0.2f, 0.25f, 1});
        l.button = v.ColorOf("Colors", "button", {0.44f, 0.62f, 0.42f, 1});
        l.buttonText = v.ColorOf("Colors", "buttonText", Color::White());
        l.track = v.ColorOf("Colors", "track", {0.82f, 0.8f, 0.74f, 1});
        l.fill = v.ColorOf("Colors", "fill", {0.44f, 0.62f, 0.42f, 1});
        l.error = v.ColorOf("Colors", "error", {0.75f, 0.22f, 0.2f, 1});
        l.popupPanel = v.ColorOf("Colors", "popupPanel", {1, 0.98f, 0.94f, 1});
        l.popupBackground = v.ColorOf("Colors", "popupBackground", {0, 0, 0, 0.6f});
        l.privacyPolicyUrl = v.Text("Links", "privacyPolicyUrl", "");
        return l;
    }
};

// Binds the settings' view of the game manager in the scene's context, unless the project binds one.
class SettingsGameInstaller final : public Platform::DI::Installer {
public:
    void InstallBindings(Platform::DI::Container& container) override {
        // An existing binding has to be looked for first, because it replaces the adapter made
        // here. With neither a binding nor a GameManager, ISettingsGame stays unbound.
        if (container.TryResolve<ISettingsGame>())
            return;
        if (auto gameManager = container.TryResolve<GameManager>())
            container.Bind<ISettingsGame>().FromInstance(
                std::make_shared<GameManagerSettingsGame>(gameManager));
    }
};

// Gives the scene's reminder manager its services before it starts.
class ReminderServices final : public Component {
public:
    // The game view and the clock are plain dependencies, while the device and the analytics are
    // Optional and may be absent.
    void InjectDependencies(std::shared_ptr<ISettingsGame> game,
                            Platform::DI::Optional<Platform::Device::ILocalNotifications> device,
                            std::shared_ptr<Platform::Core::IClock> clock,
                            Platform::DI::Optional<Analytics::IService> analytics) {
        game_ = std::move(game);
        device_ = device;
        clock_ = std::move(clock);
        analytics_ = analytics;
    }

protected:
    // Works in Awake because the manager must have these fields by its own start. GetComponent
    // searches this object alone, so both components have to sit on the same GameObject.
    void Awake() override {
        auto* manager = GetComponent<Notifications::NotificationManager>();
        if (!manager)
            return;
        manager->gameManager = game_.get();
        manager->analytics = analytics_;
        // Without a device the manager's notificationSystem is left as it was; the rest of the
        // scene does not depend on it here.
        if (device_ && clock_)
            manager->notificationSystem =
                std::make_shared<Notifications::AndroidNotifications>(*game_, *device_, *clock_);
    }

private:
    // AndroidNotifications is built from the dereferenced objects and the manager gets a raw game
    // pointer, so these shared pointers hold this component's share of the ownership. Keep them as
    // fields rather than locals of Awake.
    std::shared_ptr<ISettingsGame> game_;
    std::shared_ptr<Platform::Device::ILocalNotifications> device_;
    std::shared_ptr<Platform::Core::IClock> clock_;
    std::shared_ptr<Analytics::IService> analytics_;
};

// Hangs an object from its parent's upper edge: both anchors are at height 1 and the pivot is the
// top centre, so a distance down becomes a negative y. The width is just the span from x0 to x1.
// The title's 0.25, 0.75, 70, 130 gives the middle half of the parent, from 70 to 200 below its
// top.
RectTransform& Place(GameObject& o, float x0, float x1, float top, float height) {
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors({x0, 1}, {x1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetAnchoredPosition({0, -top});
    rect.SetSizeDelta({0, height});
    return rect;
}

// Adds a text to an object that already has its rectangle. A null key leaves out the
// LocalizedText, for texts that code sets or that use another table.
Text& AddText(GameObject& o, float size, Color ink, const char* key, Text::HorizontalAlignment h) {
    auto& text = o.AddComponent<Text>();
    // Texts lie over buttons and fields, so they must let the taps through to the graphic beneath.
    text.raycastTarget = false;
    text.SetFontSize(size);
    text.SetColor(ink);
    text.SetWrap(true);
    text.SetAlignment(h, Text::VerticalAlignment::Middle);
    if (key)
        o.AddComponent<LocalizedText>().SetReference(Table, key);
    return text;
}

// A text child filling its parent.
Text& Label(GameObject& parent, const std::string& name, float size, Color ink, const char* key,
            Text::HorizontalAlignment h = Text::HorizontalAlignment::Left) {
    GameObject& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>().Stretch();
    return AddText(o, size, ink, key, h);
}

// The label is created even for a null key, just without a localized text; the voucher button
// relies on that and finds the label afterwards. The Image on the button's own object is what
// receives the taps, as the label takes none.
Button& MakeButton(GameObject& parent, const std::string& name, float x0, float x1, float top, float height,
                   const Look& look, const char* key) {
    GameObject& o = parent.CreateChild(name);
    Place(o, x0, x1, top, height);
    o.AddComponent<Image>().SetColor(look.button);
    Button& button = o.AddComponent<Button>();
    o.AddComponent<UI::ButtonEffects>(); // the tap sound and ButtonClicked
    Label(o, name + "Label", look.textSize, look.buttonText, key, Text::HorizontalAlignment::Center)
        .SetBold(true);
    return button;
}

template <typename F>
void OnClick(Button& button, F f) {
    // Detach gives up the handle that Add returns, so the subscription is not tied to a variable
    // here. Handlers that need a component therefore capture a Ref and check it when they run.
    button.OnClick.Add(std::move(f)).Detach();
}

Slider& MakeSlider(GameObject& row, const std::string& name, const Look& look) {
    GameObject& o = row.CreateChild(name);
    auto& rect = o.AddComponent<RectTransform>();
    // The track fits between the label, which ends at 0.3 of the row, and the value text, which
    // starts at 0.8. Vertically it takes the middle 40 percent.
    rect.SetAnchors({0.32f, 0.3f}, {0.78f, 0.7f});
    rect.SetSizeDelta({0, 0});
    o.AddComponent<Image>().SetColor(look.track);
    Slider& slider = o.AddComponent<Slider>();
    GameObject& fill = o.CreateChild(name + "Fill");
    auto& fillRect = fill.AddComponent<RectTransform>();
    fillRect.SetSizeDelta({0, 0});
    auto& fillImage = fill.AddComponent<Image>();
    fillImage.SetColor(look.fill);
    // A drag that starts on the filled part has to reach the slider's own track image.
    fillImage.raycastTarget = false;
    slider.fillRect = &fillRect;
    // Volumes are handled as fractions, so the value passed on to the controller lies between 0
    // and 1.
    slider.SetRange(0, 1);
    return slider;
}

// Builds a toggle whose knob is the graphic for the on state. Unlike Place, it anchors to a share
// of the row's height, from 0.15 to 0.85, so it scales with the row.
Toggle& MakeSwitch(GameObject& parent, const std::string& name, float x0, float x1, const Look& look) {
    GameObject& o = parent.CreateChild(name);
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors({x0, 0.15f}, {x1, 0.85f});
    rect.SetSizeDelta({0, 0});
    o.AddComponent<Image>().SetColor(look.track);
    Toggle& toggle = o.AddComponent<Toggle>();
    GameObject& knob = o.CreateChild(name + "On");
    auto& knobRect = knob.AddComponent<RectTransform>();
    knobRect.Stretch();
    // Comes after Stretch to shrink the knob against the full parent: 16 less in each direction
    // leaves a rim of 8 of the track on every side.
    knobRect.SetSizeDelta({-16, -16});
    auto& knobImage = knob.AddComponent<Image>();
    knobImage.SetColor(look.fill);
    knobImage.raycastTarget = false;
    toggle.graphic = &knobImage;
    return toggle;
}

// Adds a full-width row at the offset and moves the offset past it. A height of 0 stands for the
// look's row height. With the fallback values, a row at 230 with height 120 and spacing 24 moves
// the next one to 374.
GameObject& Row(GameObject& parent, const std::string& name, const Look& look, float& top, float height = 0) {
    if (height == 0)
        height = look.rowHeight;
    GameObject& o = parent.CreateChild(name);
    auto& rect = Place(o, 0, 1, top, height);
    // Replaces the size from Place: the centred pivot splits the reduction evenly, so a margin of
    // 70 makes the row 140 narrower and leaves 70 free on the left and on the right.
    rect.SetSizeDelta({-2 * look.margin, height});
    top += height + look.rowSpacing;
    return o;
}

InputField& NumberField(GameObject& parent, const std::string& name, float x0, float x1, const Look& look) {
    GameObject& o = parent.CreateChild(name);
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors({x0, 0}, {x1, 1});
    rect.SetSizeDelta({0, 0});
    o.AddComponent<Image>().SetColor(look.track);
    InputField& input = o.AddComponent<InputField>();
    input.contentType = InputField::ContentType::IntegerNumber;
    // Two characters are enough for the largest hour, 12, and the largest minute, 59. The range
    // itself is set by the caller on the component it adds.
    input.SetCharacterLimit(2);
    input.textComponent =
        &Label(o, name + "Text", look.titleSize, look.ink, nullptr, Text::HorizontalAlignment::Center);
    return input;
}

// The opener, the active state, the time text and the switch all get the same ReminderData
// pointer. That shared object is what links them, so a row must not be given separate copies.
void BuildReminderRow(GameObject& parent, const std::string& name, const char* key,
                      const std::shared_ptr<ReminderData>& reminder, const Look& look, float& top) {
    GameObject& row = Row(parent, name, look, top);
    GameObject& label = row.CreateChild(name + "Label");
    auto& labelRect = label.AddComponent<RectTransform>();
    labelRect.SetAnchors({0, 0}, {0.45f, 1});
    labelRect.SetSizeDelta({0, 0});
    AddText(label, look.textSize, look.ink, key, Text::HorizontalAlignment::Left);

    // The time opens the popup while the reminder is on.
    GameObject& time = row.CreateChild(name + "Time");
    auto& timeRect = time.AddComponent<RectTransform>();
    timeRect.SetAnchors({0.45f, 0.1f}, {0.75f, 0.9f});
    timeRect.SetSizeDelta({0, 0});
    time.AddComponent<Image>().SetColor(look.popupPanel);
    time.AddComponent<Button>();
    time.AddComponent<OpenReminderPopupOnButton>().reminderData = reminder;
    auto& active = time.AddComponent<ActivateButtonIfReminderActive>();
    // The button is fetched from the same object, so it has to be added before this component is
    // filled in.
    active.reminderData = reminder;
    active.button = time.GetComponent<Button>();
    auto& timeText = time.AddComponent<SetTextToReminderData>();
    timeText.reminderData = reminder;
    timeText.text =
        &Label(time, name + "TimeText", look.textSize, look.ink, nullptr, Text::HorizontalAlignment::Center);

    Toggle& toggle = MakeSwitch(row, name + "Switch", 0.8f, 1.0f, look);
    // Sits on the switch's own object, next to the Toggle it is given, and turns a flip into a
    // change of the shared reminder.
    auto& onToggle = toggle.GetGameObject().AddComponent<OnReminderToggle>();
    onToggle.reminderData = reminder;
    onToggle.toggle = &toggle;
}

// Builds the one popup that both reminder rows use. It takes no particular reminder here; the
// rows' opening components carry the reminder to edit.
void BuildReminderPopup(GameObject& canvas, const std::vector<std::shared_ptr<ReminderData>>&,
                        const Look& look) {
    GameObject& popupObject = canvas.CreateChild("ReminderPopup");
    popupObject.AddComponent<RectTransform>().Stretch();
    // The ReminderPopup component goes on the outer object and the visible parts go in this child,
    // so switching the container off does not switch off the component that controls it.
    GameObject& container = popupObject.CreateChild("ReminderPopupContainer");
    container.AddComponent<RectTransform>().Stretch();
    // While it is shown, the settings beneath take no input: the dim backdrop takes the taps.
    container.AddComponent<Orvane::Tessary::UI::BlockInputBeneath>().Over = &popupObject;
    GameObject& background = container.CreateChild("ReminderPopupBackground");
    background.AddComponent<RectTransform>().Stretch();
    background.AddComponent<Image>().SetColor(look.popupBackground);
    GameObject& panel = container.CreateChild("ReminderPopupPanel");
    auto& panelRect = panel.AddComponent<RectTransform>();
    // The parts below are placed by fixed distances within the height of 760: title 40 to 150,
    // time 190 to 390, periods 420 to 530, buttons 600 to 710. Changing one height means checking
    // the others.
    panelRect.SetSizeDelta({880, 760});
    panel.AddComponent<Image>().SetColor(look.popupPanel);

    auto& popup = popupObject.AddComponent<ReminderPopup>();
    popup.container = &container;
    popup.animatedPanel = &panel;
    popup.animatedBackground = &background;

    GameObject& title = panel.CreateChild("ReminderPopupTitle");
    Place(title, 0, 1, 40, 110);
    AddText(title, look.titleSize * 0.8f, look.ink, "ReminderPopupTitle", Text::HorizontalAlignment::Center)
        .SetBold(true);

    GameObject& fields = panel.CreateChild("ReminderPopupTime");
    auto& fieldsRect = Place(fields, 0, 1, 190, 200);
    // Narrows the strip by 120 in all, so of the panel's 880 it uses 760, with 60 free at either
    // side. The period strip below does the same.
    fieldsRect.SetSizeDelta({-120, 200});
    auto& hour = NumberField(fields, "ReminderPopupHour", 0, 0.4f, look)
                     .GetGameObject()
                     .AddComponent<ReminderPopupHour>();
    // Hours run from 1 to 12 because the half of the day is chosen separately with the AM and PM
    // toggles.
    hour.min = 1;
    hour.max = 12;
    GameObject& colon = fields.CreateChild("ReminderPopupColon");
    auto& colonRect = colon.AddComponent<RectTransform>();
    colonRect.SetAnchors({0.4f, 0}, {0.6f, 1});
    colonRect.SetSizeDelta({0, 0});
    AddText(colon, look.titleSize, look.ink, nullptr, Text::HorizontalAlignment::Center).SetText(":");
    auto& minute = NumberField(fields, "ReminderPopupMinute", 0.6f, 1, look)
                       .GetGameObject()
                       .AddComponent<ReminderPopupMinute>();
    minute.min = 0;
    minute.max = 59;

    GameObject& periods = panel.CreateChild("ReminderPopupPeriods");
    auto& periodsRect = Place(periods, 0, 1, 420, 110);
    periodsRect.SetSizeDelta({-120, 110});
    // Both period toggles join this group, which makes AM and PM exclude each other.
    auto& group = periods.AddComponent<ToggleGroup>();
    for (auto period : {TimePeriod::AM, TimePeriod::PM}) {
        const std::string name = std::string("ReminderPopup") + TimePeriodName(period);
        // AM covers 0 to 0.45 of the strip and PM 0.55 to 1. On a strip 760 wide that is 342 each
        // with a gap of 76.
        const float x0 = period == TimePeriod::AM ? 0.0f : 0.55f;
        GameObject& choice = periods.CreateChild(name);
        auto& rect = choice.AddComponent<RectTransform>();
        rect.SetAnchors({x0, 0}, {x0 + 0.45f, 1});
        rect.SetSizeDelta({0, 0});
        choice.AddComponent<Image>().SetColor(look.track);
        Toggle& toggle = choice.AddComponent<Toggle>();
        toggle.SetGroup(&group);
        // Both labels start in the inactive colour; SetPeriodToggleToReminderPopup gets the text
        // so that it can recolour it for the chosen period.
        Text& text =
            Label(choice, name + "Text", look.textSize, SetPeriodToggleToReminderPopup::inactiveTextColor,
                  nullptr, Text::HorizontalAlignment::Center);
        text.SetText(TimePeriodName(period));
        text.SetBold(true);
        auto& choiceComponent = choice.AddComponent<SetPeriodToggleToReminderPopup>();
        choiceComponent.period = period;
        choiceComponent.toggle = &toggle;
        choiceComponent.text = &text;
        choiceComponent.popup = &popup;
    }

    Button& cancel =
        MakeButton(panel, "ReminderCancelButton", 0.06f, 0.47f, 600, 110, look, "ReminderCancel");
    cancel.GetGameObject().AddComponent<CloseReminderPopupOnButton>();
    // Cancel rather than confirm is tied to the back button, so going back from the popup does not
    // accept the edited time.
    cancel.GetGameObject().AddComponent<AssignButtonToBackButton>();
    MakeButton(panel, "ReminderConfirmButton", 0.53f, 0.94f, 600, 110, look, "ReminderConfirm")
        .GetGameObject()
        .AddComponent<ConfirmReminderPopupOnButton>();
}

// A code to redeem: the field (letters and digits) and its redeem button.
void BuildVoucherCodeRow(GameObject& parent, const Look& look, float& top) {
    GameObject& row = Row(parent, "VoucherCodeRow", look, top);
    GameObject& fieldObject = row.CreateChild("VoucherCodeField");
    auto& fieldRect = fieldObject.AddComponent<RectTransform>();
    fieldRect.SetAnchors({0, 0}, {0.6f, 1});
    fieldRect.SetSizeDelta({0, 0});
    fieldObject.AddComponent<Image>().SetColor(look.popupPanel);
    InputField& field = fieldObject.AddComponent<InputField>();
    // The field's input rules are kept with Redeem, which also reads the field, so the two cannot
    // drift apart here.
    UI::Voucher::Redeem::ConfigureCodeField(field);
    Text& typed = Label(fieldObject, "VoucherCodeText", look.textSize, look.ink, nullptr,
                        Text::HorizontalAlignment::Center);
    // Typed characters have to show as they are and not be read as markup.
    typed.SetRichText(false);
    field.textComponent = &typed;
    GameObject& placeholder = fieldObject.CreateChild("VoucherCodePlaceholder");
    placeholder.AddComponent<RectTransform>().Stretch();
    // The hint uses the ink colour at half opacity to set it apart from typed text. Its key is
    // null because AddText would look in the settings table; the reference to the voucher table is
    // set on the next line.
    Text& hint = AddText(placeholder, look.textSize, {look.ink.r, look.ink.g, look.ink.b, 0.5f}, nullptr,
                         Text::HorizontalAlignment::Center);
    placeholder.AddComponent<LocalizedText>().SetReference(Voucher::VouchersTable, "VoucherCodePlaceholder");
    field.placeholder = &hint;
    Button& redeem = MakeButton(row, "VoucherRedeemButton", 0.64f, 1, 0, look.rowHeight, look, nullptr);
    // MakeButton got a null key, so the label has no LocalizedText yet. The button's own object
    // has no Text, which makes the label the one found, and the true argument includes inactive
    // objects in the search.
    redeem.GetGameObject()
        .GetComponentInChildren<Text>(true)
        ->GetGameObject()
        .AddComponent<LocalizedText>()
        .SetReference(Voucher::VouchersTable, "VoucherRedeemButton");
    redeem.GetGameObject().AddComponent<UI::Voucher::Redeem>().textField = &field;
}

// Reads the reminders that ship with the assets. A parse failure is logged and gives an empty
// list, so the scene is still built, only without reminder rows.
std::vector<std::shared_ptr<ReminderData>> ShippedReminders() {
    const auto file = std::filesystem::path(TESSARY_ASSETS_DIR) / ReminderData::AssetPath;
    // Binary mode hands the bytes to the parser without line-end conversion.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    try {
        return ReminderData::ListFromJson(text.str());
    } catch (const std::exception& e) {
        Log::Error(std::string("The reminders cannot be read: ") + e.what());
        return {};
    }
}

} // namespace

std::filesystem::path SettingsSceneValuesFile() {
    return std::filesystem::path(TESSARY_ASSETS_DIR) / "scenes" / "SettingsScene.json";
}

// Creates the context and its installers, the canvases and the reminder manager first, then the
// controller, whose address the widgets need, and then the rows from top to bottom. The
// controller's widget fields are filled along the way, so a new widget it uses has to be assigned
// here too.
void BuildSettingsScene(Scene& scene) {
    const Look look = Look::From(UI::ScreenValues::Load(SettingsSceneValuesFile()));
    const auto& templates = UI::ClassicTemplates::Shipped();

    auto& context = scene.CreateGameObject("SceneContext").AddComponent<SceneContext>();
    context.PlainInstallers.push_back(std::make_shared<SettingsGameInstaller>());
    context.PlainInstallers.push_back(std::make_shared<VoucherInstaller>());
    UI::SceneCanvases canvases = UI::AddSceneCanvases(scene);
    scene.CreateGameObject("BackButtonManager").AddComponent<BackButtonManager>();

    const auto reminders = ShippedReminders();
    std::shared_ptr<ReminderData> morning, evening;
    // Sorts the list into two slots. Any entry that is not a morning one counts as evening, a
    // later entry replaces an earlier one of its kind, and a kind that is missing leaves its
    // pointer null.
    for (const auto& r : reminders)
        (r->IsMorning() ? morning : evening) = r;
    GameObject& notifications = scene.CreateGameObject("NotificationManager");
    auto& manager = notifications.AddComponent<Notifications::NotificationManager>();
    manager.morning = morning;
    manager.evening = evening;
    // Must be on the manager's own object, because ReminderServices finds the manager with
    // GetComponent.
    notifications.AddComponent<ReminderServices>();

    GameObject& root = canvases.sceneRoot->GetGameObject();
    GameObject& screen = root.CreateChild("SettingsScreen");
    screen.AddComponent<RectTransform>().Stretch();
    GameObject& background = screen.CreateChild("Background");
    background.AddComponent<RectTransform>().Stretch();
    background.AddComponent<Image>().SetColor(look.background);

    auto& controller = screen.AddComponent<SettingsSceneUIManager>();
    controller.blackPanelTemplate = templates.BlackPanel;
    controller.UICanvas = &root;
    controller.simpleErrorDialogueTemplate = templates.ErrorDialogue;
    controller.detailedErrorDialogueTemplate = templates.DetailedErrorDialogue;
    controller.informationDialogueTemplate = templates.InformationDialogue;
    controller.privacyPolicyUrl = look.privacyPolicyUrl;
    // The handlers below capture this Ref instead of the controller's address. Their subscriptions
    // are detached, so each asks for the component when it runs and does nothing if it gets null.
    Ref<SettingsSceneUIManager> self = &controller;

    GameObject& title = screen.CreateChild("Title");
    Place(title, 0.25f, 0.75f, 70, 130);
    AddText(title, look.titleSize, look.ink, "SettingsTitle", Text::HorizontalAlignment::Center)
        .SetBold(true);
    Button& back = MakeButton(screen, "BackButton", 0, 0, 80, 110, look, "BackButton");
    // With x0 and x1 both 0, Place gives a span of no width at the left edge. The pivot therefore
    // moves to the top left corner, and position and size are set again: one margin in, 80 down,
    // 220 by 110.
    auto& backRect = *back.GetGameObject().GetComponent<RectTransform>();
    backRect.SetPivot({0, 1});
    backRect.SetAnchoredPosition({look.margin, -80});
    backRect.SetSizeDelta({220, 110});
    back.GetGameObject().AddComponent<AssignButtonToBackButton>();
    OnClick(back, [self] {
        if (auto* c = self.Get())
            c->BackButtonPressed();
    });

    // The offset shared by all the rows. With the fallback values the rows start at 230 and 374
    // for the volumes, 518 for the player id, 662 for the backup texts and 866 for linking.
    float top = look.top;
    // Takes the controller's fields by reference and fills them, so both calls have to come before
    // the subscriptions below, which dereference the sliders.
    auto volumeRow = [&](const std::string& name, const char* key, Ref<Slider>& slider, Ref<Text>& text) {
        GameObject& row = Row(screen, name, look, top);
        GameObject& label = row.CreateChild(name + "Label");
        auto& rect = label.AddComponent<RectTransform>();
        rect.SetAnchors({0, 0}, {0.3f, 1});
        rect.SetSizeDelta({0, 0});
        AddText(label, look.textSize, look.ink, key, Text::HorizontalAlignment::Left);
        slider = &MakeSlider(row, name + "Slider", look);
        GameObject& value = row.CreateChild(name + "Text");
        auto& valueRect = value.AddComponent<RectTransform>();
        valueRect.SetAnchors({0.8f, 0}, {1, 1});
        valueRect.SetSizeDelta({0, 0});
        text = &AddText(value, look.textSize, look.ink, nullptr, Text::HorizontalAlignment::Right);
    };
    volumeRow("MusicVolume", "MusicLabel", controller.MusicVolumeSlider, controller.MusicVolumeText);
    volumeRow("SoundVolume", "SoundLabel", controller.SoundVolumeSlider, controller.SoundVolumeText);
    controller.MusicVolumeSlider->OnValueChanged
        .Add([self](float v) {
            if (auto* c = self.Get())
                c->MusicVolumeChanged(v);
        })
        .Detach();
    controller.SoundVolumeSlider->OnValueChanged
        .Add([self](float v) {
            if (auto* c = self.Get())
                c->SoundVolumeChanged(v);
        })
        .Detach();
    // A drag can change the value many times, and the finish is reported separately on release.
    // The released value is ignored, and the music slider has no such handler.
    controller.SoundVolumeSlider->OnReleased
        .Add([self](float) {
            if (auto* c = self.Get())
                c->SoundVolumeChangeFinished();
        })
        .Detach();

    // The player id, and a button that copies it.
    GameObject& idRow = Row(screen, "PlayerIdRow", look, top);
    GameObject& idLabel = idRow.CreateChild("PlayerIdLabel");
    auto& idLabelRect = idLabel.AddComponent<RectTransform>();
    idLabelRect.SetAnchors({0, 0}, {0.3f, 1});
    idLabelRect.SetSizeDelta({0, 0});
    AddText(idLabel, look.textSize, look.ink, "PlayerIdLabel", Text::HorizontalAlignment::Left);
    GameObject& id = idRow.CreateChild("PlayerID");
    auto& idRect = id.AddComponent<RectTransform>();
    idRect.SetAnchors({0.3f, 0}, {0.75f, 1});
    idRect.SetSizeDelta({0, 0});
    Text& idText = AddText(id, look.smallTextSize, look.ink, nullptr, Text::HorizontalAlignment::Left);
    // Shows the id literally, without reading any of its characters as markup.
    idText.SetRichText(false);
    controller.PlayerID = &idText;
    Button& copy = MakeButton(idRow, "CopyPlayerIdButton", 0.78f, 1, 0, look.rowHeight, look, "CopyButton");
    // The trigger and the two actions are separate components on one object: the press copies what
    // the id text shows and reports the copy with "Settings" as its source.
    copy.GetGameObject().AddComponent<Actions::Triggers::TriggerActionsOnPressed>();
    copy.GetGameObject().AddComponent<UI::Actions::CopyTextFieldToClipboardAction>().textMesh = &idText;
    copy.GetGameObject()
        .AddComponent<Tessary::Actions::SendCopyToClipboardAnalyticsAction>()
        .sourceParameter = "Settings";

    // The backup: the error line (shown after a failed backup) and the last-saved line.
    GameObject& sync = Row(screen, "SyncTexts", look, top, look.rowHeight * 1.5f);
    controller.SyncTexts = &sync;
    GameObject& syncError = sync.CreateChild("BackupErrorText");
    Place(syncError, 0, 1, 0, look.rowHeight * 0.5f);
    AddText(syncError, look.smallTextSize, look.error, "BackupError", Text::HorizontalAlignment::Left);
    // Hidden at first, but its strip stays reserved, so the lines below do not move when it
    // appears.
    syncError.SetActive(false);
    GameObject& lastSaved = sync.CreateChild("LastSavedText");
    Place(lastSaved, 0, 1, look.rowHeight * 0.5f, look.rowHeight);
    AddText(lastSaved, look.smallTextSize, look.ink, "LastSavedNever", Text::HorizontalAlignment::Left)
        .SetRichText(true);

    // Account linking: the button's row goes once linked, and the linked line shows.
    float linkedTop = top; // the linked line takes the button's place
    GameObject& linkRow = Row(screen, "LinkButtonRow", look, top);
    Button& link = MakeButton(linkRow, "LinkButton", 0, 1, 0, look.rowHeight, look, "LinkButton");
    controller.LinkButton = &link.GetGameObject();
    OnClick(link, [self] {
        if (auto* c = self.Get())
            c->LinkButtonPressed();
    });
    GameObject& linked = Row(screen, "LinkAccountInfo", look, linkedTop);
    GameObject& linkedLabel = linked.CreateChild("LinkedWithLabel");
    auto& linkedLabelRect = linkedLabel.AddComponent<RectTransform>();
    linkedLabelRect.SetAnchors({0, 0}, {0.45f, 1});
    linkedLabelRect.SetSizeDelta({0, 0});
    AddText(linkedLabel, look.textSize, look.ink, "LinkedWith", Text::HorizontalAlignment::Left);
    GameObject& network = linked.CreateChild("LinkedNetwork");
    auto& networkRect = network.AddComponent<RectTransform>();
    networkRect.SetAnchors({0.45f, 0}, {1, 1});
    networkRect.SetSizeDelta({0, 0});
    // Starts without a key, as the network is known only at run time, and shows its name without
    // markup.
    AddText(network, look.textSize, look.ink, nullptr, Text::HorizontalAlignment::Left).SetRichText(false);
    // Hidden from the start, since it would otherwise lie over the link button.
    linked.SetActive(false);
    controller.LinkAccountInfoComponent = &linked;

    GameObject& actions = Row(screen, "BackupActions", look, top);
    OnClick(MakeButton(actions, "RestoreButton", 0, 0.48f, 0, look.rowHeight, look, "RestoreButton"), [self] {
        if (auto* c = self.Get())
            c->RestoreButtonPressed();
    });
    OnClick(MakeButton(actions, "PrivacyButton", 0.52f, 1, 0, look.rowHeight, look, "PrivacyButton"), [self] {
        if (auto* c = self.Get())
            c->PrivacyTextPressed();
    });

    // A missing reminder gets no row and does not advance the offset, so what follows moves up.
    // With both present and the fallback values the voucher row starts at 1442, with one at 1298.
    if (morning)
        BuildReminderRow(screen, "MorningReminder", "MorningReminderLabel", morning, look, top);
    if (evening)
        BuildReminderRow(screen, "EveningReminder", "EveningReminderLabel", evening, look, top);

    BuildVoucherCodeRow(screen, look, top);
    // Deleting the account: the row's button opens the information, the controller does the rest.
    auto& account = screen.AddComponent<::UI::Settings::AccountUIController>();
    account.settingsUIController = &controller;
    // The waiting dialogue reuses the information template that the settings controller also gets;
    // the three deletion screens come from AccountScreens.
    account.waitingDialogueTemplate = templates.InformationDialogue;
    const auto& accountScreens = AccountScreens::Shipped();
    account.deleteInfoTemplate = accountScreens.DeleteInfo;
    account.deleteConfirmationTemplate = accountScreens.DeleteConfirmation;
    account.deleteSuccessTemplate = accountScreens.DeleteSuccess;
    GameObject& deleteRow = Row(screen, "DeleteAccountRow", look, top);
    // Has no OnClick here, because the component added to the button handles the press.
    MakeButton(deleteRow, "DeleteAccountButton", 0, 1, 0, look.rowHeight, look, "DeleteAccountButton")
        .GetGameObject()
        .AddComponent<::UI::Settings::AccountShowDeleteInfoButton>();

    GameObject& version = screen.CreateChild("VersionText");
    auto& versionRect = version.AddComponent<RectTransform>();
    // Anchored to the lower edge and so independent of the row offset: with the pivot at the
    // bottom it covers 60 to 140 above the screen's end.
    versionRect.SetAnchors({0, 0}, {1, 0});
    versionRect.SetPivot({0.5f, 0});
    versionRect.SetAnchoredPosition({0, 60});
    versionRect.SetSizeDelta({-2 * look.margin, 80});
    AddText(version, look.smallTextSize, look.ink, "VersionLine", Text::HorizontalAlignment::Center);
    version.AddComponent<Localization::VariableSetters::AppVersionVariables>();

    // Added to the root and not to the screen, and after it, so as a later sibling the popup is
    // drawn over the settings.
    BuildReminderPopup(root, reminders, look);
}

void RegisterSettingsScenes(Application& app, std::function<void(Scene&)> addAccountLinking) {
    // The builder runs later than this call, whenever the scene is loaded, so the function is
    // captured by value and not by reference.
    app.Scenes().Register(SettingsSceneName, [addAccountLinking](Scene& scene) {
        BuildSettingsScene(scene);
        // Runs after the scene is complete, so it can find the objects built above. An empty
        // function is allowed and skipped; calling one would throw.
        if (addAccountLinking)
            addAccountLinking(scene);
    });
}

} // namespace Orvane::Tessary::Settings
