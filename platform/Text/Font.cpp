/*
 * Measures code points and rasterises glyphs with FreeType. Advances and kerning are cached per
 * face in font units and multiplied by the pixel size on each call, so one entry serves every
 * size. Bitmaps depend on the size, so GetGlyph caches them under a packed key, with an advance
 * from the same path that layout uses. The caches fill on first use, even from const methods, and
 * entries stay as long as the font lives.
 */
#include "platform/Text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H

#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace Platform::Text {
namespace {

struct Face {
    FT_Face face = nullptr;
    float unitsPerEm = 1;
    bool hasKerning = false;
    // Per code point: glyph index and advance in font units; size independent.
    mutable std::unordered_map<char32_t, std::pair<FT_UInt, FT_Fixed>> glyphs;
    // The left code point is in the high 32 bits and the right in the low 32, so AV and VA are
    // separate entries.
    mutable std::unordered_map<uint64_t, FT_Pos> kerning;

    // A code point the face lacks gets index 0 and is stored like the others; an advance that
    // cannot be read is stored as 0 and not tried again.
    std::pair<FT_UInt, FT_Fixed> Lookup(char32_t cp) const {
        auto it = glyphs.find(cp);
        if (it != glyphs.end())
            return it->second;
        FT_UInt index = FT_Get_Char_Index(face, cp);
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) != 0)
            advance = 0;
        return glyphs.emplace(cp, std::make_pair(index, advance)).first->second;
    }
};

// Italic is bit 0, bold bit 1, the size bits 2 to 23 and the code point lies above, so the fields
// cannot overlap. Size 32 in upright bold gives 32 * 4 + 2 = 130 in the low 24 bits.
uint64_t GlyphKey(char32_t cp, int size, bool bold, bool italic) {
    return (static_cast<uint64_t>(cp) << 24) | (static_cast<uint64_t>(size & 0x3FFFFF) << 2) |
           (bold ? 2u : 0u) | (italic ? 1u : 0u);
}

} // namespace

struct Font::Data {
    FT_Library library = nullptr;
    Face faces[2]; // regular, bold
    std::unordered_map<uint64_t, Glyph> cache;

    const Face& FaceFor(bool bold) const { return faces[bold ? 1 : 0]; }

    // Faces belong to the library, so they are closed first. After a constructor that threw, a
    // face may still be null and is skipped.
    ~Data() {
        for (auto& f : faces)
            if (f.face)
                FT_Done_Face(f.face);
        if (library)
            FT_Done_FreeType(library);
    }
};

Font::Font(FontFiles files) : data_(std::make_unique<Data>()) {
    if (FT_Init_FreeType(&data_->library) != 0)
        throw std::runtime_error("Font: FreeType could not be started");
    const std::filesystem::path* paths[2] = {&files.regular, &files.bold};
    for (int i = 0; i < 2; ++i) {
        Face& f = data_->faces[i];
        if (FT_New_Face(data_->library, paths[i]->c_str(), 0, &f.face) != 0) {
            // data_ already owns the Data here, so the throw runs its destructor; null keeps that
            // from closing a face that never opened.
            f.face = nullptr;
            throw std::runtime_error("Font: cannot read the font file " + paths[i]->string());
        }
        if (!FT_IS_SCALABLE(f.face))
            throw std::runtime_error("Font: the font file " + paths[i]->string() + " has no outlines");
        FT_Select_Charmap(f.face, FT_ENCODING_UNICODE);
        f.unitsPerEm = static_cast<float>(f.face->units_per_EM);
        f.hasKerning = FT_HAS_KERNING(f.face);
    }
}

Font::~Font() = default;

Font& Font::Shared() {
    static Font font;
    return font;
}

FontMetrics Font::Metrics(float pixelSize, bool bold) const {
    const Face& f = data_->FaceFor(bold);
    const float scale = pixelSize / f.unitsPerEm;
    return {static_cast<float>(f.face->ascender) * scale, static_cast<float>(f.face->descender) * scale,
            static_cast<float>(f.face->height) * scale};
}

float Font::Advance(char32_t cp, float pixelSize, bool bold) const {
    const Face& f = data_->FaceFor(bold);
    return static_cast<float>(f.Lookup(cp).second) * pixelSize / f.unitsPerEm;
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize, bool bold) const {
    const Face& f = data_->FaceFor(bold);
    if (!f.hasKerning)
        return 0;
    const uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
    auto it = f.kerning.find(key);
    if (it == f.kerning.end()) {
        FT_Vector delta{0, 0};
        if (FT_Get_Kerning(f.face, f.Lookup(left).first, f.Lookup(right).first, FT_KERNING_UNSCALED,
                           &delta) != 0)
            delta.x = 0;
        it = f.kerning.emplace(key, delta.x).first;
    }
    return static_cast<float>(it->second) * pixelSize / f.unitsPerEm;
}

bool Font::HasGlyph(char32_t cp, bool bold) const {
    return data_->FaceFor(bold).Lookup(cp).first != 0;
}

const Glyph& Font::GetGlyph(char32_t cp, int pixelSize, bool bold, bool italic) {
    if (pixelSize < 1)
        pixelSize = 1;
    const uint64_t key = GlyphKey(cp, pixelSize, bold, italic);
    auto it = data_->cache.find(key);
    if (it != data_->cache.end())
        return it->second;

    const Face& f = data_->FaceFor(bold);
    Glyph glyph;
    // Set before rasterising, so a glyph that fails to load or render is still cached with its
    // advance and an empty bitmap.
    glyph.advance = Advance(cp, static_cast<float>(pixelSize), bold);
    FT_Face face = f.face;
    // The size is state of the shared FT_Face, so it is set before each load. Embedded bitmaps are
    // refused because the shear below needs an outline.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0 &&
        FT_Load_Glyph(face, f.Lookup(cp).first, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
        face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (italic) {
            // In 16.16 fixed point, x gains 0.2 * y and y stays: a point 20 pixels above the
            // baseline moves 4 pixels right, one on the baseline stays put.
            FT_Matrix shear{0x10000, static_cast<FT_Fixed>(ItalicSlant * 0x10000), 0, 0x10000};
            FT_Outline_Transform(&face->glyph->outline, &shear);
        }
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            glyph.width = static_cast<int>(bitmap.width);
            glyph.height = static_cast<int>(bitmap.rows);
            glyph.bearingX = face->glyph->bitmap_left;
            glyph.bearingY = face->glyph->bitmap_top;
            glyph.coverage.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height));
            // FreeType may pad its rows, so they are copied one by one to pack coverage at exactly
            // width bytes a row.
            for (int row = 0; row < glyph.height; ++row) {
                const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
                if (bitmap.pitch < 0)
                    src = bitmap.buffer + static_cast<std::ptrdiff_t>(glyph.height - 1 - row) * -bitmap.pitch;
                std::memcpy(glyph.coverage.data() +
                                static_cast<size_t>(row) * static_cast<size_t>(glyph.width),
                            src, static_cast<size_t>(glyph.width));
            }
        }
    }
    // An unordered_map keeps its elements in place when it grows, so references handed out earlier
    // stay valid.
    return data_->cache.emplace(key, std::move(glyph)).first->second;
}

size_t Font::CachedGlyphCount() const {
    return data_->cache.size();
}

} // namespace Platform::Text
