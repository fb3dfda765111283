#pragma once
// The dialogue's own screens.
//   ConfirmModalController     a confirmation screen: Submit raises OnConfirmed
//   UserInputModalController   a text input screen: prompt, placeholder and the typed text
//                              (StringValue); Submit raises OnInputConfirmed
//   ConfirmModalTemplate, UserInputModalTemplate   their templates "ConfirmModal" and
//                              "UserInputModal" (values of assets/ui/Dialogue.json, texts of
//                              assets/strings/en/Dialogue.json)
// Both are screen roots that bind themselves in their screen's context by their interfaces and as
// themselves, so the submit button inside reaches them as an ISubmittable. The typed text shows
// plainly: rich text is off in the input.

#include "game/UI/DisplayableScreen/DisplayableScreenRoot.h"
#include "game/UI/DisplayableScreen/IDisplayableScreen.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <string>

namespace Platform::Engine::UI {
class Text;
class InputField;
} // namespace Platform::Engine::UI

namespace Orvane::Tessary::Dialogue::Commands {

class ConfirmModalController final : public UI::DisplayableScreen::DisplayableScreenRoot,
                                     public UI::DisplayableScreen::ISubmittable {
public:
    static constexpr const char* TemplateName = "ConfirmModal";
    Platform::Event<> OnConfirmed;

    void InstallBindings(Platform::DI::Container& container) override;
    void Submit() override { OnConfirmed.Invoke(); }
};

class UserInputModalController final : public UI::DisplayableScreen::DisplayableScreenRoot,
                                       public UI::DisplayableScreen::ISubmittable {
public:
    static constexpr const char* TemplateName = "UserInputModal";
    static constexpr const char* NoPrompt = "No Prompt Set";
    static constexpr const char* NoPlaceholder = "No Placeholder Set";

    Platform::Engine::Ref<Platform::Engine::UI::Text> promptDisplay;
    Platform::Engine::Ref<Platform::Engine::UI::Text> placeHolderDisplay;
    Platform::Engine::Ref<Platform::Engine::UI::InputField> inputDisplay;
    Platform::Event<> OnInputConfirmed;

    void InstallBindings(Platform::DI::Container& container) override;

    std::string StringValue() const;
    void SetPrompt(const std::string& prompt);
    void SetPlaceholder(const std::string& placeholder);
    // The "No Prompt Set" and "No Placeholder Set" texts, an empty input, and the screen active.
    void ResetAndShow();
    void Hide();
    void Submit() override { OnInputConfirmed.Invoke(); }
};

Platform::Engine::Template ConfirmModalTemplate();
Platform::Engine::Template UserInputModalTemplate();

} // namespace Orvane::Tessary::Dialogue::Commands
