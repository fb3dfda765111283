#include "platform/Render/Raster.h"

#include "platform/Render/RasterPixels.h"
#include "platform/Render/TexturedSpans.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform::Render {
namespace {

using Core::Color;
using Core::Vector2;

uint8_t ToByte(float v) {
    if (!(v > 0))
        return 0;
    if (v >= 1)
        return 255;
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

using Pixels::BlendBytes;
using Pixels::Div255;

// The pixel columns [first, last) of a row whose centres xc satisfy lo <= xc < hi.
void ColumnsOf(double lo, double hi, int& first, int& last) {
    first = static_cast<int>(std::ceil(lo - 0.5));
    last = static_cast<int>(std::ceil(hi - 0.5));
}

// Narrows [lo, hi) to where 0 <= a + s * xc < 1.
void NarrowUnit(double a, double s, double& lo, double& hi) {
    if (s == 0) {
        if (a < 0 || a >= 1)
            hi = lo - 1; // empty
        return;
    }
    double x0 = -a / s;
    double x1 = (1 - a) / s;
    if (s < 0)
        std::swap(x0, x1);
    lo = std::max(lo, x0);
    hi = std::min(hi, x1);
}

// The texel at texture position (sx, sy) in texel units, sx in [0, width], sy in [0, height].
Pixels::Texel SampleTexture(const Image& image, Sampling sampling, float sx, float sy) {
    if (sampling == Sampling::Nearest)
        return Pixels::Fetch(image, static_cast<int>(sx), static_cast<int>(sy));
    // Centres of texels sit at half steps; +1 keeps the truncation a floor down to -1.
    sx -= 0.5f;
    sy -= 0.5f;
    int x0 = static_cast<int>(sx + 1) - 1;
    int y0 = static_cast<int>(sy + 1) - 1;
    uint32_t fx = static_cast<uint32_t>((sx - x0) * 256), fy = static_cast<uint32_t>((sy - y0) * 256);
    return Pixels::SampleBetween(image, x0, y0, std::min<uint32_t>(fx, 256), std::min<uint32_t>(fy, 256));
}

} // namespace

PixelRect PixelRect::Intersect(PixelRect a, PixelRect b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Bottom(), b.Bottom());
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rgba8 ToRgba8(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color ToColour(Rgba8 p) {
    return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f};
}

void BlendPixel(Rgba8& d, float r, float g, float b, float a) {
    BlendBytes(d, ToByte(r), ToByte(g), ToByte(b), ToByte(a));
}

namespace {

// One row's span of a quad: the pixels [first, last) of row y, and u, v at pixel centre x = 0 with
// their steps per pixel.
struct QuadSpan {
    int y, first, last;
    double u0, v0, dudx, dvdx;
};

// Calls span(QuadSpan) for every row of the quad inside the clip, its columns cut to the quad's edges
// and the clip.
template <typename Span>
void ForEachSpan(const Quad& q, PixelRect clip, Span&& span) {
    double det = static_cast<double>(q.edgeU.x) * q.edgeV.y - static_cast<double>(q.edgeV.x) * q.edgeU.y;
    if (std::abs(det) < 1e-9)
        return;
    // Bounding rows of the four corners.
    Vector2 c[4] = {q.At(0, 0), q.At(1, 0), q.At(0, 1), q.At(1, 1)};
    float minY = c[0].y, maxY = c[0].y;
    for (auto& p : c) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    int rowFirst = std::max(clip.y, static_cast<int>(std::floor(std::max(minY, -1e8f))));
    int rowLast = std::min(clip.Bottom(), static_cast<int>(std::ceil(std::min(maxY, 1e8f))) + 1);
    // u, v of a point: the inverse of [edgeU edgeV].
    double dudx = q.edgeV.y / det, dudy = -q.edgeV.x / det;
    double dvdx = -q.edgeU.y / det, dvdy = q.edgeU.x / det;
    // An upright quad's u does not change down a column and its v not along a row, so every row it
    // covers has the same columns: cut once, each row only asked whether its v lies inside.
    const bool upright = q.edgeU.y == 0 && q.edgeV.x == 0;
    bool uprightCut = false;
    int uprightFirst = 0, uprightLast = 0;
    for (int y = rowFirst; y < rowLast; ++y) {
        double dy = y + 0.5 - q.origin.y;
        // At xc = 0: u = u0, v = v0.
        double u0 = dudx * (0 - q.origin.x) + dudy * dy;
        double v0 = dvdx * (0 - q.origin.x) + dvdy * dy;
        if (upright && uprightCut) {
            // dvdx is 0 here: the row is inside or not.
            if (v0 < 0 || v0 >= 1 || uprightFirst >= uprightLast)
                continue;
            span(QuadSpan{y, uprightFirst, uprightLast, u0, v0, dudx, dvdx});
            continue;
        }
        double lo = -1e18, hi = 1e18;
        NarrowUnit(u0, dudx, lo, hi);
        if (upright) {
            if (v0 < 0 || v0 >= 1)
                continue;
            uprightCut = true;
        }
        NarrowUnit(v0, dvdx, lo, hi);
        int first = 0, last = 0;
        if (hi > lo) {
            lo = std::max(lo, static_cast<double>(clip.x) - 1);
            hi = std::min(hi, static_cast<double>(clip.Right()) + 1);
        }
        if (hi > lo) {
            ColumnsOf(lo, hi, first, last);
            first = std::max(first, clip.x);
            last = std::min(last, clip.Right());
        }
        uprightFirst = first, uprightLast = last;
        if (first >= last)
            continue;
        span(QuadSpan{y, first, last, u0, v0, dudx, dvdx});
    }
}

// The solid colour of a quad without a texture along one span.
void FillSolid(Rgba8* row, int first, int last, Rgba8 solid, uint32_t a8) {
    if (a8 >= 255) {
        std::fill(row + first, row + last, solid);
        return;
    }
    int x = first;
#if defined(__SSE2__)
    // Four opaque pixels at a time: BlendBytes' mix onto an opaque pixel, Div255(c * a + below *
    // (255 - a)), in 16-bit lanes; the pixels stay opaque.
    if (a8 > 0) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        const auto c = [&](int i) { return static_cast<short>(i * a8); };
        const __m128i colour =
            _mm_setr_epi16(c(solid.r), c(solid.g), c(solid.b), 0, c(solid.r), c(solid.g), c(solid.b), 0);
        const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - a8));
        const auto mix = [&](__m128i below) {
            __m128i v =
                _mm_add_epi16(_mm_add_epi16(colour, _mm_mullo_epi16(below, keep)), _mm_set1_epi16(128));
            return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
        };
        for (; x + 4 <= last; x += 4) {
            const __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(below, alphaBits), alphaBits)) != 0xFFFF) {
                for (int i = 0; i < 4; ++i)
                    BlendBytes(row[x + i], solid.r, solid.g, solid.b, a8);
                continue;
            }
            const __m128i out =
                _mm_packus_epi16(mix(_mm_unpacklo_epi8(below, zero)), mix(_mm_unpackhi_epi8(below, zero)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_or_si128(out, alphaBits));
        }
    }
