#pragma once
// StringTables: the game's localized texts, by locale, table and key.
// SmartVariables / FormatSmart: named values put into a text where it says {name}.
// LocalizedString: a table entry together with its smart variables.
//
// Files: <folder>/<locale>/<table>.json, each a JSON object of key -> text. A lookup tries the
// current locale, then the fallback locale ("en" unless set otherwise).

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Localization {

using SmartVariables = std::map<std::string, std::string>;

// Replaces each {name} whose name is in `variables`; other braces stay as written. The values are
// inserted as they are (never read as markup or as further placeholders).
std::string FormatSmart(std::string_view text, const SmartVariables& variables);

class StringTables {
public:
    // Reads every table file under `folder`. A file that is not a JSON object of texts is reported
    // on the console and skipped; a missing folder gives empty tables.
    static StringTables Load(const std::filesystem::path& folder);

    void Add(const std::string& locale, const std::string& table, const std::string& key, std::string text);

    const std::string& Locale() const { return locale_; }
    void SetLocale(std::string locale) { locale_ = std::move(locale); }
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

    // The named variable, created empty when missing.
    std::string& GetOrCreateVariable(const std::string& name) { return variables_[name]; }
    const SmartVariables& Variables() const { return variables_; }

    std::string Resolve(const StringTables& tables) const {
        return tables.GetLocalizedString(table_, key_, variables_);
    }

private:
    std::string table_;
    std::string key_;
    SmartVariables variables_;
};

} // namespace Platform::Localization
