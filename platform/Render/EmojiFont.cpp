/*
 * Turns the UTF-8 text of one emoji into a scaled RGBA picture: HarfBuzz shapes the text into a
 * glyph index, FreeType loads that glyph's colour bitmap, and a bilinear loop resizes a copy of
 * it. Shaper and loader use the same face, so both run under one mutex. Picture calls GlyphOf
 * before it locks, because the mutex is not recursive.
 */
#include "platform/Render/EmojiFont.h"

#include "platform/Core/Console.h"
#include "platform/Text/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform::Render {

struct EmojiFont::Data {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    mutable std::mutex mutex;

    // Releases against the order of creation: the shaper holds the face, and the face belongs to
    // the library. The null checks serve a constructor that throws halfway, when data_ is
    // destroyed with some handles unset.
    ~Data() {
        if (shaper)
            hb_font_destroy(shaper);
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }

    // The caller holds the mutex. After shaping, codepoint holds a glyph index, and index 0 is the
    // font's missing glyph, so an unknown emoji and text that shapes into several glyphs both give
    // 0.
    unsigned Shape(std::string_view sequence) const {
        hb_buffer_t* buffer = hb_buffer_create();
        // A variation selector left in the result could count as a second glyph.
        hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
        hb_buffer_add_utf8(buffer, sequence.data(), static_cast<int>(sequence.size()), 0,
                           static_cast<int>(sequence.size()));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(shaper, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        unsigned glyph = count == 1 ? info[0].codepoint : 0;
        hb_buffer_destroy(buffer);
        return glyph;
    }
};

EmojiFont::EmojiFont(const std::filesystem::path& file) : data_(std::make_unique<Data>()) {
    auto fail = [&](const std::string& why) {
        throw std::runtime_error("Cannot use the emoji font " + file.string() + ": " + why);
    };
    if (FT_Init_FreeType(&data_->library) != 0)
        fail("FreeType did not start");
    if (FT_New_Face(data_->library, file.c_str(), 0, &data_->face) != 0)
        fail("it cannot be read");
    if (!FT_HAS_COLOR(data_->face) || data_->face->num_fixed_sizes < 1)
        fail("it has no colour bitmaps");
    // The largest strike: the bitmaps are only ever scaled down from it (or a little up).
    int best = 0;
    for (int i = 1; i < data_->face->num_fixed_sizes; ++i)
        if (data_->face->available_sizes[i].height > data_->face->available_sizes[best].height)
            best = i;
    if (FT_Select_Size(data_->face, best) != 0)
        fail("its bitmap size cannot be selected");
    data_->shaper = hb_ft_font_create_referenced(data_->face);
}

EmojiFont::~EmojiFont() = default;

EmojiFont* EmojiFont::Shared() {
    static std::once_flag once;
    static std::unique_ptr<EmojiFont> font;
    // The exception is caught inside the callback, so the flag counts as done: a failed load is
    // not tried again, and later calls return null.
    std::call_once(once, [] {
        try {
            font = std::make_unique<EmojiFont>();
        } catch (const std::exception& e) {
            Core::Console::Error(std::string("Emoji pictures are drawn as placeholders: ") + e.what());
        }
    });
    return font.get();
}

unsigned EmojiFont::GlyphOf(std::string_view sequence) const {
    if (sequence.empty() || sequence.size() > MaxSequenceBytes || !Text::Utf8::IsValid(sequence))
        return 0;
    std::lock_guard lock(data_->mutex);
    return data_->Shape(sequence);
}

namespace {

// Premultiplied BGRA rows, as the font's colour bitmaps come.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> bgra;

    // Premultiplied channels 0..255 at a pixel; transparent outside.
    std::array<float, 4> At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return {0, 0, 0, 0};
        const uint8_t* p = &bgra[(static_cast<size_t>(y) * width + x) * 4];
        return {float(p[2]), float(p[1]), float(p[0]), float(p[3])};
    }
};

} // namespace

Image EmojiFont::Picture(std::string_view sequence, int width, int height) const {
    Image::CheckSize(width, height);
    unsigned glyph = GlyphOf(sequence);
    if (glyph == 0)
        throw std::invalid_argument("the emoji font has no glyph for \"" + std::string(sequence) + "\"");
    Bitmap source;
    {
        // The bitmap lives in the face's glyph slot, which the next load overwrites, so it is
        // copied before the lock is released. The scaling works on the copy and needs no lock.
        std::lock_guard lock(data_->mutex);
        if (FT_Load_Glyph(data_->face, glyph, FT_LOAD_COLOR) != 0)
            throw std::invalid_argument("the emoji font cannot load its glyph for \"" +
                                        std::string(sequence) + "\"");
        const FT_Bitmap& b = data_->face->glyph->bitmap;
        if (b.pixel_mode != FT_PIXEL_MODE_BGRA || b.width == 0 || b.rows == 0)
            throw std::invalid_argument("the emoji font has no colour picture for \"" +
                                        std::string(sequence) + "\"");
        source.width = static_cast<int>(b.width);
        source.height = static_cast<int>(b.rows);
        source.bgra.resize(static_cast<size_t>(source.width) * source.height * 4);
        for (int y = 0; y < source.height; ++y) {
            // pitch may include padding, so each row is copied on its own into a packed buffer.
            const uint8_t* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
            std::copy(row, row + source.width * 4,
                      source.bgra.begin() + static_cast<ptrdiff_t>(y) * source.width * 4);
        }
    }
    Image out(width, height);
    // The smaller ratio makes both sides fit: a 100 x 50 bitmap in a 40 x 40 picture takes
    // min(0.4, 0.8) = 0.4, covers 40 x 20 and leaves top = 10.
    const float scale =
        std::min(static_cast<float>(width) / source.width, static_cast<float>(height) / source.height);
    const float left = (width - source.width * scale) / 2, top = (height - source.height * scale) / 2;
    for (int y = 0; y < height; ++y) {
        // Maps a target pixel's centre back to the source: with scale 0.4 and top 10, row 10 gives
        // 0.75, so a quarter of source row 0 and three quarters of row 1. Above the bitmap floor
        // still keeps fy in 0..1: row 9 gives -1.75, so y0 = -2 and fy = 0.25.
        float sy = (y + 0.5f - top) / scale - 0.5f;
        int y0 = static_cast<int>(std::floor(sy));
        float fy = sy - y0;
        for (int x = 0; x < width; ++x) {
            float sx = (x + 0.5f - left) / scale - 0.5f;
            int x0 = static_cast<int>(std::floor(sx));
            float fx = sx - x0;
            auto a = source.At(x0, y0), b = source.At(x0 + 1, y0), c = source.At(x0, y0 + 1),
                 d = source.At(x0 + 1, y0 + 1);
            float p[4];
            for (int i = 0; i < 4; ++i)
                p[i] = (a[i] * (1 - fx) + b[i] * fx) * (1 - fy) + (c[i] * (1 - fx) + d[i] * fx) * fy;
            Rgba8& o = out.At(x, y);
            // Alpha that would round to 0 leaves the pixel transparent, and the division below
            // never sees zero.
            if (p[3] < 0.5f)
                continue;
            // Undoes the premultiplication: 64 at alpha 128 becomes 64 * 255 / 128 = 127.5, stored
            // as 128.
            auto straight = [&](float v) {
                return static_cast<uint8_t>(std::clamp(std::lround(v * 255 / p[3]), 0L, 255L));
            };
            o = {straight(p[0]), straight(p[1]), straight(p[2]),
                 static_cast<uint8_t>(std::clamp(std::lround(p[3]), 0L, 255L))};
        }
    }
    return out;
}

} // namespace Platform::Render
