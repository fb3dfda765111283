/*
 * Builds the account deletion screens and the older account popups as templates, which are recipes
 * that create their objects only when instantiated. FromValues reads the looks and passes them to
 * the template functions, whose lambdas keep copies and later add the rows to a panel from top to
 * bottom. Clicks leave by two routes: the deletion screens carry button components that need an
 * AccountUIController, while the popups call a method of the component on their own root. Shipped
 * builds the set once and hands out the same one afterwards.
 */
#include "game/Settings/AccountScreens.h"

#include "game/Backend/AccountManager/IManager.h"
#include "game/Settings/AccountUIController.h"
#include "game/Settings/LoadAccountAcknolwegePopUp.h"
#include "game/Settings/LoadEmailLoginDialogue.h"
#include "game/Settings/SaveProgressButtons.h"
#include "game/UI/ClassicLook.h"
#include "game/UI/ClassicTemplates.h"
#include "game/UI/IRoomSceneUIManager.h"
#include "game/UI/ScreenValues.h"
#include "game/Util/Log.h"
#include "platform/Backend/IClient.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Localization/StringTables.h"

namespace Orvane::Tessary::Settings {

namespace {

using Platform::Engine::GameObject;
using Platform::Engine::Ref;
using Platform::Engine::Template;
using namespace Platform::Engine::UI;
namespace Parts = UI::ClassicParts;

// The leading :: is needed: inside Orvane::Tessary a plain UI means Orvane::Tessary::UI, which is
// another namespace than the controller's.
constexpr const char* AccountTable = ::UI::Settings::AccountUIController::StringTable;

// The backdrop over the whole screen (it takes every tap), the panel with its title and body, and the
// buttons below, each with the component that forwards its click.
template <typename... Buttons>
Template AccountScreen(const char* name, const UI::ClassicLook& look, const char* titleKey,
                       const char* bodyKey, Buttons... buttons) {
    // The lambda runs long after this call has returned, so it captures the look and the button
    // makers by value. The name and the keys are kept as bare pointers and must outlive the
    // template, as string literals do.
    return Template(name, [look, titleKey, bodyKey, buttons...](GameObject& root) {
        root.AddComponent<Platform::Engine::UI::RectTransform>().Stretch();
        Parts::FullScreenImage(root, "Backdrop", look.background);
        GameObject& panel = Parts::Panel(root, look);
        Parts::TextRow(panel, "Title", look.titleSize * 2.2f, look.titleSize, look.title, AccountTable,
                       titleKey)
            .SetBold(true);
        // The body takes the height that the title, the buttons and 200 units of margin leave
        // over. With a panel 1200 high, a title size of 60 and two buttons of 120 that is 1200 -
        // 132 - 300 - 200 = 568. The factor 2.2 must match the title row above, or the rows no
        // longer add up to the panel.
        const float rest = look.panelSize.y - look.titleSize * 2.2f -
                           static_cast<float>(sizeof...(buttons)) * (look.buttonHeight + 30) - 200;
        Parts::TextRow(panel, "Body", rest, look.textSize, look.text, AccountTable, bodyKey);
        (buttons(panel, look), ...);
    });
}

// Returns a maker that AccountScreen calls once the panel exists. The Forward component goes on
// the same object as the Button, where AccountButtonBase::Start looks for it. The makers run in
// argument order, so the first one passed gives the topmost button.
template <typename Forward>
auto ButtonOf(const char* name, const char* key) {
    return [name, key](GameObject& panel, const UI::ClassicLook& look) {
        Parts::ButtonRow(panel, look, name, AccountTable, key).GetGameObject().AddComponent<Forward>();
    };
}

// A button of the panel whose click runs `pressed` on the root's component T, while it lives.
template <typename T>
Button& Forwarding(GameObject& panel, const UI::ClassicLook& look, const char* name, const char* key,
                   T& target, void (T::*pressed)()) {
    Button& button = Parts::ButtonRow(panel, look, name, AccountTable, key);
    // The handler holds a Ref instead of the reference, so a click that arrives after the
    // component is gone finds null and does nothing.
    Ref<T> self(&target);
    button.OnClick
        .Add([self, pressed] {
            if (auto* t = self.Get())
                (t->*pressed)();
        })
        .Detach();
    return button;
}

// The black panel over the whole screen and the panel (named "Dialogue") over it, with its title.
template <typename T>
GameObject& PopupRoot(GameObject& root, const UI::ClassicLook& look, T& popup, const char* titleKey) {
    root.AddComponent<RectTransform>().Stretch();
    popup.BlackPanel = &Parts::FullScreenImage(root, "BlackPanel", look.background).GetGameObject();
    GameObject& panel = Parts::Panel(root, look);
    panel.SetName("Dialogue");
    popup.DialogueObject = &panel;
    Parts::TextRow(panel, "TitleText", look.titleSize * 1.8f, look.titleSize, look.title, AccountTable,
                   titleKey)
        .SetBold(true);
    return panel;
}

// A labelled field: the label over a white box that takes the typing (masked for a password).
InputField& FieldRow(GameObject& panel, const UI::ClassicLook& look, const std::string& name,
                     const char* labelKey, bool password) {
    // The two heights add up to the row's preferred height, so the label fixed to the top and the
    // box fixed to the bottom meet without overlapping. At a text size of 40 that is 52 + 92 =
    // 144.
    const float labelHeight = look.textSize * 1.3f;
    const float boxHeight = look.textSize * 2.3f;
    GameObject& row = panel.CreateChild(name + "Row");
    row.AddComponent<RectTransform>();
    row.AddComponent<LayoutElement>().preferredHeight = labelHeight + boxHeight;
    GameObject& label = row.CreateChild(name + "Label");
    auto& labelRect = label.AddComponent<RectTransform>();
    labelRect.SetAnchors({0, 1}, {1, 1});
    labelRect.SetPivot({0.5f, 1});
    labelRect.SetSizeDelta({0, labelHeight});
    Text& labelText = label.AddComponent<Text>();
    // The label must not take taps; the typed text below is set the same way, so that a tap on it
    // reaches the box and its InputField.
    labelText.raycastTarget = false;
    labelText.SetFontSize(look.textSize * 0.85f);
    labelText.SetColor(look.text);
    labelText.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Middle);
    label.AddComponent<LocalizedText>().SetReference(AccountTable, labelKey);
    GameObject& box = row.CreateChild(name);
    auto& boxRect = box.AddComponent<RectTransform>();
    boxRect.SetAnchors({0, 0}, {1, 0});
    boxRect.SetPivot({0.5f, 0});
    boxRect.SetSizeDelta({0, boxHeight});
    auto& boxImage = box.AddComponent<Image>();
    boxImage.SetColor({1, 1, 1, 1});
    boxImage.cornerRadius = 16;
    InputField& field = box.AddComponent<InputField>();
    if (password)
        field.contentType = InputField::ContentType::Password;
    field.SetCharacterLimit(100);
    GameObject& typed = box.CreateChild(name + "Text");
    auto& typedRect = typed.AddComponent<RectTransform>();
    typedRect.Stretch();
    // After Stretch the size delta is relative to the box: the text area is 40 narrower and 16
    // lower, which keeps the typing off the rounded edges.
    typedRect.SetSizeDelta({-40, -16});
    Text& text = typed.AddComponent<Text>();
    text.raycastTarget = false;
    text.SetFontSize(look.textSize);
    text.SetColor(look.text);
    // Typed characters such as angle brackets must show as they are and not be read as markup.
    text.SetRichText(false);
    text.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Middle);
    // The field shows its content through this Text, which can be linked only now because it is a
    // child of the box made above.
    field.textComponent = &text;
    return field;
}

