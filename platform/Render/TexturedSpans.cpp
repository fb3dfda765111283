#include "platform/Render/TexturedSpans.h"

#include "platform/Render/RasterPixels.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define TESSARY_SPAN_VECTORS 1
#else
#define TESSARY_SPAN_VECTORS 0
#endif

namespace Platform::Render::Spans {
namespace {

using Pixels::BlendBytes;
using Pixels::Div255;

bool useVectors = TESSARY_SPAN_VECTORS != 0;

inline int Whole(int64_t fixed) {
    return static_cast<int>(fixed >> 32);
}
inline uint32_t Weight(int64_t fixed) {
    return static_cast<uint32_t>(fixed >> 24) & 255u;
}
inline int Clamp(int v, int last) {
    return v < 0 ? 0 : (v > last ? last : v);
}

// The four weights of a bilinear sample (as Pixels::SampleBetween), summing to 256.
struct Weights {
    uint32_t w[4];
};
inline Weights WeightsOf(uint32_t fx, uint32_t fy) {
    Weights k;
    k.w[0] = ((256 - fx) * (256 - fy)) >> 8;
    k.w[1] = (fx * (256 - fy)) >> 8;
    k.w[2] = ((256 - fx) * fy) >> 8;
    k.w[3] = 256 - k.w[0] - k.w[1] - k.w[2];
    return k;
}

// The four texels of a bilinear sample: two rows, two columns, clamped to the image.
struct Four {
    Rgba8 t[4];
};

// The sample of four texels of which one or more is translucent: the colour weighted by alpha, as
// the plain fill.
inline Pixels::Texel Translucent(const Four& f, const Weights& k) {
    uint32_t r = 0, g = 0, b = 0, a = 0;
    for (int i = 0; i < 4; ++i) {
        uint32_t wa = k.w[i] * f.t[i].a;
        r += f.t[i].r * wa;
        g += f.t[i].g * wa;
        b += f.t[i].b * wa;
        a += wa;
    }
    if (a == 0)
        return {0, 0, 0, 0};
    return {(r + a / 2) / a, (g + a / 2) / a, (b + a / 2) / a, std::min<uint32_t>(255, (a + 128) >> 8)};
}

inline bool AllOpaque(const Four& f) {
    return (f.t[0].a & f.t[1].a & f.t[2].a & f.t[3].a) == 255;
}

// The tinted sample onto the pixel below; `opaque` samples with no tint are stored as they are.
__attribute__((always_inline)) inline void Put(Rgba8& d, const Pixels::Texel& t, const TextureSpan& s,
                                               bool plainTint) {
    if (plainTint) {
        BlendBytes(d, t.r, t.g, t.b, t.a);
        return;
    }
    BlendBytes(d, Div255(t.r * s.colour.r), Div255(t.g * s.colour.g), Div255(t.b * s.colour.b),
               Div255(t.a * s.alpha));
}

inline bool PlainTint(const TextureSpan& s) {
    return s.alpha == 255 && (s.colour.r & s.colour.g & s.colour.b) == 255;
}

// ---------------------------------------------------------------- walking a span

// pixel(d, top, bottom, left, right, weights) for every pixel of a bilinear span: the two texture rows
// and the two columns (clamped) of its four texels.
template <bool Upright, typename Pixel>
void WalkBilinear(Rgba8* row, int count, const TextureSpan& s, Pixel&& pixel) {
    const Image& image = *s.texture;
    const int lastX = image.Width() - 1, lastY = image.Height() - 1;
    int64_t sx = s.sx, sy = s.sy;
    const Rgba8* top = image.Row(Clamp(Whole(sy), lastY));
    const Rgba8* bottom = image.Row(Clamp(Whole(sy) + 1, lastY));
    uint32_t fy = Weight(sy);
    for (int i = 0; i < count; ++i, sx += s.dsx, sy += s.dsy) {
        if constexpr (!Upright) {
            top = image.Row(Clamp(Whole(sy), lastY));
            bottom = image.Row(Clamp(Whole(sy) + 1, lastY));
            fy = Weight(sy);
        }
        const int x0 = Whole(sx);
        pixel(row[i], top, bottom, Clamp(x0, lastX), Clamp(x0 + 1, lastX), WeightsOf(Weight(sx), fy));
    }
}

// pixel(d, texel) for every pixel of a nearest span.
template <bool Upright, typename Pixel>
void WalkNearest(Rgba8* row, int count, const TextureSpan& s, Pixel&& pixel) {
    const Image& image = *s.texture;
    const int lastX = image.Width() - 1, lastY = image.Height() - 1;
    int64_t sx = s.sx, sy = s.sy;
    const Rgba8* texels = image.Row(Clamp(Whole(sy), lastY));
    for (int i = 0; i < count; ++i, sx += s.dsx, sy += s.dsy) {
        if constexpr (!Upright)
            texels = image.Row(Clamp(Whole(sy), lastY));
        pixel(row[i], texels[Clamp(Whole(sx), lastX)]);
    }
}

// ---------------------------------------------------------------- the opaque sum

inline Pixels::Texel OpaquePlain(const Four& f, const Weights& k) {
    uint32_t r = 0, g = 0, b = 0;
    for (int i = 0; i < 4; ++i) {
        r += f.t[i].r * k.w[i];
        g += f.t[i].g * k.w[i];
        b += f.t[i].b * k.w[i];
    }
    return {(r + 128) >> 8, (g + 128) >> 8, (b + 128) >> 8, 255};
}

#if TESSARY_SPAN_VECTORS
inline __m128i Load(const Rgba8* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(static_cast<int>(v));
}

inline __m128i Div255V(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two 16-bit weights each spread over four lanes: a in lanes 0..3, b in 4..7.
inline __m128i Spread(uint32_t a, uint32_t b) {
    __m128i w = _mm_cvtsi32_si128(static_cast<int>(a | (b << 16)));
    w = _mm_unpacklo_epi16(w, w);
    return _mm_unpacklo_epi32(w, w);
}

// The sample in 16-bit lanes 0..3 (straight r, g, b, a), tinted, onto an opaque pixel: the plain
// blend's mix, Div255(c * a + below * (255 - a)), which is the colour itself at a = 255 and the pixel
// below at a = 0, so it needs no branch.
inline void PutOnOpaqueV(Rgba8& d, __m128i t, const TextureSpan& s, bool plainTint) {
    const __m128i zero = _mm_setzero_si128();
    if (!plainTint) {
        const __m128i tint =
            _mm_set_epi16(0, 0, 0, 0, static_cast<short>(s.alpha), s.colour.b, s.colour.g, s.colour.r);
        t = Div255V(_mm_mullo_epi16(t, tint));
    }
    __m128i alpha = _mm_shufflelo_epi16(t, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i below = _mm_unpacklo_epi8(Load(&d), zero);
    __m128i mixed = _mm_add_epi16(_mm_mullo_epi16(t, alpha),
                                  _mm_mullo_epi16(below, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
    mixed = Div255V(mixed);
    // The pixel stays opaque.
    mixed = _mm_or_si128(_mm_packus_epi16(mixed, zero), _mm_cvtsi32_si128(static_cast<int>(0xFF000000u)));
    const uint32_t bits = static_cast<uint32_t>(_mm_cvtsi128_si32(mixed));
    std::memcpy(static_cast<void*>(&d), &bits, 4);
}

inline Pixels::Texel TexelOf(__m128i t) {
    alignas(16) uint16_t lanes[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), t);
    return {lanes[0], lanes[1], lanes[2], lanes[3]};
}

// The bilinear sample of the four texels (top-left, top-right, bottom-left, bottom-right in 8-bit
// lanes) in 16-bit lanes 0..3. Opaque: the weighted sum in 16-bit lanes (at most 255 * 256, and so the
// sum); the same bytes as the plain sum.
inline __m128i SampleV(__m128i texels, const Weights& k) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(texels, zero), bottom = _mm_unpackhi_epi8(texels, zero);
    const int alphas = _mm_movemask_epi8(_mm_cmpeq_epi8(texels, _mm_set1_epi8(-1))) & 0x8888;
    if (alphas == 0x8888) {
        __m128i sum = _mm_add_epi16(_mm_mullo_epi16(top, Spread(k.w[0], k.w[1])),
                                    _mm_mullo_epi16(bottom, Spread(k.w[2], k.w[3])));
        sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
        sum = _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
        return _mm_or_si128(_mm_and_si128(sum, _mm_set_epi16(0, 0, 0, 0, 0, -1, -1, -1)),
                            _mm_set_epi16(0, 0, 0, 0, 255, 0, 0, 0));
    }
    // Translucent: the plain sum, whose divisions are quicker than the vector ones.
    Four f;
    std::memcpy(static_cast<void*>(f.t), &texels, 16);
    const Pixels::Texel t = Translucent(f, k);
    return _mm_set_epi16(0, 0, 0, 0, static_cast<short>(t.a), static_cast<short>(t.b),
                         static_cast<short>(t.g), static_cast<short>(t.r));
}

template <bool Upright>
void BilinearVector(Rgba8* row, int count, const TextureSpan& s) {
    const bool plainTint = PlainTint(s);
    WalkBilinear<Upright>(
        row, count, s,
        [&](Rgba8& d, const Rgba8* top, const Rgba8* bottom, int left, int right, const Weights& k) {
            const __m128i texels =
                _mm_unpacklo_epi64(_mm_unpacklo_epi32(Load(top + left), Load(top + right)),
                                   _mm_unpacklo_epi32(Load(bottom + left), Load(bottom + right)));
            const __m128i t = SampleV(texels, k);
            if (d.a == 255)
                PutOnOpaqueV(d, t, s, plainTint);
            else
                Put(d, TexelOf(t), s, plainTint);
        });
}

template <bool Upright>
void NearestVector(Rgba8* row, int count, const TextureSpan& s) {
    const bool plainTint = PlainTint(s);
    WalkNearest<Upright>(row, count, s, [&](Rgba8& d, const Rgba8& t) {
        if (plainTint && t.a == 255)
            d = t;
        else if (d.a == 255)
            PutOnOpaqueV(d, _mm_unpacklo_epi8(Load(&t), _mm_setzero_si128()), s, plainTint);
        else
            Put(d, {t.r, t.g, t.b, t.a}, s, plainTint);
    });
}
#endif

// ---------------------------------------------------------------- spans

template <bool Upright>
void Bilinear(Rgba8* row, int count, const TextureSpan& s) {
    const bool plainTint = PlainTint(s);
    WalkBilinear<Upright>(
        row, count, s,
        [&](Rgba8& d, const Rgba8* top, const Rgba8* bottom, int left, int right, const Weights& k) {
            const Four f{{top[left], top[right], bottom[left], bottom[right]}};
            if (!AllOpaque(f)) {
                Put(d, Translucent(f, k), s, plainTint);
                return;
            }
            const Pixels::Texel t = OpaquePlain(f, k);
            if (plainTint)
                d = {static_cast<uint8_t>(t.r), static_cast<uint8_t>(t.g), static_cast<uint8_t>(t.b), 255};
            else
                Put(d, t, s, false);
        });
}

template <bool Upright>
void Nearest(Rgba8* row, int count, const TextureSpan& s) {
    const bool plainTint = PlainTint(s);
    WalkNearest<Upright>(row, count, s, [&](Rgba8& d, const Rgba8& t) {
        if (plainTint && t.a == 255)
            d = t;
        else
            Put(d, {t.r, t.g, t.b, t.a}, s, plainTint);
    });
}

} // namespace

void Draw(Rgba8* row, int count, const TextureSpan& s) {
    if (count <= 0 || !s.texture || s.texture->IsEmpty())
        return;
    const bool upright = s.dsy == 0;
#if TESSARY_SPAN_VECTORS
    if (useVectors) {
        if (s.bilinear)
            upright ? BilinearVector<true>(row, count, s) : BilinearVector<false>(row, count, s);
        else
            upright ? NearestVector<true>(row, count, s) : NearestVector<false>(row, count, s);
        return;
    }
#endif
    if (s.bilinear)
        upright ? Bilinear<true>(row, count, s) : Bilinear<false>(row, count, s);
    else
        upright ? Nearest<true>(row, count, s) : Nearest<false>(row, count, s);
}

void SetVectors(bool on) {
    useVectors = on && TESSARY_SPAN_VECTORS;
}

bool Vectors() {
    return useVectors;
}

} // namespace Platform::Render::Spans
