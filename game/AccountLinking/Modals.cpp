/*
 * Passes the button presses of the account-linking screens to the controller and builds the
 * templates those screens are made from. A template adds a forwarder component to its root, lays
 * out a panel of texts and buttons, and ties each button to a forwarder method, which then calls
 * the controller. The forwarders hold no flow state and do nothing useful until InjectDependencies
 * has given them the controller. Fixed texts come from string table keys, while changing ones are
 * filled in by binders that look values up by name. The information popup has no forwarder and
 * just hides itself.
 */
#include "game/AccountLinking/Modals.h"

#include "game/AccountLinking/AccountLinkingController.h"
#include "game/Backend/SocialLogin/AppleLogin.h"
#include "game/Backend/SocialLogin/FacebookLogin.h"
#include "game/Backend/SocialLogin/GooglePlayLogin.h"
#include "game/PlayerState/SimpleDataBinders.h"
#include "game/UI/DisplayableScreen/DisplayableScreenRoot.h"
#include "game/UI/DisplayableScreen/HideScreen.h"
#include "game/UI/ScreenValues.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <string>

namespace Orvane::Tessary::AccountLinking::Modals {

// --- the forwarders ---

void PlatformPickerPopup::InjectDependencies(std::shared_ptr<AccountLinkingController> controller,
                                             std::shared_ptr<::FacebookLogin> facebook,
                                             std::shared_ptr<::AppleLogin> apple,
                                             std::shared_ptr<::GooglePlayLogin> googlePlay) {
    // Held weakly, so an open popup doesn't keep the controller alive, while the three logins
    // below are shared and live at least as long as the popup holds them.
    controller_ = controller;
    facebook_ = std::move(facebook);
    apple_ = std::move(apple);
    googlePlay_ = std::move(googlePlay);
}
void PlatformPickerPopup::LinkFacebook() {
    // The lock keeps the controller alive until the call returns; once it is gone, or before
    // injection, the press does nothing. The other forwarders follow the same pattern.
    if (auto c = controller_.lock())
        c->LoginSocialNetwork(facebook_);
}
void PlatformPickerPopup::LinkApple() {
    if (auto c = controller_.lock())
        c->LoginSocialNetwork(apple_);
}
void PlatformPickerPopup::LinkGooglePlay() {
    if (auto c = controller_.lock())
        c->LoginSocialNetwork(googlePlay_);
}
// Does no hiding itself, unlike the link confirmation below, which is given its own screen for
// that.
void PlatformPickerPopup::Close() {
    if (auto c = controller_.lock())
        c->Close();
}

void LoadLinkAccountConfirmation::InjectDependencies(
    std::shared_ptr<AccountLinkingController> controller,
    std::shared_ptr<UI::DisplayableScreen::IDisplayableScreen> screen) {
    controller_ = controller;
    screen_ = screen;
}
void LoadLinkAccountConfirmation::Submit() {
    // The controller acts first, then the screen hides. The two locks are separate, so the screen
    // is still told to hide when the controller no longer exists.
    if (auto c = controller_.lock())
        c->ConfirmLink();
    if (auto s = screen_.lock())
        s->HideAndDestroy();
}
void LoadLinkAccountConfirmation::SignOut() {
    if (auto c = controller_.lock())
        c->Logout();
    if (auto s = screen_.lock())
        s->HideAndDestroy();
}

void LoadDuplicatedAccountDialogue::InjectDependencies(std::shared_ptr<AccountLinkingController> controller) {
    controller_ = controller;
}
// Nothing is switched yet: false asks to confirm keeping this device's account, true to confirm
// replacing it. The later ConfirmedAccountSwitch call carries no argument, so the controller has
// to remember which was asked.
void LoadDuplicatedAccountDialogue::KeepCurrentButtonPressed() {
    if (auto c = controller_.lock())
        c->ShowConfirmSwitchAccountModal(false);
}
void LoadDuplicatedAccountDialogue::ReplaceButtonPressed() {
    if (auto c = controller_.lock())
        c->ShowConfirmSwitchAccountModal(true);
}
// Closing without a choice counts as cancelling, the same call the confirmation's cancel button
// makes.
void LoadDuplicatedAccountDialogue::Close() {
    if (auto c = controller_.lock())
        c->CancelAccountSwitch();
}

void LoadDuplicatedConfirmationPopUp::InjectDependencies(
    std::shared_ptr<AccountLinkingController> controller) {
    controller_ = controller;
}
void LoadDuplicatedConfirmationPopUp::ConfirmButtonPressed() {
    if (auto c = controller_.lock())
        c->ConfirmedAccountSwitch();
}
void LoadDuplicatedConfirmationPopUp::CancelButtonPressed() {
    if (auto c = controller_.lock())
        c->CancelAccountSwitch();
}

// --- the templates ---

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;
using UI::DisplayableScreen::MakeScreenRoot;

constexpr const char* LinkingSection = "AccountLinking";

// The look values, read once and then copied into each template's builder.
struct LinkingLook {
    Color dim, panel, title, text, button, buttonText, secondButton;
    float panelWidth, titleSize, textSize, buttonHeight, cornerRadius, shadowSize;

