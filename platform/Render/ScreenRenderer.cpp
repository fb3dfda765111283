#include "platform/Render/ScreenRenderer.h"

#include "platform/Async/WorkerThreads.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Text/Font.h"
#include "platform/Text/TextLayout.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <memory>
#include <numbers>
#include <unordered_map>

namespace Platform::Render {

using Core::Color;
using Core::Vector2;
namespace UI = Engine::UI;

namespace {

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The shared font, or null (reported once) when its files cannot be read.
Text::Font* SharedFont() {
    static bool reported = false;
    try {
        return &Text::Font::Shared();
    } catch (const std::exception& e) {
        if (!reported)
            Core::Console::Error(std::string("Text is not drawn: ") + e.what());
        reported = true;
        return nullptr;
    }
}

int PixelSize(float size) {
    return std::clamp(static_cast<int>(std::lround(size)), 1, 4096);
}

// A running 64-bit mix of the values a picture is drawn from (floats by their bits).
struct Fingerprint {
    uint64_t value = 0x9E3779B97F4A7C15ull;

    Fingerprint& Add(uint64_t v) {
        value ^= v + 0x9E3779B97F4A7C15ull + (value << 6) + (value >> 2);
        value *= 0xFF51AFD7ED558CCDull;
        value ^= value >> 33;
        return *this;
    }
    Fingerprint& Add(float v) { return Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(v))); }
    Fingerprint& Add(int v) { return Add(static_cast<uint64_t>(static_cast<uint32_t>(v))); }
    Fingerprint& Add(bool v) { return Add(static_cast<uint64_t>(v)); }
    Fingerprint& Add(char32_t v) { return Add(static_cast<uint64_t>(v)); }
    Fingerprint& Add(const void* p) { return Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    Fingerprint& Add(Vector2 v) { return Add(v.x).Add(v.y); }
    Fingerprint& Add(Color c) { return Add(c.r).Add(c.g).Add(c.b).Add(c.a); }
    Fingerprint& Add(PixelRect r) { return Add(r.x).Add(r.y).Add(r.width).Add(r.height); }
    Fingerprint& Add(const Core::Rect& r) { return Add(r.x).Add(r.y).Add(r.width).Add(r.height); }
    Fingerprint& Add(const Quad& q) { return Add(q.origin).Add(q.edgeU).Add(q.edgeV); }
    Fingerprint& Add(const std::string& text) {
        Add(static_cast<uint64_t>(text.size()));
        for (char c : text)
            Add(static_cast<uint64_t>(static_cast<unsigned char>(c)));
        return *this;
    }
};

// A glyph placed: its bitmap's top-left pixel at (x, y).
struct GlyphBlit {
    const Text::Glyph* glyph;
    int x, y;
    Color colour;
};

// The glyphs an item writes, looked up before drawing (the font's cache belongs to the main thread), so
// that any thread can draw them.
struct Glyphs {
    std::vector<GlyphBlit> blits;
    PixelRect reach; // the pixels they cover, not yet clipped
    // What was asked for (the characters, sizes, styles, places and colours), for the screen's
    // fingerprint: glyph addresses alone could be reused by the font's cache.
    Fingerprint asked;

