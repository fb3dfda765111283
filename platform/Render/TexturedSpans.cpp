#include "platform/Render/TexturedSpans.h"

#include "platform/Render/Raster.h"
#include "platform/Render/RasterPixels.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define TESSARY_SPAN_VECTORS 1
#else
#define TESSARY_SPAN_VECTORS 0
#endif
#if TESSARY_SPAN_VECTORS && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TESSARY_SPAN_WIDE 1
#define TESSARY_WIDE __attribute__((target("avx2")))
#else
#define TESSARY_SPAN_WIDE 0
#endif

namespace Platform::Render::Spans {
namespace {

using Pixels::BlendBytes;
using Pixels::Div255;

bool useVectors = TESSARY_SPAN_VECTORS != 0;

bool WideAvailable() {
#if TESSARY_SPAN_WIDE
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
#else
    return false;
#endif
}

bool useWide = WideAvailable();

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

// floor(n / (255 * 256)) for n below 2^24: floor(floor(n / 256) / 255), the second exact for
// quotients up to 65535 as (y + 1 + (y + 1) / 256) / 256.
inline uint32_t DivMix(uint32_t n) {
    const uint32_t y = (n >> 8) + 1;
    return (y + (y >> 8)) >> 8;
}

// A bilinear sample without a tint onto an opaque pixel, the division by its alpha left out: with
// x = sum(w * a * c) and s = sum(w * a) over the four texels, A = min(255, s / 256 rounded), each
// channel is (x / 256 + below * (255 - A)) / 255 rounded, in one integer division. It is the straight
// colour x / s times A, taken before rounding: within one unit of rounding the colour first (as the
// plain fill does, which stays within half a unit of the same sum), and where the four texels are
// opaque (s = 255 * 256) the opaque sum's bytes exactly. Nothing shows where all four are clear.
inline Rgba8 OverOpaque(const Four& f, const Weights& k, Rgba8 d) {
    uint32_t r = 0, g = 0, b = 0, a = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t wa = k.w[i] * f.t[i].a;
        r += f.t[i].r * wa;
        g += f.t[i].g * wa;
        b += f.t[i].b * wa;
        a += wa;
    }
    const uint32_t keep = (255 - std::min<uint32_t>(255, (a + 128) >> 8)) << 8;
    constexpr uint32_t Half = 255 * 128;
    return {static_cast<uint8_t>(DivMix(r + d.r * keep + Half)),
            static_cast<uint8_t>(DivMix(g + d.g * keep + Half)),
            static_cast<uint8_t>(DivMix(b + d.b * keep + Half)), 255};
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

// The translucent sample (as Translucent) in float lanes, to the same bytes: every product and sum
// is an integer below 2^24, so exact in float; the rounding division takes the reciprocal's estimate
// of the quotient (within one of it) and corrects it by the remainder, so it is exact too. Returns
// 16-bit lanes 0..3 (r, g, b, a).
inline __m128i TranslucentV(__m128i texels, const Weights& k) {
    const __m128i zero = _mm_setzero_si128();
    const __m128 weights = _mm_cvtepi32_ps(_mm_set_epi32(static_cast<int>(k.w[3]), static_cast<int>(k.w[2]),
                                                         static_cast<int>(k.w[1]), static_cast<int>(k.w[0])));
    const __m128 wa = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(texels, 24)), weights);
    // Each texel's colour with 1 in place of its alpha, so that the alpha lane sums w * a.
    const __m128i ones =
        _mm_or_si128(_mm_and_si128(texels, _mm_set1_epi32(0x00FFFFFF)), _mm_set1_epi32(0x01000000));
    const __m128i top = _mm_unpacklo_epi8(ones, zero), bottom = _mm_unpackhi_epi8(ones, zero);
    __m128 sum = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(top, zero)),
                            _mm_shuffle_ps(wa, wa, _MM_SHUFFLE(0, 0, 0, 0)));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(top, zero)),
                                     _mm_shuffle_ps(wa, wa, _MM_SHUFFLE(1, 1, 1, 1))));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(bottom, zero)),
                                     _mm_shuffle_ps(wa, wa, _MM_SHUFFLE(2, 2, 2, 2))));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(bottom, zero)),
                                     _mm_shuffle_ps(wa, wa, _MM_SHUFFLE(3, 3, 3, 3))));
    const __m128 a = _mm_shuffle_ps(sum, sum, _MM_SHUFFLE(3, 3, 3, 3));
    const uint32_t alphaSum = static_cast<uint32_t>(_mm_cvtss_f32(a));
    if (alphaSum == 0)
        return zero;
    // (sum + floor(a / 2)) / a, floored.
    const __m128 x = _mm_add_ps(sum, _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_mul_ps(a, _mm_set1_ps(0.5f)))));
    __m128 q = _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_mul_ps(x, _mm_rcp_ps(a))));
    const __m128 rest = _mm_sub_ps(x, _mm_mul_ps(q, a));
    const __m128 one = _mm_set1_ps(1);
    q = _mm_add_ps(q, _mm_and_ps(_mm_cmpge_ps(rest, a), one));
    q = _mm_sub_ps(q, _mm_and_ps(_mm_cmplt_ps(rest, _mm_setzero_ps()), one));
    const __m128i colour = _mm_packs_epi32(_mm_cvttps_epi32(q), zero);
    return _mm_insert_epi16(colour, static_cast<int>(std::min<uint32_t>(255, (alphaSum + 128) >> 8)), 3);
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
    return TranslucentV(texels, k);
}

