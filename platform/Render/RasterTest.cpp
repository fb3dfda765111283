#include "platform/Render/Raster.h"

#include "platform/Render/TexturedSpans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace Platform::Render;
using Platform::Core::Color;
using Platform::Core::Vector2;

namespace {

constexpr Rgba8 Clear{0, 0, 0, 0};
constexpr Rgba8 Black{0, 0, 0, 255};
constexpr Rgba8 Red{255, 0, 0, 255};

// The image as rows of characters: '.' for clear, '#' for anything else.
std::vector<std::string> Picture(const Image& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.Height(); ++y) {
        std::string row;
        for (int x = 0; x < image.Width(); ++x)
            row += image.At(x, y).a ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

Paint Solid(Color c) {
    Paint p;
    p.tint = c;
    return p;
}

int CountSet(const Image& image) {
    int n = 0;
    for (auto& p : image.Pixels())
        n += p.a != 0;
    return n;
}

} // namespace

TEST(RasterTest, AxisQuadCoversExactlyThePixelsWhoseCentresItHolds) {
    Image image(6, 4);
    FillQuad(image, Quad::Rect(1, 1, 3, 2), Solid({1, 0, 0, 1}), PixelRect::Of(image));
    EXPECT_EQ(Picture(image), (std::vector<std::string>{"......", ".###..", ".###..", "......"}));
    EXPECT_EQ(image.At(1, 1), Red);
}

TEST(RasterTest, RotatedQuadIsADiamondAroundItsCentre) {
    // A 6 x 6 square turned 45 degrees about (8, 8): corners at distance 3 * sqrt(2) on the axes.
    Image image(16, 16);
    float h = 3 * std::sqrt(2.0f);
    Quad q{{8, 8 - h}, {h, h}, {-h, h}};
    FillQuad(image, q, Solid({1, 1, 1, 1}), PixelRect::Of(image));
    EXPECT_NE(image.At(8, 8).a, 0) << "centre";
    EXPECT_NE(image.At(8, 4).a, 0) << "near the top corner on the axis";
    EXPECT_EQ(image.At(5, 5).a, 0) << "the unrotated square's corner stays clear";
    EXPECT_EQ(image.At(10, 5).a, 0);
    EXPECT_NE(image.At(11, 8).a, 0) << "the right corner reaches x = 8 + 4.24";
    // Area of the square is 36 pixels; a pixel-centre fill is within a ring of the edge.
    EXPECT_NEAR(CountSet(image), 36, 6);
    // Symmetric about the vertical axis through the centre.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(image.At(x, y).a != 0, image.At(15 - x, y).a != 0) << x << "," << y;
}

TEST(RasterTest, ClipRectCutsTheQuadAndTheImageEdgeIsNeverPassed) {
    Image image(6, 4);
    FillQuad(image, Quad::Rect(-10, -10, 40, 40), Solid({0, 0, 1, 1}), {2, 1, 3, 2});
    EXPECT_EQ(Picture(image), (std::vector<std::string>{"......", "..###.", "..###.", "......"}));
    Image small(3, 3);
    FillQuad(small, Quad::Rect(-5, -5, 20, 20), Solid({0, 0, 1, 1}), {-100, -100, 1000, 1000});
    EXPECT_EQ(CountSet(small), 9);
}

TEST(RasterTest, SourceOverBlendsStraightAlphaAndGroupAlphaMultiplies) {
    struct Case {
        const char* name;
        Rgba8 below;
        Color paint;
        float group;
        Rgba8 expected;
    };
    const Case cases[] = {
        {"HalfRedOnOpaqueBlack", Black, {1, 0, 0, 0.5f}, 1, {128, 0, 0, 255}},
        {"HalfRedOnClear", Clear, {1, 0, 0, 0.5f}, 1, {255, 0, 0, 128}},
        {"OpaqueRedWithHalfGroup", Black, {1, 0, 0, 1}, 0.5f, {128, 0, 0, 255}},
        {"GroupAlphaZeroLeavesItAlone", Black, {1, 0, 0, 1}, 0, Black},
        {"HalfOnHalf", {0, 0, 255, 128}, {1, 0, 0, 0.5f}, 1, {170, 0, 85, 192}},
    };
    for (const Case& c : cases) {
        Image image(1, 1, c.below);
        Paint p = Solid(c.paint);
        p.groupAlpha = c.group;
        FillQuad(image, Quad::Rect(0, 0, 1, 1), p, PixelRect::Of(image));
        Rgba8 got = image.At(0, 0);
        EXPECT_NEAR(got.r, c.expected.r, 1) << c.name;
        EXPECT_NEAR(got.g, c.expected.g, 1) << c.name;
        EXPECT_NEAR(got.b, c.expected.b, 1) << c.name;
        EXPECT_NEAR(got.a, c.expected.a, 1) << c.name;
    }
}

TEST(RasterTest, TexturedQuadSamplesTheTextureTimesTheTint) {
    Image texture(2, 2);
    texture.At(0, 0) = {255, 0, 0, 255};
    texture.At(1, 0) = {0, 255, 0, 255};
    texture.At(0, 1) = {0, 0, 255, 255};
    texture.At(1, 1) = {255, 255, 255, 0};
    Paint p;
    p.texture = &texture;
    p.sampling = Sampling::Nearest;
    p.tint = {1, 1, 1, 1};

    Image image(4, 4);
    FillQuad(image, Quad::Rect(0, 0, 4, 4), p, PixelRect::Of(image));
    EXPECT_EQ(image.At(0, 0), (Rgba8{255, 0, 0, 255})) << "texture row 0 is drawn at the top";
    EXPECT_EQ(image.At(3, 0), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(image.At(0, 3), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(image.At(3, 3), Clear) << "a transparent texel leaves the pixel alone";

    // Mirrored in x by a negative edge; tinted half green.
    Image flipped(4, 4);
    p.tint = {1, 0.5f, 1, 1};
    FillQuad(flipped, {{4, 0}, {-4, 0}, {0, 4}}, p, PixelRect::Of(flipped));
    EXPECT_EQ(flipped.At(3, 0), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(flipped.At(0, 0), (Rgba8{0, 128, 0, 255}));

    // A uv range shows one texel over the whole quad (a sprite-sheet cell, a filled image's part).
    Image cell(4, 4);
    p.tint = Color::White();
    p.uvMin = {0.5f, 0};
    p.uvMax = {1, 0.5f};
    FillQuad(cell, Quad::Rect(0, 0, 4, 4), p, PixelRect::Of(cell));
    for (auto& px : cell.Pixels())
        EXPECT_EQ(px, (Rgba8{0, 255, 0, 255}));
}

TEST(RasterTest, BilinearSamplingBlendsNeighboursWithoutDarkFringes) {
    Image texture(2, 1);
    texture.At(0, 0) = {255, 0, 0, 255};
    texture.At(1, 0) = {0, 0, 0, 0}; // clear black next to red
    Paint p;
    p.texture = &texture;
    p.sampling = Sampling::Bilinear;
    Image image(8, 1);
    FillQuad(image, Quad::Rect(0, 0, 8, 1), p, PixelRect::Of(image));
    EXPECT_EQ(image.At(0, 0), (Rgba8{255, 0, 0, 255}));
    Rgba8 middle = image.At(4, 0);
    EXPECT_EQ(middle.r, 255) << "the colour stays red where alpha falls";
    EXPECT_GT(middle.a, 60);
    EXPECT_LT(middle.a, 200);
}

TEST(RasterTest, GlyphCoverageBlitsInItsColourAndIsClipped) {
    const std::vector<uint8_t> glyph = {
        0,   255, 0,   // .
        255, 128, 255, // stride 3
    };
    Image image(4, 3, Black);
    BlitCoverage(image, glyph, 3, 2, 3, 1, 1, {1, 1, 1, 1}, PixelRect::Of(image));
    EXPECT_EQ(image.At(1, 1), Black);
    EXPECT_EQ(image.At(2, 1), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(image.At(2, 2), (Rgba8{128, 128, 128, 255})) << "half coverage is half the colour";
    EXPECT_EQ(image.At(3, 2), (Rgba8{255, 255, 255, 255}));

    Image clipped(4, 3, Black);
    BlitCoverage(clipped, glyph, 3, 2, 3, 1, 1, {1, 0, 0, 1}, {0, 0, 3, 2});
    EXPECT_EQ(clipped.At(2, 1), Red);
    EXPECT_EQ(clipped.At(2, 2), Black) << "below the clip";
    EXPECT_EQ(clipped.At(3, 2), Black);

    // A bitmap shorter than it claims is not read past its end.
    BlitCoverage(clipped, std::vector<uint8_t>(2, 255), 3, 2, 3, 0, 0, {0, 1, 0, 1}, PixelRect::Of(clipped));
    EXPECT_EQ(clipped.At(0, 0), Black);
}

TEST(RasterTest, ThickLineFillsItsQuadWithColourAlongTheSegment) {
    Image image(12, 5);
    LineSegment line{{1, 2.5f}, {11, 2.5f}, 3, 3, {1, 0, 0, 1}, {0, 0, 1, 1}};
    DrawLine(image, line, PixelRect::Of(image));
    EXPECT_EQ(Picture(image), (std::vector<std::string>{"............", ".##########.", ".##########.",
                                                        ".##########.", "............"}));
    EXPECT_GT(image.At(1, 2).r, 200);
    EXPECT_GT(image.At(10, 2).b, 200);
    auto corners = line.Corners();
    EXPECT_FLOAT_EQ(corners[0].y, 4.0f);
    EXPECT_FLOAT_EQ(corners[2].y, 1.0f);

    // Tapering: wide at the start, a point at the end.
    Image taper(12, 9);
    DrawLine(taper, {{1, 4.5f}, {11, 4.5f}, 8, 0, Color::White(), Color::White()}, PixelRect::Of(taper));
    EXPECT_NE(taper.At(1, 1).a, 0);
    EXPECT_EQ(taper.At(10, 1).a, 0);
    EXPECT_NE(taper.At(10, 4).a, 0);

    Image none(4, 4);
    DrawLine(none, {{2, 2}, {2, 2}, 3, 3}, PixelRect::Of(none));
    EXPECT_EQ(CountSet(none), 0);
}

namespace {

// Random pixels, most of them opaque and the rest of any alpha.
void RandomBackdrop(Image& image, std::mt19937& rng) {
    for (Rgba8& p : image.Pixels())
        p = {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
             static_cast<uint8_t>(rng() % 4 ? 255 : rng() % 256)};
}

Color RandomColour(std::mt19937& rng) {
    return {static_cast<float>(rng() % 1000) / 999, static_cast<float>(rng() % 1000) / 999,
            static_cast<float>(rng() % 1000) / 999, static_cast<float>(rng() % 1000) / 999};
}

} // namespace

// A translucent colour fills opaque pixels several at a time: every covered pixel must get exactly the
// one-pixel blend, over opaque and translucent pixels mixed, whatever the span's start and length.
TEST(RasterTest, TranslucentFillGivesEachPixelTheOnePixelBlend) {
    std::mt19937 rng(77);
    for (int trial = 0; trial < 300; ++trial) {
        Image image(40, 2);
        RandomBackdrop(image, rng);
        const Color colour = RandomColour(rng);
        const Quad q =
            Quad::Rect(static_cast<float>(rng() % 400) / 10 - 2, 0, static_cast<float>(rng() % 400) / 10, 2);
        Image expected = image, covered(40, 2);
        FillQuad(covered, q, Paint{Color::White()}, PixelRect::Of(covered));
        const Rgba8 c = ToRgba8(colour);
        for (size_t i = 0; i < expected.Pixels().size(); ++i)
            if (covered.Pixels()[i].a != 0)
                BlendPixel(expected.Pixels()[i], c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
        FillQuad(image, q, Paint{colour}, PixelRect::Of(image));
        ASSERT_TRUE(image == expected) << "trial " << trial;
    }
}

// A glyph blends onto opaque pixels several at a time: every pixel must get exactly the one-pixel blend
// of its coverage, over opaque and translucent pixels mixed, wherever the bitmap and the clip fall.
TEST(RasterTest, GlyphBlitGivesEachPixelTheOnePixelBlend) {
    std::mt19937 rng(91);
    for (int trial = 0; trial < 300; ++trial) {
        Image image(40, 6);
        RandomBackdrop(image, rng);
        const int w = 1 + static_cast<int>(rng() % 30), h = 1 + static_cast<int>(rng() % 6);
        const int stride = w + static_cast<int>(rng() % 3);
        std::vector<uint8_t> coverage(static_cast<size_t>(stride) * h);
        for (uint8_t& c : coverage) {
            const uint32_t kind = rng() % 4;
            c = kind == 0 ? 0 : (kind == 1 ? 255 : static_cast<uint8_t>(rng()));
        }
        const int x = static_cast<int>(rng() % 44) - 4, y = static_cast<int>(rng() % 8) - 2;
        const Color colour = RandomColour(rng);
        const PixelRect clip{static_cast<int>(rng() % 10), 0, 20 + static_cast<int>(rng() % 20), 6};
        Image expected = image;
        const Rgba8 c = ToRgba8(colour);
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px) {
                const int tx = x + px, ty = y + py;
                const uint8_t cov = coverage[static_cast<size_t>(py * stride + px)];
                if (tx < std::max(clip.x, 0) || tx >= std::min(clip.Right(), image.Width()) || ty < 0 ||
                    ty >= image.Height() || cov == 0)
                    continue;
                // The one-pixel blend of the colour at its alpha times the coverage.
                const uint32_t a = (c.a * cov + 128 + ((c.a * cov + 128) >> 8)) >> 8;
                BlendPixel(expected.At(tx, ty), c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, a / 255.0f);
            }
        BlitCoverage(image, coverage, w, h, stride, x, y, colour, clip);
        ASSERT_TRUE(image == expected) << "trial " << trial;
    }
}

// An upright rounded quad of one colour fills the inside of each row as a solid span: every pixel must
// be the one the distance to the outline gives one at a time (as it is drawn with a picture: a 1 x 1
// white one changes no byte), over any radius, softness, size, mirroring, clip and backdrop.
TEST(RasterTest, RoundedQuadInsideRunsMatchTheOnePixelOutline) {
    std::mt19937 rng(5);
    auto unit = [&] { return static_cast<float>(rng() % 1000) / 1000.0f; };
    const Image white(1, 1, Rgba8{255, 255, 255, 255});
    for (int trial = 0; trial < 400; ++trial) {
        Image runs(64, 48);
        RandomBackdrop(runs, rng);
        Image oneByOne = runs;
        const float w = 1 + 60 * unit(), h = 1 + 44 * unit();
        const bool mirrorX = rng() % 4 == 0, mirrorY = rng() % 4 == 0;
        const Quad q{{2 + 10 * unit() + (mirrorX ? w : 0), 2 * unit() + (mirrorY ? h : 0)},
                     {mirrorX ? -w : w, 0},
                     {0, mirrorY ? -h : h}};
        const float radius = rng() % 5 == 0 ? 0 : 30 * unit();
        const float softness = rng() % 3 == 0 ? 1 + 12 * unit() : 1;
        Paint solid;
        solid.tint = RandomColour(rng);
        if (rng() % 3 == 0)
            solid.tint.a = 1;
        Paint picture = solid;
        picture.texture = &white;
        PixelRect clip = PixelRect::Of(runs);
        if (rng() % 2)
            clip = {static_cast<int>(rng() % 30), static_cast<int>(rng() % 20),
                    10 + static_cast<int>(rng() % 40), 10 + static_cast<int>(rng() % 30)};
        FillRoundedQuad(runs, q, radius, solid, clip, softness);
        FillRoundedQuad(oneByOne, q, radius, picture, clip, softness);
        ASSERT_TRUE(runs == oneByOne) << "trial " << trial << ": " << w << " x " << h << ", radius " << radius
                                      << ", softness " << softness;
    }
}

TEST(RasterTest, PlaceholderColourIsStableOpaqueAndTellsKeysApart) {
    EXPECT_EQ(PlaceholderColour("Sprites/pot_happy"), PlaceholderColour("Sprites/pot_happy"));
    EXPECT_NE(PlaceholderColour("Sprites/pot_happy"), PlaceholderColour("Sprites/Pot_Thirsty"));
    Color c = PlaceholderColour("");
    EXPECT_FLOAT_EQ(c.a, 1);
    // FNV-1a of "" is 2166136261: hue 2166136261 % 360 = 61, a yellow.
    EXPECT_NEAR(c.r, c.g, 0.03f);
    EXPECT_LT(c.b, c.g - 0.3f);
}

namespace {

enum class Texels { Opaque, Translucent, EdgesClear, Disc };

// A texture whose neighbours differ by a few steps (so a sample that falls a hair to one side of a
// texel boundary moves the colour by at most a unit), from a random start, opaque or translucent (a
// smooth wave of alpha), with a clear border, or a disc with clear corners.
Image SmoothTexture(int w, int h, Texels texels, std::mt19937& rng) {
    Image t(w, h);
    const int r0 = static_cast<int>(rng() % 190), g0 = static_cast<int>(rng() % 190);
    const int a0 = static_cast<int>(rng() % 400);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t a = 255;
            if (texels == Texels::Translucent) {
                // A triangle wave from 30 to 230 in steps of 3.
                const int t = (a0 + 3 * (x + y)) % 400;
                a = static_cast<uint8_t>(30 + (t < 200 ? t : 400 - t));
            } else if (texels == Texels::EdgesClear && (x == 0 || y == 0 || x == w - 1 || y == h - 1)) {
                a = 0;
            } else if (texels == Texels::Disc) {
                // Clear corners, the alpha rising towards the middle by at most three a texel.
                const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
                const float r = std::sqrt(dx * dx + dy * dy);
                a = r < 0.5f ? static_cast<uint8_t>(std::min(255.0f, (0.5f - r) * 3 * std::min(w, h))) : 0;
            }
            t.At(x, y) = {static_cast<uint8_t>((r0 + x) % 256), static_cast<uint8_t>((g0 + y) % 256),
                          static_cast<uint8_t>((x + y) % 256), a};
        }
    return t;
}

} // namespace

// The fast spans against the plain fill, pixel for pixel: every row draws random quads (turned by its
// angle give or take a little, any size, anywhere) one at a time onto a fresh background, with and
// without the vector instructions, eight pixels at a time or one (which must all agree to the byte), and
// holds them within one unit a channel of the plain fill.
TEST(RasterTest, FastQuadsMatchThePlainFillWithinOneUnit) {
    struct Case {
        const char* name;
        int texW, texH;
        Texels texels;
        Sampling sampling;
        float turn;   // radians
        bool tinted;  // a random translucent tint and group alpha
        bool opaque;  // the background: opaque, or translucent (an off-screen capture)
        bool clipped; // a random clip inside the image
        // Some pixels of the background translucent, among opaque ones.
        bool mixedBackdrop = false;
        // The background clear (alpha 0, its colour left from before), some pixels of it opaque.
        bool clearBackdrop = false;
        // Upright with its texture's columns right to left (the turn is then ignored).
        bool mirroredUpright = false;
        // A tint of alpha alone (white), with the group's alpha.
        bool alphaTint = false;
    };
    const Case cases[] = {
        {"opaque bilinear upright", 64, 64, Texels::Opaque, Sampling::Bilinear, 0, false, true, false},
        {"opaque nearest upright", 64, 64, Texels::Opaque, Sampling::Nearest, 0, false, true, false},
        {"opaque bilinear turned", 64, 64, Texels::Opaque, Sampling::Bilinear, 0.3f, false, true, true},
        {"translucent bilinear upright", 32, 32, Texels::Translucent, Sampling::Bilinear, 0, false, true,
         false},
        {"translucent bilinear turned tinted", 32, 32, Texels::Translucent, Sampling::Bilinear, 1.2f, true,
         true, true},
        {"translucent nearest turned tinted", 32, 32, Texels::Translucent, Sampling::Nearest, 2.5f, true,
         true, true},
        {"clear edges bilinear turned", 24, 24, Texels::EdgesClear, Sampling::Bilinear, 0.7f, false, true,
         false},
        {"one texel bilinear", 1, 1, Texels::Translucent, Sampling::Bilinear, 0.4f, true, true, true},
        {"one texel nearest upright", 1, 1, Texels::Opaque, Sampling::Nearest, 0, false, true, false},
        {"odd size bilinear turned", 37, 23, Texels::Opaque, Sampling::Bilinear, 4.0f, true, true, true},
        {"odd size nearest upright", 5, 3, Texels::Translucent, Sampling::Nearest, 0, false, true, true},
        {"mirrored bilinear", 37, 23, Texels::EdgesClear, Sampling::Bilinear, 3.14159f, false, true, false},
        {"translucent onto a capture", 32, 32, Texels::Translucent, Sampling::Bilinear, 0.3f, true, false,
         true},
        {"opaque onto a capture upright", 64, 64, Texels::Opaque, Sampling::Bilinear, 0, false, false, false},
        {"translucent onto a partly clear screen", 32, 32, Texels::Translucent, Sampling::Bilinear, 0, true,
         true, false, true},
        {"clear edges nearest onto a partly clear screen", 24, 24, Texels::EdgesClear, Sampling::Nearest,
         0.2f, false, true, true, true},
        {"clear edges bilinear upright", 24, 24, Texels::EdgesClear, Sampling::Bilinear, 0, true, true,
         false},
        {"translucent upright onto a clear capture", 32, 32, Texels::Translucent, Sampling::Bilinear, 0, true,
         false, false, false, true},
        {"clear edges nearest upright onto a clear capture", 24, 24, Texels::EdgesClear, Sampling::Nearest, 0,
         false, false, true, false, true},
        {"opaque turned onto a clear capture", 64, 64, Texels::Opaque, Sampling::Bilinear, 0.5f, true, false,
         false, false, true},
        {"translucent bilinear turned a little, enlarged", 20, 16, Texels::Translucent, Sampling::Bilinear,
         0.2f, true, true, false},
        {"opaque bilinear turned by an eighth, enlarged", 20, 16, Texels::Opaque, Sampling::Bilinear, 0.785f,
         false, true, true},
        {"translucent untinted onto a partly clear screen", 32, 32, Texels::Translucent, Sampling::Bilinear,
         0.1f, false, true, false, true},
        {"clear edges untinted upright onto a clear capture", 24, 24, Texels::EdgesClear, Sampling::Bilinear,
         0, false, false, false, false, true},
        {"translucent bilinear upright enlarged from eight texels", 8, 8, Texels::Translucent,
         Sampling::Bilinear, 0, false, true, false},
        {"translucent bilinear upright enlarged from nine texels", 9, 9, Texels::Translucent,
         Sampling::Bilinear, 0, true, true, true},
        {"clear edges nearest upright enlarged from nine texels", 9, 9, Texels::EdgesClear, Sampling::Nearest,
         0, false, true, false},
        {"clear edges bilinear upright mirrored", 24, 24, Texels::EdgesClear, Sampling::Bilinear, 0, true,
         true, true, false, false, true},
        {"clear edges nearest upright mirrored onto a capture", 9, 9, Texels::EdgesClear, Sampling::Nearest,
         0, false, false, false, false, false, true},
        {"opaque bilinear upright under an alpha tint", 64, 64, Texels::Opaque, Sampling::Bilinear, 0, false,
         true, true, false, false, false, true},
        {"clear edges bilinear turned under an alpha tint", 24, 24, Texels::EdgesClear, Sampling::Bilinear,
         0.6f, false, true, false, false, false, false, true},
        {"opaque nearest turned under an alpha tint onto a partly clear screen", 20, 16, Texels::Opaque,
         Sampling::Nearest, 0.3f, false, true, false, true, false, false, true},
        {"disc bilinear turned", 48, 40, Texels::Disc, Sampling::Bilinear, 0.5f, false, true, false},
        {"disc bilinear turned steeply, clipped", 48, 40, Texels::Disc, Sampling::Bilinear, 1.3f, false, true,
         true},
        {"disc bilinear turned under an alpha tint", 64, 64, Texels::Disc, Sampling::Bilinear, 0.2f, false,
         true, false, false, false, false, true},
        {"disc nearest turned tinted onto a capture", 30, 30, Texels::Disc, Sampling::Nearest, 2.2f, true,
         false, false},
        {"disc bilinear upright mirrored", 33, 21, Texels::Disc, Sampling::Bilinear, 0, false, true, false,
         false, false, true},
        {"disc bilinear turned upside down onto a partly clear screen", 40, 40, Texels::Disc,
         Sampling::Bilinear, 3.0f, true, true, false, true},
    };
    const bool vectors = Spans::Vectors();
    std::mt19937 rng(2024);
    auto unit = [&] { return static_cast<float>(rng() % 1000) / 1000.0f; };
    for (const Case& c : cases) {
        for (int trial = 0; trial < 12; ++trial) {
            Image texture = SmoothTexture(c.texW, c.texH, c.texels, rng);
            Paint p;
            p.texture = &texture;
            p.sampling = c.sampling;
            if (c.tinted) {
                p.tint = {unit(), unit(), unit(), 0.2f + 0.8f * unit()};
                p.groupAlpha = 0.5f + 0.5f * unit();
            }
            if (c.alphaTint) {
                p.tint = {1, 1, 1, 0.1f + 0.85f * unit()};
                p.groupAlpha = 0.6f + 0.4f * unit();
            }
            const float turn = c.turn + 0.05f * (unit() - 0.5f);
            const float w = 4 + 60 * unit(), h = 4 + 60 * unit();
            const float cs = std::cos(turn), sn = std::sin(turn);
            Quad q{{10 + 60 * unit(), 10 + 60 * unit()}, {w * cs, w * sn}, {-h * sn, h * cs}};
            if (c.mirroredUpright)
                q = {{q.origin.x + w, q.origin.y}, {-w, 0}, {0, h}};
            const Rgba8 background{static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                                   static_cast<uint8_t>(rng()), c.opaque ? uint8_t{255} : uint8_t{90}};
            PixelRect clip{0, 0, 96, 96};
            if (c.clipped)
                clip = {static_cast<int>(rng() % 40), static_cast<int>(rng() % 40),
                        20 + static_cast<int>(rng() % 56), 20 + static_cast<int>(rng() % 56)};
            Image plain(96, 96, background);
            if (c.clearBackdrop)
                for (size_t i = 0; i < plain.Pixels().size(); ++i)
                    plain.Pixels()[i].a = rng() % 8 ? 0 : 255;
            if (c.mixedBackdrop)
                for (size_t i = 0; i < plain.Pixels().size(); i += 3 + rng() % 9)
                    plain.Pixels()[i].a = static_cast<uint8_t>(rng() % 255);
            Image fast = plain, single = plain, scalar = plain, inked = plain;
            FillQuadPlain(plain, q, p, clip);
            Spans::SetVectors(true);
            FillQuad(fast, q, p, clip);
            // With the texture's ink its clear ends are left out: the same bytes.
            const TextureInk ink = TextureInk::Of(texture);
            Paint withInk = p;
            withInk.ink = &ink;
            FillQuad(inked, q, withInk, clip);
            Spans::SetWideVectors(false);
            FillQuad(single, q, p, clip);
            Spans::SetWideVectors(true);
            Spans::SetVectors(false);
            FillQuad(scalar, q, p, clip);
            Spans::SetVectors(vectors);
            ASSERT_TRUE(fast == scalar)
                << c.name << ", quad " << trial << ": the vector and plain spans differ";
            ASSERT_TRUE(single == scalar)
                << c.name << ", quad " << trial << ": the one-pixel vector and plain spans differ";
            ASSERT_TRUE(inked == fast) << c.name << ", quad " << trial << ": the spans cut by the ink differ";
            int worst = 0, worstAt = 0;
            for (size_t i = 0; i < plain.Pixels().size(); ++i) {
                const Rgba8 a = fast.Pixels()[i], b = plain.Pixels()[i];
                const int d = std::max(
                    {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
                if (d > worst)
                    worst = d, worstAt = static_cast<int>(i);
            }
            EXPECT_LE(worst, 1) << c.name << ", quad " << trial << ": pixel (" << worstAt % 96 << ", "
                                << worstAt / 96 << ")";
        }
    }
}

// Texels and pixels at the ends of their ranges (channels of 0, 1, 254 and 255, alphas from clear to
// opaque, neighbours far apart) drawn by the eight-pixel spans, the one-pixel vector spans and the
// plain spans: the same bytes on all three, where the sums come nearest to their lanes' limits.
TEST(RasterTest, ExtremeTexelsDrawTheSameBytesOnEverySpanPath) {
    struct Case {
        const char* name;
        float turn;
        Sampling sampling;
        Color tint;
        Rgba8 background;
    };
    const Case cases[] = {
        {"upright onto white", 0, Sampling::Bilinear, Color::White(), {255, 255, 255, 255}},
        {"upright onto black", 0, Sampling::Bilinear, Color::White(), {0, 0, 0, 255}},
        {"turned onto white", 0.4f, Sampling::Bilinear, Color::White(), {255, 255, 255, 255}},
        {"upright under an alpha tint onto white",
         0,
         Sampling::Bilinear,
         {1, 1, 1, 0.7f},
         {255, 255, 255, 255}},
        {"turned under a colour tint onto white",
         0.9f,
         Sampling::Bilinear,
         {1, 0.5f, 0.2f, 0.9f},
         {255, 255, 255, 255}},
        {"upright onto a translucent capture", 0, Sampling::Bilinear, Color::White(), {255, 255, 255, 128}},
        {"nearest upright onto white", 0, Sampling::Nearest, Color::White(), {255, 255, 255, 255}},
    };
    constexpr uint8_t Channels[] = {0, 1, 254, 255};
    constexpr uint8_t Alphas[] = {0, 1, 127, 128, 254, 255};
    std::mt19937 rng(77);
    const bool vectors = Spans::Vectors();
    for (const Case& c : cases) {
        for (int trial = 0; trial < 6; ++trial) {
            Image texture(19, 17);
            for (Rgba8& t : texture.Pixels())
                t = {Channels[rng() % 4], Channels[rng() % 4], Channels[rng() % 4], Alphas[rng() % 6]};
            Paint p;
            p.texture = &texture;
            p.sampling = c.sampling;
            p.tint = c.tint;
            const float side = 30 + static_cast<float>(rng() % 40);
            const float cs = std::cos(c.turn), sn = std::sin(c.turn);
            const Quad q{{20.0f + static_cast<float>(rng() % 10), 5.0f + static_cast<float>(rng() % 10)},
                         {side * cs, side * sn},
                         {-side * sn, side * cs}};
            Image wide(96, 96, c.background);
            Image single = wide, scalar = wide;
            const PixelRect clip = PixelRect::Of(wide);
            Spans::SetVectors(true);
            FillQuad(wide, q, p, clip);
            Spans::SetWideVectors(false);
            FillQuad(single, q, p, clip);
            Spans::SetWideVectors(true);
            Spans::SetVectors(false);
            FillQuad(scalar, q, p, clip);
            Spans::SetVectors(vectors);
            EXPECT_TRUE(wide == scalar) << c.name << ", quad " << trial << ": the eight-pixel spans differ";
            EXPECT_TRUE(single == scalar) << c.name << ", quad " << trial << ": the one-pixel spans differ";
        }
    }
}

// The runs of a row an item still shows: the runs of later items taken out, those of itself and of
// earlier items left alone, overlapping runs together.
TEST(RasterTest, HiddenPixelsLeaveTheRunsLaterItemsDoNotCover) {
    HiddenPixels hidden(0, 4);
    const auto add = [&](int order, std::vector<Quad> quads, PixelRect clip) {
        hidden.Add(order, quads, clip);
    };
    add(5, {Quad::Rect(10, 0, 10, 1)}, {0, 0, 100, 4}); // row 0: 10..20 by item 5
    add(7, {Quad::Rect(15, 0, 15, 1)}, {0, 0, 100, 4}); // row 0: 15..30 by item 7
    add(3, {Quad::Rect(40, 0, 10, 1)}, {0, 0, 100, 4}); // row 0: 40..50 by item 3
    add(9, {Quad::Rect(0, 1, 100, 1)}, {0, 0, 60, 4});  // row 1: 0..60 by item 9 (clipped)
    add(9, {Quad::Rect(0, 6, 100, 1)}, {0, 0, 100, 9}); // below the rows kept: nothing
    // Row 2: two quads of item 4 that meet (one run, 10..40) and one apart (60..70).
    add(4, {Quad::Rect(10, 2, 20, 1), Quad::Rect(25, 2, 15, 1), Quad::Rect(60, 2, 10, 1)}, {0, 0, 100, 4});
    hidden.Seal();
    struct Case {
        const char* name;
        int order, y, first, last;
        std::vector<std::pair<int, int>> shown;
    };
    const Case cases[] = {
        {"before all", 2, 0, 0, 60, {{0, 10}, {30, 40}, {50, 60}}},
        {"between them", 4, 0, 0, 60, {{0, 10}, {30, 60}}},
        {"its own run stays", 5, 0, 0, 60, {{0, 15}, {30, 60}}},
        {"after all", 9, 0, 0, 60, {{0, 60}}},
        {"inside one run", 2, 0, 12, 18, {}},
        {"ends inside runs", 2, 0, 12, 45, {{30, 40}}},
        {"clipped run", 0, 1, 50, 70, {{60, 70}}},
        {"one item's quads", 0, 2, 0, 80, {{0, 10}, {40, 60}, {70, 80}}},
        {"a row without runs", 0, 3, 3, 8, {{3, 8}}},
        {"a row outside", 0, 7, 3, 8, {{3, 8}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> shown;
        hidden.Visible(c.order, c.y, c.first, c.last,
                       [&](int from, int to) { shown.emplace_back(from, to); });
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

// A quad leaves the pixels a later item hides as they were, and draws the rest as it would whole.
TEST(RasterTest, QuadsLeaveOutWhatIsHidden) {
    Image texture(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            texture.At(x, y) = {static_cast<uint8_t>(x * 12), static_cast<uint8_t>(y * 12), 77,
                                static_cast<uint8_t>((x + y) % 4 ? 255 : 100)};
    HiddenPixels hidden(0, 64);
    const Quad hiding[] = {Quad{{20, 10}, {20, 6}, {-6, 20}}};
    hidden.Add(1, hiding, {0, 0, 64, 64});
    hidden.Seal();
    for (const bool textured : {false, true}) {
        Paint p = Solid({0.2f, 0.7f, 0.4f, textured ? 0.8f : 1.0f});
        if (textured)
            p.texture = &texture, p.tint = {1, 1, 1, 0.8f};
        const Quad q{{4, 6}, {50, 9}, {-8, 48}};
        Image whole(64, 64, {9, 9, 9, 255}), left = whole;
        FillQuad(whole, q, p, PixelRect::Of(whole));
        p.hidden = &hidden;
        p.order = 0;
        FillQuad(left, q, p, PixelRect::Of(left));
        int skipped = 0;
        for (int y = 0; y < 64; ++y)
            hidden.Visible(0, y, 0, 64, [&](int from, int to) {
                for (int x = from; x < to; ++x)
                    EXPECT_TRUE(left.At(x, y) == whole.At(x, y)) << textured << " at " << x << ", " << y;
            });
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                skipped += !(left.At(x, y) == whole.At(x, y));
        // Under the hidden quad the pixels are as they were.
        EXPECT_TRUE(left.At(25, 22) == (Rgba8{9, 9, 9, 255})) << textured;
        EXPECT_GT(skipped, 200) << textured;
        // The rounded quad's solid runs leave it out too.
        if (!textured) {
            Image roundWhole(64, 64, {9, 9, 9, 255}), roundLeft = roundWhole;
            p.hidden = nullptr;
            FillRoundedQuad(roundWhole, Quad::Rect(2, 2, 60, 60), 10, p, PixelRect::Of(roundWhole));
            p.hidden = &hidden;
            FillRoundedQuad(roundLeft, Quad::Rect(2, 2, 60, 60), 10, p, PixelRect::Of(roundLeft));
            EXPECT_TRUE(roundLeft.At(25, 22) == (Rgba8{9, 9, 9, 255}));
            EXPECT_TRUE(roundLeft.At(5, 40) == roundWhole.At(5, 40));
        }
    }
}

// A texture's blocks of opaque texels hold opaque texels alone; a round picture's
// cover most of its disc, one translucent texel in the middle leaves no block across it, a picture
// without opaque texels has none, and a large opaque one has some (the search reads only so many).
TEST(RasterTest, OpaqueBlocksHoldOpaqueTexelsAlone) {
    auto round = [](int w, int h, int flawX, int flawY) {
        Image t(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
                t.At(x, y) = {10, 20, 30, static_cast<uint8_t>(dx * dx + dy * dy < 0.2f ? 255 : 0)};
            }
        if (flawX >= 0)
            t.At(flawX, flawY).a = 254;
        return t;
    };
    struct Case {
        const char* name;
        Image texture;
        int leastCovered, mostCovered; // texels covered by the blocks together
    };
    Image translucent(30, 30, {1, 2, 3, 200});
    const Case cases[] = {
        {"round", round(80, 60, -1, -1), 2400, 80 * 60},
        {"round with a flaw off the middle", round(80, 60, 50, 40), 1000, 80 * 60},
        {"round with a flaw in the middle", round(81, 61, 40, 30), 0, 0},
        {"all opaque", Image(17, 9, {1, 2, 3, 255}), 17 * 9, 17 * 9},
        {"translucent", translucent, 0, 0},
        {"one texel", Image(1, 1, {1, 2, 3, 255}), 1, 1},
        {"large and opaque", Image(3000, 2000, {1, 2, 3, 255}), 3000 * 16, 3000 * 2000},
    };
    for (const Case& c : cases) {
        std::vector<bool> covered(c.texture.Pixels().size());
        for (const TexelBlock& b : OpaqueBlocks(c.texture)) {
            if (b.IsEmpty())
                continue;
            ASSERT_TRUE(b.x0 >= 0 && b.x1 < c.texture.Width() && b.y0 >= 0 && b.y1 < c.texture.Height())
                << c.name;
            for (int y = b.y0; y <= b.y1; ++y)
                for (int x = b.x0; x <= b.x1; ++x) {
                    EXPECT_EQ(c.texture.At(x, y).a, 255) << c.name << " at " << x << ", " << y;
                    covered[static_cast<size_t>(y * c.texture.Width() + x)] = true;
                }
        }
        const int count = static_cast<int>(std::count(covered.begin(), covered.end(), true));
        EXPECT_GE(count, c.leastCovered) << c.name;
        EXPECT_LE(count, c.mostCovered) << c.name;
    }
}
