#pragma once
// Sprite: a picture by its catalogue key, as a value.
//
//   Sprite         key, size in pixels, pixels per unit, pivot, optional pixels (captures)
//   ISpriteSource  where sizes, pivots and pictures of keys come from; the default is the asset
//                  catalogue's sprites (SpriteCatalogue), where an unlisted key is 100 x 100
//   SpriteSheet    the sub-sprites of a sheet key, by index ("visitors_spritesheet")

#include "platform/Core/Vector.h"
#include "platform/Render/Image.h"

#include <memory>
#include <optional>
#include <string>

namespace Platform::Render {

struct Sprite {
    std::string key;
    int pixelWidth = 100;
    int pixelHeight = 100;
    float pixelsPerUnit = 100;
    // The point the sprite is placed by, as shares of its size from the lower-left corner.
    Core::Vector2 pivot{0.5f, 0.5f};
    // The picture: a catalogue sprite's PNG, or the pixels of a sprite made at run time (a capture);
    // null for a sprite without one (it draws as its key's placeholder).
    std::shared_ptr<const Image> pixels;
    // For a cell of a sprite sheet: the sheet's key and the cell's index (-1 otherwise).
    std::string sheet;
    int sheetIndex = -1;

    // Size in world units.
    Core::Vector2 WorldSize() const { return {pixelWidth / pixelsPerUnit, pixelHeight / pixelsPerUnit}; }

    // The sprite of a key through the current sprite source.
    static Sprite FromKey(const std::string& key);
    // A sprite of a whole image (a capture) with the given pivot.
    static Sprite FromImage(std::shared_ptr<const Image> image, Core::Vector2 pivot = {0.5f, 0.5f},
                            float pixelsPerUnit = 100);

    bool operator==(const Sprite&) const = default;
};

class ISpriteSource {
public:
    virtual ~ISpriteSource() = default;
    // Size and pivot of a key. This base: 100 x 100, centred pivot, no pixels, for any key.
    virtual Sprite Get(const std::string& key) const;
};

// The source Sprite::FromKey reads (the default one until another is set). Null restores the default.
void SetSpriteSource(std::shared_ptr<const ISpriteSource> source);
const ISpriteSource& CurrentSpriteSource();

class SpriteSheet {
public:
    // The cell at `index` of the sheet `key` as listed in the media catalogue; nullopt for an unlisted
    // sheet or an index outside it. A cell's key is the sheet key, "_" and the index.
    static std::optional<Sprite> Cell(const std::string& key, int index);
    // Number of cells (0 for an unlisted sheet).
    static int Count(const std::string& key);
};

} // namespace Platform::Render
