#pragma once
// The byte arithmetic the raster functions share (inside Render only): rounding divisions by 255,
// source-over of a straight-alpha colour onto one pixel, and the straight-alpha texture sample.

#include "platform/Render/Image.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Platform::Render::Pixels {

// x / 255, rounded, for x up to 255 * 255 * 2.
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// x / n for n in 1..255 and x below 2^17 as a multiply: ceil(2^24 / n), then a shift (off by less
// than 1/100 before the floor).
inline constexpr std::array<uint64_t, 256> Reciprocals = [] {
    std::array<uint64_t, 256> r{};
    for (uint64_t n = 1; n < 256; ++n)
        r[n] = ((uint64_t{1} << 24) + n - 1) / n;
    return r;
}();

inline uint32_t DivSmall(uint32_t x, uint32_t n) {
    return static_cast<uint32_t>((x * Reciprocals[n]) >> 24);
}

// Source-over of a straight-alpha colour in bytes onto one pixel.
inline void BlendBytes(Rgba8& d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 0)
        return;
    if (a >= 255) {
        d = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
        return;
    }
    uint32_t keep = Div255(d.a * (255 - a)); // what shows of the pixel below
    if (keep == 0) {
        d = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
             static_cast<uint8_t>(a)};
        return;
    }
    uint32_t outA = a + keep;
    if (outA >= 255) {
        // Opaque below: a plain mix (keep is then 255 - a).
        uint32_t ia = 255 - a;
        d = {static_cast<uint8_t>(Div255(r * a + d.r * ia)), static_cast<uint8_t>(Div255(g * a + d.g * ia)),
             static_cast<uint8_t>(Div255(b * a + d.b * ia)), 255};
        return;
    }
    uint32_t half = outA / 2;
    d = {static_cast<uint8_t>(DivSmall(r * a + d.r * keep + half, outA)),
         static_cast<uint8_t>(DivSmall(g * a + d.g * keep + half, outA)),
         static_cast<uint8_t>(DivSmall(b * a + d.b * keep + half, outA)), static_cast<uint8_t>(outA)};
}

struct Texel {
    uint32_t r, g, b, a;
};

inline Texel Fetch(const Image& image, int x, int y) {
    x = std::clamp(x, 0, image.Width() - 1);
    y = std::clamp(y, 0, image.Height() - 1);
    const Rgba8& p = image.At(x, y);
    return {p.r, p.g, p.b, p.a};
}

// The straight-alpha bilinear sample between texels (x0, y0) and (x0 + 1, y0 + 1) (clamped to the
// image), fx and fy the weights of the second column and row in 1/256 steps (0..256).
inline Texel SampleBetween(const Image& image, int x0, int y0, uint32_t fx, uint32_t fy) {
    Texel t[4] = {Fetch(image, x0, y0), Fetch(image, x0 + 1, y0), Fetch(image, x0, y0 + 1),
                  Fetch(image, x0 + 1, y0 + 1)};
    // Weights summing to 256 exactly.
    uint32_t w[4];
    w[0] = ((256 - fx) * (256 - fy)) >> 8;
    w[1] = (fx * (256 - fy)) >> 8;
    w[2] = ((256 - fx) * fy) >> 8;
    w[3] = 256 - w[0] - w[1] - w[2];
    if ((t[0].a & t[1].a & t[2].a & t[3].a) == 255) {
        uint32_t r = 0, g = 0, b = 0;
        for (int i = 0; i < 4; ++i) {
            r += t[i].r * w[i];
            g += t[i].g * w[i];
            b += t[i].b * w[i];
        }
        return {(r + 128) >> 8, (g + 128) >> 8, (b + 128) >> 8, 255};
    }
    // Blended with alpha weights, so transparent texels do not darken the edge.
    uint32_t r = 0, g = 0, b = 0, a = 0;
    for (int i = 0; i < 4; ++i) {
        uint32_t wa = w[i] * t[i].a;
        r += t[i].r * wa;
        g += t[i].g * wa;
        b += t[i].b * wa;
        a += wa;
    }
    if (a == 0)
        return {0, 0, 0, 0};
    return {(r + a / 2) / a, (g + a / 2) / a, (b + a / 2) / a, std::min<uint32_t>(255, (a + 128) >> 8)};
}

} // namespace Platform::Render::Pixels
