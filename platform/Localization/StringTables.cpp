#include "platform/Localization/StringTables.h"

#include "platform/Core/Console.h"
#include "platform/Files/Files.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

namespace Platform::Localization {

std::string FormatSmart(std::string_view text, const SmartVariables& variables) {
    std::string out;
    out.reserve(text.size());
    size_t k = 0;
    while (k < text.size()) {
        if (text[k] == '{') {
            size_t close = text.find('}', k + 1);
            if (close != std::string_view::npos) {
                auto it = variables.find(std::string(text.substr(k + 1, close - k - 1)));
                if (it != variables.end()) {
                    out += it->second;
                    k = close + 1;
                    continue;
                }
            }
        }
        out += text[k++];
    }
    return out;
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
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::string locale = path.parent_path().filename().string();
        std::string table = path.stem().string();
        auto text = Files::ReadAllText(path);
        nlohmann::json json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (!json.is_object()) {
            Core::Console::Error("String table " + path.string() + " is not a JSON object; skipped");
            continue;
        }
        for (const auto& [key, value] : json.items()) {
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
    texts_[locale][table][key] = std::move(text);
}

std::vector<std::string> StringTables::Locales() const {
    std::vector<std::string> out;
    for (const auto& [locale, _] : texts_)
        out.push_back(locale);
    return out;
}

std::optional<std::string> StringTables::Find(const std::string& table, const std::string& key) const {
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
