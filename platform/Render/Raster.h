#pragma once
// Raster primitives: what the renderer composes a screen from. Everything draws into an Image in
// pixel coordinates (x right, y down, the top-left corner of the top-left pixel at 0, 0); a pixel is
// covered when its centre is inside the shape. Colours blend source-over onto straight alpha.
//
//   PixelRect           a clip or area rectangle in pixels
//   Quad                a parallelogram: origin + u * edgeU + v * edgeV for u, v in [0, 1]
//   Paint               what fills a quad: a tint, optionally times a texture, times a group alpha
//   TextureInk          the columns of each texture row that are not clear, so spans skip clear ends
//   OpaqueBlocks        blocks of opaque texels of a texture, what a picture of it hides below
//   HiddenPixels        the runs of each row that items drawn later paint opaque, left out before
//   FillQuad            fills a quad (rotated, scaled, mirrored alike); textured spans are drawn
//                       premultiplied with a fixed step along each row (TexturedSpans.h)
//   FillRoundedQuad     fills a quad with rounded corners and an anti-aliased (or soft) edge
//   BlitCoverage        an 8-bit coverage bitmap (a glyph) in one colour
//   LineSegment         a thick segment with a width and a colour at each end
//   DrawLine            fills a segment as the quad its corners give
//   PlaceholderColour   a stable colour (a hue) for a key, for what has no picture of its own

#include "platform/Core/Color.h"
#include "platform/Core/Vector.h"
#include "platform/Render/Image.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Platform::Render {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    constexpr bool operator==(const PixelRect&) const = default;
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
    constexpr int Right() const { return x + width; }
    constexpr int Bottom() const { return y + height; }
    // The common part (empty when they do not meet).
    static PixelRect Intersect(PixelRect a, PixelRect b);
    static PixelRect Of(const Image& image) { return {0, 0, image.Width(), image.Height()}; }
};

struct Quad {
    Core::Vector2 origin;
    Core::Vector2 edgeU; // the texture's x direction
    Core::Vector2 edgeV; // the texture's y direction (down the rows)

    // The axis-aligned rectangle x, y, w, h.
    static constexpr Quad Rect(float x, float y, float w, float h) { return {{x, y}, {w, 0}, {0, h}}; }
    constexpr Core::Vector2 At(float u, float v) const { return origin + edgeU * u + edgeV * v; }
};

enum class Sampling { Nearest, Bilinear };

// Columns x0..x1 of rows y0..y1 (inclusive); empty when x0 > x1 or y0 > y1.
struct TexelBlock {
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
    constexpr bool IsEmpty() const { return x0 > x1 || y0 > y1; }
};

// For each row of a texture, the first and the last column whose texel is not clear (first above
// last on a row all clear). A textured span whose ends read clear texels alone leaves them out
// before it is walked (they change no pixel). It belongs to the texture it was made from while that
// is unchanged: a screen works it out once a frame for each large picture it draws.
struct TextureInk {
    std::vector<int32_t> first, last;
    static TextureInk Of(const Image& texture);
};

// Blocks of opaque texels round a texture's middle: the largest found, and a wider and a taller one
// where they reach past it (together they cover more of a round picture). The search reads a bounded
// number of texels, so the blocks of a large picture may be smaller than its opaque part.
std::array<TexelBlock, 3> OpaqueBlocks(const Image& texture);

