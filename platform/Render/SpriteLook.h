#pragma once
// SpriteLook: what a sprite renderer's material changes in how it draws.
//   "_Color"         multiplies the renderer's colour
//   "_Thickness"     above 0: that many pixels of outline round the picture's opaque pixels
//   "_SolidOutline"  the outline's colour (black when unset), drawn solid, not tinted
//   OutlinedPicture  the picture tinted and padded by the outline (kept while the picture lives)

#include "platform/Core/Color.h"
#include "platform/Render/Image.h"

#include <memory>

namespace Platform::Render {

class MaterialParameters;

struct SpriteLook {
    Core::Color tint = Core::Color::White();
    int outlineThickness = 0;
    Core::Color outline = Core::Color::Black();

    // The look the material asks for on a renderer of colour `color`.
    static SpriteLook Of(const MaterialParameters& material, Core::Color color);
};

// The picture with the tint applied to its pixels and `thickness` pixels of solid outline round its
// opaque ones (the image grows by `thickness` on every side). Repeated calls with the same picture and
// look give the same image.
std::shared_ptr<const Image> OutlinedPicture(const std::shared_ptr<const Image>& picture,
                                             const SpriteLook& look);

} // namespace Platform::Render
