#pragma once
// The emotion vocabulary of the naming activity.
//   EmotionWord      one word as shown, its sand colour (RRGGBB) and the category word it belongs to
//   EmotionCategory  a category word and its related words, newest player word first
//   ParseWordColour  "#" + an RRGGBB (or RRGGBBAA) text as a colour; none for anything else
//   ColourText       a colour as upper-case RRGGBB, each channel rounded from 0..1 to 0..255

#include "platform/Core/Color.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct EmotionWord {
    std::string WordText;
    // None while no detail line gave one.
    std::optional<std::string> Colour;
    // None for a category word itself, for "Not sure" and for the words of community jars.
    std::shared_ptr<EmotionWord> Category;
};

std::optional<Platform::Core::Color> ParseWordColour(std::string_view colour);
std::string ColourText(Platform::Core::Color colour);

class EmotionCategory {
public:
    static constexpr char Separator = '|';

    std::shared_ptr<EmotionWord> CategoryWord;
    std::vector<std::shared_ptr<EmotionWord>> RelatedWords;

    bool HasRelatedWords() const { return !RelatedWords.empty(); }
    // A new word with a colour near the category's, first among the related words.
    std::shared_ptr<EmotionWord> AddCustomWordToCategory(const std::string& wordText);
    // The category's colour moved at random by the offsets of its category (none for a category the
    // colour rules do not know): hue wraps round, saturation and value stay within 0..1. White when
    // the category's colour does not parse.
    Platform::Core::Color AssignNewColour() const;
};

// Hue, saturation and value, each 0..1, and back.
struct HsvColour {
    float h = 0, s = 0, v = 0;
};
HsvColour ToHsv(Platform::Core::Color colour);
Platform::Core::Color FromHsv(HsvColour hsv);