    void Add(Text::Font& font, char32_t cp, int pixelSize, bool bold, bool italic, Vector2 pen,
             Color colour) {
        asked.Add(cp).Add(pixelSize).Add(bold).Add(italic).Add(pen.x).Add(pen.y).Add(colour.r).Add(colour.g);
        asked.Add(colour.b).Add(colour.a);
        const Text::Glyph& g = font.GetGlyph(cp, pixelSize, bold, italic);
        if (g.width <= 0 || g.height <= 0)
            return;
        // Far outside the screen counts as outside; keeps the conversion in range.
        auto whole = [](float v) { return static_cast<int>(std::lround(std::clamp(v, -1e8f, 1e8f))); };
        GlyphBlit b{&g, whole(pen.x) + g.bearingX, whole(pen.y) - g.bearingY, colour};
        PixelRect box{b.x, b.y, g.width, g.height};
        if (blits.empty()) {
            reach = box;
        } else {
            int x0 = std::min(reach.x, box.x), y0 = std::min(reach.y, box.y);
            int x1 = std::max(reach.Right(), box.Right()), y1 = std::max(reach.Bottom(), box.Bottom());
            reach = {x0, y0, x1 - x0, y1 - y0};
        }
        blits.push_back(b);
    }
    void Draw(Image& target, PixelRect clip) const {
        if (PixelRect::Intersect(reach, clip).IsEmpty())
            return;
        for (const GlyphBlit& b : blits)
            BlitCoverage(target, b.glyph->coverage, b.glyph->width, b.glyph->height, b.glyph->width, b.x, b.y,
                         b.colour, clip);
    }
};

bool IsBlank(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == U'\u00A0' || cp == U'\u3000';
}

// A one-line label centred on `centre`, shrunk to fit `maxWidth`.
void LabelGlyphs(Glyphs& out, const std::string& text, Vector2 centre, float maxWidth, float size,
                 Color colour) {
    Text::Font* font = SharedFont();
    if (!font || text.empty() || maxWidth <= 0)
        return;
    Text::LayoutSettings s{.fontSize = size, .wrap = false, .richText = false};
    auto layout = Text::TextLayout::Layout(*font, text, s);
    if (layout.PreferredWidth() > maxWidth) {
        s.fontSize = std::max(8.0f, size * maxWidth / layout.PreferredWidth());
        layout = Text::TextLayout::Layout(*font, text, s);
    }
    const auto& m = layout.Metrics();
    // Centre the line: pen x from the left of its width, baseline so the ascender/descender box centres.
    float left = centre.x - layout.PreferredWidth() / 2;
    float baseline = centre.y + (m.ascender + m.descender) / 2;
    int px = PixelSize(s.fontSize);
    for (const auto& c : layout.Characters())
        if (!IsBlank(c.codePoint))
            out.Add(*font, c.codePoint, px, false, false, {left + c.position.x, baseline}, colour);
}

// Light fills get dark writing and dark fills light writing.
Color LabelColour(Color fill) {
    float luma = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
    return luma > 0.55f ? Color{0.1f, 0.1f, 0.1f, fill.a} : Color{1, 1, 1, fill.a};
}

// The label written inside a placeholder at least PlaceholderLabelMinHeight tall (drawn inside the
// item's bounds).
void PlaceholderLabelGlyphs(Glyphs& out, const DrawItem& item, const Quad& quad, Color fill) {
    float height = std::abs(quad.edgeV.Length());
    float width = std::abs(quad.edgeU.Length());
    if (item.label.empty() || height < PlaceholderLabelMinHeight)
        return;
    Vector2 centre = quad.At(0.5f, 0.5f);
    float size = std::clamp(height * 0.22f, 14.0f, 40.0f);
    LabelGlyphs(out, item.label, centre, width * 0.9f, size, LabelColour(fill));
}

// Radial fill: the pixels of the quad whose angle round its centre, from the origin's side and
// in the fill's direction, is within amount x 360 degrees.
void FillRadial(Image& target, const Quad& q, Color tint, const Image* texture, int origin, bool clockwise,
                float amount, PixelRect clip) {
    clip = PixelRect::Intersect(clip, PixelRect::Of(target));
    double det = static_cast<double>(q.edgeU.x) * q.edgeV.y - static_cast<double>(q.edgeV.x) * q.edgeU.y;
    if (clip.IsEmpty() || std::abs(det) < 1e-9 || amount <= 0 || tint.a <= 0)
        return;
    // Start directions (y up): bottom, right, top, left.
    static constexpr double Starts[4] = {-std::numbers::pi / 2, 0, std::numbers::pi / 2, std::numbers::pi};
    const double start = Starts[std::clamp(origin, 0, 3)];
    const double sweep = amount * 2 * std::numbers::pi;
    PixelRect area = PixelRect::Intersect(clip, [&] {
        Vector2 c[4] = {q.At(0, 0), q.At(1, 0), q.At(0, 1), q.At(1, 1)};
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (auto& p : c)
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        int ix = static_cast<int>(std::floor(x0)), iy = static_cast<int>(std::floor(y0));
        return PixelRect{ix, iy, static_cast<int>(std::ceil(x1)) - ix, static_cast<int>(std::ceil(y1)) - iy};
    }());
    for (int y = area.y; y < area.Bottom(); ++y) {
        Rgba8* row = target.Row(y);
        for (int x = area.x; x < area.Right(); ++x) {
            double px = x + 0.5 - q.origin.x, py = y + 0.5 - q.origin.y;
            double u = (px * q.edgeV.y - py * q.edgeV.x) / det;
            double v = (q.edgeU.x * py - q.edgeU.y * px) / det;
            if (u < 0 || u >= 1 || v < 0 || v >= 1)
                continue;
            if (amount < 1) {
                double angle = std::atan2(0.5 - v, u - 0.5);
                double delta = clockwise ? start - angle : angle - start;
                delta = std::fmod(delta + 4 * std::numbers::pi, 2 * std::numbers::pi);
                if (delta >= sweep)
                    continue;
            }
            Color c = tint;
            if (texture) {
                int tx = std::clamp(static_cast<int>(u * texture->Width()), 0, texture->Width() - 1);
                int ty = std::clamp(static_cast<int>(v * texture->Height()), 0, texture->Height() - 1);
                c = Multiply(c, ToColour(texture->At(tx, ty)));
            }
            BlendPixel(row[x], c.r, c.g, c.b, c.a);
        }
    }
}

// The fill a picture (a sprite or an image) shows: its placeholder colour when it has a key and no
// texture, else white; times its colour.
Color PictureTint(const DrawItem& item) {
    Color fill = item.key.empty() || item.texture ? Color::White() : PlaceholderColour(item.key);
    return Multiply(fill, item.color);
}

const UI::Image* FilledImage(const DrawItem& item) {
    const auto* image =
        item.kind == DrawKind::UIImage ? dynamic_cast<const UI::Image*>(item.component) : nullptr;
    return image && image->type == UI::Image::Type::Filled ? image : nullptr;
}

// A soft shadow under an image: its rounded shape a little lower, faded out over the shadow's spread.
void DrawShadow(Image& target, const DrawItem& item, const Quad& quad, PixelRect clip) {
    Quad below = quad;
    below.origin.y += item.shadowSize * 0.3f;
    Paint shade{Color{0.1f, 0.08f, 0.12f, 0.28f * item.color.a}};
    FillRoundedQuad(target, below, item.cornerRadius + item.shadowSize * 0.25f, shade, clip, item.shadowSize);
}

void DrawPicture(Image& target, const DrawItem& item, PixelRect clip, const TextureInk* ink,
                 const HiddenPixels* hidden, int order) {
    Core::Rect rect = item.localRect;
    Paint paint;
    paint.texture = item.texture.get();
    paint.ink = ink;
    paint.uvMin = item.uvMin;
    paint.uvMax = item.uvMax;
    paint.tint = PictureTint(item);

    if (const UI::Image* image = FilledImage(item)) {
        float a = image->FillAmount();
        if (a <= 0)
            return;
        if (image->fillMethod == UI::Image::FillMethod::Radial360) {
            FillRadial(target, item.map.QuadOf(rect), paint.tint, paint.texture, image->fillOrigin,
                       image->fillClockwise, a, clip);
            return;
        }
        bool fromEnd = image->fillOrigin == 1;
        if (image->fillMethod == UI::Image::FillMethod::Horizontal) {
            float w = rect.width * a;
            if (fromEnd)
                rect.x += rect.width - w;
            rect.width = w;
            paint.uvMin.x = fromEnd ? 1 - a : 0;
            paint.uvMax.x = fromEnd ? 1 : a;
        } else {
            float h = rect.height * a;
            if (fromEnd)
                rect.y += rect.height - h;
            rect.height = h;
            // v runs down the rows: the bottom part is the end of the texture.
            paint.uvMin.y = fromEnd ? 0 : 1 - a;
            paint.uvMax.y = fromEnd ? a : 1;
        }
    }
    Quad quad = item.map.QuadOf(rect);
    if (item.shadowSize > 0)
        DrawShadow(target, item, quad, clip);
    paint.hidden = hidden;
    paint.order = order;
    if (item.cornerRadius > 0 && !FilledImage(item))
        FillRoundedQuad(target, quad, item.cornerRadius, paint, clip);
    else
        FillQuad(target, quad, paint, clip);
}

// The label of a picture: a placeholder's, and a radial fill's.
void PictureLabelGlyphs(Glyphs& out, const DrawItem& item) {
    const UI::Image* image = FilledImage(item);
    if (image && image->FillAmount() <= 0)
        return;
    bool radial = image && image->fillMethod == UI::Image::FillMethod::Radial360;
    if (radial || (!item.texture && !item.key.empty()))
        PlaceholderLabelGlyphs(out, item, item.map.QuadOf(item.localRect), PictureTint(item));
}

// A filled disc (a round join between two segments of a line).
void FillDisc(Image& target, Vector2 centre, float radius, Color colour, PixelRect clip) {
    clip = PixelRect::Intersect(clip, PixelRect::Of(target));
    if (radius <= 0 || colour.a <= 0 || clip.IsEmpty())
        return;
    int y0 = std::max(clip.y, static_cast<int>(std::floor(centre.y - radius)));
    int y1 = std::min(clip.Bottom(), static_cast<int>(std::ceil(centre.y + radius)) + 1);
    for (int y = y0; y < y1; ++y) {
        float dy = static_cast<float>(y) + 0.5f - centre.y;
        float half = radius * radius - dy * dy;
        if (half < 0)
            continue;
        half = std::sqrt(half);
        int x0 = std::max(clip.x, static_cast<int>(std::ceil(centre.x - half - 0.5f)));
        int x1 = std::min(clip.Right(), static_cast<int>(std::ceil(centre.x + half - 0.5f)));
        Rgba8* row = target.Row(y);
        for (int x = x0; x < x1; ++x)
            BlendPixel(row[x], colour.r, colour.g, colour.b, colour.a);
    }
}

void DrawLineItem(Image& target, const DrawItem& item, PixelRect clip) {
    const auto& p = item.points;
    double total = 0;
    for (size_t i = 1; i < p.size(); ++i)
        total += (p[i] - p[i - 1]).Length();
    double along = 0;
    for (size_t i = 1; i < p.size(); ++i) {
        double length = (p[i] - p[i - 1]).Length();
        float t0 = total > 0 ? static_cast<float>(along / total) : 0;
        float t1 = total > 0 ? static_cast<float>((along + length) / total) : 1;
        along += length;
        LineSegment s;
        s.from = p[i - 1];
        s.to = p[i];
        s.fromWidth = item.startWidth + (item.endWidth - item.startWidth) * t0;
        s.toWidth = item.startWidth + (item.endWidth - item.startWidth) * t1;
        s.fromColour = Color::Lerp(item.startColor, item.endColor, t0);
        s.toColour = Color::Lerp(item.startColor, item.endColor, t1);
        DrawLine(target, s, clip);
        // Round joins, so a bent line has no notch at its corners. (Translucent lines darken a little
        // where a join overlaps its segments.)
        if (i + 1 < p.size())
            FillDisc(target, s.to, s.toWidth / 2, s.toColour, clip);
    }
}

void DrawParticleMarker(Image& target, const DrawItem& item, PixelRect clip) {
    // A diamond with a lighter core at each point (the bounds are one marker tall).
    const float h = item.bounds.height / 2.0f;
    for (const Vector2 c : item.points) {
        Quad outer{{c.x, c.y - h}, {h, h}, {-h, h}};
        FillQuad(target, outer, Paint{Color{0.95f, 0.75f, 0.2f, 0.9f}}, clip);
        float k = h * 0.5f;
        Quad inner{{c.x, c.y - k}, {k, k}, {-k, k}};
        FillQuad(target, inner, Paint{Color{1, 0.97f, 0.8f, 1}}, clip);
    }
}

void TextGlyphs(Glyphs& out, const DrawItem& item) {
    const auto* text = dynamic_cast<const UI::Text*>(item.component);
    Text::Font* font = SharedFont();
    if (!text || !font)
        return;
    const auto& layout = text->Layout();
    Core::Rect r = text->Rect().LocalRect();
    float scale = item.map.Scale();
    int px = PixelSize(text->FontSize() * scale);
    int visible = text->VisibleCharacterCount();
    const auto& chars = layout.Characters();
    for (int i = 0; i < visible && i < static_cast<int>(chars.size()); ++i) {
        const auto& c = chars[static_cast<size_t>(i)];
        if (IsBlank(c.codePoint))
            continue;
        Vector2 offset = text->CharacterOffset(i);
        Vector2 pen = item.map({r.x + c.position.x + offset.x, r.y + c.position.y + offset.y});
        Color colour = item.color;
        if (c.color)
            colour = {c.color->r, c.color->g, c.color->b, c.color->a * item.color.a};
        out.Add(*font, c.codePoint, px, c.bold, c.italic, pen, colour);
    }
}

// An item ready for any thread: its glyphs looked up, and the pixels it may touch.
struct Prepared {
    const DrawItem* item;
    PixelRect reach; // inside the item's clip
    Glyphs glyphs;
    PixelRect glyphClip;
    // A large picture's ink (shared by the items of one picture).
    std::shared_ptr<const TextureInk> ink = nullptr;
    // Its place in the list, and the quads it paints opaque whatever is below (what it hides of the
    // items before it).
    int order = 0;
    std::vector<Quad> hides;
};

// `hidden`: what later items hide of it (null: all of it is drawn).
void DrawPrepared(Image& target, const Prepared& p, PixelRect band, const HiddenPixels* hidden = nullptr) {
    if (PixelRect::Intersect(p.reach, band).IsEmpty())
        return;
    const DrawItem& item = *p.item;
    const PixelRect clip = PixelRect::Intersect(item.clip, band);
    switch (item.kind) {
    case DrawKind::Sprite:
    case DrawKind::UIImage:
        DrawPicture(target, item, clip, p.ink.get(), hidden, p.order);
        break;
    case DrawKind::Skeleton:
    case DrawKind::UISkeleton:
        if (item.texture && item.pictureQuad) {
            Paint paint;
            paint.texture = item.texture.get();
            paint.tint = item.color;
            FillQuad(target, *item.pictureQuad, paint, clip);
        } else {
            FillQuad(target, item.map.QuadOf(item.localRect),
                     Paint{Multiply(PlaceholderColour(item.key), item.color)}, clip);
        }
        break;
    case DrawKind::Line:
        DrawLineItem(target, item, clip);
        break;
    case DrawKind::Particles:
        DrawParticleMarker(target, item, clip);
        break;
    case DrawKind::UIText:
        break;
    }
    p.glyphs.Draw(target, PixelRect::Intersect(p.glyphClip, band));
}

// Whether the item paints every pixel of the target opaque (a full-screen panel), so that nothing
// drawn before it shows.
bool CoversOpaque(const DrawItem& item, PixelRect whole) {
    if ((item.kind != DrawKind::Sprite && item.kind != DrawKind::UIImage) || FilledImage(item) ||
        item.cornerRadius > 0 || PixelRect::Intersect(item.clip, whole) != whole ||
        ToRgba8(PictureTint(item)).a != 255)
        return false;
    const Quad q = item.map.QuadOf(item.localRect);
    // Upright, and holding every pixel centre (a pixel is covered when its centre is inside).
    if (q.edgeU.y != 0 || q.edgeV.x != 0)
        return false;
    const float x0 = std::min(q.origin.x, q.origin.x + q.edgeU.x),
                x1 = std::max(q.origin.x, q.origin.x + q.edgeU.x);
    const float y0 = std::min(q.origin.y, q.origin.y + q.edgeV.y),
                y1 = std::max(q.origin.y, q.origin.y + q.edgeV.y);
    if (!(x0 <= 0.5f && y0 <= 0.5f && x1 > static_cast<float>(whole.width) - 0.5f &&
          y1 > static_cast<float>(whole.height) - 0.5f))
        return false;
    if (!item.texture)
        return true;
    const auto& pixels = item.texture->Pixels();
    return item.uvMin == Vector2{0, 0} && item.uvMax == Vector2{1, 1} &&
           std::all_of(pixels.begin(), pixels.end(), [](Rgba8 p) { return p.a == 255; });
}

// The part of a quad between u0 and u1 along its first edge and v0 and v1 along its second.
Quad PartOf(const Quad& q, float u0, float u1, float v0, float v1) {
    return {q.At(u0, v0), q.edgeU * (u1 - u0), q.edgeV * (v1 - v0)};
}

// Pictures drawn over fewer pixels than this hide nothing (what they would save costs more to ask).
constexpr int64_t HidingPixelsLeast = 48 * 48;

// What a picture paints opaque whatever is below it, as quads a pixel inside the edges of what it
// paints: a picture of an opaque colour alone (with rounded corners, the cross between them), or a
// texture's blocks of opaque texels (`blocksOf`) under an opaque tint, taken in by half a texel, as
// far as a bilinear sample reaches.
template <typename BlocksOf>
void FindHiding(Prepared& p, BlocksOf&& blocksOf) {
    const DrawItem& item = *p.item;
    if ((item.kind != DrawKind::Sprite && item.kind != DrawKind::UIImage) || FilledImage(item) ||
        static_cast<int64_t>(p.reach.width) * p.reach.height < HidingPixelsLeast ||
        ToRgba8(PictureTint(item)).a != 255)
        return;
    const Quad q = item.map.QuadOf(item.localRect);
    const float lenU = q.edgeU.Length(), lenV = q.edgeV.Length();
    if (!(lenU > 2) || !(lenV > 2) || !std::isfinite(lenU) || !std::isfinite(lenV))
        return;
    const float mu = 1 / lenU, mv = 1 / lenV;
    auto add = [&](float u0, float u1, float v0, float v1) {
        if (u1 > u0 && v1 > v0)
            p.hides.push_back(PartOf(q, u0, u1, v0, v1));
    };
    const bool textured = item.texture && !item.texture->IsEmpty();
    if (!textured) {
        const float radius = std::clamp(item.cornerRadius, 0.0f, std::min(lenU, lenV) / 2);
        const float ru = radius / lenU, rv = radius / lenV;
        add(ru + mu, 1 - ru - mu, mv, 1 - mv);
        if (radius > 0)
            add(mu, 1 - mu, rv + mv, 1 - rv - mv);
        return;
    }
    if (item.cornerRadius > 0)
        return;
    // A bilinear sample at texel position t reads the texels at t - 1/2 and t + 1/2 (rounded down):
    // both inside a block while t lies in [first + 1/2, last + 1/2); a nearest one reads the texel
    // at t. u runs over uvMin.x to uvMax.x of the texture across the quad.
    const float w = static_cast<float>(item.texture->Width()), h = static_cast<float>(item.texture->Height());
    const float spanU = item.uvMax.x - item.uvMin.x, spanV = item.uvMax.y - item.uvMin.y;
    if (!(std::abs(spanU) > 1e-6f) || !(std::abs(spanV) > 1e-6f))
        return;
    auto range = [](int first, int last, float size, float uvMin, float span, float margin, float& a,
                    float& b) {
        float x0 = ((static_cast<float>(first) + 0.5f) / size - uvMin) / span,
              x1 = ((static_cast<float>(last) + 0.5f) / size - uvMin) / span;
        if (x0 > x1)
            std::swap(x0, x1);
        a = std::max(0.0f, x0) + margin;
        b = std::min(1.0f, x1) - margin;
    };
    for (const TexelBlock& block : blocksOf(*item.texture)) {
        if (block.IsEmpty())
            continue;
        float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        range(block.x0, block.x1, w, item.uvMin.x, spanU, mu, u0, u1);
        range(block.y0, block.y1, h, item.uvMin.y, spanV, mv, v0, v1);
        add(u0, u1, v0, v1);
    }
}

bool hiding = true;

std::vector<Prepared> Prepare(PixelRect whole, const std::vector<DrawItem>& items) {
    // What a full-screen opaque item hides is not drawn.
    size_t first = 0;
    for (size_t i = items.size(); i-- > 0;)
        if (CoversOpaque(items[i], whole)) {
            first = i;
            break;
        }
    std::vector<Prepared> prepared;
    prepared.reserve(items.size() - first);
    // The inks of the pictures drawn large, each worked out once a screen.
    std::unordered_map<const Image*, std::shared_ptr<const TextureInk>> inks;
    auto inkOf = [&](const DrawItem& item, PixelRect reach) -> std::shared_ptr<const TextureInk> {
        constexpr int64_t LeastPixels = 64 * 64;
        if (!item.texture || item.texture->IsEmpty() ||
            static_cast<int64_t>(reach.width) * reach.height < LeastPixels)
            return nullptr;
        auto& ink = inks[item.texture.get()];
        if (!ink)
            ink = std::make_shared<const TextureInk>(TextureInk::Of(*item.texture));
        return ink;
    };
    for (size_t i = first; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        Prepared p{&item, {}, {}, item.clip, nullptr, 0, {}};
        switch (item.kind) {
        case DrawKind::UIText:
            TextGlyphs(p.glyphs, item);
            break;
        case DrawKind::Sprite:
        case DrawKind::UIImage:
            PictureLabelGlyphs(p.glyphs, item);
            p.glyphClip = PixelRect::Intersect(item.clip, item.bounds);
            p.reach = item.bounds;
            break;
        case DrawKind::Skeleton:
        case DrawKind::UISkeleton:
            if (!(item.texture && item.pictureQuad))
                PlaceholderLabelGlyphs(p.glyphs, item, item.map.QuadOf(item.localRect),
                                       Multiply(PlaceholderColour(item.key), item.color));
            p.glyphClip = PixelRect::Intersect(item.clip, item.bounds);
            p.reach = item.bounds;
            break;
        case DrawKind::Line:
        case DrawKind::Particles:
            p.reach = item.bounds;
            break;
        }
        if (!p.glyphs.blits.empty()) {
            const PixelRect g = p.glyphs.reach;
            if (p.reach.IsEmpty()) {
                p.reach = g;
            } else {
                int x0 = std::min(p.reach.x, g.x), y0 = std::min(p.reach.y, g.y);
                int x1 = std::max(p.reach.Right(), g.Right()), y1 = std::max(p.reach.Bottom(), g.Bottom());
                p.reach = {x0, y0, x1 - x0, y1 - y0};
            }
        }
        p.reach = PixelRect::Intersect(PixelRect::Intersect(p.reach, item.clip), whole);
        if (p.reach.IsEmpty())
            continue;
        if (item.kind == DrawKind::Sprite || item.kind == DrawKind::UIImage)
            p.ink = inkOf(item, p.reach);
        p.order = static_cast<int>(prepared.size());
        prepared.push_back(std::move(p));
    }
    if (hiding) {
        // The opaque blocks of the pictures that may hide, each worked out once a screen.
        std::unordered_map<const Image*, std::array<TexelBlock, 3>> blocks;
        auto blocksOf = [&](const Image& texture) -> const std::array<TexelBlock, 3>& {
            auto [at, added] = blocks.try_emplace(&texture);
            if (added)
                at->second = OpaqueBlocks(texture);
            return at->second;
        };
        for (Prepared& p : prepared)
            if (p.order > 0)
                FindHiding(p, blocksOf);
    }
    return prepared;
}

// What the items of the list hide of those before them on the rows top .. top + rows - 1.
HiddenPixels HiddenIn(const std::vector<Prepared>& prepared, int top, int rows) {
    HiddenPixels hidden(top, rows);
    for (const Prepared& p : prepared)
        if (!p.hides.empty() && p.reach.y < top + rows && p.reach.Bottom() > top)
            hidden.Add(p.order, p.hides, p.item->clip);
    hidden.Seal();
    return hidden;
}

unsigned drawThreads = 0;
bool compareThreads = false;
std::atomic<uint64_t> comparedScreens{0}, differingScreens{0};

// Below this many pixels of work a screen is drawn on one thread: waking others costs more.
constexpr int64_t ThreadedWorkPixels = 256 * 1024;
// Rows of a band at least; a screen is cut into a few bands per thread, so that threads that finish
// early take more.
constexpr int BandRowsLeast = 32;
constexpr int BandsPerThread = 4;
// A band holds at most about this many bytes of the target, so that it stays in the core's own cache
// while the whole list is drawn over it (a large screen is drawn band by band on one thread too).
constexpr int64_t BandBytesMost = 256 * 1024;

// `clear`, when given, is the colour each band fills its own rows with before it draws on them (so the
// fill is shared by the threads and the rows are in the core's cache when drawn on).
void DrawBands(Image& target, const std::vector<Prepared>& prepared, size_t threads, const Rgba8* clear) {
    const int rows = target.Height();
    const int64_t rowBytes = static_cast<int64_t>(target.Width()) * static_cast<int64_t>(sizeof(Rgba8));
    const int cacheRows =
        static_cast<int>(std::clamp<int64_t>(BandBytesMost / rowBytes, BandRowsLeast, rows));
    const int bands = std::max(
        {1, std::min(static_cast<int>(threads) * BandsPerThread, (rows + BandRowsLeast - 1) / BandRowsLeast),
         (rows + cacheRows - 1) / cacheRows});
    const int bandRows = (rows + bands - 1) / bands;
    auto work = [&](uint32_t b) {
        const PixelRect band = PixelRect::Intersect(
            {0, static_cast<int>(b) * bandRows, target.Width(), bandRows}, PixelRect::Of(target));
        if (clear)
            target.FillRows(band.y, band.Bottom(), *clear);
        const HiddenPixels hidden = HiddenIn(prepared, band.y, band.height);
        for (const Prepared& p : prepared)
            DrawPrepared(target, p, band, &hidden);
    };
    if (threads <= 1) {
        for (uint32_t b = 0; b < static_cast<uint32_t>(bands); ++b)
            work(b);
        return;
    }
    Async::WorkerThreads::ForEach(static_cast<uint32_t>(bands), threads - 1, work);
}

} // namespace