template <bool Upright>
void BilinearVector(Rgba8* row, int count, const TextureSpan& s) {
    const bool plainTint = PlainTint(s);
    WalkBilinear<Upright>(
        row, count, s,
        [&](Rgba8& d, const Rgba8* top, const Rgba8* bottom, int left, int right, const Weights& k) {
            if (plainTint && d.a == 255) {
                const Four f{{top[left], top[right], bottom[left], bottom[right]}};
                if (!AllOpaque(f)) {
                    d = OverOpaque(f, k, d);
                    return;
                }
            }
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

#if TESSARY_SPAN_WIDE
// ---------------------------------------------------------------- eight pixels at a time (AVX2)
//
// The same arithmetic as one pixel at a time, in 32-bit lanes, one pixel a lane: the texels gathered,
// the weights and the weighted sums as integers, the rounding division by the alpha sum from a float
// reciprocal's estimate corrected by its remainder, so every byte is the one-pixel path's.

// The texel positions of eight pixels: the whole parts and the weights (the top 8 fraction bits).
struct Positions {
    __m256i whole, weight;
};

// The fixed-point positions of eight neighbouring pixels along a span, the whole parts and the
// fractions in 32-bit lanes of their own, moved on by eight pixels at a time with the carry from the
// fractions to the whole parts: the same bits as 64-bit sums, without moving halves between lanes.
struct Walk {
    __m256i whole, fraction, stepWhole, stepFraction;

    TESSARY_WIDE static Walk From(int64_t first, int64_t step) {
        alignas(32) int32_t whole[8];
        alignas(32) uint32_t fraction[8];
        auto at = static_cast<uint64_t>(first);
        for (int k = 0; k < 8; ++k, at += static_cast<uint64_t>(step)) {
            whole[k] = static_cast<int32_t>(static_cast<uint32_t>(at >> 32));
            fraction[k] = static_cast<uint32_t>(at);
        }
        const auto eight = static_cast<uint64_t>(step) * 8;
        return {_mm256_load_si256(reinterpret_cast<const __m256i*>(whole)),
                _mm256_load_si256(reinterpret_cast<const __m256i*>(fraction)),
                _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(eight >> 32))),
                _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(eight)))};
    }
    TESSARY_WIDE Positions Here() const { return {whole, _mm256_srli_epi32(fraction, 24)}; }
    TESSARY_WIDE void Next() {
        const __m256i sign = _mm256_set1_epi32(static_cast<int>(0x80000000u));
        const __m256i moved = _mm256_add_epi32(fraction, stepFraction);
        // A carry where the sum is below what it was, compared as unsigned numbers.
        const __m256i carry =
            _mm256_cmpgt_epi32(_mm256_xor_si256(fraction, sign), _mm256_xor_si256(moved, sign));
        whole = _mm256_sub_epi32(_mm256_add_epi32(whole, stepWhole), carry);
        fraction = moved;
    }
};

TESSARY_WIDE inline __m256i ClampLanes(__m256i v, __m256i last) {
    return _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), last);
}

TESSARY_WIDE inline __m256i Div255Wide(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// floor((sum + floor(alphaSum / 2)) / alphaSum) for alphaSum > 0 (lanes where it is 0 are ignored).
TESSARY_WIDE inline __m256i RoundedQuotient(__m256i sum, __m256i alphaSum, __m256i half, __m256 reciprocal) {
    const __m256i x = _mm256_add_epi32(sum, half);
    __m256i q = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(x), reciprocal));
    const __m256i rest = _mm256_sub_epi32(x, _mm256_mullo_epi32(q, alphaSum));
    q = _mm256_sub_epi32(q, _mm256_cmpgt_epi32(rest, _mm256_sub_epi32(alphaSum, _mm256_set1_epi32(1))));
    return _mm256_add_epi32(q, _mm256_cmpgt_epi32(_mm256_setzero_si256(), rest));
}

// The products of 32-bit lanes that each hold a number below 2^15: the processor's sum of 16-bit
// products pairs each lane's low half with the other's (the high halves, 0, add nothing), one step in
// place of the slower full 32-bit multiply.
TESSARY_WIDE inline __m256i TimesSmall(__m256i a, __m256i b) {
    return _mm256_madd_epi16(a, b);
}

// The four bilinear weights of eight pixels (as WeightsOf), summing to 256.
TESSARY_WIDE inline void WeightsWide(__m256i fx, __m256i fy, __m256i (&w)[4]) {
    const __m256i full = _mm256_set1_epi32(256);
    const __m256i gx = _mm256_sub_epi32(full, fx), gy = _mm256_sub_epi32(full, fy);
    w[0] = _mm256_srli_epi32(TimesSmall(gx, gy), 8);
    w[1] = _mm256_srli_epi32(TimesSmall(fx, gy), 8);
    w[2] = _mm256_srli_epi32(TimesSmall(gx, fy), 8);
    w[3] = _mm256_sub_epi32(_mm256_sub_epi32(_mm256_sub_epi32(full, w[0]), w[1]), w[2]);
}

// Byte `k` of each 32-bit lane moved to the lane's low byte, the rest of the lane cleared: one
// shuffle in place of a shift and a mask.
TESSARY_WIDE inline __m256i ByteOf(__m256i v, int k) {
    const auto at = [k](int lane) { return static_cast<char>(lane * 4 + k); };
    constexpr char None = static_cast<char>(0x80);
    const __m128i pick = _mm_setr_epi8(at(0), None, None, None, at(1), None, None, None, at(2), None, None,
                                       None, at(3), None, None, None);
    return _mm256_shuffle_epi8(v, _mm256_broadcastsi128_si256(pick));
}

// The sums of eight bilinear samples over their four texels (top-left, top-right, bottom-left,
// bottom-right): each colour weighted by weight * alpha, and the weights * alpha.
TESSARY_WIDE inline void SumsWide(const __m256i (&t)[4], const __m256i (&w)[4], __m256i& r, __m256i& g,
                                  __m256i& b, __m256i& a) {
    const __m256i bytes = _mm256_set1_epi32(255);
    r = _mm256_setzero_si256(), g = r, b = r, a = r;
    for (int i = 0; i < 4; ++i) {
        const __m256i wa = TimesSmall(w[i], _mm256_srli_epi32(t[i], 24));
        r = _mm256_add_epi32(r, _mm256_mullo_epi32(_mm256_and_si256(t[i], bytes), wa));
        g = _mm256_add_epi32(g, _mm256_mullo_epi32(ByteOf(t[i], 1), wa));
        b = _mm256_add_epi32(b, _mm256_mullo_epi32(ByteOf(t[i], 2), wa));
        a = _mm256_add_epi32(a, wa);
    }
}

