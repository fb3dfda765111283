#pragma once
// InputField: a text the player types into.
//
// Tapping the field (or Select / ActivateInputField from code) focuses it, and the event system then
// hands it what is typed. Typed text is cleaned where it comes in: invalid UTF-8 becomes U+FFFD and
// a sequence is never split; the character limit counts code points (0: none); content types keep
// only what they allow (integer: digits with one leading '-'; alphanumeric: ASCII letters and digits;
// password: what standard allows, shown as one bullet per code point, so that neither the screen nor a
// screen dump ever holds it).
// "\b" deletes the last code point. Enter ("\n") on a single-line field submits (OnSubmit, then
// OnEndEdit) and ends the editing; on a multi-line field it is a line break. Tapping elsewhere ends the
// editing (OnEndEdit). The text shows plain in its text component (rich text off); the placeholder
// shows only while the text is empty. Selected is raised each time the field is selected or tapped.

#include "platform/Core/Event.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/UI/EventSystem.h"
#include "platform/Engine/UI/Selectable.h"

#include <cstdint>
#include <string>

namespace Platform::Engine::UI {

class Text;
class Graphic;

class InputField : public Selectable,
                   public IPointerDownHandler,
                   public IPointerClickHandler,
                   public ITextInputHandler {
public:
    enum class ContentType { Standard, IntegerNumber, Alphanumeric, Password };
    enum class LineType { SingleLine, MultiLineNewline };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;

    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;
    Event<const std::string&> OnSubmit;
    Event<> Selected;

    const std::string& GetText() const { return text_; }
    // Cleaned, filtered and cut to the limit like typed text; OnValueChanged when it changes.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    int CharacterLimit() const { return limit_; }
    // Cuts the current text to the new limit (0: none).
    void SetCharacterLimit(int limit);

    bool IsFocused() const { return focused_; }
    // Makes it the selected object of the event system, which focuses it.
    void Select();
    void ActivateInputField() { Select(); }
    // Ends the editing (OnEndEdit) and gives up the selection.
    void DeactivateInputField();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnTextInput(const std::string& text) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void Start() override { UpdateDisplay(); }
    void OnDisable() override;

private:
    // The text that results from putting `typed` at the end of `current`.
    std::string Apply(std::string current, const std::string& typed, bool* enter) const;
    bool Allowed(char32_t c, const std::string& current) const;
    void Set(const std::string& text, bool notify);
    void EndEdit();
    void UpdateDisplay();

    std::string text_;
    int limit_ = 0;
    bool focused_ = false;
    uint64_t selectedInFrame_ = 0;
    bool selectedByThisPress_ = false; // the tap that selects raises Selected once, not twice
};

} // namespace Platform::Engine::UI
