#pragma once
// SpriteCatalogue: the sprites of the asset catalogue ("catalogue.json" in the assets folder), as the
// sprite source that Sprite::FromKey reads by default.
//
// A sprite is an entry of the catalogue's "Assets" list with "Kind": "Sprite". Beside its "Key" it may
// name a PNG "File" (relative to the assets folder, never outside it), a size ("Width", "Height",
// pixels; the PNG's own size when left out), a "Pivot" ([x, y] as shares of the size) and
// "PixelsPerUnit". A key the catalogue does not list is a 100 x 100 sprite with a centred pivot and no
// pixels. Keys are only looked up, never turned into paths. A PNG is read on first use; one that
// cannot be read is reported once and the sprite draws as its placeholder.

#include "platform/Render/Sprite.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace Platform::Render {

class SpriteCatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SpriteCatalogue : public ISpriteSource {
public:
    static constexpr const char* FileName = "catalogue.json";

    SpriteCatalogue() = default;
    // Throws SpriteCatalogueError naming the entry and what is wrong with it.
    static std::shared_ptr<SpriteCatalogue> FromJson(std::filesystem::path folder,
                                                     const nlohmann::json& json);
    // Reads "catalogue.json" of the folder; throws SpriteCatalogueError when it cannot be used.
    static std::shared_ptr<SpriteCatalogue> Load(const std::filesystem::path& folder);
    // The catalogue of the shipped assets, read on first use (a damaged file is reported once and reads
    // as empty).
    static std::shared_ptr<const SpriteCatalogue> Shipped();

    Sprite Get(const std::string& key) const override;
    bool Contains(const std::string& key) const { return entries_.contains(key); }

private:
    struct Entry {
        std::filesystem::path file; // empty: no pixels
        int width = 0, height = 0;  // 0: the PNG's size
        Core::Vector2 pivot{0.5f, 0.5f};
        float pixelsPerUnit = 100;
        mutable std::shared_ptr<const Image> pixels;
        mutable bool read = false;
    };
    const Entry* Find(const std::string& key) const;

    std::filesystem::path folder_;
    std::map<std::string, Entry, std::less<>> entries_;
    mutable std::mutex mutex_;
};

} // namespace Platform::Render
