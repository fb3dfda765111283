#pragma once
// EmojiFont: pictures from the colour emoji font, for sprites and skeletons that name an emoji
// instead of a PNG.
//
//   EmojiFont::DefaultFile  where the font is read from (Debian's colour emoji font)
//   GlyphOf                 the font's glyph for one emoji (a code point, with its variation
//                           selector, or a sequence joined by zero-width joiners); 0 when the text is
//                           not exactly one emoji the font draws
//   Picture                 that glyph's colour bitmap scaled bilinearly (premultiplied alpha) into a
//                           width x height picture, its aspect kept and centred, the rest transparent
//   Shared                  the default font, read on first use; null (reported once) when it cannot be
//
// The font's colour bitmaps are PNG strikes of one fixed size: the strike is selected and the glyph
// loaded in colour, then scaled. Safe to call from any thread (one lock round the font).

#include "platform/Render/Image.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace Platform::Render {

class EmojiFont {
public:
    static constexpr const char* DefaultFile = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    // Longer than this (in bytes) is never one emoji.
    static constexpr size_t MaxSequenceBytes = 64;

    // Throws std::runtime_error naming the file when it cannot be read as a colour font.
    explicit EmojiFont(const std::filesystem::path& file = DefaultFile);
    ~EmojiFont();
    EmojiFont(const EmojiFont&) = delete;
    EmojiFont& operator=(const EmojiFont&) = delete;

    static EmojiFont* Shared();

    unsigned GlyphOf(std::string_view sequence) const;
    bool Has(std::string_view sequence) const { return GlyphOf(sequence) != 0; }

    // Throws ImageError for a refused size and std::invalid_argument when the font has no glyph.
    Image Picture(std::string_view sequence, int width, int height) const;

private:
    struct Data;
    std::unique_ptr<Data> data_;
};

} // namespace Platform::Render