void SetDrawThreads(unsigned threads) {
    drawThreads = threads;
}

size_t DrawThreads() {
    const size_t cores = Async::WorkerThreads::Cores();
    return std::min<size_t>(cores, drawThreads ? drawThreads : cores);
}

void SetHiding(bool on) {
    hiding = on;
}

void SetCompareThreads(bool on) {
    compareThreads = on;
}

ThreadComparison ThreadComparisons() {
    return {comparedScreens.load(), differingScreens.load()};
}

namespace {

// Everything DrawPrepared reads, so equal fingerprints draw equal pixels. A picture counts by its
// address: the painter holds the pictures of its last draw, so no other picture can take an address
// that is compared.
uint64_t FingerprintOf(const std::vector<Prepared>& prepared) {
    Fingerprint f;
    for (const Prepared& p : prepared) {
        const DrawItem& item = *p.item;
        f.Add(static_cast<int>(item.kind)).Add(item.map.origin).Add(item.map.axisX).Add(item.map.axisY);
        f.Add(item.localRect).Add(item.clip).Add(item.bounds).Add(item.color).Add(item.key);
        f.Add(static_cast<const void*>(item.texture.get())).Add(item.uvMin).Add(item.uvMax);
        f.Add(item.cornerRadius).Add(item.shadowSize).Add(item.pictureQuad.has_value());
        if (item.pictureQuad)
            f.Add(*item.pictureQuad);
        f.Add(static_cast<int>(item.points.size()));
        for (Vector2 point : item.points)
            f.Add(point);
        f.Add(item.startWidth).Add(item.endWidth).Add(item.startColor).Add(item.endColor);
        if (const UI::Image* image = FilledImage(item))
            f.Add(image->FillAmount())
                .Add(static_cast<int>(image->fillMethod))
                .Add(image->fillOrigin)
                .Add(image->fillClockwise);
        f.Add(p.reach).Add(p.glyphClip).Add(p.glyphs.asked.value);
    }
    return f.value;
}

// `clear`, when given, is the colour every pixel of the target takes first (its pixels may be unset).
void DrawPreparedList(Image& target, const std::vector<Prepared>& prepared, const Rgba8* clear = nullptr) {
    int64_t work = 0;
    for (const Prepared& p : prepared)
        work += static_cast<int64_t>(p.reach.width) * p.reach.height;
    const size_t threads = DrawThreads();
    if (compareThreads && !prepared.empty()) {
        // Both ways, bands on several threads forced, and the bytes compared; on one thread every item
        // is drawn whole, hidden parts too.
        Image alone = clear ? Image(target.Width(), target.Height(), *clear) : target;
        for (const Prepared& p : prepared)
            DrawPrepared(alone, p, PixelRect::Of(alone));
        DrawBands(target, prepared, std::max<size_t>(threads, 2), clear);
        ++comparedScreens;
        if (!(alone == target))
            ++differingScreens;
        return;
    }
    if (work < ThreadedWorkPixels) {
        if (clear)
            target.Fill(*clear);
        const HiddenPixels hidden = HiddenIn(prepared, 0, target.Height());
        for (const Prepared& p : prepared)
            DrawPrepared(target, p, PixelRect::Of(target), &hidden);
        return;
    }
    DrawBands(target, prepared, threads, clear);
}

} // namespace

