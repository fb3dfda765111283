#pragma once
// Localization::ConstLocalizedText: a label that shows one localized string in the current language,
// set when it is created and again whenever the language changes.

#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Localization/StringTables.h"

#include <memory>

namespace Platform::Engine::UI {
class Text;
}

namespace Orvane::Tessary::Localization {

class ConstLocalizedText final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Text> textField; // the own object's text when empty
    Platform::Localization::LocalizedString text;

    void InjectDependencies(std::shared_ptr<Platform::Localization::StringTables> strings);

protected:
    void Awake() override;

private:
    void Show();

    std::shared_ptr<Platform::Localization::StringTables> strings_;
    Platform::Subscription localeChanged_;
};

} // namespace Orvane::Tessary::Localization
