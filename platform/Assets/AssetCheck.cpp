/*
 * Loads the sprite catalogue and the skeleton table, checks the picture behind each entry, then
 * scans source and content files for quoted keys and looks them up. The tables must be filled
 * before the scan, since a key counts as known only if it was put there. Findings go into one
 * shared list, so a bad entry or an unreadable file is noted and the check carries on with the
 * next. The result lists catalogue problems first, then skeleton problems, then those of each
 * source folder in the order given.
 */
#include "platform/Assets/AssetCheck.h"

#include "platform/Assets/Catalogue.h"
#include "platform/Files/Files.h"
#include "platform/Render/EmojiFont.h"
#include "platform/Render/Image.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace Platform::Assets {

namespace {

constexpr const char* CatalogueName = "catalogue.json";
constexpr const char* SkeletonsName = "skeletons/skeletons.json";
// Content files are small; anything larger is not searched (and reported).
constexpr uintmax_t MaxSearchedBytes = 8u << 20;

struct Tables {
    std::set<std::string, std::less<>> sprites, skeletons;
};

// Returns the parsed object, or nothing after adding a problem, so callers simply stop on an empty
// result without reporting it again.
std::optional<nlohmann::json> ReadJson(const std::filesystem::path& path, const std::string& name,
                                       std::vector<AssetProblem>& problems) {
    auto text = Files::ReadAllText(path);
    if (!text) {
        problems.push_back({name, 0, "", "cannot be read"});
        return std::nullopt;
    }
    // Parsing runs with exceptions off: malformed text comes back as a discarded value, which the
    // next check treats like any other non-object.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        problems.push_back({name, 0, "", "is not a JSON object"});
        return std::nullopt;
    }
    return json;
}

// "" when the picture is fine, else what is wrong with it.
std::string PictureProblem(const std::filesystem::path& assets, const nlohmann::json& entry,
                           const char* fileKey, const char* emojiKey) {
    // The two key names are parameters because the catalogue writes "File" and "Emoji" while the
    // skeleton table uses lower case.
    auto file = entry.find(fileKey);
    auto emoji = entry.find(emojiKey);
    // A file entry takes precedence: when both are present the emoji is not looked at, even if the
    // file turns out to be bad.
    if (file != entry.end()) {
        // The path is checked before it is joined to the assets folder and opened, so a rejected
        // name is never read.
        if (!file->is_string() || !IsInsideAssetsFolder(file->get<std::string>()))
            return "names a picture file outside the assets folder";
        try {
            // The decoded image is dropped; only whether reading throws matters here.
            Render::ReadPng(assets / file->get<std::string>());
        } catch (const std::exception& e) {
            return std::string("has a picture file that does not read as a PNG: ") + e.what();
        }
        return {};
    }
    if (emoji != entry.end()) {
        if (!emoji->is_string())
            return "has an emoji that is not text";
        const Render::EmojiFont* font = Render::EmojiFont::Shared();
        if (!font)
            return "names an emoji, and the emoji font cannot be read";
        if (!font->Has(emoji->get<std::string>()))
            return "names an emoji the emoji font has no picture for";
        return {};
    }
    return "has no picture (neither a PNG file nor an emoji)";
}

void CheckCatalogue(const std::filesystem::path& assets, Tables& tables,
                    std::vector<AssetProblem>& problems) {
    auto json = ReadJson(assets / CatalogueName, CatalogueName, problems);
    if (!json)
        return;
    auto list = json->find("Assets");
    if (list == json->end() || !list->is_array()) {
        problems.push_back({CatalogueName, 0, "", "has no \"Assets\" list"});
        return;
    }
    for (const auto& entry : *list) {
        if (!entry.is_object() || entry.value("Kind", "") != "Sprite")
            continue;
        const std::string key =
            entry.contains("Key") && entry["Key"].is_string() ? entry["Key"].get<std::string>() : "";
        // Listed before its picture is checked, so a sprite with a bad picture is reported once
        // here and not again as unlisted in every file that names it.
        tables.sprites.insert(key);
        if (std::string why = PictureProblem(assets, entry, "File", "Emoji"); !why.empty())
            problems.push_back({CatalogueName, 0, key, "the sprite " + why});
    }
}

void CheckSkeletons(const std::filesystem::path& assets, Tables& tables,
                    std::vector<AssetProblem>& problems) {
    // The skeleton table is optional. Without it the set stays empty, and any complete skeleton
    // key found in the sources is reported as unlisted.
    if (!std::filesystem::exists(assets / SkeletonsName))
        return;
    auto json = ReadJson(assets / SkeletonsName, SkeletonsName, problems);
    if (!json)
        return;
    for (const auto& [key, entry] : json->items()) {
        // As with sprites, the key counts as listed even when its entry turns out to be unusable.
        tables.skeletons.insert(key);
        if (!entry.is_object()) {
            problems.push_back({SkeletonsName, 0, key, "the skeleton is not an object"});
            continue;
        }
        if (std::string why = PictureProblem(assets, entry, "file", "emoji"); !why.empty())
            problems.push_back({SkeletonsName, 0, key, "the skeleton " + why});
    }
}