#endif
    for (; x < last; ++x)
        BlendBytes(row[x], solid.r, solid.g, solid.b, a8);
}

struct QuadPaint {
    float groupAlpha;
    Rgba8 solid;  // the tint's colour, opaque: a solid quad's colour, a textured one's factor
    uint32_t a8;  // the tint's alpha times the group alpha
    bool visible; // false: nothing to draw
};

QuadPaint PaintOf(const Paint& paint) {
    QuadPaint p;
    p.groupAlpha = std::clamp(paint.groupAlpha, 0.0f, 1.0f);
    const Color tint = paint.tint;
    p.solid = ToRgba8({tint.r, tint.g, tint.b, 1});
    p.a8 = ToByte(tint.a * p.groupAlpha);
    p.visible = p.groupAlpha > 0 && tint.a > 0;
    return p;
}

// Fixed point with 32 fraction bits, kept far inside the range of 64 bits.
int64_t Fixed(double v) {
    // Rounded half away from zero (as llround, without the call): the whole part, then the fraction
    // left, which the subtraction gives exactly.
    const double x = std::clamp(v, -1e9, 1e9) * 4294967296.0;
    if (std::isnan(x))
        return std::llround(x);
    int64_t whole = static_cast<int64_t>(x);
    const double rest = x - static_cast<double>(whole);
    whole += (rest >= 0.5) - (rest <= -0.5);
    return whole;
}

// Asks for the first and the last pixels a few rows below the span to be read into the cache: the
// next spans of a quad lie there, and the processor does not guess a jump from row to row by itself;
// once a row's ends are asked for it follows the rest (asking for every line of it kept the loads
// waiting on each other).
void PrefetchAhead(const Image& target, const QuadSpan& s) {
    constexpr int RowsAhead = 2;
    const int y = s.y + RowsAhead;
    if (y >= target.Height())
        return;
    __builtin_prefetch(target.Row(y) + s.first, 1);
    __builtin_prefetch(target.Row(y) + s.last - 1, 1);
}

} // namespace

