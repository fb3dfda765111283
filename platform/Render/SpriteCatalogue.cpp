/*
 * Turns the asset catalogue's JSON into a table of sprite entries and answers key lookups from it.
 * Parsing checks every sprite entry up front and throws at the first bad one, but opens no
 * picture. Get loads or draws a picture on the first request for its key and keeps it in the
 * entry, so later sprites share the same pixels. A picture that fails at that point costs only its
 * own sprite, which becomes a placeholder.
 */
#include "platform/Render/SpriteCatalogue.h"

#include "platform/Assets/Catalogue.h"
#include "platform/Core/Console.h"
#include "platform/Files/Files.h"
#include "platform/Render/EmojiFont.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Platform::Render {

namespace {

std::string Where(const std::string& key) {
    return "The sprite '" + key + "' in the asset catalogue";
}

// Returns 0 when the field is missing, which the caller reads as "no size given". A written 0 is
// refused, so the two cannot be confused. The range is checked on 64 bits, before the value is
// narrowed to int.
int Side(const nlohmann::json& item, const char* name, const std::string& key) {
    auto it = item.find(name);
    if (it == item.end())
        return 0;
    if (!it->is_number_integer() || it->get<int64_t>() < 1 || it->get<int64_t>() > Image::MaxSide)
        throw SpriteCatalogueError(Where(key) + " has a \"" + name +
                                   "\" that is not a whole number from 1 to " +
                                   std::to_string(Image::MaxSide));
    return static_cast<int>(it->get<int64_t>());
}

// The limit of a million either way is checked on the double, before it becomes a float. Negative
// numbers pass, so a pivot may lie outside the sprite.
float Finite(const nlohmann::json& v, const std::string& what, const std::string& key) {
    if (!v.is_number() || !std::isfinite(v.get<double>()) || std::abs(v.get<double>()) > 1e6)
        throw SpriteCatalogueError(Where(key) + " has a " + what + " that is not a number in range");
    return static_cast<float>(v.get<double>());
}

} // namespace

std::shared_ptr<SpriteCatalogue> SpriteCatalogue::FromJson(std::filesystem::path folder,
                                                           const nlohmann::json& json) {
    auto catalogue = std::make_shared<SpriteCatalogue>();
    catalogue->folder_ = std::move(folder);
    if (!json.is_object() || !json.contains("Assets") || !json["Assets"].is_array())
        throw SpriteCatalogueError("The asset catalogue has no \"Assets\" list");
    for (const auto& item : json["Assets"]) {
        if (!item.is_object())
            continue;
        // A kind that is not text is refused, as the asset catalogue itself refuses it.
        auto kindIt = item.find("Kind");
        if (kindIt != item.end() && !kindIt->is_string())
            throw SpriteCatalogueError("An entry of the asset catalogue has a \"Kind\" that is not text");
        if (kindIt == item.end() || *kindIt != "Sprite")
            continue;
        auto keyIt = item.find("Key");
        if (keyIt == item.end() || !keyIt->is_string() || keyIt->get<std::string>().empty())
            throw SpriteCatalogueError("A sprite in the asset catalogue has no \"Key\"");
        const std::string key = keyIt->get<std::string>();
        Entry e;
        if (auto f = item.find("File"); f != item.end()) {
            if (!f->is_string() || !Assets::IsInsideAssetsFolder(f->get<std::string>()))
                throw SpriteCatalogueError(Where(key) + " names a file outside the assets folder");
            e.file = f->get<std::string>();
        }
        // Must follow the "File" step, since it relies on e.file to notice an entry that names
        // both.
        if (auto m = item.find("Emoji"); m != item.end()) {
            if (!e.file.empty())
                throw SpriteCatalogueError(Where(key) + " names both a \"File\" and an \"Emoji\"");
            if (!m->is_string() || m->get<std::string>().empty())
                throw SpriteCatalogueError(Where(key) + " has an \"Emoji\" that is not text");
            e.emoji = m->get<std::string>();
            // Checked only when the font is there. Without it the entry is accepted and Get leaves
            // its pixels null.
            if (const EmojiFont* font = EmojiFont::Shared(); font && !font->Has(e.emoji))
                throw SpriteCatalogueError(Where(key) + " names an emoji the emoji font has no picture for");
        }
        e.width = Side(item, "Width", key);
        e.height = Side(item, "Height", key);
        // Comes before the size check below, so an emoji without a size passes it as 160 x 160.
        if (!e.emoji.empty() && e.width == 0)
            e.width = e.height = EmojiSide;
        // Refuses one side without the other, and no size at all unless there is a file. A file
        // with 0 x 0 goes through and takes the PNG's size in Get.
        if ((e.width == 0) != (e.height == 0) || (e.file.empty() && e.width == 0))
            throw SpriteCatalogueError(Where(key) +
                                       " needs both \"Width\" and \"Height\", or a PNG \"File\"");
        if (auto p = item.find("Pivot"); p != item.end()) {
            if (!p->is_array() || p->size() != 2)
                throw SpriteCatalogueError(Where(key) + " has a \"Pivot\" that is not [x, y]");
            e.pivot = {Finite((*p)[0], "pivot", key), Finite((*p)[1], "pivot", key)};
        }
        if (auto u = item.find("PixelsPerUnit"); u != item.end()) {
            e.pixelsPerUnit = Finite(*u, "pixels per unit", key);
            if (e.pixelsPerUnit <= 0)
                throw SpriteCatalogueError(Where(key) + " has a pixels per unit that is not above 0");
        }
        // emplace leaves an existing entry alone and returns false, which is how a repeated key
        // shows.
        if (!catalogue->entries_.emplace(key, std::move(e)).second)
            throw SpriteCatalogueError(Where(key) + " is listed twice");
    }
    return catalogue;
}