// A one-line error text in a row of its own (empty while there is nothing to say).
Text& ErrorRow(GameObject& panel, const UI::ClassicLook& look, const std::string& name) {
    GameObject& row = panel.CreateChild(name + "Row");
    row.AddComponent<RectTransform>();
    // The height belongs to the row and not to the text, so an empty error keeps its place and the
    // rows below do not jump when a message appears.
    row.AddComponent<LayoutElement>().preferredHeight = look.textSize * 1.2f;
    GameObject& o = row.CreateChild(name);
    o.AddComponent<RectTransform>().Stretch();
    Text& text = o.AddComponent<Text>();
    text.raycastTarget = false;
    text.SetFontSize(look.textSize * 0.8f);
    text.SetColor({0.7f, 0.2f, 0.18f, 1});
    text.SetAlignment(Text::HorizontalAlignment::Left, Text::VerticalAlignment::Middle);
    return text;
}

Template AccountPromptTemplate(const UI::ClassicLook& look) {
    return Template("AccountPrompt", [look](GameObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        Parts::FullScreenImage(root, "Backdrop", look.background);
        GameObject& panel = Parts::Panel(root, look);
        // The component must exist before the buttons are made, because Forwarding takes a
        // reference to it.
        auto& buttons = root.AddComponent<SaveProgressButtons>();
        Parts::TextRow(panel, "Title", look.titleSize * 1.8f, look.titleSize, look.title, AccountTable,
                       "PromptTitle")
            .SetBold(true);
        // Same sum as in AccountScreen, with this popup's own figures: a panel of 1200, a title
        // size of 60 and buttons of 120 leave 1200 - 108 - 240 - 260 = 592 for the body.
        Parts::TextRow(panel, "Body", look.panelSize.y - look.titleSize * 1.8f - 2 * look.buttonHeight - 260,
                       look.textSize, look.text, AccountTable, "PromptBody");
        Forwarding(panel, look, "MakeAccountButton", "PromptMakeAccount", buttons,
                   &SaveProgressButtons::MakeAccountButtonPressed);
        Forwarding(panel, look, "NotNowButton", "PromptNotNow", buttons,
                   &SaveProgressButtons::NotNowButtonPressed);
    });
}

