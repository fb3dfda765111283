// kindness_texts: the kindness activities' packaged and stored texts as a damaged or hand-edited file
// reaches them. The first byte picks the reader: the emotion vocabulary (the category text and the
// word-detail text, apart at the first NUL), a word's colour, the breathing values file. Each reads
// the text or refuses it; what it reads holds together.
#include "fuzz/FuzzTarget.h"

#include "game/Kindness/BreathingSettings.h"
#include "game/Kindness/EmotionWord.h"
#include "game/Kindness/EmotionWordFactory.h"

#include <stdexcept>
#include <string>

namespace {
constexpr const char* Name = "kindness_texts";

void ReadVocabulary(const std::string& text) {
    const size_t nul = text.find('\0');
    const std::string categories = text.substr(0, nul);
    const std::string details = nul == std::string::npos ? std::string() : text.substr(nul + 1);
    EmotionWordFactory factory(categories, details);
    const auto& all = factory.EmotionCategories();
    TessaryFuzz::Check(!all.empty(), Name, "no categories, not even the last one");
    // What the vocabulary writes back reads again.
    const auto [categoryText, detailText] = factory.ConstructWordStrings();
    EmotionWordFactory again(categoryText, detailText);
    TessaryFuzz::Check(!again.EmotionCategories().empty(), Name, "the written vocabulary reads empty");
}

void ReadColour(const std::string& text) {
    ParseWordColour(text);
}

void ReadBreathingValues(const std::string& text) {
    try {
        Orvane::Tessary::KindnessActivities::Breathing::JustBreatheSettings::Parse(text, nullptr);
    } catch (const std::exception&) {
    }
}
} // namespace

TESSARY_FUZZ_TARGET(KindnessTexts) {
    TessaryFuzz::Input in(data, size);
    const uint8_t which = in.Byte() % 3;
    const std::string text = in.RestText();
    switch (which) {
    case 0:
        ReadVocabulary(text);
        break;
    case 1:
        ReadColour(text);
        break;
    default:
        ReadBreathingValues(text);
        break;
    }
    return 0;
}
