/*
 * Builds the hexadecimal string one colour channel at a time, two digits for each.
 */
#include "game/Util/ColorExtensions.h"

#include <algorithm>
#include <cmath>

namespace Orvane::Tessary {

std::string ColorExtensions::ToHex(Color color) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (float channel : {color.r, color.g, color.b}) {
        // NaN counts as 0.
        float c = channel > 0 ? std::min(channel, 1.0f) : 0.0f;
        // A channel of 0.5 scales to 127.5, which lround takes up to 128, written as "80".
        int byte = static_cast<int>(std::lround(c * 255.0f));
        out += Digits[byte >> 4];
        out += Digits[byte & 15];
    }
    return out;
}

} // namespace Orvane::Tessary
