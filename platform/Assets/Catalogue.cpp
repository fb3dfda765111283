#include "platform/Assets/Catalogue.h"

#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace Platform::Assets {

namespace {

constexpr std::array<std::pair<AssetKind, std::string_view>, 7> KindNames = {{
    {AssetKind::Text, "Text"},
    {AssetKind::Sprite, "Sprite"},
    {AssetKind::AudioClip, "AudioClip"},
    {AssetKind::Skeleton, "Skeleton"},
    {AssetKind::Data, "Data"},
    {AssetKind::Template, "Template"},
    {AssetKind::Any, "Any"},
}};

void CheckInsideFolder(const CatalogueEntry& entry) {
    const auto& file = entry.File;
    if (!IsInsideAssetsFolder(file))
        throw CatalogueError("The asset '" + entry.Key + "' names a file outside the assets folder: '" +
                             file.generic_string() + "'");
}

std::string TextMember(const nlohmann::json& item, const char* name, size_t index) {
    auto it = item.find(name);
    if (it == item.end() || !it->is_string())
        throw CatalogueError("Catalogue entry " + std::to_string(index) + " has no text \"" + name + "\"");
    return it->get<std::string>();
}

} // namespace

bool IsInsideAssetsFolder(const std::filesystem::path& file) {
    if (file.empty() || !file.is_relative() || file.has_root_name() || file.has_root_directory())
        return false;
    for (const auto& part : file)
        if (part == ".." || part == ".")
            return false;
    return true;
}

std::string_view NameOf(AssetKind kind) {
    for (const auto& [k, name] : KindNames)
        if (k == kind)
            return name;
    return "Any";
}

std::optional<AssetKind> AssetKindFromName(std::string_view name) {
    for (const auto& [k, n] : KindNames)
        if (n == name)
            return k;
    return std::nullopt;
}

Catalogue::Catalogue(std::filesystem::path folder, std::vector<CatalogueEntry> entries)
    : folder_(std::move(folder)) {
    for (auto& entry : entries) {
        if (entry.Key.empty())
            throw CatalogueError("A catalogue entry has an empty key");
        // A sprite may have no picture of its own (it draws as its placeholder, at its listed size),
        // an audio clip no sound file (its length comes from the media catalogue), and a template is
        // made by a builder, not read from a file.
        if (!(MayLeaveFileOut(entry.Kind) && entry.File.empty()) && entry.Kind != AssetKind::Template)
            CheckInsideFolder(entry);
        if (entry.Kind == AssetKind::Data && entry.Type.empty())
            throw CatalogueError("The data asset '" + entry.Key + "' names no reader \"Type\"");
        if (entry.Kind == AssetKind::Template && entry.Type.empty())
            throw CatalogueError("The template asset '" + entry.Key + "' names no builder \"Template\"");
        std::string key = entry.Key;
        if (!entries_.emplace(key, std::move(entry)).second)
            throw CatalogueError("The catalogue holds the key '" + key + "' twice");
    }
}

Catalogue Catalogue::Load(const std::filesystem::path& folder) {
    const auto path = folder / FileName;
    auto text = Files::ReadAllText(path);
    if (!text)
        throw CatalogueError("Cannot read the asset catalogue " + path.string());
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        throw CatalogueError("The asset catalogue " + path.string() + " is not JSON: " + e.what());
    }
    return FromJson(folder, json);
}

Catalogue Catalogue::FromJson(std::filesystem::path folder, const nlohmann::json& json) {
    if (!json.is_object() || !json.contains("Assets") || !json["Assets"].is_array())
        throw CatalogueError("The asset catalogue has no \"Assets\" list");
    std::vector<CatalogueEntry> entries;
    size_t index = 0;
    for (const auto& item : json["Assets"]) {
        if (!item.is_object())
            throw CatalogueError("Catalogue entry " + std::to_string(index) + " is not an object");
        CatalogueEntry entry;
        entry.Key = TextMember(item, "Key", index);
        const std::string kind = TextMember(item, "Kind", index);
        auto parsed = AssetKindFromName(kind);
        if (!parsed)
            throw CatalogueError("The asset '" + entry.Key + "' has an unknown kind '" + kind + "'");
        entry.Kind = *parsed;
        if (entry.Kind == AssetKind::Template)
            entry.Type = TextMember(item, "Template", index);
        else if (!MayLeaveFileOut(entry.Kind) || item.contains("File"))
            entry.File = std::filesystem::path(TextMember(item, "File", index));
        if (entry.Kind == AssetKind::Data)
            entry.Type = TextMember(item, "Type", index);
        entries.push_back(std::move(entry));
        ++index;
    }
    return Catalogue(std::move(folder), std::move(entries));
}

std::filesystem::path Catalogue::DefaultFolder() {
    return TESSARY_ASSETS_DIR;
}

const CatalogueEntry* Catalogue::Find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

} // namespace Platform::Assets
