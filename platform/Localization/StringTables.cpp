/*
 * Keeps texts by locale, table and key, loads them from JSON files and fills their {name}
 * placeholders. Resolving an entry finds its text, scans it once and turns each known variable
 * into text; a variable that refers to another entry goes back through the same steps one level
 * deeper. Nothing resolved is cached, so every call reads the current locale, the fallback and the
 * variables as they are then.
 */
#include "platform/Localization/StringTables.h"

#include "platform/Core/Console.h"
#include "platform/Files/Files.h"
#include "platform/Text/RichText.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <system_error>

namespace Platform::Localization {

// The Resolve overload that takes a depth is private, and the header names this struct as its
// friend. It has to stay outside the unnamed namespace below: declared in there it would be a
// different type and lose that access.
struct ResolveAccess {
    static std::string Resolve(const LocalizedString& s, const StringTables& tables, FormatOptions options,
                               int depth) {
        return s.Resolve(tables, options, depth);
    }
};

namespace {

std::string FormatValueAt(const SmartValue& value, const StringTables& tables, FormatOptions options,
                          int depth) {
    if (const auto* nested = std::get_if<std::shared_ptr<const LocalizedString>>(&value)) {
        // A null reference gives an empty text, not "no value", so its placeholder disappears
        // instead of staying as {name}.
        if (!*nested)
            return "";
        // Returns before the escape at the end. The nested Resolve has already escaped its own
        // values, and escaping the whole result would turn the entry's authored markup into
        // visible text.
        return ResolveAccess::Resolve(**nested, tables, options, depth + 1);
    }
    std::string text;
    if (const auto* s = std::get_if<std::string>(&value)) {
        text = *s;
    } else if (const auto* i = std::get_if<int>(&value)) {
        text = std::to_string(*i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        char buffer[32];
        // The shortest form of a float fits easily in 32 characters. to_chars writes no
        // terminating zero, so the end of the text comes from result.ptr.
        auto result = std::to_chars(buffer, buffer + sizeof buffer, *f);
        text.assign(buffer, result.ptr);
    } else if (const auto* b = std::get_if<bool>(&value)) {
        text = *b ? "true" : "false";
    }
    return options.richText ? Text::RichText::Escape(text) : text;
}

// Makes one pass from left to right. Values go straight to the output and are not scanned again,
// so a value of "{b}" stays "{b}" even if b is known too.
template <typename Lookup>
std::string Substitute(std::string_view text, Lookup&& lookup) {
    std::string out;
    out.reserve(text.size());
    size_t k = 0;
    while (k < text.size()) {
        if (text[k] == '{') {
            size_t close = text.find('}', k + 1);
            if (close != std::string_view::npos) {
                // An unknown name consumes only its opening brace, and scanning goes on right
                // behind it. In "{x {a}" the first try looks up "x {a", fails and copies "{"; the
                // later "{a}" is still found. A known but empty value does replace its
                // placeholder.
                if (auto value = lookup(std::string(text.substr(k + 1, close - k - 1)))) {
                    out += *value;
                    k = close + 1;
                    continue;
                }
            }
        }
        out += text[k++];
    }
    return out;
}

} // namespace

const char* TypeName(const SmartValue& value) {
    // Indexed by the variant's alternative, so the order must match SmartValue in the header; a
    // new alternative needs its name at the same position.
    static constexpr const char* names[] = {"text", "int", "float", "bool", "reference"};
    return names[value.index()];
}

std::string FormatValue(const SmartValue& value, const StringTables& tables, FormatOptions options) {
    return FormatValueAt(value, tables, options, 0);
}

std::string FormatSmart(std::string_view text, const TypedVariables& variables, const StringTables& tables,
                        FormatOptions options) {
    return Substitute(text, [&](const std::string& name) -> std::optional<std::string> {
        auto it = variables.find(name);
        if (it == variables.end())
            return std::nullopt;
        return FormatValueAt(it->second, tables, options, 0);
    });
}

const SmartValue* LocalizedString::FindVariable(const std::string& name) const {
    auto it = variables_.find(name);
    return it == variables_.end() ? nullptr : &it->second;
}

std::string LocalizedString::Resolve(const StringTables& tables, FormatOptions options) const {
    return Resolve(tables, options, 0);
}

std::string LocalizedString::Resolve(const StringTables& tables, FormatOptions options, int depth) const {
    // The entry asked for runs at depth 0, so depths 0 to 8 resolve and depth 9 is cut. This check
    // is what ends a cycle of references.
    if (depth > MaxNestingDepth) {
        Core::Console::Error("Localized string " + table_ + "/" + key_ + ": nested references deeper than " +
                             std::to_string(MaxNestingDepth) + "; shown as its key");
        return options.richText ? Text::RichText::Escape(key_) : key_;
    }
    auto text = tables.Find(table_, key_);
    if (!text)
        return options.richText ? Text::RichText::Escape(key_) : key_;
    return Substitute(*text, [&](const std::string& name) -> std::optional<std::string> {
        auto it = variables_.find(name);
        if (it == variables_.end())
            return std::nullopt;
        // Passes the depth on unchanged, because FormatValueAt adds one when the value is a
        // reference. Names are looked up in this entry's own variables only; a nested entry does
        // not see those of the entry around it.
        return FormatValueAt(it->second, tables, options, depth);
    });
}

void StringTables::SetLocale(std::string locale) {
    if (locale == locale_)
        return;
    // Stored before the event is raised, so a listener that resolves texts already gets the new
    // locale.
    locale_ = std::move(locale);
    localeChanged_->Invoke(locale_);
}

std::string FormatSmart(std::string_view text, const SmartVariables& variables) {
    return Substitute(text, [&](const std::string& name) -> std::optional<std::string> {
        auto it = variables.find(name);
        if (it == variables.end())
            return std::nullopt;
        return it->second;
    });
}

StringTables StringTables::Load(const std::filesystem::path& folder) {
    StringTables tables;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return tables;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json" && it.depth() == 1)
            files.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes errors appear in the same order on each run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::string locale = path.parent_path().filename().string();
        std::string table = path.stem().string();
        auto text = Files::ReadAllText(path);
        // With exceptions turned off, malformed JSON gives a discarded value, and a file without
        // text gives null. Neither is an object, so both end in the one report below.
        nlohmann::json json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (!json.is_object()) {
            Core::Console::Error("String table " + path.string() + " is not a JSON object; skipped");
            continue;
        }
        for (const auto& [key, value] : json.items()) {
            // Skips just this entry; the other texts of the file are still added.
            if (!value.is_string()) {
                Core::Console::Error("String table " + path.string() + ": entry '" + key + "' is not a text");
                continue;
            }
            tables.Add(locale, table, key, value.get<std::string>());
        }
    }
    return tables;
}

void StringTables::Add(const std::string& locale, const std::string& table, const std::string& key,
                       std::string text) {
    // Creates the locale and table when they are new, and replaces the text of a key that exists.
    texts_[locale][table][key] = std::move(text);
}

// Sorted by name, as the map is. A locale appears once it has at least one text, so a folder whose
// files add none is not listed.
std::vector<std::string> StringTables::Locales() const {
    std::vector<std::string> out;
    for (const auto& [locale, _] : texts_)
        out.push_back(locale);
    return out;
}

std::optional<std::string> StringTables::Find(const std::string& table, const std::string& key) const {
    // A missing locale, table or key each leads on to the fallback, so a half-translated table
    // works entry by entry. An entry with an empty text counts as found.
    for (const std::string* locale : {&locale_, &fallback_}) {
        auto l = texts_.find(*locale);
        if (l == texts_.end())
            continue;
        auto t = l->second.find(table);
        if (t == l->second.end())
            continue;
        auto e = t->second.find(key);
        if (e != t->second.end())
            return e->second;
    }
    return std::nullopt;
}

std::string StringTables::GetLocalizedString(const std::string& table, const std::string& key,
                                             const SmartVariables& variables) const {
    auto text = Find(table, key);
    return text ? FormatSmart(*text, variables) : key;
}

} // namespace Platform::Localization