// The pixels that items drawn later paint over with an opaque colour (one that does not depend on
// what is below), row by row: what they hide never shows, so it is left out before it is drawn.
// Items are named by their place in the draw order; the pixels marked by item k are hidden from
// every item before k and from none after it, so a picture is the same with or without them.
class HiddenPixels {
public:
    // Of the rows top .. top + rows - 1 (what is asked of other rows is shown).
    HiddenPixels(int top = 0, int rows = 0) : top_(top), rows_(std::max(0, rows)) {}
    // Marks the pixels whose centres lie inside any of `quads` (at most four; more mark nothing) and
    // inside `clip` as painted opaque by item `order` (quads of one item that meet on a row make one
    // run there).
    void Add(int order, std::span<const Quad> quads, PixelRect clip);
    // Done adding: sorts the runs for asking.
    void Seal();
    bool IsEmpty() const { return runs_.empty(); }
    // draw(from, to) for each run of the pixels [first, last) of row y that item `order` still shows.
    template <typename Draw>
    void Visible(int order, int y, int first, int last, Draw&& draw) const {
        const int row = y - top_;
        if (row < 0 || row >= rows_ || rowStarts_.empty()) {
            draw(first, last);
            return;
        }
        int at = first;
        // A row's runs are sorted by their first pixel: one pass leaves the gaps between them.
        const Run* end = runs_.data() + rowStarts_[static_cast<size_t>(row) + 1];
        for (const Run* r = runs_.data() + rowStarts_[static_cast<size_t>(row)]; r != end && at < last; ++r) {
            if (r->order <= order || r->last <= at)
                continue;
            if (r->first >= last)
                break;
            if (r->first > at)
                draw(at, r->first);
            at = r->last;
        }
        if (at < last)
            draw(at, last);
    }

private:
    struct Run {
        int row, order, first, last;
    };
    int top_, rows_;
    std::vector<Run> runs_;
    std::vector<uint32_t> rowStarts_; // runs_[rowStarts_[r], rowStarts_[r + 1]) are those of row top + r
};

struct Paint {
    Core::Color tint = Core::Color::White();
    // Null: the quad is the tint alone.
    const Image* texture = nullptr;
    Sampling sampling = Sampling::Bilinear;
    // The part of the texture spread over the quad, as shares of its size (u right, v down).
    Core::Vector2 uvMin{0, 0};
    Core::Vector2 uvMax{1, 1};
    // Multiplies the alpha of everything drawn (a canvas group's alpha).
    float groupAlpha = 1;
    // The texture's ink, when known (null: not used).
    const TextureInk* ink = nullptr;
    // What items drawn later hide (null: nothing), and this item's place in the draw order.
    const HiddenPixels* hidden = nullptr;
    int order = 0;
};

void FillQuad(Image& target, const Quad& quad, const Paint& paint, PixelRect clip);
// The same quad one pixel at a time, each sample straight from the texture: slow, kept as the measure
// FillQuad is held to (the same pixels covered, colours within one unit a channel).
void FillQuadPlain(Image& target, const Quad& quad, const Paint& paint, PixelRect clip);

// The quad with its corners rounded by `radius` pixels (at most half its shorter side: a pill), the
// outline's coverage spread over `softness` pixels (1: a crisp anti-aliased edge; more: a soft shadow
// that reaches softness / 2 past the quad). Its edges are taken as square to each other. Nothing
// outside `clip` is touched.
void FillRoundedQuad(Image& target, const Quad& quad, float radius, const Paint& paint, PixelRect clip,
                     float softness = 1);

// `coverage` holds `height` rows of `stride` bytes; the bitmap's top-left pixel lands on (x, y).
void BlitCoverage(Image& target, std::span<const uint8_t> coverage, int width, int height, int stride, int x,
                  int y, Core::Color colour, PixelRect clip, float groupAlpha = 1);

struct LineSegment {
    Core::Vector2 from, to;
    float fromWidth = 1, toWidth = 1;
    Core::Color fromColour = Core::Color::White(), toColour = Core::Color::White();

    // The four corners: from + n, to + n, to - n, from - n (n the half-width normal at each end).
    std::array<Core::Vector2, 4> Corners() const;
};

// The colour runs from fromColour to toColour along the segment. A segment of length 0 draws nothing.
void DrawLine(Image& target, const LineSegment& line, PixelRect clip, float groupAlpha = 1);

// The same key gives the same colour in every run; opaque, mid-bright and saturated enough to tell
// neighbours apart.
Core::Color PlaceholderColour(std::string_view key);

Rgba8 ToRgba8(Core::Color colour);
Core::Color ToColour(Rgba8 pixel);

// Source-over of a straight-alpha colour (channels 0..1) onto one pixel.
void BlendPixel(Rgba8& destination, float r, float g, float b, float a);

} // namespace Platform::Render