// The bilinear samples of eight pixels (straight r, g, b, a bytes a lane) from their four texels
// (top-left, top-right, bottom-left, bottom-right) and weights: Translucent's arithmetic, which is also
// the opaque sum's where all four texels are opaque.
__attribute__((always_inline)) TESSARY_WIDE inline __m256i SampleWide(const __m256i (&t)[4],
                                                                      const __m256i (&w)[4]) {
    const __m256i bytes = _mm256_set1_epi32(255);
    __m256i r, g, b, a;
    SumsWide(t, w, r, g, b, a);
    const __m256i half = _mm256_srli_epi32(a, 1);
    const __m256 reciprocal = _mm256_rcp_ps(_mm256_cvtepi32_ps(a));
    r = RoundedQuotient(r, a, half, reciprocal);
    g = RoundedQuotient(g, a, half, reciprocal);
    b = RoundedQuotient(b, a, half, reciprocal);
    const __m256i alpha =
        _mm256_min_epi32(_mm256_srli_epi32(_mm256_add_epi32(a, _mm256_set1_epi32(128)), 8), bytes);
    __m256i sample = _mm256_or_si256(_mm256_or_si256(r, _mm256_slli_epi32(g, 8)),
                                     _mm256_or_si256(_mm256_slli_epi32(b, 16), _mm256_slli_epi32(alpha, 24)));
    // No alpha at all: nothing (the quotients there are not numbers).
    return _mm256_andnot_si256(_mm256_cmpeq_epi32(a, _mm256_setzero_si256()), sample);
}

// The same where all 32 texels are opaque: the weighted sums rounded by 256 (OpaquePlain), red with
// blue and green with alpha in the two 16-bit halves of each lane (each sum is at most 255 * 256).
TESSARY_WIDE inline __m256i SampleOpaqueWide(const __m256i (&t)[4], const __m256i (&w)[4]) {
    const __m256i pairs = _mm256_set1_epi32(0x00FF00FF);
    __m256i redBlue = _mm256_set1_epi16(128), greenAlpha = redBlue;
    for (int i = 0; i < 4; ++i) {
        const __m256i both = _mm256_or_si256(w[i], _mm256_slli_epi32(w[i], 16));
        redBlue = _mm256_add_epi16(redBlue, _mm256_mullo_epi16(_mm256_and_si256(t[i], pairs), both));
        greenAlpha = _mm256_add_epi16(
            greenAlpha, _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(t[i], 8), pairs), both));
    }
    redBlue = _mm256_srli_epi16(redBlue, 8);
    greenAlpha = _mm256_slli_epi16(_mm256_srli_epi16(greenAlpha, 8), 8);
    return _mm256_or_si256(_mm256_or_si256(redBlue, greenAlpha),
                           _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
}

// OverOpaque for eight pixels onto the eight pixels `d` below (taken as opaque). DivMix(x + below *
// keep * 256 + 255 * 128) is (y + (y >> 8)) >> 8 with y = ((x + 128 + 128 * 256) >> 8) + below * keep,
// and y stays below 2^16 (the result is at most 255): red with blue and green alone are finished in
// the two 16-bit halves of each lane, two channels an instruction.
TESSARY_WIDE inline __m256i OverOpaqueWide(const __m256i (&t)[4], const __m256i (&w)[4], __m256i d) {
    const __m256i bytes = _mm256_set1_epi32(255);
    __m256i r, g, b, a;
    SumsWide(t, w, r, g, b, a);
    const __m256i alpha =
        _mm256_min_epi32(_mm256_srli_epi32(_mm256_add_epi32(a, _mm256_set1_epi32(128)), 8), bytes);
    const __m256i keep = _mm256_sub_epi32(bytes, alpha);
    const __m256i keepBoth = _mm256_or_si256(keep, _mm256_slli_epi32(keep, 16));
    const __m256i rounding = _mm256_set1_epi32(128 + 128 * 256);
    const auto shifted = [&](__m256i sum)
                             TESSARY_WIDE { return _mm256_srli_epi32(_mm256_add_epi32(sum, rounding), 8); };
    const __m256i pairs = _mm256_set1_epi32(0x00FF00FF);
    const auto finish = [&](__m256i sums, __m256i below) TESSARY_WIDE {
        const __m256i y = _mm256_add_epi16(sums, _mm256_mullo_epi16(below, keepBoth));
        return _mm256_srli_epi16(_mm256_add_epi16(y, _mm256_srli_epi16(y, 8)), 8);
    };
    const __m256i redBlue =
        finish(_mm256_or_si256(shifted(r), _mm256_slli_epi32(shifted(b), 16)), _mm256_and_si256(d, pairs));
    const __m256i green = finish(shifted(g), ByteOf(d, 1));
    return _mm256_or_si256(_mm256_or_si256(redBlue, _mm256_slli_epi32(green, 8)),
                           _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
}

// Pixels::Reciprocals in 32 bits (each fits), for the processor's table loads.
constexpr std::array<uint32_t, 256> Reciprocals32 = [] {
    std::array<uint32_t, 256> r{};
    for (size_t n = 0; n < r.size(); ++n)
        r[n] = static_cast<uint32_t>(Pixels::Reciprocals[n]);
    return r;
}();

// Pixels::BlendBytes for eight straight-alpha colours `t` onto eight pixels `d` of any alpha, one a
// 32-bit lane, to the same bytes: what shows of the pixel below, keep = Div255(below alpha * (255 -
// a)); where a + keep reaches 255, the plain mix by a; else the sums divided by a + keep through the
// same table of reciprocals (the 41-bit products taken two lanes at a time); a clear colour leaves
// the pixel as it was.
TESSARY_WIDE inline __m256i BlendWide(__m256i t, __m256i d) {
    const __m256i bytes = _mm256_set1_epi32(255);
    const auto div255 = [&](__m256i v) TESSARY_WIDE {
        v = _mm256_add_epi32(v, _mm256_set1_epi32(128));
        return _mm256_srli_epi32(_mm256_add_epi32(v, _mm256_srli_epi32(v, 8)), 8);
    };
    // Products of two bytes a lane: each fits the lane's low 16 bits.
    const auto times = [&](__m256i x, __m256i y) TESSARY_WIDE { return _mm256_mullo_epi16(x, y); };
    const __m256i a = _mm256_srli_epi32(t, 24), ia = _mm256_sub_epi32(bytes, a);
    const __m256i keep = div255(times(_mm256_srli_epi32(d, 24), ia));
    const __m256i outA = _mm256_add_epi32(a, keep);
    const __m256i opaque = _mm256_cmpgt_epi32(outA, _mm256_set1_epi32(254));
    const __m256i half = _mm256_srli_epi32(outA, 1);
    const __m256i reciprocal = _mm256_i32gather_epi32(reinterpret_cast<const int*>(Reciprocals32.data()),
                                                      _mm256_min_epi32(outA, bytes), 4);
    const __m256i reciprocalOdd = _mm256_srli_epi64(reciprocal, 32);
    const auto channel = [&](int shift) TESSARY_WIDE {
        const __m256i c = _mm256_and_si256(_mm256_srli_epi32(t, shift), bytes);
        const __m256i below = _mm256_and_si256(_mm256_srli_epi32(d, shift), bytes);
        const __m256i mixed = div255(_mm256_add_epi32(times(c, a), times(below, ia)));
        const __m256i x = _mm256_add_epi32(_mm256_add_epi32(times(c, a), times(below, keep)), half);
        const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(x, reciprocal), 24);
        const __m256i odd = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(x, 32), reciprocalOdd), 24);
        const __m256i divided = _mm256_or_si256(even, _mm256_slli_epi64(odd, 32));
        return _mm256_blendv_epi8(divided, mixed, opaque);
    };
    const __m256i alpha = _mm256_blendv_epi8(outA, bytes, opaque);
    const __m256i out =
        _mm256_or_si256(_mm256_or_si256(channel(0), _mm256_slli_epi32(channel(8), 8)),
                        _mm256_or_si256(_mm256_slli_epi32(channel(16), 16), _mm256_slli_epi32(alpha, 24)));
    return _mm256_blendv_epi8(out, d, _mm256_cmpeq_epi32(a, _mm256_setzero_si256()));
}

