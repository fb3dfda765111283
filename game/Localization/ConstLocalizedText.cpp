/*
 * Resolves one localized string into a text field when the component awakes and again on each
 * locale change.
 */
#include "game/Localization/ConstLocalizedText.h"

#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Text.h"

namespace Orvane::Tessary::Localization {

void ConstLocalizedText::InjectDependencies(std::shared_ptr<Platform::Localization::StringTables> strings) {
    strings_ = std::move(strings);
}

void ConstLocalizedText::Awake() {
    if (!textField)
        textField = GetComponent<Platform::Engine::UI::Text>();
    // Without tables nothing is shown or subscribed, which is why Show can dereference strings_
    // unchecked.
    if (!strings_)
        return;
    Show();
    localeChanged_ = strings_->LocaleChanged().Add([this](const std::string&) { Show(); });
}

void ConstLocalizedText::Show() {
    if (auto* field = textField.Get())
        field->SetText(text.Resolve(*strings_));
}

} // namespace Orvane::Tessary::Localization
