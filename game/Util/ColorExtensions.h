#pragma once
// ColorExtensions: a colour's "#RRGGBB" form and a colour with another alpha.

#include "platform/Core/Color.h"

#include <string>

namespace Orvane::Tessary {

class ColorExtensions {
public:
    using Color = Platform::Core::Color;

    // "#" and six upper-case hexadecimal digits of red, green and blue (each clamped to 0..1, scaled
    // to 0..255 and rounded); alpha is left out.
    static std::string ToHex(Color color);
    static Color WithAlpha(Color color, float alpha) { return color.WithAlpha(alpha); }
};

} // namespace Orvane::Tessary