    static LinkingLook From(const UI::ScreenValues& v) {
        // Takes the fallback before the range, while Number wants it last: panelWidth passes 940,
        // 100, 4000 here and reaches Number as 100, 4000, 940.
        auto size = [&](const char* key, float fallback, float min, float max) {
            return static_cast<float>(v.Number(LinkingSection, key, min, max, fallback));
        };
        LinkingLook l;
        l.dim = v.ColorOf(LinkingSection, "backgroundColor", {0, 0, 0, 0.6f});
        l.panel = v.ColorOf(LinkingSection, "panelColor", {0.99f, 0.97f, 0.92f, 1});
        l.title = v.ColorOf(LinkingSection, "titleColor", {0.16f, 0.3f, 0.22f, 1});
        l.text = v.ColorOf(LinkingSection, "textColor", {0.2f, 0.2f, 0.2f, 1});
        l.button = v.ColorOf(LinkingSection, "buttonColor", {0.36f, 0.62f, 0.45f, 1});
        l.secondButton = v.ColorOf(LinkingSection, "secondButtonColor", {0.55f, 0.55f, 0.52f, 1});
        l.buttonText = v.ColorOf(LinkingSection, "buttonTextColor", {1, 1, 1, 1});
        l.panelWidth = size("panelWidth", 940, 100, 4000);
        l.titleSize = size("titleSize", 60, 8, 400);
        l.textSize = size("textSize", 42, 8, 400);
        l.buttonHeight = size("buttonHeight", 140, 20, 1000);
        l.cornerRadius = size("cornerRadius", 32, 0, 1000);
        l.shadowSize = size("shadowSize", 28, 0, 400);
        return l;
    }
};

Text& LinkingLabel(GameObject& o, float size, Color color) {
    Text& t = o.AddComponent<Text>();
    // Labels also sit on top of buttons, where they must not catch the tap meant for the button
    // underneath.
    t.raycastTarget = false;
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetWrap(true);
    t.SetAlignment(Text::HorizontalAlignment::Center, Text::VerticalAlignment::Middle);
    return t;
}

// A row of `height` in the column, its text localized from `key` (none: filled in by a binder).
Text& LinkingLine(GameObject& column, const std::string& name, float height, float size, Color color,
                  const char* key) {
    GameObject& o = column.CreateChild(name);
    o.AddComponent<RectTransform>();
    // The column controls child heights, so the row states its height here instead of in its rect.
    o.AddComponent<LayoutElement>().preferredHeight = height;
    Text& t = LinkingLabel(o, size, color);
    if (key)
        o.AddComponent<LocalizedText>().SetReference(AccountLinkingController::StringTable, key);
    return t;
}

Button& LinkingButton(GameObject& column, const LinkingLook& look, const std::string& name, const char* key,
                      bool second = false) {
    GameObject& o = column.CreateChild(name);
    o.AddComponent<RectTransform>();
    o.AddComponent<LayoutElement>().preferredHeight = look.buttonHeight;
    Image& image = o.AddComponent<Image>();
    image.SetColor(second ? look.secondButton : look.button);
    // Half the height rounds the ends fully: 140 gives a radius of 70.
    image.cornerRadius = look.buttonHeight / 2;
    Button& button = o.AddComponent<Button>();
    GameObject& label = o.CreateChild(name + "Label");
    label.AddComponent<RectTransform>().Stretch();
    LinkingLabel(label, look.textSize, look.buttonText).SetBold(true);
    label.AddComponent<LocalizedText>().SetReference(AccountLinkingController::StringTable, key);
    return button;
}

// The dimmed screen and its centred panel's column, `height` tall.
GameObject& LinkingPanel(GameObject& root, const LinkingLook& look, float height) {
    GameObject& dim = root.CreateChild("Background");
    dim.AddComponent<RectTransform>().Stretch();
    dim.AddComponent<Image>().SetColor(look.dim);
    GameObject& panel = root.CreateChild("Panel");
    auto& rt = panel.AddComponent<RectTransform>();
    // With both anchors on the centre point, the size delta is the panel's full size, such as 940
    // by 1060 for the picker.
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetSizeDelta({look.panelWidth, height});
    auto& image = panel.AddComponent<Image>();
    image.raycastTarget = false; // the backdrop takes the taps that miss the buttons
    image.SetColor(look.panel);
    image.cornerRadius = look.cornerRadius;
    image.shadowSize = look.shadowSize;
    auto& column = panel.AddComponent<VerticalLayoutGroup>();
    // The padding leaves 820 of the default 940 width for the rows. Panel heights are fixed by the
    // caller, so a new row or larger text may need a taller panel: a row adds its own height plus
    // 26.
    column.padding = {60, 60, 60, 60};
    column.spacing = 26;
    column.childControlWidth = true;
    column.childControlHeight = true;
    column.childForceExpandWidth = true;
    return panel;
}

template <typename Forwarder, typename F>
void LinkingForward(Button& button, Forwarder& forwarder, F method) {
    // The handler holds a Ref and checks it at each click, so a press does nothing once the
    // forwarder is gone.
    Ref<Forwarder> target(&forwarder);
    button.OnClick
        .Add([target, method] {
            if (auto* f = target.Get())
                (f->*method)();
        })
        .Detach();
}

// One account's column of the duplicate dialogue: its heading and three values.
void LinkingAccountColumn(GameObject& row, const LinkingLook& look, const std::string& side,
                          const char* headingKey, float x0, float x1) {
    GameObject& column = row.CreateChild(side + "Account");
    auto& rt = column.AddComponent<RectTransform>();
    // The anchors span a share of the row and the zero delta adds nothing: 0 to 0.49 of 820 is
    // about 402 wide, and the other column starts at 0.51, leaving a gap of about 16.
    rt.SetAnchors({x0, 0}, {x1, 1});
    rt.SetSizeDelta({0, 0});
    auto& layout = column.AddComponent<VerticalLayoutGroup>();
    layout.spacing = 10;
    layout.childControlWidth = true;
    layout.childControlHeight = true;
    layout.childForceExpandWidth = true;
    LinkingLine(column, side + "Heading", look.textSize * 1.6f, look.textSize, look.title, headingKey)
        .SetBold(true);
    // The side and value join into one key that names both the object and the bound value: Current
    // and PlantName give CurrentPlantName, Past gives PastPlantName. The data published for this
    // screen must use the same names.
    for (const char* value : {"PlantName", "DogTreatAmount", "SaveDate"}) {
        const std::string key = side + value;
        Text& shown =
            LinkingLine(column, key, look.textSize * 2.4f, look.textSize * 0.9f, look.text, nullptr);
        shown.SetText("…");
        shown.GetGameObject().AddComponent<PlayerState::StringToUIText>(key);
    }
}

// Each builder below captures look by value, because the templates outlive this function's locals.
Screens BuildLinkingScreens(const UI::ScreenValues& values) {
    const LinkingLook look = LinkingLook::From(values);
    Screens s;
    s.PlatformPicker = UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>(
        Template("PlatformPickerPopup", [look](GameObject& root) {
            MakeScreenRoot(root);
            // Added before the buttons, since each LinkingForward below needs the component to aim
            // at.
            auto& picker = root.AddComponent<PlatformPickerPopup>();
            // Room for the rows at the default sizes: title 120, description 126, four buttons
            // 560, five gaps 130 and padding 120 make 1056.
            GameObject& column = LinkingPanel(root, look, 1060);
            LinkingLine(column, "Title", look.titleSize * 2, look.titleSize, look.title, "PickerTitle")
                .SetBold(true);
            LinkingLine(column, "Description", look.textSize * 3, look.textSize, look.text,
                        "PickerDescription");
            LinkingForward(LinkingButton(column, look, "LinkGooglePlay", "PickerGooglePlay"), picker,
                           &PlatformPickerPopup::LinkGooglePlay);
            LinkingForward(LinkingButton(column, look, "LinkFacebook", "PickerFacebook"), picker,
                           &PlatformPickerPopup::LinkFacebook);
            LinkingForward(LinkingButton(column, look, "LinkApple", "PickerApple"), picker,
                           &PlatformPickerPopup::LinkApple);
            LinkingForward(LinkingButton(column, look, "PickerClose", "Close", true), picker,
                           &PlatformPickerPopup::Close);
        }));
    s.LinkConfirmation = UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>(
        Template("LinkAccountConfirmation", [look](GameObject& root) {
            MakeScreenRoot(root);
            auto& confirm = root.AddComponent<LoadLinkAccountConfirmation>();
            GameObject& column = LinkingPanel(root, look, 900);
            LinkingLine(column, "Title", look.titleSize * 2, look.titleSize, look.title, "LinkConfirmTitle")
                .SetBold(true);
            Text& name = LinkingLine(column, "NetworkName", look.textSize * 3, look.textSize * 1.1f,
                                     look.text, nullptr);
            name.SetBold(true);
            // The row has no string key; the binder fills it from the NetworkName value.
            name.GetGameObject().AddComponent<PlayerState::StringToUIText>("NetworkName");
            LinkingLine(column, "Description", look.textSize * 2.5f, look.textSize, look.text,
                        "LinkConfirmDescription");
            LinkingForward(LinkingButton(column, look, "LinkSubmit", "LinkConfirmSubmit"), confirm,
                           &LoadLinkAccountConfirmation::Submit);
            Button& signOut = LinkingButton(column, look, "LinkSignOut", "LinkConfirmSignOut", true);
            // The sign-out button's visibility follows this value, so the same template serves
            // with one button or two.
            signOut.GetGameObject().AddComponent<PlayerState::BoolToSetActive>("ShowSignOutButton");
            LinkingForward(signOut, confirm, &LoadLinkAccountConfirmation::SignOut);
        }));
    s.Information = UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>(
        Template("LinkInformationPopup", [look](GameObject& root) {
            MakeScreenRoot(root);
            GameObject& column = LinkingPanel(root, look, 620);
            // Canceled is just the starting text; the binder can swap in another localized string
            // through the Description value, so one popup serves for different messages.
            LinkingLine(column, "Description", 300, look.textSize * 1.1f, look.text, "Canceled")
                .GetGameObject()
                .AddComponent<PlayerState::LocalizedStringToLocalizedStringEvent>("Description");
            // Needs no controller: HideScreen on the button closes the popup.
            LinkingButton(column, look, "LinkInfoOk", "Ok")
                .GetGameObject()
                .AddComponent<UI::DisplayableScreen::HideScreen>();
        }));
    s.DuplicatedAccount = UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>(
        Template("DuplicatedAccountPopup", [look](GameObject& root) {
            MakeScreenRoot(root);
            auto& dialogue = root.AddComponent<LoadDuplicatedAccountDialogue>();
            GameObject& column = LinkingPanel(root, look, 1330);
            LinkingLine(column, "Title", look.titleSize * 2, look.titleSize, look.title, "DuplicateTitle")
                .SetBold(true);
            LinkingLine(column, "Description", look.textSize * 3.2f, look.textSize, look.text,
                        "DuplicateDescription");
            GameObject& sides = column.CreateChild("Accounts");
            sides.AddComponent<RectTransform>();
            // The two account columns are placed by anchors and this row has no layout group, so
            // it needs a stated height: 42 times 9.5 is 399, about what a heading of 67.2, three
            // values of 100.8 and three gaps of 10 take.
            sides.AddComponent<LayoutElement>().preferredHeight = look.textSize * 9.5f;
            LinkingAccountColumn(sides, look, "Current", "DuplicateThisDevice", 0, 0.49f);
            LinkingAccountColumn(sides, look, "Past", "DuplicateOtherAccount", 0.51f, 1);
            LinkingForward(LinkingButton(column, look, "DuplicateKeep", "DuplicateKeep"), dialogue,
                           &LoadDuplicatedAccountDialogue::KeepCurrentButtonPressed);
            LinkingForward(LinkingButton(column, look, "DuplicateReplace", "DuplicateReplace"), dialogue,
                           &LoadDuplicatedAccountDialogue::ReplaceButtonPressed);
            LinkingForward(LinkingButton(column, look, "DuplicateClose", "Close", true), dialogue,
                           &LoadDuplicatedAccountDialogue::Close);
        }));
    s.DuplicatedConfirmation = UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>(
        Template("DuplicatedConfirmationPopUp", [look](GameObject& root) {
            MakeScreenRoot(root);
            auto& confirm = root.AddComponent<LoadDuplicatedConfirmationPopUp>();
            // At the default sizes the rows take 812: the text 360, two buttons 280, two gaps 52
            // and padding 120.
            GameObject& column = LinkingPanel(root, look, 820);
            // Starts with the keep question; the Description value can replace it, so one template
            // asks about keeping or replacing.
            LinkingLine(column, "Description", 360, look.textSize, look.text, "ConfirmKeepAccount")
                .GetGameObject()
                .AddComponent<PlayerState::LocalizedStringToLocalizedStringEvent>("Description");
            LinkingForward(LinkingButton(column, look, "SwitchConfirm", "SwitchConfirm"), confirm,
                           &LoadDuplicatedConfirmationPopUp::ConfirmButtonPressed);
            LinkingForward(LinkingButton(column, look, "SwitchCancel", "SwitchCancel", true), confirm,
                           &LoadDuplicatedConfirmationPopUp::CancelButtonPressed);
        }));
    return s;
}

} // namespace

const Screens& Screens::Shipped() {
    // Built on the first call and kept for the life of the program. Later calls return the same
    // object, so values that change afterwards don't alter the look captured in it.
    static const Screens screens = BuildLinkingScreens(UI::ScreenValues::Shipped());
    return screens;
}

} // namespace Orvane::Tessary::AccountLinking::Modals