namespace {

// The blocks of opaque texels grown round the middle row (`across` false) or column (true): each
// row's (column's) run of opaque texels through the middle column (row), narrowed as rows are taken
// two at a time, one each side, while any is left. Returns the largest and the largest of at most
// three quarters of its height (a wider one).
std::array<TexelBlock, 2> GrownBlocks(const Image& texture, bool across) {
    const int w = across ? texture.Height() : texture.Width(),
              h = across ? texture.Width() : texture.Height();
    const auto opaque = [&](int x, int y) { return (across ? texture.At(y, x) : texture.At(x, y)).a == 255; };
    const int cx = w / 2, cy = h / 2;
    const auto runOf = [&](int y, int& from, int& to) {
        from = cx, to = cx - 1;
        if (!opaque(cx, y))
            return;
        while (from > 0 && opaque(from - 1, y))
            --from;
        to = cx;
        while (to + 1 < w && opaque(to + 1, y))
            ++to;
    };
    struct Grown {
        int from, to;
    };
    std::vector<Grown> grown;
    int from = 0, to = -1;
    runOf(cy, from, to);
    // The texels read, about: a large opaque picture stops growing its blocks when they are many.
    constexpr int64_t MostRead = 1 << 16;
    int64_t read = 0;
    for (int k = 0; from <= to; ++k) {
        grown.push_back({from, to});
        if (cy - k - 1 < 0 || cy + k + 1 >= h || read > MostRead)
            break;
        int a0 = 0, a1 = 0, b0 = 0, b1 = 0;
        runOf(cy - k - 1, a0, a1);
        runOf(cy + k + 1, b0, b1);
        read += static_cast<int64_t>(a1 - a0 + 2) + (b1 - b0 + 2);
        from = std::max({from, a0, b0});
        to = std::min({to, a1, b1});
    }
    const auto best = [&](size_t most) {
        TexelBlock block;
        int64_t area = 0;
        for (size_t k = 0; k < grown.size() && k <= most; ++k) {
            const int64_t here =
                static_cast<int64_t>(grown[k].to - grown[k].from + 1) * static_cast<int64_t>(2 * k + 1);
            if (here > area) {
                area = here;
                const int k32 = static_cast<int>(k);
                block = across ? TexelBlock{cy - k32, cy + k32, grown[k].from, grown[k].to}
                               : TexelBlock{grown[k].from, grown[k].to, cy - k32, cy + k32};
            }
        }
        return block;
    };
    const TexelBlock largest = best(grown.size());
    if (largest.IsEmpty())
        return {};
    const size_t height = static_cast<size_t>(across ? largest.x1 - largest.x0 : largest.y1 - largest.y0) / 2;
    return {largest, best(height * 3 / 4)};
}

bool Holds(const TexelBlock& outer, const TexelBlock& inner) {
    return inner.IsEmpty() ||
           (outer.x0 <= inner.x0 && inner.x1 <= outer.x1 && outer.y0 <= inner.y0 && inner.y1 <= outer.y1);
}

} // namespace

std::array<TexelBlock, 3> OpaqueBlocks(const Image& texture) {
    if (texture.IsEmpty())
        return {};
    const auto rows = GrownBlocks(texture, false), columns = GrownBlocks(texture, true);
    std::array<TexelBlock, 3> blocks{rows[0], rows[1], columns[1]};
    if (Holds(blocks[0], blocks[1]))
        blocks[1] = {};
    if (Holds(blocks[0], blocks[2]))
        blocks[2] = {};
    return blocks;
}

TextureInk TextureInk::Of(const Image& texture) {
    TextureInk ink;
    const int w = texture.Width(), h = texture.Height();
    ink.first.resize(static_cast<size_t>(h));
    ink.last.resize(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const Rgba8* row = texture.Row(y);
        int first = 0, last = w - 1;
        while (first < w && row[first].a == 0)
            ++first;
        while (last > first && row[last].a == 0)
            --last;
        if (first == w)
            last = -1;
        ink.first[static_cast<size_t>(y)] = first;
        ink.last[static_cast<size_t>(y)] = last;
    }
    return ink;
}

namespace {

// The crossings of a row's centre line with the outline of a convex quad, edge by edge.
struct QuadRows {
    struct Edge {
        double y0, y1, x0, slope;
    };
    Edge edges[4];
    int count = 0;
    int rowFirst = 0, rowLast = 0; // the rows whose centre lines lie inside

