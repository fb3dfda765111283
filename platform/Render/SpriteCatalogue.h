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
//
// Instead of a file a sprite may name an "Emoji" (one emoji: a code point with its variation selector,
// or a sequence with zero-width joiners); an emoji the colour emoji font has no glyph for is refused.
// Its pixels are the glyph drawn once, on first use, at EmojiSide pixels on the longer side of the
// sprite's size (EmojiSide x EmojiSide when the entry gives no size), aspect kept and centred; so
// sizes, pivots, native size and keeping the aspect work as for a PNG. Without the font (reported
// once) such sprites draw as placeholders. A key the catalogue lacks is reported once per key.

#include "platform/Render/Sprite.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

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

    // The side, in pixels, an emoji sprite without a size of its own is drawn at.
    static constexpr int EmojiSide = 160;

    Sprite Get(const std::string& key) const override;
    // The keys of every sprite listed, in key order.
    std::vector<std::string> Keys() const;
    bool Contains(const std::string& key) const { return entries_.contains(key); }

private:
    struct Entry {
        std::filesystem::path file; // empty: no pixels (unless an emoji)
        std::string emoji;
        int width = 0, height = 0; // 0: the PNG's size
        Core::Vector2 pivot{0.5f, 0.5f};
        float pixelsPerUnit = 100;
        mutable std::shared_ptr<const Image> pixels;
        mutable bool read = false;
    };
    const Entry* Find(const std::string& key) const;

    std::filesystem::path folder_;
    std::map<std::string, Entry, std::less<>> entries_;
    mutable std::set<std::string, std::less<>> reportedMissing_;
    mutable std::mutex mutex_;
};

} // namespace Platform::Render
