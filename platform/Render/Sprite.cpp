/*
 * Makes sprite values from three places: a key looked up in the current source, an image already
 * in memory, or a cell of a listed sheet. Key lookups go through one process-wide source, which a
 * mutex guards while it is read or replaced. Sheet cells bypass that source and read the media
 * catalogue.
 */
#include "platform/Render/Sprite.h"

#include "platform/Media/MediaCatalogue.h"
#include "platform/Render/SpriteCatalogue.h"

#include <mutex>

namespace Platform::Render {
namespace {

std::mutex sourceMutex;
std::shared_ptr<const ISpriteSource> source;

// The sprites of the shipped asset catalogue.
const ISpriteSource& DefaultSource() {
    // The reference outlives the returned pointer because Shipped() keeps its own in a static.
    return *SpriteCatalogue::Shipped();
}

} // namespace

Sprite ISpriteSource::Get(const std::string& key) const {
    Sprite s;
    s.key = key;
    return s;
}

void SetSpriteSource(std::shared_ptr<const ISpriteSource> s) {
    std::lock_guard lock(sourceMutex);
    source = std::move(s);
}

const ISpriteSource& CurrentSpriteSource() {
    std::lock_guard lock(sourceMutex);
    // The first default lookup loads the shipped catalogue under this lock, so loading must not
    // call back here: std::mutex is not recursive.
    return source ? *source : DefaultSource();
}

Sprite Sprite::FromKey(const std::string& key) {
    return CurrentSpriteSource().Get(key);
}

Sprite Sprite::FromImage(std::shared_ptr<const Image> image, Core::Vector2 pivot, float pixelsPerUnit) {
    Sprite s;
    // A null image keeps the default size of 100 x 100.
    if (image) {
        s.pixelWidth = image->Width();
        s.pixelHeight = image->Height();
    }
    s.pivot = pivot;
    s.pixelsPerUnit = pixelsPerUnit;
    s.pixels = std::move(image);
    return s;
}

std::optional<Sprite> SpriteSheet::Cell(const std::string& key, int index) {
    auto sheet = Media::MediaCatalogue::Default().Sheet(key);
    // A sheet of 4 cells accepts indexes 0 to 3.
    if (!sheet || index < 0 || index >= sheet->count)
        return std::nullopt;
    Sprite s;
    s.key = key + "_" + std::to_string(index);
    s.pixelWidth = sheet->width;
    s.pixelHeight = sheet->height;
    s.sheet = key;
    s.sheetIndex = index;
    return s;
}

int SpriteSheet::Count(const std::string& key) {
    auto sheet = Media::MediaCatalogue::Default().Sheet(key);
    return sheet ? sheet->count : 0;
}

} // namespace Platform::Render
