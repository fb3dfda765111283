#pragma once
// TextLayout: places (rich or plain) text inside a rectangle, with the Font's metrics.
//
//   LayoutSettings     the rectangle's size, font size, style, alignment, wrap, rich text, spacing
//   LaidOutCharacter   one placed character (spaces too; '\n' is not one): code point, index in the
//                      stripped text, pen position
//   LayoutLine         one line: baseline, width, the range of its characters
//   LayoutBox          an axis-aligned box in the rectangle's space
//   TextLayout         the result: characters, lines, links, preferred size, LinkAt(point)
//
// Space: rect-local, origin at the rectangle's bottom-left corner, y up; a character's position is
// its pen position on its line's baseline. Lines break at '\n'; with wrap on, also where a word
// would cross the right edge (after the last space before it; a word longer than the whole width
// breaks before the character that crosses). Spaces at a wrapped line's end hang past the edge and
// do not count in its width. Lines may run past the rectangle's bottom (nothing is cut here; how many
// characters show is the widget's business). The first line's top is the ascender; each next line is
// line height x line spacing lower.

#include "platform/Core/Color.h"
#include "platform/Core/Vector.h"
#include "platform/Text/Font.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Text {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Upper, Middle, Lower };

struct LayoutSettings {
    float width = 0;
    float height = 0;
    float fontSize = 14;
    bool bold = false;   // the whole text; rich text can add bold to a span
    bool italic = false; // likewise
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Upper;
    bool wrap = true;
    bool richText = true;  // false: markup shows as written
    float lineSpacing = 1; // a multiple of the font's line height
};

struct LaidOutCharacter {
    char32_t codePoint = 0;
    size_t index = 0; // code point index in the stripped text ('\n' counted)
    Core::Vector2 position;
    float advance = 0;
    bool bold = false;
    bool italic = false;
    std::optional<Core::Color> color; // none: the widget's own colour
    int link = -1;                    // index into TextLayout::Links(), -1 for none
    size_t line = 0;
};

struct LayoutLine {
    float baseline = 0;
    float width = 0;
    size_t firstCharacter = 0; // into TextLayout::Characters()
    size_t characterCount = 0;
};

struct LayoutBox {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool Contains(Core::Vector2 p) const { return p.x >= xMin && p.x < xMax && p.y >= yMin && p.y < yMax; }
    bool operator==(const LayoutBox&) const = default;
};

struct LayoutLink {
    std::string id;
    std::vector<LayoutBox> boxes; // one per line the link spans: from its first to its last
                                  // character's advance, descender to ascender
};

class TextLayout {
public:
    TextLayout() = default;
    static TextLayout Layout(const Font& font, std::string_view text, const LayoutSettings& settings);

    const std::vector<LaidOutCharacter>& Characters() const { return characters_; }
    const std::vector<LayoutLine>& Lines() const { return lines_; }
    const std::vector<LayoutLink>& Links() const { return links_; }
    // The text as shown (markup removed when rich text is on), UTF-8 with U+FFFD for invalid bytes.
    const std::string& StrippedText() const { return stripped_; }
    const FontMetrics& Metrics() const { return metrics_; }

    // The widest line unwrapped, and the height of all lines as laid out.
    float PreferredWidth() const { return preferredWidth_; }
    float PreferredHeight() const { return preferredHeight_; }

    // The id of the link under a rect-local point, if any.
    std::optional<std::string> LinkAt(Core::Vector2 point) const;

private:
    std::vector<LaidOutCharacter> characters_;
    std::vector<LayoutLine> lines_;
    std::vector<LayoutLink> links_;
    std::string stripped_;
    FontMetrics metrics_;
    float preferredWidth_ = 0;
    float preferredHeight_ = 0;
};

} // namespace Platform::Text
