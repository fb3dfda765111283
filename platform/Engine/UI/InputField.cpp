#include "platform/Engine/UI/InputField.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Text/Utf8.h"

namespace Platform::Engine::UI {

namespace Utf8 = Platform::Text::Utf8;

bool InputField::Allowed(char32_t c, const std::string& current) const {
    if (c == U'\n')
        return lineType == LineType::MultiLineNewline && contentType == ContentType::Standard;
    if (c < 0x20 || c == 0x7F)
        return false;
    switch (contentType) {
    case ContentType::IntegerNumber:
        return (c >= U'0' && c <= U'9') || (c == U'-' && current.empty());
    case ContentType::Alphanumeric:
        return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    case ContentType::Standard:
    case ContentType::Password:
        return true;
    }
    return false;
}

std::string InputField::Apply(std::string current, const std::string& typed, bool* enter) const {
    auto codePoints = Utf8::Decode(typed);
    size_t count = Utf8::CodePointCount(current);
    for (char32_t c : codePoints) {
        if (c == U'\r')
            c = U'\n';
        if (c == U'\b') {
            auto cps = Utf8::Decode(current);
            if (!cps.empty()) {
                cps.pop_back();
                current = Utf8::Encode(cps);
                --count;
            }
            continue;
        }
        if (c == U'\n' && lineType == LineType::SingleLine && enter) {
            *enter = true;
            break;
        }
        if (!Allowed(c, current))
            continue;
        if (limit_ > 0 && count >= static_cast<size_t>(limit_))
            continue;
        Utf8::AppendEncoded(current, c);
        ++count;
    }
    return current;
}

void InputField::Set(const std::string& text, bool notify) {
    std::string cleaned = Apply({}, text, nullptr);
    if (cleaned == text_)
        return;
    text_ = std::move(cleaned);
    UpdateDisplay();
    if (notify)
        OnValueChanged.Invoke(text_);
}

void InputField::SetText(const std::string& text) {
    Set(text, true);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    Set(text, false);
}

void InputField::SetCharacterLimit(int limit) {
    limit_ = limit < 0 ? 0 : limit;
    if (limit_ > 0 && Utf8::CodePointCount(text_) > static_cast<size_t>(limit_)) {
        text_ = Utf8::Truncate(text_, static_cast<size_t>(limit_));
        UpdateDisplay();
        OnValueChanged.Invoke(text_);
    }
}

void InputField::UpdateDisplay() {
    if (auto* t = textComponent.Get()) {
        t->SetRichText(false);
        if (contentType == ContentType::Password) {
            std::string bullets;
            for (size_t i = Utf8::CodePointCount(text_); i > 0; --i)
                bullets += "\u2022";
            t->SetText(bullets);
        } else {
            t->SetText(text_);
        }
    }
    if (auto* p = placeholder.Get())
        p->SetEnabled(text_.empty());
}

void InputField::Select() {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    EventSystem& es = EventSystem::Of(App());
    if (es.SelectedGameObject() == &GetGameObject())
        OnSelect();
    else
        es.SetSelectedGameObject(&GetGameObject());
}

void InputField::DeactivateInputField() {
    EndEdit();
    // Find, not Of: on the way out (the application closing) nothing is made again.
    if (EventSystem* es = EventSystem::Find(App()); es && es->SelectedGameObject() == &GetGameObject())
        es->SetSelectedGameObject(nullptr);
}

void InputField::OnSelect() {
    if (!IsInteractable())
        return;
    focused_ = true;
    selectedInFrame_ = App().Time().frameCount;
    Selected.Invoke();
}

void InputField::OnDeselect() {
    EndEdit();
}

void InputField::OnPointerDown(PointerEventData&) {
    selectedByThisPress_ = focused_ && selectedInFrame_ == App().Time().frameCount;
}

void InputField::OnPointerClick(PointerEventData&) {
    if (IsInteractable() && focused_ && !selectedByThisPress_)
        Selected.Invoke();
    selectedByThisPress_ = false;
}

void InputField::EndEdit() {
    if (!focused_)
        return;
    focused_ = false;
    OnEndEdit.Invoke(text_);
}

void InputField::OnTextInput(const std::string& typed) {
    if (!focused_ || !IsInteractable())
        return;
    bool enter = false;
    std::string next = Apply(text_, typed, &enter);
    if (next != text_) {
        text_ = std::move(next);
        UpdateDisplay();
        OnValueChanged.Invoke(text_);
    }
    if (enter) {
        OnSubmit.Invoke(text_);
        DeactivateInputField();
    }
}

void InputField::OnDisable() {
    if (focused_)
        DeactivateInputField();
}

} // namespace Platform::Engine::UI