    // False for a quad not worth the asking (flat, or not finite).
    bool Of(const Quad& quad) {
        const Vector2 c[4] = {quad.At(0, 0), quad.At(1, 0), quad.At(1, 1), quad.At(0, 1)};
        float minY = c[0].y, maxY = c[0].y;
        for (const Vector2& p : c) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::abs(p.x) > 1e8f || std::abs(p.y) > 1e8f)
                return false;
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        if (maxY - minY < 1)
            return false;
        count = 0;
        for (int i = 0; i < 4; ++i) {
            const Vector2 p = c[i], q = c[(i + 1) % 4];
            if (p.y == q.y)
                continue;
            const Vector2 top = p.y < q.y ? p : q, bottom = p.y < q.y ? q : p;
            edges[count++] = {top.y, bottom.y, top.x,
                              (static_cast<double>(bottom.x) - top.x) /
                                  (static_cast<double>(bottom.y) - top.y)};
        }
        // The rows of the top and bottom corners are left out (the runs need only hide no more than
        // the quad covers).
        rowFirst = static_cast<int>(std::ceil(minY));
        rowLast = static_cast<int>(std::floor(maxY));
        return true;
    }
    // The pixels [first, last) of row y whose centres lie strictly inside; false when none do.
    bool Row(int y, int& first, int& last) const {
        if (y < rowFirst || y >= rowLast)
            return false;
        const double yc = y + 0.5;
        double lo = 1e18, hi = -1e18;
        for (int i = 0; i < count; ++i) {
            const Edge& e = edges[i];
            if (yc < e.y0 || yc > e.y1)
                continue;
            const double x = e.x0 + (yc - e.y0) * e.slope;
            lo = std::min(lo, x), hi = std::max(hi, x);
        }
        if (!(hi > lo))
            return false;
        first = static_cast<int>(std::floor(lo - 0.5)) + 1;
        last = static_cast<int>(std::ceil(hi - 0.5));
        return first < last;
    }
};

} // namespace

void HiddenPixels::Add(int order, std::span<const Quad> quads, PixelRect clip) {
    clip = PixelRect::Intersect(clip, {clip.x, top_, clip.width, rows_});
    constexpr size_t Most = 4;
    if (clip.IsEmpty() || quads.empty() || quads.size() > Most)
        return;
    QuadRows shapes[Most];
    size_t count = 0;
    int rowFirst = clip.Bottom(), rowLast = clip.y;
    for (const Quad& q : quads)
        if (shapes[count].Of(q)) {
            rowFirst = std::min(rowFirst, shapes[count].rowFirst);
            rowLast = std::max(rowLast, shapes[count].rowLast);
            ++count;
        }
    rowFirst = std::max(rowFirst, clip.y);
    rowLast = std::min(rowLast, clip.Bottom());
    for (int y = rowFirst; y < rowLast; ++y) {
        // This row's runs of the quads, those that meet made one.
        std::pair<int, int> row[Most];
        size_t n = 0;
        for (size_t i = 0; i < count; ++i) {
            int first = 0, last = 0;
            if (!shapes[i].Row(y, first, last))
                continue;
            first = std::max(first, clip.x), last = std::min(last, clip.Right());
            if (first < last)
                row[n++] = {first, last};
        }
        for (size_t i = 1; i < n; ++i)
            for (size_t j = i; j > 0 && row[j] < row[j - 1]; --j)
                std::swap(row[j], row[j - 1]);
        for (size_t i = 0; i < n;) {
            std::pair<int, int> run = row[i++];
            while (i < n && row[i].first <= run.second)
                run.second = std::max(run.second, row[i++].second);
            runs_.push_back({y - top_, order, run.first, run.second});
        }
    }
    rowStarts_.clear();
}

void HiddenPixels::Seal() {
    if (runs_.empty())
        return;
    // Counted into their rows, then each row's few sorted by their first pixel.
    rowStarts_.assign(static_cast<size_t>(rows_) + 1, 0);
    for (const Run& r : runs_)
        ++rowStarts_[static_cast<size_t>(r.row) + 1];
    for (size_t y = 1; y < rowStarts_.size(); ++y)
        rowStarts_[y] += rowStarts_[y - 1];
    std::vector<Run> sorted(runs_.size());
    std::vector<uint32_t> at(rowStarts_.begin(), rowStarts_.end() - 1);
    for (const Run& r : runs_)
        sorted[at[static_cast<size_t>(r.row)]++] = r;
    // A row holds a few: sorted by insertion.
    for (size_t y = 0; y + 1 < rowStarts_.size(); ++y)
        for (uint32_t i = rowStarts_[y] + 1; i < rowStarts_[y + 1]; ++i)
            for (uint32_t j = i; j > rowStarts_[y] && sorted[j].first < sorted[j - 1].first; --j)
                std::swap(sorted[j], sorted[j - 1]);
    runs_ = std::move(sorted);
}