// The two commonest cases of PutWide, drawn in the span's own loop: eight opaque samples without a
// tint stored, and eight opaque samples under a tint of alpha alone onto opaque pixels mixed by that
// alpha (PutWide's bytes in both). False where neither is the case.
__attribute__((always_inline)) TESSARY_WIDE inline bool
PutOpaqueQuick(Rgba8* d, __m256i sample, bool plainTint, bool alphaTint, __m256i alpha, __m256i keep) {
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    if (!_mm256_testc_si256(sample, alphaBits))
        return false;
    if (plainTint) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), sample);
        return true;
    }
    if (!alphaTint)
        return false;
    const __m256i below = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    if (!_mm256_testc_si256(below, alphaBits))
        return false;
    const __m256i zero = _mm256_setzero_si256();
    auto mixBy = [&](__m256i t, __m256i under) TESSARY_WIDE {
        return Div255Wide(_mm256_add_epi16(_mm256_mullo_epi16(t, alpha), _mm256_mullo_epi16(under, keep)));
    };
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(d),
        _mm256_or_si256(
            _mm256_packus_epi16(mixBy(_mm256_unpacklo_epi8(sample, zero), _mm256_unpacklo_epi8(below, zero)),
                                mixBy(_mm256_unpackhi_epi8(sample, zero), _mm256_unpackhi_epi8(below, zero))),
            alphaBits));
    return true;
}

// Eight tinted samples onto eight pixels: on opaque pixels PutOnOpaqueV's mix in 16-bit lanes; on
// clear pixels (alpha 0: an off-screen capture) the tinted sample itself, or the pixel as it was where
// the sample is clear too (the one-pixel blend's two cases there); pixels of other alphas among them,
// BlendWide.
__attribute__((always_inline)) TESSARY_WIDE inline void PutWide(Rgba8* d, __m256i sample,
                                                                const TextureSpan& s, bool plainTint) {
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    // Opaque samples without a tint replace what is below, whatever it is.
    if (plainTint && _mm256_testc_si256(sample, alphaBits)) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), sample);
        return;
    }
    const __m256i zero = _mm256_setzero_si256();
    const __m256i below = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    const __m256i belowAlpha = _mm256_and_si256(below, alphaBits);
    const __m256i opaqueBelow = _mm256_cmpeq_epi32(belowAlpha, alphaBits);
    const bool allOpaque = _mm256_movemask_epi8(opaqueBelow) == -1;
    const __m256i clearBelow = _mm256_cmpeq_epi32(belowAlpha, zero);
    const bool opaqueOrClear =
        allOpaque || _mm256_movemask_epi8(_mm256_or_si256(opaqueBelow, clearBelow)) == -1;
    __m256i lo = _mm256_unpacklo_epi8(sample, zero), hi = _mm256_unpackhi_epi8(sample, zero);
    if (!plainTint && allOpaque && (s.colour.r & s.colour.g & s.colour.b) == 255 &&
        _mm256_testc_si256(sample, alphaBits)) {
        // Opaque samples under a tint of alpha alone onto opaque pixels: the tint leaves the colour as
        // it is (Div255(c * 255) is c) and makes the alpha the tint's, so the mix is by that one alpha.
        const __m256i alpha = _mm256_set1_epi16(static_cast<short>(s.alpha));
        const __m256i keep = _mm256_set1_epi16(static_cast<short>(255 - s.alpha));
        auto mixBy = [&](__m256i t, __m256i under) TESSARY_WIDE {
            return Div255Wide(
                _mm256_add_epi16(_mm256_mullo_epi16(t, alpha), _mm256_mullo_epi16(under, keep)));
        };
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                            _mm256_or_si256(_mm256_packus_epi16(mixBy(lo, _mm256_unpacklo_epi8(below, zero)),
                                                                mixBy(hi, _mm256_unpackhi_epi8(below, zero))),
                                            alphaBits));
        return;
    }
    if (!plainTint) {
        const __m256i tint = _mm256_setr_epi16(
            s.colour.r, s.colour.g, s.colour.b, static_cast<short>(s.alpha), s.colour.r, s.colour.g,
            s.colour.b, static_cast<short>(s.alpha), s.colour.r, s.colour.g, s.colour.b,
            static_cast<short>(s.alpha), s.colour.r, s.colour.g, s.colour.b, static_cast<short>(s.alpha));
        lo = Div255Wide(_mm256_mullo_epi16(lo, tint));
        hi = Div255Wide(_mm256_mullo_epi16(hi, tint));
    }
    if (!opaqueOrClear) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), BlendWide(_mm256_packus_epi16(lo, hi), below));
        return;
    }
    const __m256i most = _mm256_set1_epi16(255);
    auto mix = [&](__m256i t, __m256i under) TESSARY_WIDE {
        const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(t, 0xFF), 0xFF);
        return Div255Wide(_mm256_add_epi16(_mm256_mullo_epi16(t, alpha),
                                           _mm256_mullo_epi16(under, _mm256_sub_epi16(most, alpha))));
    };
    __m256i out = _mm256_or_si256(_mm256_packus_epi16(mix(lo, _mm256_unpacklo_epi8(below, zero)),
                                                      mix(hi, _mm256_unpackhi_epi8(below, zero))),
                                  alphaBits);
    if (!allOpaque) {
        const __m256i tinted = _mm256_packus_epi16(lo, hi);
        const __m256i onClear =
            _mm256_blendv_epi8(tinted, below, _mm256_cmpeq_epi32(_mm256_and_si256(tinted, alphaBits), zero));
        out = _mm256_blendv_epi8(out, onClear, clearBelow);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), out);
}