Template AcknowledgementTemplate(const UI::ClassicLook& look) {
    return Template("AccountAcknowledgePopUp", [look](GameObject& root) {
        auto& popup = root.AddComponent<LoadAccountAcknolwegePopUp>();
        GameObject& panel = PopupRoot(root, look, popup, "AcknowledgeTitle");
        // One button instead of the prompt's two, so with the same figures the body gets 1200 -
        // 108 - 120 - 230 = 742.
        Parts::TextRow(panel, "Body", look.panelSize.y - look.titleSize * 1.8f - look.buttonHeight - 230,
                       look.textSize, look.text, AccountTable, "AcknowledgeBody");
        Forwarding(panel, look, "AcknowledgeOkButton", "Ok", popup,
                   &LoadAccountAcknolwegePopUp::OkButtonPressed);
    });
}

// No row here takes up leftover height, unlike the body text of the other screens. At a text size
// of 40 the fields and error rows alone need 3 x 144 + 2 x 48 = 528, before the title and four
// buttons, so adding a row may call for a larger panelHeight.
Template EmailLoginTemplate(const UI::ClassicLook& look, float panelHeight, const std::string& titleId) {
    return Template("EmailLoginDialogue", [look, panelHeight, titleId](GameObject& root) {
        // The captured look is const inside the lambda, so the height is changed on a copy; the
        // other popups keep the height from their shared look.
        UI::ClassicLook tall = look;
        tall.panelSize.y = panelHeight;
        auto& dialogue = root.AddComponent<LoadEmailLoginDialogue>();
        dialogue.titleId = titleId;
        GameObject& panel = PopupRoot(root, tall, dialogue, "EmailTitle");
        // Relies on PopupRoot adding the title row first and on the Text sitting on that row's own
        // object.
        dialogue.TitleText = panel.GetTransform().GetChild(0).GetGameObject().GetComponent<Text>();
        dialogue.EmailInput = &FieldRow(panel, tall, "EmailInput", "EmailAddress", false);
        dialogue.PasswordInput = &FieldRow(panel, tall, "PasswordInput", "EmailPassword", true);
        dialogue.PasswordErrorText = &ErrorRow(panel, tall, "PasswordErrorText");
        dialogue.VerifyPasswordInput =
            &FieldRow(panel, tall, "VerifyPasswordInput", "EmailRepeatPassword", true);
        dialogue.VerifyPasswordErrorText = &ErrorRow(panel, tall, "VerifyPasswordErrorText");
        dialogue.ActionButton = &Forwarding(panel, tall, "ActionButton", "EmailConfirm", dialogue,
                                            &LoadEmailLoginDialogue::ActionButtonPressed);
        // The dialogue sets the labels of its two mode-dependent buttons; the switch hands its own over.
        Button& switchButton =
            Parts::ButtonRow(panel, tall, "SwitchButton", AccountTable, "EmailSwitchToLogin");
        // A LocalizedText left enabled could write its table text over the label the dialogue has
        // chosen for the current mode, so it is switched off on both buttons.
        for (Button* button : {dialogue.ActionButton.Get(), &switchButton})
            if (auto* localized = button->GetGameObject().GetComponentInChildren<LocalizedText>(true))
                localized->SetEnabled(false);
        Ref<LoadEmailLoginDialogue> self(&dialogue);
        Ref<Text> switchText(switchButton.GetGameObject().GetComponentInChildren<Text>(true));
        dialogue.SwitchButtonText = switchText;
        // Forwarding does not fit here, since SwitchButtonPressed takes the label as an argument.
        // Both the dialogue and the label are held as Refs and checked at the click.
        switchButton.OnClick
            .Add([self, switchText] {
                if (auto* d = self.Get(); d && switchText)
                    d->SwitchButtonPressed(*switchText.Get());
            })
            .Detach();
        dialogue.ForgetPasswordButton =
            &Forwarding(panel, tall, "ForgetPasswordButton", "EmailForgotPassword", dialogue,
                        &LoadEmailLoginDialogue::ForgetPasswordButtonPressed);
        Forwarding(panel, tall, "CloseButton", "Close", dialogue,
                   &LoadEmailLoginDialogue::CloseButtonPressed);
    });
}

} // namespace

