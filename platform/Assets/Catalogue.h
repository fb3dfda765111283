#pragma once
// Catalogue: the packaged assets the game may load, read from one file in assets/.
//   AssetKind        what an asset holds: text, sprite, audio clip, skeleton, a data object, a template,
//                    or any
//   CatalogueEntry   one key, the file under the assets folder that holds it, and its kind
//   Catalogue        the entries by key; Find looks a key up exactly as written (spaces, extensions)
//   CatalogueError   the catalogue file cannot be used
//
// Keys are never turned into paths: a key that came from a save file or the backend is only looked
// up here, so it cannot reach a file the catalogue does not name. Every file the catalogue names is
// checked when the catalogue is read: relative, without "..", inside the assets folder.
//
// The file is JSON: {"Assets": [{"Key": "Data/Example", "File": "data/example.txt", "Kind": "Text"}]}.
// A sprite may leave "File" (its PNG) out and carry its size, pivot and pixels per unit instead; the
// renderer's SpriteCatalogue reads those. An audio clip may leave "File" out too: its length comes
// from the media catalogue, and its load completes with no bytes. A data entry names the reader that turns
// its file into a typed object: {"Key": "Data/Inventory/Item1", "File": "items/Item1.json", "Kind": "Data",
// "Type": "DecorationItemSO"}. A template entry names, instead of a file, the builder of the
// application's templates that makes it: {"Key": "Prefabs/Rooms/Wall", "Kind": "Template",
// "Template": "Decoration.Wall"}; the builder's name is kept in "Type".

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Assets {

enum class AssetKind { Text, Sprite, AudioClip, Skeleton, Data, Template, Any };

std::string_view NameOf(AssetKind kind);
// A file a catalogue may name: relative, without a root, without "." or ".." parts.
bool IsInsideAssetsFolder(const std::filesystem::path& file);
std::optional<AssetKind> AssetKindFromName(std::string_view name);
// Kinds whose entries may name no file: sprites and audio clips.
constexpr bool MayLeaveFileOut(AssetKind kind) {
    return kind == AssetKind::Sprite || kind == AssetKind::AudioClip;
}

struct CatalogueEntry {
    std::string Key;
    std::filesystem::path File; // relative to the assets folder
    AssetKind Kind = AssetKind::Any;
    std::string Type{}; // a data entry's reader, a template entry's builder; empty for every other kind
    bool operator==(const CatalogueEntry&) const = default;
};

class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Catalogue {
public:
    static constexpr const char* FileName = "catalogue.json";

    Catalogue() = default;
    // Entries over the folder; throws CatalogueError for a duplicate key or a file outside the folder.
    Catalogue(std::filesystem::path folder, std::vector<CatalogueEntry> entries);

    // Reads "catalogue.json" of the folder; throws CatalogueError when it is missing or unusable.
    static Catalogue Load(const std::filesystem::path& folder);
    static Catalogue FromJson(std::filesystem::path folder, const nlohmann::json& json);
    // The shipped assets folder of this build.
    static std::filesystem::path DefaultFolder();

    const std::filesystem::path& Folder() const { return folder_; }
    // None for a key the catalogue does not hold.
    const CatalogueEntry* Find(std::string_view key) const;
    // The entry's file in the assets folder.
    std::filesystem::path PathOf(const CatalogueEntry& entry) const { return folder_ / entry.File; }
    size_t Size() const { return entries_.size(); }
    // Every entry, by key.
    const std::map<std::string, CatalogueEntry, std::less<>>& Entries() const { return entries_; }

private:
    std::filesystem::path folder_;
    std::map<std::string, CatalogueEntry, std::less<>> entries_;
};

} // namespace Platform::Assets
