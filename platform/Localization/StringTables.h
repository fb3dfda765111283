#pragma once
// StringTables: the game's localized texts, by locale, table and key, with a locale-changed event.
// SmartVariables / FormatSmart: named texts put into a text where it says {name}.
// SmartValue / TypedVariables: typed smart variables (text, int, float, bool, or a nested
//   reference to another entry, which is resolved with its own variables in the current locale).
// LocalizedString: a table entry together with its typed smart variables.
//
// Files: <folder>/<locale>/<table>.json, each a JSON object of key -> text. A lookup tries the
// current locale, then the fallback locale ("en" unless set otherwise).
//
// Values read as: text as it is, int in decimal, float in the shortest form that reads back the
// same ("0.5", "2", "1e+20"), bool as "true" / "false". For a rich-text field every value is
// escaped, so a player's name or a typed number shows as written and never as markup; a nested
// entry's own text is the game's and keeps its markup (its values are escaped in turn). Nesting is
// cut at MaxNestingDepth: deeper references (a cycle, say) read as their key, and an error is logged.

#include "platform/Core/Event.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform::Localization {

class LocalizedString;
class StringTables;

using SmartVariables = std::map<std::string, std::string>;

using SmartValue = std::variant<std::string, int, float, bool, std::shared_ptr<const LocalizedString>>;
using TypedVariables = std::map<std::string, SmartValue>;

inline constexpr int MaxNestingDepth = 8;

// "text", "int", "float", "bool" or "reference".
const char* TypeName(const SmartValue& value);

struct FormatOptions {
    bool richText = false; // escape every value for a rich-text field
};

// The value as text in the current locale (a nested reference resolved there).
std::string FormatValue(const SmartValue& value, const StringTables& tables, FormatOptions options = {});
// Replaces each {name} whose name is in `variables` by its value; other braces stay as written.
std::string FormatSmart(std::string_view text, const TypedVariables& variables, const StringTables& tables,
                        FormatOptions options = {});

// Thrown by LocalizedString::GetOrCreateVariable when the variable exists with another type.
class VariableTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces each {name} whose name is in `variables`; other braces stay as written. The values are
// inserted as they are (never read as markup or as further placeholders).
std::string FormatSmart(std::string_view text, const SmartVariables& variables);

class StringTables {
public:
    StringTables() = default;
    StringTables(StringTables&&) = default;
    StringTables& operator=(StringTables&&) = default;

    // Reads every table file under `folder`. A file that is not a JSON object of texts is reported
    // on the console and skipped; a missing folder gives empty tables.
    static StringTables Load(const std::filesystem::path& folder);

    void Add(const std::string& locale, const std::string& table, const std::string& key, std::string text);

    const std::string& Locale() const { return locale_; }
    // Raises LocaleChanged when the locale changes.
    void SetLocale(std::string locale);
    // The new locale, after the change. Texts shown from the tables resolve again on it.
    Event<const std::string&>& LocaleChanged() { return *localeChanged_; }
    const std::string& FallbackLocale() const { return fallback_; }
    void SetFallbackLocale(std::string locale) { fallback_ = std::move(locale); }
    std::vector<std::string> Locales() const;

    std::optional<std::string> Find(const std::string& table, const std::string& key) const;
    // The entry with its smart variables filled in; the key itself when no locale has the entry.
    std::string GetLocalizedString(const std::string& table, const std::string& key,
                                   const SmartVariables& variables = {}) const;

private:
    // locale -> table -> key -> text
    std::map<std::string, std::map<std::string, std::map<std::string, std::string>>> texts_;
    std::string locale_ = "en";
    std::string fallback_ = "en";
    std::unique_ptr<Event<const std::string&>> localeChanged_ = std::make_unique<Event<const std::string&>>();
};

class LocalizedString {
public:
    LocalizedString() = default;
    LocalizedString(std::string table, std::string key) : table_(std::move(table)), key_(std::move(key)) {}

    const std::string& Table() const { return table_; }
    const std::string& Key() const { return key_; }
    void SetReference(std::string table, std::string key) {
        table_ = std::move(table);
        key_ = std::move(key);
    }

    bool IsEmpty() const { return table_.empty() && key_.empty(); }

    // The named variable of type T, created with T's empty value when missing; throws
    // VariableTypeError when it exists with another type.
    template <typename T = std::string>
    T& GetOrCreateVariable(const std::string& name) {
        auto [it, added] = variables_.try_emplace(name, T{});
        if (auto* value = std::get_if<T>(&it->second))
            return *value;
        throw VariableTypeError("variable '" + name + "' exists with the type " + TypeName(it->second) +
                                ", not " + TypeName(SmartValue(T{})));
    }
    void SetVariable(const std::string& name, SmartValue value) { variables_[name] = std::move(value); }
    const SmartValue* FindVariable(const std::string& name) const;
    bool RemoveVariable(const std::string& name) { return variables_.erase(name) > 0; }
    void ClearVariables() { variables_.clear(); }
    const TypedVariables& Variables() const { return variables_; }

    // The entry in the current locale with its variables filled in (the key when no locale has it).
    std::string Resolve(const StringTables& tables, FormatOptions options = {}) const;

private:
    friend struct ResolveAccess;
    std::string Resolve(const StringTables& tables, FormatOptions options, int depth) const;

    std::string table_;
    std::string key_;
    TypedVariables variables_;
};

} // namespace Platform::Localization
