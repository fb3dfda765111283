/*
 * Turns text into placed characters, lines and link boxes. The text becomes styled runs, the runs
 * are decoded into one flat list of characters with advance and kerning, that list is cut into
 * line ranges, and the ranges are then placed by alignment. Breaking must finish before placing,
 * because the vertical position depends on the number of lines. Links are entered while decoding
 * and receive their boxes while placing; LinkAt later searches those boxes.
 */
#include "platform/Text/TextLayout.h"

#include "platform/Text/RichText.h"
#include "platform/Text/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace Platform::Text {
namespace {

// Room for rounding when a word exactly fills the width.
constexpr float FitSlack = 1e-3f;

// One decoded character; kept small, as a layout makes one per character.
struct Source {
    char32_t codePoint;
    uint32_t index;
    float advance;
    float kerning; // to add before this character when the previous one is on the same line
    int32_t color; // into the palette, -1 for none
    int32_t link;
    bool bold;
    bool italic;
};

// Decides what is left out of a width at a line's end. The no-break space counts here but not in
// IsBreakingSpace, so it can hang yet never offers a break.
bool IsSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == U'\u00A0' || cp == U'\u3000';
}

bool IsBreakingSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == U'\u3000';
}

// Width of [first, last) set on one line: the pen after the last character that is not a space.
float LineWidth(const std::vector<Source>& chars, size_t first, size_t last) {
    // x runs over every character while width follows only up to the last non-space, so spaces
    // inside the line count and trailing ones do not. The first character's kerning is skipped,
    // since its predecessor is not on this line.
    float x = 0;
    float width = 0;
    for (size_t i = first; i < last; ++i) {
        x += (i > first ? chars[i].kerning : 0) + chars[i].advance;
        if (!IsSpace(chars[i].codePoint))
            width = x;
    }
    return width;
}

} // namespace

