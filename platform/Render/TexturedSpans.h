#pragma once
// Textured spans (inside Render only): one row's run of pixels of a textured quad, already cut to the
// quad's edges and the clip. The texture position moves by a fixed step from pixel to pixel (integers
// with 32 fraction bits), so nothing but integer sums is left in the loop; the rows of an upright quad
// keep their texture rows and weights along the span. The arithmetic per pixel is the plain fill's
// (RasterPixels.h): bilinear weights in 1/256 steps, opaque texels summed directly, translucent ones
// weighted by their alpha (so transparent texels leave no dark fringe), tint and source-over in bytes;
// an untinted sample onto an opaque pixel mixes its undivided sums with the pixel below (within one
// unit a channel of dividing first, and the same bytes where its texels are opaque).
// With the processor's vector instructions (SSE2) or without them the pixels are the same.

#include "platform/Render/Image.h"

#include <cstdint>

namespace Platform::Render {
struct TextureInk;
}

namespace Platform::Render::Spans {

struct TextureSpan {
    const Image* texture = nullptr;
    // The texture's ink (Raster.h), when known: a span's clear ends are found by it.
    const TextureInk* ink = nullptr;
    bool bilinear = true;
    // The texel position of the first pixel's centre and its step per pixel (32 fraction bits); for
    // bilinear sampling half a texel back, so the whole part is the left (top) texel of the four.
    int64_t sx = 0, sy = 0, dsx = 0, dsy = 0;
    // The tint: its colour (opaque) and its alpha with the group's, in bytes.
    Rgba8 colour{255, 255, 255, 255};
    uint32_t alpha = 255;
};

// Draws `count` pixels from `row` on.
void Draw(Rgba8* row, int count, const TextureSpan& span);

// Whether spans use the vector instructions (on where there are any); for tests and benchmarks.
void SetVectors(bool on);
bool Vectors();
// Whether spans with vectors draw eight pixels at a time with the wider ones (AVX2, on where the
// processor has them) or one at a time (SSE2); the same pixels either way.
void SetWideVectors(bool on);
bool WideVectors();

} // namespace Platform::Render::Spans