// Picks files by extension, then leaves out test sources and the two tables themselves, whose keys
// are definitions and not uses. The catalogue is recognised by file name in any folder, the
// skeleton table by the end of its path including its folder.
bool Searched(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const std::string ext = path.extension().string();
    if (ext != ".cpp" && ext != ".h" && ext != ".json")
        return false;
    if (name.ends_with("Test.cpp") || name.ends_with("TestSupport.h"))
        return false;
    return name != CatalogueName && path.generic_string().find(SkeletonsName) == std::string::npos;
}

// The keys written as strings in a file: "Sprites/..." or "Skeletons/..." up to the closing quote.
void SearchFile(const std::filesystem::path& path, const std::string& shown, const Tables& tables,
                std::vector<AssetProblem>& problems) {
    auto text = Files::ReadAllText(path);
    if (!text) {
        problems.push_back({shown, 0, "", "cannot be read"});
        return;
    }
    // Lines count from 1, because 0 in a problem means the file as a whole.
    int line = 1;
    const std::string& t = *text;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\n') {
            ++line;
            continue;
        }
        if (t[i] != '"')
            continue;
        // When the quote is the last character, i + 1 equals the text's size, which compare
        // accepts as an empty remainder, so neither prefix matches.
        const bool sprite = t.compare(i + 1, 8, "Sprites/") == 0;
        const bool skeleton = t.compare(i + 1, 10, "Skeletons/") == 0;
        if (!sprite && !skeleton)
            continue;
        // Stops at the closing quote, a line end or a backslash, whichever comes first. Only the
        // quote gives a complete key; for the other two the scan resumes right after the opening
        // quote, so a line end is still counted.
        size_t end = t.find_first_of("\"\n\\", i + 1);
        if (end == std::string::npos || t[end] != '"')
            continue;
        // For "Sprites/Tree" with its opening quote at 4, the closing one is at 17 and the key is
        // the 17 - 4 - 1 = 12 characters from 5.
        std::string key = t.substr(i + 1, end - i - 1);
        // Continues after the closing quote, which would otherwise be taken for the opening of
        // another string. The skipped key holds no line end, so the line count stays right.
        i = end;
        if (key.ends_with('/') || key.ends_with('_'))
            continue; // the start of a key that code completes
        const auto& table = sprite ? tables.sprites : tables.skeletons;
        if (!table.contains(key))
            problems.push_back({shown, line, key,
                                sprite ? "names a sprite the asset catalogue does not list"
                                       : "names a skeleton the skeleton table does not list"});
    }
}

} // namespace

std::string AssetProblem::ToString() const {
    std::string s = file;
    if (line > 0)
        s += ":" + std::to_string(line);
    if (!key.empty())
        s += ": '" + key + "'";
    return s + ": " + what;
}

std::vector<AssetProblem> CheckAssets(const AssetCheckInput& input) {
    std::vector<AssetProblem> problems;
    Tables tables;
    CheckCatalogue(input.assets, tables, problems);
    CheckSkeletons(input.assets, tables, problems);
    for (const auto& folder : input.sources) {
        // The walk reports errors through this code instead of throwing, so a missing or
        // unreadable folder becomes a problem and the next folder still gets its turn.
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file() && Searched(it->path()))
                files.push_back(it->path());
        // An error partway through also ends here: files already collected from this folder are
        // not searched.
        if (ec) {
            problems.push_back({folder.string(), 0, "", "cannot be searched: " + ec.message()});
            continue;
        }
        // Directory iteration has no fixed order; sorting makes the report come out the same from
        // run to run.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            // The folder's own name is put in front, so Shop/Menu.cpp found under a folder named
            // game is shown as game/Shop/Menu.cpp.
            const std::string shown =
                (folder.filename() / std::filesystem::relative(f, folder)).generic_string();
            std::error_code sizeError;
            // The limit is 8 x 1,048,576 = 8,388,608 bytes, and a file of exactly that size is
            // still searched. If the size cannot be read, file_size returns the largest uintmax_t,
            // so that file is reported here as well.
            if (std::filesystem::file_size(f, sizeError) > MaxSearchedBytes) {
                problems.push_back({shown, 0, "", "is too large to search"});
                continue;
            }
            SearchFile(f, shown, tables, problems);
        }
    }
    return problems;
}

} // namespace Platform::Assets