// The texels at base[at] and base[at + 1] for the eight offsets `at`: the first of each pair into
// `first`, the second into `second`.
TESSARY_WIDE inline void LoadPairs(const int* base, __m256i offsets, __m256i& first, __m256i& second) {
    alignas(32) int at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), offsets);
    auto pair = [&](int i) {
        long long bits;
        std::memcpy(&bits, base + at[i], 8);
        return bits;
    };
    const __m256i order = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i a =
        _mm256_permutevar8x32_epi32(_mm256_setr_epi64x(pair(0), pair(1), pair(2), pair(3)), order);
    const __m256i b =
        _mm256_permutevar8x32_epi32(_mm256_setr_epi64x(pair(4), pair(5), pair(6), pair(7)), order);
    first = _mm256_permute2x128_si256(a, b, 0x20);
    second = _mm256_permute2x128_si256(a, b, 0x31);
}

// The four texels of eight pixels of a turned span from the few texture rows they lie on: when the
// pixels' columns lie within eight texels from `column` and their rows within `rows` (at most
// MaxWindowRows) from `row`, all inside the texture with their right and lower neighbours (so nothing
// is clamped), each of those rows is loaded once as the eight texels from `column` and the eight after
// them by one, each lane picking its own; fewer loads than a pair of texels a pixel and a row.
constexpr int MaxWindowRows = 4;

TESSARY_WIDE inline void WindowTexels(const int* base, int width, int column, int row, int rows,
                                      __m256i xWhole, __m256i yWhole, __m256i (&t)[4]) {
    const __m256i pick = _mm256_sub_epi32(xWhole, _mm256_set1_epi32(column));
    const __m256i down = _mm256_sub_epi32(yWhole, _mm256_set1_epi32(row));
    const int* at = base + row * width + column;
    auto left = [&](int k) TESSARY_WIDE {
        return _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + k * width)), pick);
    };
    auto right = [&](int k) TESSARY_WIDE {
        return _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + k * width + 1)), pick);
    };
    // Lanes on the first row take rows 0 and 1; each further row k replaces both for the lanes on it.
    __m256i l = left(1), r = right(1);
    t[0] = left(0);
    t[1] = right(0);
    t[2] = l;
    t[3] = r;
    for (int k = 1; k < rows; ++k) {
        const __m256i here = _mm256_cmpeq_epi32(down, _mm256_set1_epi32(k));
        t[0] = _mm256_blendv_epi8(t[0], l, here);
        t[1] = _mm256_blendv_epi8(t[1], r, here);
        l = left(k + 1);
        r = right(k + 1);
        t[2] = _mm256_blendv_epi8(t[2], l, here);
        t[3] = _mm256_blendv_epi8(t[3], r, here);
    }
}

// The rows of a window for the eight pixels of a turned span: one more than the most whole rows the
// seven steps from the first to the last can cross (the same for every eight of the span, so the
// loop over them runs the same number of times each time; 0 where it would be more than
// MaxWindowRows).
inline int WindowRowsOf(int64_t dsy) {
    const uint64_t seven = 7 * (dsy < 0 ? static_cast<uint64_t>(-dsy) : static_cast<uint64_t>(dsy));
    const uint64_t rows = (seven >> 32) + 2;
    return rows <= MaxWindowRows ? static_cast<int>(rows) : 0;
}

// Whether eight pixels of a span lie in a window of `rows` rows WindowTexels can read: their
// positions move by a fixed step, so the first (at x, y) and the last (at x + seven steps) bound them.
inline bool InWindow(uint64_t x, uint64_t y, uint64_t sevenX, uint64_t sevenY, int width, int height,
                     int rows, int& column, int& row) {
    const int x0 = Whole(static_cast<int64_t>(x)), x1 = Whole(static_cast<int64_t>(x + sevenX));
    const int y0 = Whole(static_cast<int64_t>(y)), y1 = Whole(static_cast<int64_t>(y + sevenY));
    column = std::min(x0, x1);
    row = std::min(y0, y1);
    return std::max(x0, x1) - column < 8 && column >= 0 && column + 9 <= width &&
           std::max(y0, y1) - row < rows && row >= 0 && row + rows < height;
}