const AccountScreens& AccountScreens::Shipped() {
    // A local static is initialised once, even when several threads ask first, so the values file
    // is read a single time. Changes to it show only after the program starts again.
    static const AccountScreens shipped = [] {
        try {
            return FromValues(UI::ScreenValues::Load(UI::ClassicTemplates::DefaultFile()));
        } catch (const UI::ScreenValuesError& e) {
            // A values file that cannot be used must not cost the player these screens: they are
            // built from empty values, which leaves the defaults given in code.
            Log::Error(std::string("The account screens keep their own values: ") + e.what());
            return FromValues(UI::ScreenValues());
        }
    }();
    return shipped;
}

AccountScreens AccountScreens::FromValues(const UI::ScreenValues& values) {
    using namespace ::UI::Settings;
    const UI::ClassicLook look = UI::ClassicLook::From(values, "AccountDeletion");
    AccountScreens s;
    // These three screens do nothing by themselves. Their button components get the controller
    // from AccountUIController::Create, so instantiate them through it or below an object that has
    // the controller.
    s.DeleteInfo =
        AccountScreen("DeleteAccountInfo", look, "DeleteInfoTitle", "DeleteInfoBody",
                      ButtonOf<AccountShowDeleteConfirmButton>("DeleteInfoContinue", "DeleteInfoContinue"),
                      ButtonOf<AccountCloseDeleteScreensButton>("DeleteInfoCancel", "DeleteCancel"));
    s.DeleteConfirmation =
        AccountScreen("DeleteAccountConfirmation", look, "DeleteConfirmTitle", "DeleteConfirmBody",
                      ButtonOf<AccountDeleteButton>("DeleteConfirmButton", "DeleteConfirmButton"),
                      ButtonOf<AccountCloseDeleteScreensButton>("DeleteConfirmCancel", "DeleteCancel"));
    s.DeleteSuccess =
        AccountScreen("DeleteAccountSuccess", look, "DeleteSuccessTitle", "DeleteSuccessBody",
                      ButtonOf<AccountRestartButton>("DeleteSuccessButton", "DeleteSuccessButton"));
    const UI::ClassicLook popups = UI::ClassicLook::From(values, "AccountPopups");
    s.AccountPrompt = AccountPromptTemplate(popups);
    s.Acknowledgement = AcknowledgementTemplate(popups);
    s.EmailLogin = EmailLoginTemplate(
        popups, static_cast<float>(values.Number("AccountPopups", "emailPanelHeight", 600, 4000, 1360)),
        values.Text("AccountPopups", "titleId", "TESSARY"));
    return s;
}

} // namespace Orvane::Tessary::Settings
