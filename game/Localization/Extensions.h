#pragma once
// Localization::Extensions: typed variables of a localized text, made on first use.

#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Localization/StringTables.h"

#include <stdexcept>
#include <string>

namespace Orvane::Tessary::Localization {

// A variable asked for with one type exists with another.
class InvalidCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Extensions {
public:
    // The text's variable `name` of type T (text std::string, int, float, bool, or a nested reference).
    // Missing: a new one is added under the name and the shown text is refreshed. Existing with another
    // type: throws InvalidCastError naming the variable, its type and the type asked for.
    template <typename T>
    static T& GetOrCreateVariable(Platform::Engine::UI::LocalizedText& text, const std::string& name) {
        if (const auto* existing = text.StringReference().FindVariable(name);
            existing && !std::holds_alternative<T>(*existing))
            throw InvalidCastError("Tried to get variable '" + name +
                                   "' but it exists with the wrong type (" +
                                   Platform::Localization::TypeName(*existing) + ")! Correct the type to " +
                                   Platform::Localization::TypeName(Platform::Localization::SmartValue(T{})) +
                                   " or delete the existing variable and try again");
        return text.GetOrCreateVariable<T>(name);
    }
};

} // namespace Orvane::Tessary::Localization
