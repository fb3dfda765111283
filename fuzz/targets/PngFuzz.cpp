// png: a sprite's PNG as the renderer reads it. Bytes either decode to an image of an accepted size or
// are refused with ImageError; a decoded image encodes and decodes again to the same pixels.
#include "fuzz/FuzzTarget.h"

#include "platform/Render/Image.h"

#include <algorithm>

namespace {
constexpr const char* Name = "png";
using Platform::Render::Image;
} // namespace

TESSARY_FUZZ_TARGET(Png) {
    Image image;
    try {
        image = Platform::Render::DecodePng(std::span(data, size));
    } catch (const Platform::Render::ImageError&) {
        return 0;
    }
    TessaryFuzz::Check(image.Width() >= 1 && image.Width() <= Image::MaxSide && image.Height() >= 1 &&
                           image.Height() <= Image::MaxSide,
                       Name, "a decoded image of a refused size");
    TessaryFuzz::Check(image.Pixels().size() == static_cast<size_t>(image.Width()) * image.Height(), Name,
                       "a decoded image whose pixels do not fill it");
    const Image again = Platform::Render::DecodePng(Platform::Render::EncodePng(image));
    TessaryFuzz::Check(again.Width() == image.Width() && again.Height() == image.Height() &&
                           std::equal(again.Pixels().begin(), again.Pixels().end(), image.Pixels().begin()),
                       Name, "an image encoded and decoded again differs");
    return 0;
}
