#include "platform/Render/Raster.h"

#include <gtest/gtest.h>

#include <cmath>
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

TEST(RasterTest, PlaceholderColourIsStableOpaqueAndTellsKeysApart) {
    EXPECT_EQ(PlaceholderColour("Sprites/pot_happy"), PlaceholderColour("Sprites/pot_happy"));
    EXPECT_NE(PlaceholderColour("Sprites/pot_happy"), PlaceholderColour("Sprites/Pot_Thirsty"));
    Color c = PlaceholderColour("");
    EXPECT_FLOAT_EQ(c.a, 1);
    // FNV-1a of "" is 2166136261: hue 2166136261 % 360 = 61, a yellow.
    EXPECT_NEAR(c.r, c.g, 0.03f);
    EXPECT_LT(c.b, c.g - 0.3f);
}
