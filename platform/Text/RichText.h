#pragma once
// RichText: the small markup of the game's texts.
//
//   <b>...</b>                      bold
//   <i>...</i>                      italic
//   <color=#RRGGBB>...</color>      colour (also #RRGGBBAA; hex digits in either case)
//   <link=id>...</link>             a tappable span with an id (also <link="id">)
//   <lt>                            a literal '<' (what Escape writes)
// Tags nest. A closing tag ends the innermost open span of its kind; one with nothing open, and any
// other text in angle brackets, shows literally. Spans still open at the end run to the end. Line
// breaks are the text's own '\n'. Tags are ASCII, so the text between them is passed on byte for
// byte (decoding, with U+FFFD for invalid bytes, is the layout's).
//
//   Parse    the text as runs of one style each
//   Strip    the text as shown, without markup
//   Escape   outside text (a player's name, a typed value) made safe to put into rich text:
//            Parse(Escape(s)) shows exactly s, and s can open or close no span

#include "platform/Core/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Text::RichText {

struct Run {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Core::Color> color;
    std::optional<std::string> link;
    int linkSpan = 0; // which link span the run is in: 1, 2, ... in the order they open; 0 for none

    bool operator==(const Run&) const = default;
    bool SameStyle(const Run& o) const {
        return bold == o.bold && italic == o.italic && color == o.color && link == o.link &&
               linkSpan == o.linkSpan;
    }
};

// Runs of text in order; neighbours differ in style, and none is empty. Two separate links with the
// same id differ in their linkSpan.
std::vector<Run> Parse(std::string_view text);
std::string Strip(std::string_view text);
std::string Escape(std::string_view text);

// "#RRGGBB" or "#RRGGBBAA" as a colour (channels / 255); none for anything else.
std::optional<Core::Color> ParseHexColor(std::string_view text);

} // namespace Platform::Text::RichText