void FillQuad(Image& target, const Quad& q, const Paint& paint, PixelRect clip) {
    clip = PixelRect::Intersect(clip, PixelRect::Of(target));
    const QuadPaint qp = PaintOf(paint);
    if (clip.IsEmpty() || !qp.visible)
        return;
    const HiddenPixels* hidden = paint.hidden && !paint.hidden->IsEmpty() ? paint.hidden : nullptr;
    if (!paint.texture || paint.texture->IsEmpty()) {
        ForEachSpan(q, clip, [&](const QuadSpan& s) {
            Rgba8* row = target.Row(s.y);
            if (!hidden) {
                FillSolid(row, s.first, s.last, qp.solid, qp.a8);
                return;
            }
            hidden->Visible(paint.order, s.y, s.first, s.last,
                            [&](int from, int to) { FillSolid(row, from, to, qp.solid, qp.a8); });
        });
        return;
    }
    const Image& texture = *paint.texture;
    Spans::TextureSpan span;
    span.texture = &texture;
    span.ink = paint.ink && paint.ink->first.size() == static_cast<size_t>(texture.Height()) &&
                       paint.ink->last.size() == static_cast<size_t>(texture.Height())
                   ? paint.ink
                   : nullptr;
    span.bilinear = paint.sampling == Sampling::Bilinear;
    span.colour = qp.solid;
    span.alpha = qp.a8;
    // Texel position = (uvMin + u * uvSpan) * size, u and v linear in the pixel centre.
    const double texW = texture.Width(), texH = texture.Height();
    const double spanX = static_cast<double>(paint.uvMax.x) - paint.uvMin.x;
    const double spanY = static_cast<double>(paint.uvMax.y) - paint.uvMin.y;
    const double back = span.bilinear ? 0.5 : 0;
    // The steps are the quad's; an upright quad's rows also share their first column's texel column.
    bool stepsKnown = false;
    double lastU0 = 0;
    int lastFirst = 0;
    ForEachSpan(q, clip, [&](const QuadSpan& s) {
        const double xc = s.first + 0.5;
        if (!stepsKnown || s.u0 != lastU0 || s.first != lastFirst)
            span.sx = Fixed((paint.uvMin.x + (s.u0 + s.dudx * xc) * spanX) * texW - back);
        span.sy = Fixed((paint.uvMin.y + (s.v0 + s.dvdx * xc) * spanY) * texH - back);
        if (!stepsKnown) {
            span.dsx = Fixed(s.dudx * spanX * texW);
            span.dsy = Fixed(s.dvdx * spanY * texH);
        }
        stepsKnown = true;
        lastU0 = s.u0;
        lastFirst = s.first;
        PrefetchAhead(target, s);
        Rgba8* row = target.Row(s.y);
        if (!hidden) {
            Spans::Draw(row + s.first, s.last - s.first, span);
            return;
        }
        // The runs left start at the positions the whole span's walk would reach there (the first
        // moved on by whole steps), so they draw the same bytes.
        hidden->Visible(paint.order, s.y, s.first, s.last, [&](int from, int to) {
            Spans::TextureSpan part = span;
            const auto skipped = static_cast<uint64_t>(from - s.first);
            part.sx = static_cast<int64_t>(static_cast<uint64_t>(span.sx) +
                                           skipped * static_cast<uint64_t>(span.dsx));
            part.sy = static_cast<int64_t>(static_cast<uint64_t>(span.sy) +
                                           skipped * static_cast<uint64_t>(span.dsy));
            Spans::Draw(row + from, to - from, part);
        });
    });
}

void FillQuadPlain(Image& target, const Quad& q, const Paint& paint, PixelRect clip) {
    clip = PixelRect::Intersect(clip, PixelRect::Of(target));
    const QuadPaint qp = PaintOf(paint);
    if (clip.IsEmpty() || !qp.visible)
        return;
    const Vector2 uvSpan = paint.uvMax - paint.uvMin;
    ForEachSpan(q, clip, [&](const QuadSpan& s) {
        Rgba8* row = target.Row(s.y);
        if (!paint.texture) {
            FillSolid(row, s.first, s.last, qp.solid, qp.a8);
            return;
        }
        const Image& texture = *paint.texture;
        const float texW = static_cast<float>(texture.Width()), texH = static_cast<float>(texture.Height());
        float u = static_cast<float>(s.u0 + s.dudx * (s.first + 0.5)),
              v = static_cast<float>(s.v0 + s.dvdx * (s.first + 0.5));
        const float du = static_cast<float>(s.dudx), dv = static_cast<float>(s.dvdx);
        for (int x = s.first; x < s.last; ++x, u += du, v += dv) {
            float uc = std::min(std::max(u, 0.0f), 1.0f), vc = std::min(std::max(v, 0.0f), 1.0f);
            Pixels::Texel t = SampleTexture(texture, paint.sampling, (paint.uvMin.x + uc * uvSpan.x) * texW,
                                            (paint.uvMin.y + vc * uvSpan.y) * texH);
            BlendBytes(row[x], Div255(t.r * qp.solid.r), Div255(t.g * qp.solid.g), Div255(t.b * qp.solid.b),
                       Div255(t.a * qp.a8));
        }
    });
}