std::shared_ptr<SpriteCatalogue> SpriteCatalogue::Load(const std::filesystem::path& folder) {
    auto path = folder / FileName;
    auto text = Files::ReadAllText(path);
    if (!text)
        throw SpriteCatalogueError("Cannot read the asset catalogue " + path.string());
    // With exceptions turned off, bad text gives a discarded value, which is then reported with
    // the path.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded())
        throw SpriteCatalogueError("The asset catalogue " + path.string() + " is not JSON");
    return FromJson(folder, json);
}

std::shared_ptr<const SpriteCatalogue> SpriteCatalogue::Shipped() {
    // The static's initialiser runs once, even with several threads arriving together, so the file
    // is read and a failure reported a single time.
    static const std::shared_ptr<const SpriteCatalogue> shipped = [] {
        try {
            return std::shared_ptr<const SpriteCatalogue>(Load(TESSARY_ASSETS_DIR));
        } catch (const std::exception& e) {
            Core::Console::Error(std::string("Sprites are drawn as placeholders: ") + e.what());
            // An empty catalogue also keeps Get from warning about each key, as the one error
            // above already covers them.
            return std::make_shared<const SpriteCatalogue>();
        }
    }();
    return shipped;
}

const SpriteCatalogue::Entry* SpriteCatalogue::Find(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteCatalogue::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, entry] : entries_)
        keys.push_back(key);
    return keys;
}

Sprite SpriteCatalogue::Get(const std::string& key) const {
    Sprite s = ISpriteSource::Get(key);
    // Needs no lock: the class does not change the set of entries once FromJson has returned. The
    // mutex is for the pictures, the read flags and the reported keys, which change inside this
    // const method.
    const Entry* e = Find(key);
    std::lock_guard lock(mutex_);
    if (!e) {
        // insert yields true only for a key not reported before, so each key is warned about once.
        if (!key.empty() && !entries_.empty() && reportedMissing_.insert(key).second)
            Core::Console::Warning("The sprite '" + key +
                                   "' is not in the asset catalogue: drawn as a placeholder");
        return s;
    }
    if (!e->read && (!e->file.empty() || !e->emoji.empty())) {
        // Set before the attempt, so a picture that fails is neither tried nor reported again.
        e->read = true;
        try {
            if (!e->file.empty()) {
                e->pixels = std::make_shared<const Image>(ReadPng(folder_ / e->file));
            } else if (const EmojiFont* font = EmojiFont::Shared()) {
                // Scales the longer side to 160 and the other in proportion: 200 x 400 gives 80 x
                // 160. For 8000 x 10 the short side rounds to 0 and is raised to 1, so the picture
                // keeps at least one row.
                float longer = static_cast<float>(std::max(e->width, e->height));
                int w = std::max(1, static_cast<int>(std::lround(e->width * EmojiSide / longer)));
                int h = std::max(1, static_cast<int>(std::lround(e->height * EmojiSide / longer)));
                e->pixels = std::make_shared<const Image>(font->Picture(e->emoji, w, h));
            }
        } catch (const std::exception& error) {
            Core::Console::Error(Where(key) + " is drawn as a placeholder: " + error.what());
        }
    }
    s.pixels = e->pixels;
    // The entry's size wins over the picture's. 100 is left for a file that could not be read and
    // has no listed size.
    s.pixelWidth = e->width ? e->width : (e->pixels ? e->pixels->Width() : 100);
    s.pixelHeight = e->height ? e->height : (e->pixels ? e->pixels->Height() : 100);
    s.pivot = e->pivot;
    s.pixelsPerUnit = e->pixelsPerUnit;
    return s;
}

} // namespace Platform::Render