template <bool Upright, bool Linear>
TESSARY_WIDE void SpanWide(Rgba8* row, int count, const TextureSpan& s) {
    const Image& image = *s.texture;
    const int width = image.Width();
    const __m256i lastX = _mm256_set1_epi32(width - 1), lastY = _mm256_set1_epi32(image.Height() - 1);
    const __m256i stride = _mm256_set1_epi32(width);
    const int* base = reinterpret_cast<const int*>(image.Row(0));
    const bool plainTint = PlainTint(s);
    // A tint of alpha alone (white): a translucent decoration.
    const bool alphaTint = !plainTint && (s.colour.r & s.colour.g & s.colour.b) == 255;
    const __m256i tintAlpha = _mm256_set1_epi16(static_cast<short>(s.alpha));
    const __m256i tintKeep = _mm256_set1_epi16(static_cast<short>(255 - s.alpha));
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u)), one = _mm256_set1_epi32(1);
    Walk walkX = Walk::From(s.sx, s.dsx), walkY{};
    if constexpr (!Upright)
        walkY = Walk::From(s.sy, s.dsy);
    // An upright span keeps its rows and vertical weight.
    const int y0 = Whole(s.sy);
    const int topAt = Clamp(y0, image.Height() - 1) * width,
              bottomAt = Clamp(y0 + 1, image.Height() - 1) * width;
    const __m256i uprightTop = _mm256_set1_epi32(topAt), uprightBottom = _mm256_set1_epi32(bottomAt);
    const __m256i uprightFy = _mm256_set1_epi32(static_cast<int>(Weight(s.sy)));
    // The first of each eight pixels' position as 64-bit sums (the walk's bits), for the window.
    auto groupX = static_cast<uint64_t>(s.sx), groupY = static_cast<uint64_t>(s.sy);
    const auto stepX = static_cast<uint64_t>(s.dsx), stepY = static_cast<uint64_t>(s.dsy);
    const uint64_t sevenX = 7 * stepX, sevenY = 7 * stepY, eightX = 8 * stepX, eightY = 8 * stepY;
    // At most one texel a pixel, left to right: eight pixels span at most eight texels.
    const bool magnified = s.dsx >= 0 && s.dsx <= (int64_t{1} << 32);
    const int windowRows = Upright ? 0 : WindowRowsOf(s.dsy);
    int i = 0;
    // The last pixels are drawn as eight in a copy (the lanes past the span repeat its last pixel),
    // then copied back: each lane's bytes are its own, whichever way its eight are drawn, and the
    // positions past the span are clamped or checked as any others.
    Rgba8 copy[8];
    const int rest = count % 8;
    for (; i < count; i += 8) {
        Rgba8* d = row + i;
        if (i + 8 > count) {
            std::memcpy(static_cast<void*>(copy), d, sizeof(Rgba8) * static_cast<size_t>(rest));
            std::fill(copy + rest, copy + 8, row[count - 1]);
            d = copy;
        }
        const Positions x = walkX.Here();
        const uint64_t hereX = groupX, hereY = groupY;
        groupX += eightX;
        groupY += eightY;
        __m256i fy = uprightFy;
        Positions y{};
        if constexpr (!Upright) {
            y = walkY.Here();
            fy = y.weight;
            walkY.Next();
        }
        // The texel offsets of the eight pixels' two rows, for the paths that read them pixel by pixel
        // (rows and widths are at most Image::MaxSide).
        const auto rows = [&](__m256i& top, __m256i& bottom) TESSARY_WIDE {
            if constexpr (Upright) {
                top = uprightTop, bottom = uprightBottom;
            } else {
                top = TimesSmall(ClampLanes(y.whole, lastY), stride);
                bottom = TimesSmall(ClampLanes(_mm256_add_epi32(y.whole, one), lastY), stride);
            }
        };
        walkX.Next();
        __m256i sample;
        if constexpr (Linear) {
            __m256i t[4];
            const __m256i left = ClampLanes(x.whole, lastX);
            // Inside the texture the two columns are neighbours: one 8-byte load a row for both
            // (quicker than the processor's gathers); at its edges, where a column is clamped, gathered.
            const __m256i inside = _mm256_and_si256(_mm256_cmpgt_epi32(lastX, x.whole),
                                                    _mm256_cmpgt_epi32(x.whole, _mm256_set1_epi32(-1)));
            const int firstColumn = Whole(static_cast<int64_t>(hereX));
            int windowColumn = 0, windowRow = 0;
            if (Upright && magnified && width >= 8) {
                // Enlarged: the eight pixels' columns (clamped) lie among the eight texels from the first
                // pixel's, and their right neighbours among the eight from the next column, each eight
                // moved back inside the texture at its right edge: picked out of two loads a row.
                const int leftFrom = Clamp(firstColumn, width - 8),
                          rightFrom = Clamp(firstColumn + 1, width - 8);
                const __m256i pickLeft = _mm256_sub_epi32(left, _mm256_set1_epi32(leftFrom));
                const __m256i pickRight = _mm256_sub_epi32(ClampLanes(_mm256_add_epi32(x.whole, one), lastX),
                                                           _mm256_set1_epi32(rightFrom));
                auto row8 = [&](int at, __m256i pick) TESSARY_WIDE {
                    return _mm256_permutevar8x32_epi32(
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + at)), pick);
                };
                t[0] = row8(topAt + leftFrom, pickLeft);
                t[1] = row8(topAt + rightFrom, pickRight);
                t[2] = row8(bottomAt + leftFrom, pickLeft);
                t[3] = row8(bottomAt + rightFrom, pickRight);
            } else if (!Upright && windowRows > 0 &&
                       InWindow(hereX, hereY, sevenX, sevenY, width, image.Height(), windowRows, windowColumn,
                                windowRow)) {
                WindowTexels(base, width, windowColumn, windowRow, windowRows, x.whole, y.whole, t);
            } else if (_mm256_movemask_epi8(inside) == -1) {
                __m256i top, bottom;
                rows(top, bottom);
                LoadPairs(base, _mm256_add_epi32(top, left), t[0], t[1]);
                LoadPairs(base, _mm256_add_epi32(bottom, left), t[2], t[3]);
            } else if (width >= 2) {
                // At the texture's edges, where a column is clamped: the pair from the column moved
                // inside (0 to width - 2), then where the left column lies before the first both texels
                // are the first column's, and where it lies on the last or past it both the last's (the
                // processor's gathers are slower).
                const __m256i pairAt = ClampLanes(x.whole, _mm256_set1_epi32(width - 2));
                __m256i top, bottom;
                rows(top, bottom);
                LoadPairs(base, _mm256_add_epi32(top, pairAt), t[0], t[1]);
                LoadPairs(base, _mm256_add_epi32(bottom, pairAt), t[2], t[3]);
                const __m256i before = _mm256_cmpgt_epi32(_mm256_setzero_si256(), x.whole);
                const __m256i onLast = _mm256_cmpgt_epi32(x.whole, _mm256_set1_epi32(width - 2));
                t[0] = _mm256_blendv_epi8(t[0], t[1], onLast);
                t[2] = _mm256_blendv_epi8(t[2], t[3], onLast);
                t[1] = _mm256_blendv_epi8(t[1], t[0], before);
                t[3] = _mm256_blendv_epi8(t[3], t[2], before);
            } else {
                const __m256i right = ClampLanes(_mm256_add_epi32(x.whole, one), lastX);
                __m256i top, bottom;
                rows(top, bottom);
                t[0] = _mm256_i32gather_epi32(base, _mm256_add_epi32(top, left), 4);
                t[1] = _mm256_i32gather_epi32(base, _mm256_add_epi32(top, right), 4);
                t[2] = _mm256_i32gather_epi32(base, _mm256_add_epi32(bottom, left), 4);
                t[3] = _mm256_i32gather_epi32(base, _mm256_add_epi32(bottom, right), 4);
            }
            // Four clear texels under every pixel: nothing to draw.
            if (_mm256_testz_si256(_mm256_or_si256(_mm256_or_si256(t[0], t[1]), _mm256_or_si256(t[2], t[3])),
                                   alphaBits))
                continue;
            const __m256i all = _mm256_and_si256(_mm256_and_si256(t[0], t[1]), _mm256_and_si256(t[2], t[3]));
            __m256i w[4];
            WeightsWide(x.weight, fy, w);
            if (!_mm256_testc_si256(all, alphaBits) && plainTint) {
                // Translucent texels without a tint: onto opaque pixels without the division.
                const __m256i below = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
                const __m256i opaqueBelow = _mm256_cmpeq_epi32(_mm256_and_si256(below, alphaBits), alphaBits);
                const __m256i over = OverOpaqueWide(t, w, below);
                if (_mm256_movemask_epi8(opaqueBelow) == -1) {
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), over);
                    continue;
                }
                PutWide(d, SampleWide(t, w), s, plainTint);
                const __m256i put = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                                    _mm256_blendv_epi8(put, over, opaqueBelow));
                continue;
            }
            sample = _mm256_testc_si256(all, alphaBits) ? SampleOpaqueWide(t, w) : SampleWide(t, w);
        } else {
            const int firstColumn = Whole(static_cast<int64_t>(hereX));
            if (Upright && magnified && width >= 8) {
                const int from = Clamp(firstColumn, width - 8);
                sample = _mm256_permutevar8x32_epi32(
                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + topAt + from)),
                    _mm256_sub_epi32(ClampLanes(x.whole, lastX), _mm256_set1_epi32(from)));
            } else {
                alignas(32) int at[8];
                __m256i top, bottom;
                rows(top, bottom);
                _mm256_store_si256(reinterpret_cast<__m256i*>(at),
                                   _mm256_add_epi32(top, ClampLanes(x.whole, lastX)));
                sample = _mm256_setr_epi32(base[at[0]], base[at[1]], base[at[2]], base[at[3]], base[at[4]],
                                           base[at[5]], base[at[6]], base[at[7]]);
            }
            if (_mm256_testz_si256(sample, alphaBits))
                continue;
        }
        // (Nearest spans, whose samples are single texels, are quicker through the general put alone.)
        if (!Linear || !PutOpaqueQuick(d, sample, plainTint, alphaTint, tintAlpha, tintKeep))
            PutWide(d, sample, s, plainTint);
    }
    if (rest != 0)
        std::memcpy(static_cast<void*>(row + count - rest), copy, sizeof(Rgba8) * static_cast<size_t>(rest));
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
                if (plainTint && d.a == 255)
                    d = OverOpaque(f, k, d);
                else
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