#if defined(__SSE2__)
namespace {

// Four of the `count` pixels at a time while four are left, under their coverage `src`: onto opaque pixels
// BlendBytes' mix, Div255(c * a + below * (255 - a)) with a = Div255(a8 * coverage), which is the colour
// itself at a = 255 and the pixel below at a = 0, in 16-bit lanes; four pixels not all opaque take the
// one-pixel blend. Returns where it stopped.
int BlitCoverageOpaque(Rgba8* row, const uint8_t* src, int count, Rgba8 c, uint32_t a8) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i colour = _mm_setr_epi16(c.r, c.g, c.b, 0, c.r, c.g, c.b, 0);
    const __m128i alpha = _mm_set1_epi16(static_cast<short>(a8));
    const __m128i most = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    const auto div255 = [&](__m128i v) {
        v = _mm_add_epi16(v, half);
        return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
    };
    const auto mix = [&](__m128i cover, __m128i below) {
        const __m128i a = div255(_mm_mullo_epi16(cover, alpha));
        return div255(
            _mm_add_epi16(_mm_mullo_epi16(colour, a), _mm_mullo_epi16(below, _mm_sub_epi16(most, a))));
    };
    int px = 0;
    for (; px + 4 <= count; px += 4) {
        uint32_t bits;
        std::memcpy(&bits, src + px, 4);
        if (bits == 0)
            continue;
        const __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + px));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(below, alphaBits), alphaBits)) != 0xFFFF) {
            for (int i = 0; i < 4; ++i)
                if (src[px + i])
                    BlendBytes(row[px + i], c.r, c.g, c.b, Div255(a8 * src[px + i]));
            continue;
        }
        // Each pixel's coverage in the four lanes of its channels.
        __m128i cover = _mm_cvtsi32_si128(static_cast<int>(bits));
        cover = _mm_unpacklo_epi8(cover, cover);
        cover = _mm_unpacklo_epi16(cover, cover);
        const __m128i out =
            _mm_packus_epi16(mix(_mm_unpacklo_epi8(cover, zero), _mm_unpacklo_epi8(below, zero)),
                             mix(_mm_unpackhi_epi8(cover, zero), _mm_unpackhi_epi8(below, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + px), _mm_or_si128(out, alphaBits));
    }
    return px;
}

} // namespace
#endif

void BlitCoverage(Image& target, std::span<const uint8_t> coverage, int width, int height, int stride, int x,
                  int y, Color colour, PixelRect clip, float groupAlpha) {
    clip = PixelRect::Intersect(clip, PixelRect::Of(target));
    PixelRect area = PixelRect::Intersect(clip, {x, y, width, height});
    const uint32_t a8 = ToByte(colour.a * std::clamp(groupAlpha, 0.0f, 1.0f));
    const Rgba8 c = ToRgba8({colour.r, colour.g, colour.b, 1});
    if (area.IsEmpty() || a8 == 0 || width <= 0 || height <= 0 || stride < width ||
        coverage.size() < static_cast<size_t>(stride) * (height - 1) + width)
        return;
    for (int py = area.y; py < area.Bottom(); ++py) {
        // The coverage and the pixels from the area's first column on.
        const uint8_t* src = coverage.data() + static_cast<size_t>(py - y) * stride + (area.x - x);
        Rgba8* row = target.Row(py) + area.x;
        int px = 0;
#if defined(__SSE2__)
        px = BlitCoverageOpaque(row, src, area.width, c, a8);
#endif
        for (; px < area.width; ++px) {
            uint8_t cov = src[px];
            if (cov)
                BlendBytes(row[px], c.r, c.g, c.b, Div255(a8 * cov));
        }
    }
}

std::array<Vector2, 4> LineSegment::Corners() const {
    Vector2 d = to - from;
    float length = d.Length();
    if (length <= 0)
        return {from, from, from, from};
    Vector2 n{-d.y / length, d.x / length};
    Vector2 a = n * (fromWidth * 0.5f), b = n * (toWidth * 0.5f);
    return {from + a, to + b, to - b, from - a};
}

