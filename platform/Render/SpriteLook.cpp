/*
 * Turns a material's parameters into a tint and an outline, and bakes both into a new image on the
 * CPU. Of produces the look, and OutlinedPicture takes a picture with a look and calls Build only
 * when its cache has no usable entry. One mutex covers lookup, build and insertion, so callers on
 * other threads wait while an image is being built.
 */
#include "platform/Render/SpriteLook.h"

#include "platform/Render/Material.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace Platform::Render {

namespace {

// Opaque enough to carry an outline.
constexpr uint8_t OutlineAlphaThreshold = 128;
// Looks kept at once; the cache starts again when it is full.
constexpr size_t MaxCachedLooks = 64;
// Bounds the work in Build, which may test (2t + 1) squared offsets for a pixel: 129 * 129 = 16641
// at t = 64.
constexpr int MaxOutline = 64;

// Clamping comes first so that the rounded value fits a byte: 0.5 gives 127.5 and so 128, while
// 1.7 gives 255.
uint8_t Channel(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

struct CachedLook {
    // Weak, so the cache does not keep the source alive; it also tells a live source from a new
    // image allocated at a freed one's address.
    std::weak_ptr<const Image> source;
    std::shared_ptr<const Image> result;
};

using LookKey = std::tuple<const Image*, int, float, float, float, float, float, float, float, float>;

std::map<LookKey, CachedLook>& LookCache() {
    static std::map<LookKey, CachedLook> cache;
    return cache;
}

std::shared_ptr<const Image> Build(const Image& src, const SpriteLook& look) {
    const int t = std::clamp(look.outlineThickness, 0, MaxOutline);
    const int w = src.Width(), h = src.Height();
    auto out = std::make_shared<Image>(w + 2 * t, h + 2 * t);
    // Distance to the nearest opaque pixel, within the outline's reach: a square pass per row and column
    // would suffice for a box, a disc reads rounder; pictures are small, so test the disc directly.
    std::vector<uint8_t> opaque(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            opaque[static_cast<size_t>(y) * w + x] = src.At(x, y).a >= OutlineAlphaThreshold;
    const Rgba8 outline{Channel(look.outline.r), Channel(look.outline.g), Channel(look.outline.b),
                        Channel(look.outline.a)};
    for (int y = 0; y < out->Height(); ++y)
        for (int x = 0; x < out->Width(); ++x) {
            const int sx = x - t, sy = y - t;
            Rgba8& d = out->At(x, y);
            if (sx >= 0 && sy >= 0 && sx < w && sy < h && src.At(sx, sy).a > 0) {
                const Rgba8 s = src.At(sx, sy);
                d = {Channel(s.r / 255.0f * look.tint.r), Channel(s.g / 255.0f * look.tint.g),
                     Channel(s.b / 255.0f * look.tint.b), Channel(s.a / 255.0f * look.tint.a)};
                // Opaque source pixels stop here even if the tint has made them faint; otherwise a
                // tint alpha of 0.2 (255 becomes 51) would let the outline cover the picture.
                if (opaque[static_cast<size_t>(sy) * w + sx])
                    continue;
            }
            bool near = false;
            for (int dy = -t; dy <= t && !near; ++dy)
                for (int dx = -t; dx <= t && !near; ++dx) {
                    const int qx = sx + dx, qy = sy + dy;
                    // The range checks must precede the index, as the disc reaches past the
                    // source's edges. At t = 1 the offset (1, 0) passes and (1, 1), with 2 > 1,
                    // does not.
                    near = dx * dx + dy * dy <= t * t && qx >= 0 && qy >= 0 && qx < w && qy < h &&
                           opaque[static_cast<size_t>(qy) * w + qx];
                }
            if (near && d.a < OutlineAlphaThreshold)
                d = outline;
        }
    return out;
}

} // namespace

SpriteLook SpriteLook::Of(const MaterialParameters& material, Core::Color color) {
    SpriteLook look;
    look.tint = color;
    if (auto c = material.GetColor("_Color"))
        look.tint = {color.r * c->r, color.g * c->g, color.b * c->b, color.a * c->a};
    if (material.HasFloat("_Thickness")) {
        const float thickness = material.GetFloat("_Thickness");
        // NaN and infinity are rejected before rounding. 0.4 rounds to 0, so it gives no outline.
        if (std::isfinite(thickness) && thickness > 0)
            look.outlineThickness = std::min(MaxOutline, static_cast<int>(std::lround(thickness)));
    }
    if (auto c = material.GetColor("_SolidOutline"))
        look.outline = *c;
    return look;
}

std::shared_ptr<const Image> OutlinedPicture(const std::shared_ptr<const Image>& picture,
                                             const SpriteLook& look) {
    if (!picture || picture->IsEmpty())
        return picture;
    const LookKey key{picture.get(), look.outlineThickness, look.tint.r,    look.tint.g,    look.tint.b,
                      look.tint.a,   look.outline.r,        look.outline.g, look.outline.b, look.outline.a};
    static std::mutex lock;
    std::lock_guard guard(lock);
    auto& cache = LookCache();
    if (auto it = cache.find(key); it != cache.end()) {
        // An expired source locks to null and cannot equal the non-null picture, so a stale entry
        // is dropped and rebuilt.
        if (it->second.source.lock() == picture)
            return it->second.result;
        cache.erase(it);
    }
    // Images already handed out survive the clearing through their callers' shared pointers.
    if (cache.size() >= MaxCachedLooks)
        cache.clear();
    auto result = Build(*picture, look);
    cache[key] = {picture, result};
    return result;
}

} // namespace Platform::Render