TextLayout TextLayout::Layout(const Font& font, std::string_view text, const LayoutSettings& settings) {
    TextLayout out;
    const float size = settings.fontSize;
    out.metrics_ = font.Metrics(size, settings.bold);

    std::vector<RichText::Run> runs;
    if (settings.richText) {
        runs = RichText::Parse(text);
    } else if (!text.empty()) {
        // Plain text becomes one run without a style of its own, so the rest of the code has a
        // single path. Empty text makes no run and ends up with no lines.
        runs.push_back(RichText::Run{std::string(text), false, false, std::nullopt, std::nullopt, 0});
    }

    // Decode, with the style of each character and its advance.
    std::vector<Source> chars;
    // A code point takes at least one byte, so the byte total is enough room for `chars`. The
    // stripped text can outgrow it, as an invalid byte becomes the three bytes of U+FFFD.
    size_t shownBytes = 0;
    for (const auto& run : runs)
        shownBytes += run.text.size();
    chars.reserve(shownBytes);
    out.stripped_.reserve(shownBytes);
    std::vector<Core::Color> palette;
    std::map<int, int> linkOfSpan;
    for (const auto& run : runs) {
        int32_t color = -1;
        if (run.color) {
            // Only the latest entry is compared, so red, green, red makes three entries; the
            // indices stay right either way.
            if (palette.empty() || !(palette.back() == *run.color))
                palette.push_back(*run.color);
            color = static_cast<int32_t>(palette.size() - 1);
        }
        int link = -1;
        if (run.link) {
            // Keyed by span number and not by id: runs of one span share a link entry, while two
            // links with the same id keep separate ones.
            auto [it, added] = linkOfSpan.emplace(run.linkSpan, static_cast<int>(out.links_.size()));
            if (added)
                out.links_.push_back({*run.link, {}});
            link = it->second;
        }
        const bool bold = settings.bold || run.bold;
        const bool italic = settings.italic || run.italic;
        size_t k = 0;
        while (k < run.text.size()) {
            const char32_t cp = Utf8::DecodeOne(run.text, k);
            Utf8::AppendEncoded(out.stripped_, cp);
            Source s{cp, static_cast<uint32_t>(chars.size()), 0, 0, color, link, bold, italic};
            // A line break keeps advance and kerning 0, but it stays in `chars` so that later
            // indices count it.
            if (cp != U'\n') {
                s.advance = font.Advance(cp, size, bold);
                // Kerning is looked up across run borders too, so a colour change does not alter
                // spacing. It is left at 0 after a line break or where boldness changes.
                if (!chars.empty() && chars.back().codePoint != U'\n' && chars.back().bold == bold)
                    s.kerning = font.Kerning(chars.back().codePoint, cp, size, bold);
            }
            chars.push_back(s);
        }
    }

    // Break into lines: [first, last) ranges of `chars`, '\n' left out.
    struct Range {
        size_t first, last;
    };
    std::vector<Range> ranges;
    if (!chars.empty()) {
        size_t paragraph = 0;
        // Runs one step past the last character so that the final paragraph is closed without a
        // '\n'. For "a\n" this gives the ranges [0,1) and [2,2), the second being the empty last
        // line.
        for (size_t end = 0; end <= chars.size(); ++end) {
            if (end < chars.size() && chars[end].codePoint != U'\n')
                continue;
            out.preferredWidth_ = std::max(out.preferredWidth_, LineWidth(chars, paragraph, end));
            size_t lineStart = paragraph;
            float x = 0;
            std::optional<size_t> lastSpace;
            for (size_t i = paragraph; i < end; ++i) {
                const Source& c = chars[i];
                // A breaking space is added without a fit test, which lets it hang past the edge;
                // the next character that is not one triggers the break.
                if (IsBreakingSpace(c.codePoint)) {
                    x += (i > lineStart ? c.kerning : 0) + c.advance;
                    lastSpace = i;
                    continue;
                }
                // A loop, because the part of a word carried to the new line may still not fit
                // together with this character. The test i > lineStart keeps at least one
                // character on each line, so it ends even at width 0.
                while (settings.wrap && i > lineStart &&
                       x + c.kerning + c.advance > settings.width + FitSlack) {
                    // In "xx xx xx", when character 6 crosses, the last space is 5: the line is
                    // [0,6) and the next starts at 6.
                    const size_t breakAt = lastSpace ? *lastSpace + 1 : i;
                    ranges.push_back({lineStart, breakAt});
                    lineStart = breakAt;
                    // The old space lies before the new line start; keeping it would make the next
                    // range empty.
                    lastSpace.reset();
                    x = 0;
                    // Measured again rather than subtracted, because the new first character loses
                    // its kerning.
                    for (size_t j = lineStart; j < i; ++j)
                        x += (j > lineStart ? chars[j].kerning : 0) + chars[j].advance;
                }
                x += (i > lineStart ? c.kerning : 0) + c.advance;
            }
            ranges.push_back({lineStart, end});
            paragraph = end + 1;
        }
    }

    // Place the lines.
    const FontMetrics& m = out.metrics_;
    const float lineAdvance = m.lineHeight * settings.lineSpacing;
    const size_t lineCount = ranges.size();
    out.preferredHeight_ =
        lineCount ? (m.ascender - m.descender) + static_cast<float>(lineCount - 1) * lineAdvance : 0;
    // Upper puts the block's top at the rectangle's top. With height 200 and a block of 60, Middle
    // gives 130, leaving 70 free above and below, and Lower gives 60, so the block ends at 0.
    float top = settings.height;
    if (settings.vertical == VerticalAlignment::Middle)
        top = (settings.height + out.preferredHeight_) / 2;
    else if (settings.vertical == VerticalAlignment::Lower)
        top = out.preferredHeight_;

    out.characters_.reserve(chars.size());
    out.lines_.reserve(lineCount);
    // lineCount is a number no line has, so a link's first character opens a new box.
    std::vector<size_t> linkLastLine(out.links_.size(), lineCount);
    for (size_t l = 0; l < lineCount; ++l) {
        const auto [first, last] = ranges[l];
        LayoutLine line;
        line.baseline = top - m.ascender - static_cast<float>(l) * lineAdvance;
        line.width = LineWidth(chars, first, last);
        line.firstCharacter = out.characters_.size();
        line.characterCount = last - first;
        float x = 0;
        if (settings.horizontal == HorizontalAlignment::Center)
            x = (settings.width - line.width) / 2;
        else if (settings.horizontal == HorizontalAlignment::Right)
            x = settings.width - line.width;
        for (size_t i = first; i < last; ++i) {
            const Source& c = chars[i];
            if (i > first)
                x += c.kerning;
            LaidOutCharacter lc;
            lc.codePoint = c.codePoint;
            lc.index = c.index;
            lc.position = {x, line.baseline};
            lc.advance = c.advance;
            lc.bold = c.bold;
            lc.italic = c.italic;
            if (c.color >= 0)
                lc.color = palette[static_cast<size_t>(c.color)];
            lc.link = c.link;
            lc.line = l;
            out.characters_.push_back(lc);
            if (c.link >= 0) {
                auto& boxes = out.links_[static_cast<size_t>(c.link)].boxes;
                const LayoutBox box{x, line.baseline + m.descender, x + c.advance,
                                    line.baseline + m.ascender};
                size_t& lastLine = linkLastLine[static_cast<size_t>(c.link)];
                // On the same line only the x range grows, as the vertical extent is the line's.
                // Minimum and maximum are taken because kerning can move a pen back.
                if (lastLine == l) {
                    boxes.back().xMin = std::min(boxes.back().xMin, box.xMin);
                    boxes.back().xMax = std::max(boxes.back().xMax, box.xMax);
                } else {
                    boxes.push_back(box);
                    lastLine = l;
                }
            }
            x += c.advance;
        }
        out.lines_.push_back(line);
    }
    return out;
}

// Searches links in the order they were entered and returns the first whose box holds the point.
// Boxes exclude their right and top edges, so of two that touch, the right one owns the shared
// edge.
std::optional<std::string> TextLayout::LinkAt(Core::Vector2 point) const {
    for (const auto& link : links_)
        for (const auto& box : link.boxes)
            if (box.Contains(point))
                return link.id;
    return std::nullopt;
}

} // namespace Platform::Text