void DrawLine(Image& target, const LineSegment& line, PixelRect clip, float groupAlpha) {
    clip = PixelRect::Intersect(clip, PixelRect::Of(target));
    groupAlpha = std::clamp(groupAlpha, 0.0f, 1.0f);
    Vector2 d = line.to - line.from;
    double lengthSq = static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y;
    if (clip.IsEmpty() || groupAlpha <= 0 || lengthSq <= 0)
        return;
    auto corners = line.Corners();
    float minY = corners[0].y, maxY = corners[0].y;
    for (auto& p : corners) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Orientation of the corner loop, so "inside" is the same side of every edge.
    double area = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector2 &p = corners[i], &q = corners[(i + 1) % 4];
        area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    if (area == 0)
        return;
    double sign = area > 0 ? 1 : -1;
    int rowFirst = std::max(clip.y, static_cast<int>(std::floor(minY)));
    int rowLast = std::min(clip.Bottom(), static_cast<int>(std::ceil(maxY)) + 1);
    for (int y = rowFirst; y < rowLast; ++y) {
        double yc = y + 0.5;
        double lo = -1e18, hi = 1e18;
        // Each edge p->q: sign * cross(q - p, pt - p) >= 0 inside; linear in xc.
        for (int i = 0; i < 4; ++i) {
            const Vector2 &p = corners[i], &q = corners[(i + 1) % 4];
            double ex = q.x - p.x, ey = q.y - p.y;
            // cross = ex * (yc - p.y) - ey * (xc - p.x) = a + s * xc
            double a = sign * (ex * (yc - p.y) + ey * p.x);
            double s = sign * -ey;
            if (s == 0) {
                if (a < 0)
                    hi = lo - 1;
            } else if (s > 0) {
                lo = std::max(lo, -a / s);
            } else {
                hi = std::min(hi, -a / s);
            }
        }
        if (hi <= lo)
            continue;
        int first, last;
        ColumnsOf(lo, hi, first, last);
        first = std::max(first, clip.x);
        last = std::min(last, clip.Right());
        Rgba8* row = target.Row(y);
        for (int x = first; x < last; ++x) {
            double t = ((x + 0.5 - line.from.x) * d.x + (yc - line.from.y) * d.y) / lengthSq;
            Color c =
                Color::Lerp(line.fromColour, line.toColour, static_cast<float>(std::clamp(t, 0.0, 1.0)));
            BlendPixel(row[x], c.r, c.g, c.b, c.a * groupAlpha);
        }
    }
}

