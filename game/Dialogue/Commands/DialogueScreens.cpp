/*
 * Builds the dialogue's two screens in code and gives their controllers the few operations the
 * commands need. Each template's lambda turns a bare root object into a screen: it adds the
 * controller, reads sizes and colours into a ScreenLook, then lays out backdrop, panel, text bands
 * and submit button from shared helpers. The input template also hands its text and input
 * components to the controller, whose setters, StringValue and Hide work through those references.
 * A press of the button comes back through the container bindings as Submit, which raises the
 * controller's event.
 */
#include "game/Dialogue/Commands/DialogueScreens.h"

#include "game/Dialogue/DialogueDisplay.h"
#include "game/UI/BlockInputBeneath.h"
#include "game/UI/DisplayableScreen/HideScreen.h"
#include "game/UI/ScreenValues.h"
#include "platform/DI/Container.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

namespace Orvane::Tessary::Dialogue::Commands {

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;
using Platform::Core::Color;
using Platform::Core::Vector2;

namespace {

// The confirmation screen reads this section too, so a change to its values alters both screens.
constexpr const char* ScreenSection = "DialogueInputScreen";

// LookOf fills this by position, so the order of the fields here must match the order of its
// initialiser.
struct ScreenLook {
    float panelWidth, panelHeight, textSize, buttonHeight, padding;
    Color backdrop, panel, ink, placeholder, field, button;
};

// Each number is requested with its bounds and a fallback: panelWidth goes in as 400, 1080 and
// 920. The worked numbers below use these fallbacks.
ScreenLook LookOf(const UI::ScreenValues& v) {
    const char* s = ScreenSection;
    auto number = [&](const char* key, double min, double max, double fallback) {
        return static_cast<float>(v.Number(s, key, min, max, fallback));
    };
    return {number("panelWidth", 400, 1080, 920),
            number("panelHeight", 300, 1600, 640),
            number("textSize", 10, 120, 44),
            number("buttonHeight", 60, 300, 120),
            number("padding", 0, 200, 48),
            v.ColorOf(s, "backdropColor", {0, 0, 0, 0.55f}),
            v.ColorOf(s, "panelColor", {0.99f, 0.96f, 0.9f, 1}),
            v.ColorOf(s, "textColor", {0.22f, 0.22f, 0.22f, 1}),
            v.ColorOf(s, "placeholderColor", {0.55f, 0.55f, 0.55f, 1}),
            v.ColorOf(s, "fieldColor", {1, 1, 1, 1}),
            v.ColorOf(s, "buttonColor", {0.42f, 0.55f, 0.8f, 1})};
}

EngineUI::Text& AddText(Engine::GameObject& object, const ScreenLook& look, Color color) {
    auto& text = object.AddComponent<EngineUI::Text>();
    // Text takes no taps itself, so the graphic behind it, such as the button's image, is the one
    // that is hit.
    text.raycastTarget = false;
    // Prompts and typed answers pass through here, so markup in them must show as plain
    // characters.
    text.SetRichText(false);
    text.SetWrap(true);
    text.SetFontSize(look.textSize);
    text.SetColor(color);
    text.SetAlignment(EngineUI::Text::HorizontalAlignment::Center, EngineUI::Text::VerticalAlignment::Middle);
    return text;
}

// A band of the panel, `top` reference pixels below its top edge.
Engine::GameObject& Band(Engine::GameObject& panel, const std::string& name, const ScreenLook& look,
                         float top, float height) {
    Engine::GameObject& band = panel.CreateChild(name);
    auto& rect = band.AddComponent<EngineUI::RectTransform>();
    // The band is anchored along the panel's whole top edge, so its width is given as a difference
    // from the panel's: 920 - 2 * 48 leaves 824. With the pivot on the band's own top edge, a
    // negative y moves it down by exactly `top`.
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({-2 * look.padding, height});
    rect.SetAnchoredPosition({0, -top});
    return band;
}

// The dim backdrop over the whole screen (it takes the taps) and the centred panel.
Engine::GameObject& Panel(Engine::GameObject& root, const std::string& prefix, const ScreenLook& look) {
    root.AddComponent<EngineUI::Image>().SetColor(look.backdrop);
    Engine::GameObject& panel = root.CreateChild(prefix + "Panel");
    auto& rect = panel.AddComponent<EngineUI::RectTransform>();
    // Both anchors meet in one point, so the size delta is the panel's full size and does not
    // follow the parent's.
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({look.panelWidth, look.panelHeight});
    auto& image = panel.AddComponent<EngineUI::Image>();
    image.SetColor(look.panel);
    image.raycastTarget = false; // a tap on the panel is the backdrop's
    return panel;
}

void SubmitButton(Engine::GameObject& panel, const std::string& name, const std::string& textKey,
                  const ScreenLook& look) {
    Engine::GameObject& button = panel.CreateChild(name);
    auto& rect = button.AddComponent<EngineUI::RectTransform>();
    // Anchored and pivoted at the bottom centre: the button's lower edge sits one padding above
    // the panel's, and its width is half the panel's, 460 of 920. The templates count on this
    // place when they work out the heights of their bands.
    rect.SetAnchors({0.5f, 0}, {0.5f, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetSizeDelta({look.panelWidth / 2, look.buttonHeight});
    rect.SetAnchoredPosition({0, look.padding});
    button.AddComponent<EngineUI::Image>().SetColor(look.button);
    button.AddComponent<EngineUI::Button>();
    // The press goes to whatever is bound as ISubmittable in the screen's context, so this helper
    // needs no controller and serves both screens.
    button.AddComponent<UI::DisplayableScreen::TriggerSubmit>();
    Engine::GameObject& label = button.CreateChild(name + "Label");
    label.AddComponent<EngineUI::RectTransform>().Stretch();
    AddText(label, look, Color::White()).SetBold(true);
    label.AddComponent<EngineUI::LocalizedText>().SetReference("Dialogue", textKey);
}

} // namespace

// The controller is a component that belongs to its game object, so it is bound without ownership:
// the container must not delete it. All four types lead to this one instance.
void ConfirmModalController::InstallBindings(Platform::DI::Container& container) {
    container
        .Bind<UI::DisplayableScreen::IDisplayableScreen, UI::DisplayableScreen::DisplayableScreenRoot,
              UI::DisplayableScreen::ISubmittable, ConfirmModalController>()
        .FromInstance(Engine::NonOwning(*this));
}

// Bound without ownership like the confirmation screen; here ISubmittable leads to the Submit that
// raises OnInputConfirmed.
void UserInputModalController::InstallBindings(Platform::DI::Container& container) {
    container
        .Bind<UI::DisplayableScreen::IDisplayableScreen, UI::DisplayableScreen::DisplayableScreenRoot,
              UI::DisplayableScreen::ISubmittable, UserInputModalController>()
        .FromInstance(Engine::NonOwning(*this));
}

// Returns an empty string when the input field is gone, which a caller cannot tell from an answer
// left blank.
std::string UserInputModalController::StringValue() const {
    auto* input = inputDisplay.Get();
    return input ? input->GetText() : std::string();
}

// Does nothing when the prompt's text component is not set or no longer there.
void UserInputModalController::SetPrompt(const std::string& prompt) {
    if (auto* text = promptDisplay.Get())
        text->SetText(prompt);
}

void UserInputModalController::SetPlaceholder(const std::string& placeholder) {
    if (auto* text = placeHolderDisplay.Get())
        text->SetText(placeholder);
}

// The old texts and answer are cleared before the object becomes active, so a reused screen does
// not come up with the previous question.
void UserInputModalController::ResetAndShow() {
    SetPrompt(NoPrompt);
    SetPlaceholder(NoPlaceholder);
    if (auto* input = inputDisplay.Get())
        input->SetText("");
    GetGameObject().SetActive(true);
}

void UserInputModalController::Hide() {
    // Editing is ended while the field's object is still active, before the whole screen is
    // switched off.
    if (auto* input = inputDisplay.Get())
        input->DeactivateInputField();
    GetGameObject().SetActive(false);
}

Engine::Template ConfirmModalTemplate() {
    return Engine::Template(ConfirmModalController::TemplateName, [](Engine::GameObject& root) {
        UI::DisplayableScreen::MakeScreenRoot<ConfirmModalController>(root);
        const ScreenLook look = LookOf(DialogueValues());
        Engine::GameObject& panel = Panel(root, "ConfirmModal", look);
        // Three paddings are taken off: above the message, between message and button, and below
        // the button. 640 - 144 - 120 leaves a message of 376.
        Engine::GameObject& message = Band(panel, "ConfirmModalMessage", look, look.padding,
                                           look.panelHeight - 3 * look.padding - look.buttonHeight);
        AddText(message, look, look.ink);
        message.AddComponent<EngineUI::LocalizedText>().SetReference("Dialogue", "ConfirmModalMessage");
        SubmitButton(panel, "ConfirmModalButton", "ConfirmModalButton", look);
    });
}

Engine::Template UserInputModalTemplate() {
    return Engine::Template(UserInputModalController::TemplateName, [](Engine::GameObject& root) {
        auto& controller = UI::DisplayableScreen::MakeScreenRoot<UserInputModalController>(root);
        // Over the dialogue, not on the modal stack: what is beneath takes no input while it is up.
        root.AddComponent<UI::BlockInputBeneath>();
        const ScreenLook look = LookOf(DialogueValues());
        Engine::GameObject& panel = Panel(root, "UserInput", look);
        // The field's height follows the text size, 44 * 2.6 = 114.4, so larger text gets a taller
        // field.
        const float fieldHeight = look.textSize * 2.6f;
        // The prompt takes what remains after four paddings, the button and the field: 640 - 192 -
        // 120 - 114.4 = 213.6.
        const float promptHeight = look.panelHeight - 4 * look.padding - look.buttonHeight - fieldHeight;
        Engine::GameObject& prompt = Band(panel, "UserInputPrompt", look, look.padding, promptHeight);
        controller.promptDisplay = &AddText(prompt, look, look.ink);
        controller.promptDisplay->SetText(UserInputModalController::NoPrompt);

        // Starts one padding below the prompt, at 96 + 213.6 = 309.6, and ends at 424; another
        // padding of 48 reaches the button's top edge at 472.
        Engine::GameObject& field =
            Band(panel, "UserInputField", look, 2 * look.padding + promptHeight, fieldHeight);
        field.AddComponent<EngineUI::Image>().SetColor(look.field);
        auto& input = field.AddComponent<EngineUI::InputField>();
        Engine::GameObject& placeholder = field.CreateChild("UserInputPlaceholder");
        placeholder.AddComponent<EngineUI::RectTransform>().Stretch();
        auto& placeholderText = AddText(placeholder, look, look.placeholder);
        placeholderText.SetText(UserInputModalController::NoPlaceholder);
        Engine::GameObject& typed = field.CreateChild("UserInputText");
        typed.AddComponent<EngineUI::RectTransform>().Stretch();
        auto& typedText = AddText(typed, look, look.ink);
        // The typed answer stays on one line, unlike the other texts, which wrap.
        typedText.SetWrap(false);
        input.textComponent = &typedText;
        input.placeholder = &placeholderText;
        // The controller and the input field share one placeholder text, so SetPlaceholder changes
        // the very one the field uses.
        controller.placeHolderDisplay = &placeholderText;
        controller.inputDisplay = &input;

        SubmitButton(panel, "UserInputSubmitButton", "UserInputSubmit", look);
    });
}

} // namespace Orvane::Tessary::Dialogue::Commands