void DrawItems(Image& target, const std::vector<DrawItem>& items) {
    if (!target.IsEmpty())
        DrawPreparedList(target, Prepare(PixelRect::Of(target), items));
}

bool ScreenPainter::Paint(Engine::Application& app, int width, int height) {
    Image::CheckSize(width, height);
    Engine::Camera* camera = Engine::Camera::MainOf(app);
    Color background = camera ? camera->backgroundColor : Color::Black();
    background.a = 1;
    DrawRequest request{camera, width, height, camera ? camera->cullingMask : 0u, true};
    std::vector<DrawItem> items = BuildDrawList(app, request);
    const std::vector<Prepared> prepared = Prepare(PixelRect{0, 0, width, height}, items);
    Fingerprint f;
    f.Add(width).Add(height).Add(background).Add(FingerprintOf(prepared));
    if (drawn_ && f.value == fingerprint_)
        return false;
    picture_ = Image(width, height, Image::Unset{});
    const Rgba8 clear = ToRgba8(background);
    DrawPreparedList(picture_, prepared, &clear);
    held_.clear();
    for (const DrawItem& item : items)
        if (item.texture)
            held_.push_back(item.texture);
    fingerprint_ = f.value;
    drawn_ = true;
    return true;
}

Image RenderScreen(Engine::Application& app, int width, int height) {
    ScreenPainter painter;
    painter.Paint(app, width, height);
    return std::move(painter.picture_);
}