Color PlaceholderColour(std::string_view key) {
    // FNV-1a: the same in every run and on every machine.
    uint32_t h = 2166136261u;
    for (unsigned char ch : key) {
        h ^= ch;
        h *= 16777619u;
    }
    float hue = static_cast<float>(h % 360u);
    const float s = 0.55f, v = 0.85f;
    float c = v * s;
    float hp = hue / 60.0f;
    float x = c * (1 - std::abs(std::fmod(hp, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hp)) {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    default:
        r = c, b = x;
        break;
    }
    float m = v - c;
    return {r + m, g + m, b + m, 1};
}

// Coverage of a pixel at signed distance `d` (pixels, negative inside) from a shape's edge, the edge
// spread over `softness` pixels.
inline float EdgeCoverage(float d, float softness) {
    float t = std::clamp(0.5f - d / softness, 0.0f, 1.0f);
    return softness <= 1 ? t : t * t * (3 - 2 * t);
}

void FillRoundedQuad(Image& target, const Quad& q, float radius, const Paint& paint, PixelRect clip,
                     float softness) {
    clip = PixelRect::Intersect(clip, PixelRect::Of(target));
    const float groupAlpha = std::clamp(paint.groupAlpha, 0.0f, 1.0f);
    const float lenU = q.edgeU.Length(), lenV = q.edgeV.Length();
    const double det =
        static_cast<double>(q.edgeU.x) * q.edgeV.y - static_cast<double>(q.edgeV.x) * q.edgeU.y;
    if (clip.IsEmpty() || groupAlpha <= 0 || paint.tint.a <= 0 || std::abs(det) < 1e-9 || !(lenU > 0) ||
        !(lenV > 0) || !std::isfinite(radius) || !std::isfinite(softness))
        return;
    softness = std::clamp(softness, 1.0f, 4096.0f);
    const float halfW = lenU / 2, halfH = lenV / 2;
    radius = std::clamp(radius, 0.0f, std::min(halfW, halfH));
    // The area the shape (and its soft edge) may touch.
    const float reach = softness / 2 + 1;
    Vector2 c[4] = {q.At(0, 0), q.At(1, 0), q.At(0, 1), q.At(1, 1)};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c)
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
    const int ix0 = whole(std::floor(x0 - reach)), iy0 = whole(std::floor(y0 - reach));
    const PixelRect area = PixelRect::Intersect(
        clip, {ix0, iy0, whole(std::ceil(x1 + reach)) - ix0, whole(std::ceil(y1 + reach)) - iy0});
    if (area.IsEmpty())
        return;
    // u, v of a point (the inverse of [edgeU edgeV]), then pixels along each edge.
    const double dudx = q.edgeV.y / det, dudy = -q.edgeV.x / det;
    const double dvdx = -q.edgeU.y / det, dvdy = q.edgeU.x / det;
    const Color tint = paint.tint;
    const Rgba8 solid = ToRgba8({tint.r, tint.g, tint.b, 1});
    const uint32_t a8 = ToByte(tint.a * groupAlpha);
    const Vector2 uvSpan = paint.uvMax - paint.uvMin;
    const float innerW = halfW - radius, innerH = halfH - radius;
    // The pixel at column x of row y (dy from the origin), by its distance to the outline.
    const auto pixel = [&](Rgba8* row, int x, double dy) {
        const double dx = x + 0.5 - q.origin.x;
        const float u = static_cast<float>(dudx * dx + dudy * dy),
                    v = static_cast<float>(dvdx * dx + dvdy * dy);
        // Distance to the rounded outline, negative inside.
        const float px = std::abs(u * lenU - halfW) - innerW, py = std::abs(v * lenV - halfH) - innerH;
        float d;
        if (px <= 0 || py <= 0)
            d = std::max(px, py) - radius;
        else
            d = std::sqrt(px * px + py * py) - radius;
        const float cover = EdgeCoverage(d, softness);
        if (cover <= 0)
            return;
        uint32_t r = solid.r, g = solid.g, b = solid.b, a = a8;
        if (paint.texture) {
            const Image& texture = *paint.texture;
            const float uc = std::clamp(u, 0.0f, 1.0f), vc = std::clamp(v, 0.0f, 1.0f);
            Pixels::Texel t =
                SampleTexture(texture, paint.sampling,
                              (paint.uvMin.x + uc * uvSpan.x) * static_cast<float>(texture.Width()),
                              (paint.uvMin.y + vc * uvSpan.y) * static_cast<float>(texture.Height()));
            r = Div255(t.r * solid.r), g = Div255(t.g * solid.g), b = Div255(t.b * solid.b);
            a = Div255(t.a * a8);
        }
        if (cover < 1)
            a = static_cast<uint32_t>(static_cast<float>(a) * cover + 0.5f);
        BlendBytes(row[x], r, g, b, a);
    };
    // An upright quad of one colour fills the run of each row that lies wholly inside (at least half
    // the softness and a margin well above the float steps from the outline, so every pixel there has
    // the full colour) as a solid span; only the pixels on either side go one at a time.
    const bool runs = !paint.texture && q.edgeU.y == 0 && q.edgeV.x == 0 && lenU < 16384 && lenV < 16384;
    constexpr float Margin = 0.05f;
    // The full colour needs a distance d of at most -softness / 2 - Margin: both px and py at most
    // `inside` (d = max(px, py) - radius), or, on the corners' rows (py > 0), py at most `inside` and
    // px at most 0 (d = py - radius) or px^2 + py^2 at most inside^2.
    const float inside = radius - softness / 2 - Margin;
    const HiddenPixels* hidden = paint.hidden && !paint.hidden->IsEmpty() ? paint.hidden : nullptr;
    const double alongU = dudx * lenU; // u * lenU per pixel
    for (int y = area.y; y < area.Bottom(); ++y) {
        Rgba8* row = target.Row(y);
        const double dy = y + 0.5 - q.origin.y;
        int first = area.Right(), last = area.Right();
        if (runs) {
            const float v = static_cast<float>(dvdy * dy);
            const float py = std::abs(v * lenV - halfH) - innerH;
            // The centres whose u * lenU lies within innerW + (px's bound) - Margin of the middle; on a
            // corner's rows px may reach the circle of radius `inside` (d = sqrt(px^2 + py^2) - radius
            // where px > 0), so those rows' inner runs reach into the corner too.
            const float cornerReach = py <= 0 ? inside : std::sqrt(std::max(0.0f, inside * inside - py * py));
            const double reach = static_cast<double>(innerW) + cornerReach - Margin;
            if (py <= inside && reach > 0 && alongU != 0) {
                double from = q.origin.x + (halfW - reach) / alongU,
                       to = q.origin.x + (halfW + reach) / alongU;
                if (from > to)
                    std::swap(from, to);
                first = static_cast<int>(std::clamp(std::ceil(from - 0.5), static_cast<double>(area.x),
                                                    static_cast<double>(area.Right())));
                last = static_cast<int>(std::clamp(std::floor(to - 0.5) + 1, static_cast<double>(first),
                                                   static_cast<double>(area.Right())));
            }
        }
        const auto pixels = [&](int from, int to) {
            for (int x = from; x < to; ++x)
                pixel(row, x, dy);
        };
        if (hidden) {
            hidden->Visible(paint.order, y, area.x, first, pixels);
            hidden->Visible(paint.order, y, first, last,
                            [&](int from, int to) { FillSolid(row, from, to, solid, a8); });
            hidden->Visible(paint.order, y, last, area.Right(), pixels);
            continue;
        }
        pixels(area.x, first);
        if (first < last)
            FillSolid(row, first, last, solid, a8);
        pixels(last, area.Right());
    }
}

} // namespace Platform::Render