// ---------------------------------------------------------------- clear ends

// floor(n / d) for d > 0.
inline int64_t FloorDiv(int64_t n, int64_t d) {
    const int64_t q = n / d;
    return q - (n % d != 0 && n < 0);
}

// Cuts the clear ends off an upright span by its texture's ink: the pixels at either end whose texels
// (the four of a bilinear sample, the one of a nearest) are all clear change nothing, in every path,
// so they are left out before any is walked. The positions of the pixels kept are the same sums as before
// (the first moved on by whole steps), so they draw the same bytes. False when nothing is left.
bool CutClearEnds(Rgba8*& row, int& count, TextureSpan& s) {
    constexpr int Shortest = 16;
    if (count < Shortest)
        return true;
    const Image& image = *s.texture;
    const int lastX = image.Width() - 1, lastY = image.Height() - 1;
    const int64_t first = s.sx, step = s.dsx;
    int64_t end = 0;
    // Positions far out are not cut (the sums stay far inside 64 bits).
    constexpr int64_t Far = int64_t{1} << 62;
    if (__builtin_mul_overflow(step, int64_t{count - 1}, &end) || __builtin_add_overflow(end, first, &end) ||
        first > Far || first < -Far || end > Far || end < -Far)
        return true;
    const int y = Whole(s.sy);
    // The columns the span's samples read: from the lowest whole part to the highest (and the one
    // after it when bilinear), clamped.
    const int64_t lowest = std::min(first, end) >> 32, highest = std::max(first, end) >> 32;
    const int from = Clamp(static_cast<int>(std::clamp<int64_t>(lowest, -1, lastX + 1)), lastX);
    const int to =
        Clamp(static_cast<int>(std::clamp<int64_t>(highest + (s.bilinear ? 1 : 0), -1, lastX + 1)), lastX);
    // k and m: columns of the range with clear texels alone before k and after m in both rows (the
    // first and last inked of the two rows).
    const auto one = static_cast<size_t>(Clamp(y, lastY));
    const auto other = s.bilinear ? static_cast<size_t>(Clamp(y + 1, lastY)) : one;
    const int k = std::max(from, std::min(s.ink->first[one], s.ink->first[other]));
    const int m = std::min(to, std::max(s.ink->last[one], s.ink->last[other]));
    if (k > m)
        return false;
    // A pixel is kept while its position lies in [lo, hi): below lo its columns (the right one too,
    // when bilinear) lie before column k, at hi or past it they lie after column m (where the
    // clamping cannot bring them back). Positions and bounds are far inside 64 bits here.
    const bool cutFront = k > from, cutBack = m < to;
    if (!cutFront && !cutBack)
        return true;
    const int back = s.bilinear ? 1 : 0;
    const int64_t x = s.sx, dx = s.dsx;
    const int64_t lo = static_cast<int64_t>(k - back) << 32, hi = static_cast<int64_t>(m + 1) << 32;
    int64_t keepFrom = 0, keepTo = count;
    if (dx > 0) {
        if (cutFront)
            keepFrom = std::max<int64_t>(0, -FloorDiv(x - lo, dx));
        if (cutBack)
            keepTo = std::min<int64_t>(count, -FloorDiv(x - hi, dx));
    } else if (dx < 0) {
        if (cutBack)
            keepFrom = x >= hi ? FloorDiv(x - hi, -dx) + 1 : 0;
        if (cutFront)
            keepTo = x >= lo ? std::min<int64_t>(count, FloorDiv(x - lo, -dx) + 1) : 0;
    } else if ((cutFront && x < lo) || (cutBack && x >= hi)) {
        return false;
    }
    if (keepFrom >= keepTo)
        return false;
    row += static_cast<int>(keepFrom);
    count = static_cast<int>(keepTo - keepFrom);
    s.sx = first + step * keepFrom;
    return true;
}

