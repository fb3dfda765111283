/*
 * Checks measuring, rasterising and load errors with the default font files, which must be
 * installed. Measurements are compared between sizes, characters and faces instead of with exact
 * values from the font. The measuring tests use the shared font, while the cache test makes its
 * own because it counts entries.
 */
#include "platform/Text/Font.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

namespace Platform::Text {
namespace {

// Metrics are linear in the size, so size 40 must give four times size 10 up to float rounding;
// values rounded to whole pixels could miss this.
TEST(Font, MetricsScaleWithTheSize) {
    Font& font = Font::Shared();
    FontMetrics small = font.Metrics(10);
    FontMetrics large = font.Metrics(40);
    EXPECT_GT(small.ascender, 0);
    EXPECT_LT(small.descender, 0);
    EXPECT_GE(small.lineHeight, small.ascender - small.descender - 1e-4f);
    EXPECT_NEAR(large.ascender, small.ascender * 4, 1e-3f);
    EXPECT_NEAR(large.descender, small.descender * 4, 1e-3f);
    EXPECT_NEAR(large.lineHeight, small.lineHeight * 4, 1e-3f);
    EXPECT_NEAR(font.Advance(U'm', 40), font.Advance(U'm', 10) * 4, 1e-3f);
}

TEST(Font, AdvancesDifferByCharacterAndFace) {
    Font& font = Font::Shared();
    EXPECT_GT(font.Advance(U'm', 20), font.Advance(U'i', 20));
    EXPECT_GT(font.Advance(U' ', 20), 0);
    EXPECT_GT(font.Advance(U'm', 20, true), font.Advance(U'm', 20, false)) << "bold is the wider face";
    EXPECT_TRUE(font.HasGlyph(U'\u00E9'));
    EXPECT_FALSE(font.HasGlyph(U'\U0001F331')) << "no emoji in the face: its missing-glyph box is used";
    EXPECT_GT(font.Advance(U'\U0001F331', 20), 0);
    EXPECT_LE(font.Kerning(U'A', U'V', 20), 0);
    EXPECT_NEAR(font.Kerning(U'A', U'V', 40), font.Kerning(U'A', U'V', 20) * 2, 1e-4f);
}

// The middle of a row's stroke, counted from the pen so that glyphs with different bearings
// compare; -1 when no pixel is more than half covered. With bearingX 3 and covered columns 2 to 5
// it is 3 + 7 / 2 = 6.
int CoveredColumnsSpan(const Glyph& g, int row) {
    int first = -1, last = -1;
    for (int x = 0; x < g.width; ++x)
        if (g.coverage[static_cast<size_t>(row * g.width + x)] > 128) {
            if (first < 0)
                first = x;
            last = x;
        }
    return first < 0 ? -1 : g.bearingX + (first + last) / 2;
}

TEST(Font, GlyphsAreRasterisedOnceAndKept) {
    Font font; // its own cache
    const Glyph& a = font.GetGlyph(U'l', 32);
    ASSERT_GT(a.width, 0);
    ASSERT_GT(a.height, 0);
    EXPECT_EQ(a.coverage.size(), static_cast<size_t>(a.width * a.height));
    EXPECT_GT(*std::max_element(a.coverage.begin(), a.coverage.end()), 200);
    EXPECT_NEAR(a.bearingY, font.Metrics(32).ascender * 0.76f, 4) << "an 'l' rises to about the cap height";
    EXPECT_EQ(&font.GetGlyph(U'l', 32), &a);
    EXPECT_EQ(font.CachedGlyphCount(), 1u);

    const Glyph& space = font.GetGlyph(U' ', 32);
    EXPECT_EQ(space.coverage.size(), 0u);
    EXPECT_GT(space.advance, 0);

    // Italic leans right: the stroke's top sits further right than its bottom. Upright it does not.
    const Glyph& upright = font.GetGlyph(U'l', 32, false, false);
    const Glyph& italic = font.GetGlyph(U'l', 32, false, true);
    // The upright 'l' was cached by the first call, so only the space and the italic have been
    // added.
    EXPECT_EQ(font.CachedGlyphCount(), 3u);
    // The rows one in from each end are compared, as the outermost may be only partly covered. An
    // italic 24 rows high must lean by more than int(0.2 * 24 * 0.7) = 3 columns.
    EXPECT_NEAR(CoveredColumnsSpan(upright, 1), CoveredColumnsSpan(upright, upright.height - 2), 1);
    EXPECT_GT(CoveredColumnsSpan(italic, 1) - CoveredColumnsSpan(italic, italic.height - 2),
              static_cast<int>(Font::ItalicSlant * static_cast<float>(italic.height) * 0.7f));
    EXPECT_EQ(italic.advance, upright.advance);

    const Glyph& bold = font.GetGlyph(U'l', 32, true, false);
    auto ink = [](const Glyph& g) { return std::accumulate(g.coverage.begin(), g.coverage.end(), 0); };
    EXPECT_GT(ink(bold), ink(upright) * 13 / 10);
}

TEST(Font, AMissingFontFileIsAnErrorNamingItsPath) {
    struct Case {
        const char* name;
        FontFiles files;
        std::string path;
    };
    // In the bold case the regular face is already open when the constructor throws, so its
    // clean-up runs too.
    const Case cases[] = {
        {"regular", {"/nowhere/Regular.ttf", FontFiles::DefaultBold}, "/nowhere/Regular.ttf"},
        {"bold", {FontFiles::DefaultRegular, "/nowhere/Bold.ttf"}, "/nowhere/Bold.ttf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Font font(c.files);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace Platform::Text