void DrawCaption(Image& target, const std::string& text, PixelRect box, float size) {
    box = PixelRect::Intersect(box, PixelRect::Of(target));
    if (box.IsEmpty())
        return;
    const Vector2 x{static_cast<float>(box.width), 0}, y{0, static_cast<float>(box.height)};
    FillQuad(target, Quad{{static_cast<float>(box.x), static_cast<float>(box.y)}, x, y},
             Paint{Color{0, 0, 0, 0.6f}}, box);
    Glyphs glyphs;
    const Vector2 centre{static_cast<float>(box.x) + x.x / 2, static_cast<float>(box.y) + y.y / 2};
    LabelGlyphs(glyphs, text, centre, x.x * 0.95f, size, Color::White());
    glyphs.Draw(target, box);
}

Image RenderScreen(int width, int height) {
    return RenderScreen(Engine::Application::Current(), width, height);
}

Image RenderCamera(Engine::Camera& camera, int width, int height, uint32_t layerMask, Color clear) {
    Image::CheckSize(width, height);
    Image image(width, height, ToRgba8(clear));
    // The camera draws into this image: its view and its camera-space canvases take the image's size.
    Engine::CameraTargetScope target(camera, {static_cast<float>(width), static_cast<float>(height)});
    DrawRequest request{&camera, width, height, layerMask, false};
    DrawItems(image, BuildDrawList(camera.App(), request));
    return image;
}

Image ReadPixels(const Image& image, const Core::Rect& rect) {
    auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
    int x = whole(rect.x), y = whole(rect.y), w = whole(rect.width), h = whole(rect.height);
    Image out(w, h);
    // Screen rows count up from the bottom; image rows down from the top.
    int top = image.Height() - (y + h);
    PixelRect from = PixelRect::Intersect({x, top, w, h}, PixelRect::Of(image));
    for (int row = from.y; row < from.Bottom(); ++row)
        std::copy(image.Row(row) + from.x, image.Row(row) + from.Right(), out.Row(row - top) + (from.x - x));
    return out;
}

} // namespace Platform::Render
