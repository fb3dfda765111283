#pragma once
// Font: the game's typeface, read with FreeType, shared by text layout and the renderer.
//
//   FontFiles   where the regular and bold faces are read from (a setting)
//   FontMetrics ascender, descender and line height at a pixel size
//   Glyph       one rasterised glyph: an 8-bit coverage bitmap with its bearings and advance
//   Font        metrics, advances and kerning at any pixel size; glyphs cached per
//               (face, size, italic, code point)
//
// Italic is the regular or bold face slanted (its outline sheared before rasterising); the advance
// stays that of the upright face. Metrics are unhinted, so layout scales exactly with the size.
// A code point the face lacks uses the face's missing-glyph box. Main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace Platform::Text {

struct FontFiles {
    static constexpr const char* DefaultRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* DefaultBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    std::filesystem::path regular = DefaultRegular;
    std::filesystem::path bold = DefaultBold;
};

// At a pixel size, in pixels, y up from the baseline: the descender is negative.
struct FontMetrics {
    float ascender = 0;
    float descender = 0;
    float lineHeight = 0; // baseline to baseline
};

// Drawn with its bitmap's top-left corner at (pen x + bearingX, baseline + bearingY), y up, rows
// going down from there.
struct Glyph {
    int width = 0;    // bitmap columns
    int height = 0;   // bitmap rows
    int bearingX = 0; // from the pen to the bitmap's left edge
    int bearingY = 0; // from the baseline up to the bitmap's top row
    float advance = 0;
    // width x height coverage values, top row first, 0 (empty) to 255 (covered).
    std::vector<uint8_t> coverage;
};

class Font {
public:
    // Reads both faces; throws std::runtime_error naming the path of a face that cannot be read.
    explicit Font(FontFiles files = {});
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The font read from the default files, made on first use (throws like the constructor).
    static Font& Shared();

    // How far italic glyphs lean: x moves by this much per unit of height above the baseline.
    static constexpr float ItalicSlant = 0.2f;

    FontMetrics Metrics(float pixelSize, bool bold = false) const;
    float Advance(char32_t codePoint, float pixelSize, bool bold = false) const;
    // The adjustment to add between `left` and `right` (usually 0 or negative).
    float Kerning(char32_t left, char32_t right, float pixelSize, bool bold = false) const;
    bool HasGlyph(char32_t codePoint, bool bold = false) const;

    // The rasterised glyph; the reference stays valid as long as the font lives.
    const Glyph& GetGlyph(char32_t codePoint, int pixelSize, bool bold = false, bool italic = false);
    size_t CachedGlyphCount() const;

private:
    struct Data;
    std::unique_ptr<Data> data_;
};

} // namespace Platform::Text