// Whether the pixels [i, i + n) of a span read clear texels alone, by the texture's ink: the box of
// the texels they read (from the first pixel's column and row to the last's, and the next of each
// when bilinear, clamped) holds no inked texel on any of its rows. A box of many rows is not asked.
bool ClearRun(const TextureSpan& s, int i, int n) {
    constexpr int MostRows = 16;
    const TextureInk& ink = *s.ink;
    const int lastX = s.texture->Width() - 1, lastY = s.texture->Height() - 1;
    const auto at = [](int64_t first, int64_t step, int k) {
        return Whole(static_cast<int64_t>(static_cast<uint64_t>(first) +
                                          static_cast<uint64_t>(k) * static_cast<uint64_t>(step)));
    };
    const int x0 = at(s.sx, s.dsx, i), x1 = at(s.sx, s.dsx, i + n - 1);
    const int y0 = at(s.sy, s.dsy, i), y1 = at(s.sy, s.dsy, i + n - 1);
    const int next = s.bilinear ? 1 : 0;
    const int left = Clamp(std::min(x0, x1), lastX), right = Clamp(std::max(x0, x1) + next, lastX);
    const int top = Clamp(std::min(y0, y1), lastY), bottom = Clamp(std::max(y0, y1) + next, lastY);
    if (bottom - top >= MostRows)
        return false;
    for (int y = top; y <= bottom; ++y)
        if (ink.first[static_cast<size_t>(y)] <= right && ink.last[static_cast<size_t>(y)] >= left)
            return false;
    return true;
}

// Cuts a span's clear ends by the texture's ink, eight pixels at a time; the pixels kept start at
// the same position as before (moved on by whole steps, as the walk moves). False when nothing is
// left.
bool CutClearRuns(Rgba8*& row, int& count, TextureSpan& s) {
    constexpr int Run = 16;
    int from = 0, to = count;
    while (to - from >= Run && ClearRun(s, from, Run))
        from += Run;
    while (to - from >= Run && ClearRun(s, to - Run, Run))
        to -= Run;
    if (from == to)
        return false;
    const auto moved = [&](int64_t first, int64_t step) {
        return static_cast<int64_t>(static_cast<uint64_t>(first) +
                                    static_cast<uint64_t>(from) * static_cast<uint64_t>(step));
    };
    row += from;
    count = to - from;
    s.sx = moved(s.sx, s.dsx);
    s.sy = moved(s.sy, s.dsy);
    return true;
}

// The span on the path chosen for it.
void DrawChosen(Rgba8* row, int count, const TextureSpan& s) {
    const bool upright = s.dsy == 0;
#if TESSARY_SPAN_WIDE
    if (useVectors && useWide) {
        if (s.bilinear)
            upright ? SpanWide<true, true>(row, count, s) : SpanWide<false, true>(row, count, s);
        else
            upright ? SpanWide<true, false>(row, count, s) : SpanWide<false, false>(row, count, s);
        return;
    }
#endif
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

} // namespace

void Draw(Rgba8* row, int count, const TextureSpan& span) {
    if (count <= 0 || !span.texture || span.texture->IsEmpty())
        return;
    if (!span.ink) {
        DrawChosen(row, count, span);
        return;
    }
    TextureSpan s = span;
    if (s.dsy == 0 ? CutClearEnds(row, count, s) : count < 16 || CutClearRuns(row, count, s))
        DrawChosen(row, count, s);
}

void SetVectors(bool on) {
    useVectors = on && TESSARY_SPAN_VECTORS;
}

bool Vectors() {
    return useVectors;
}

void SetWideVectors(bool on) {
    useWide = on && WideAvailable();
}

bool WideVectors() {
    return useVectors && useWide;
}

} // namespace Platform::Render::Spans
