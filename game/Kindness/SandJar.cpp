/*
 * Turns jar text into layers and back, and renews the saved text after each pour. The constructor
 * and AddWordToJar both split text into a field array, update Layers beside it, and hand the array
 * to CompleteAndSave, which fills the gaps, rebuilds JarInfoString and passes it to the saver.
 * JarInfoString carries the state from one pour to the next. A community line takes a separate
 * path that neither completes nor saves.
 */
#include "game/Kindness/SandJar.h"

#include "game/Kindness/EmotionText.h"
#include "game/Kindness/EmotionWordFactory.h"
#include "game/Util/Log.h"
#include "platform/Core/Random.h"

using Kindness::SplitText;
using Kindness::TrimText;

namespace {

constexpr int PatternField = 5;
constexpr int SentenceField = 6;
constexpr int SucculentField = 7;

std::string Join(const std::array<std::string, SandJar::FieldCount>& fields) {
    std::string text;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += '|';
        text += fields[i];
    }
    return text;
}

// Indexes past the last piece stay empty strings, so seven pieces give an empty eighth field and
// callers can index up to SucculentField without a check.
std::array<std::string, SandJar::FieldCount> Fields(std::string_view text) {
    std::vector<std::string> pieces = SplitText(text, '|');
    if (pieces.size() > SandJar::FieldCount)
        Log::Error("The sand jar holds more than " + std::to_string(SandJar::FieldCount) +
                   " fields; the rest are dropped");
    std::array<std::string, SandJar::FieldCount> fields;
    for (size_t i = 0; i < fields.size() && i < pieces.size(); ++i)
        fields[i] = std::move(pieces[i]);
    return fields;
}

} // namespace

SandJar::SandJar(std::string_view jarText, const EmotionWordFactory& factory, Saver saver)
    : saver_(std::move(saver)) {
    std::array<std::string, FieldCount> fields = Fields(jarText);
    for (int i = 0; i < LayerCount; ++i) {
        if (fields[i].empty())
            continue;
        // An unknown word leaves the layer empty while its text stays in the field, so it is saved
        // again until a pour takes that layer.
        Layers[i].AssociatedWord = factory.EmotionWordFromText(fields[i]);
        if (!Layers[i].AssociatedWord)
            Log::Error("This emotion word cannot be found. The word is: " + fields[i]);
    }
    Sentence = fields[SentenceField];
    // Has to follow the loop, since mixing the colour reads Layers.
    CompleteAndSave(fields);
}

void SandJar::CompleteAndSave(std::array<std::string, FieldCount>& fields) {
    // The upper bound is exclusive, so the draw gives 1, 2 or 3.
    if (fields[PatternField].empty())
        fields[PatternField] =
            PatternPrefix + std::to_string(Platform::Core::Random::Range(1, PatternCount + 1));
    Pattern = fields[PatternField];
    if (fields[SucculentField].empty())
        fields[SucculentField] = MixSucculentColour();
    SucculentColour = fields[SucculentField];
    JarInfoString = Join(fields);
    // A community jar is default-built and has no saver.
    if (saver_)
        saver_(JarInfoString);
}

int SandJar::AddWordToJar(const std::shared_ptr<EmotionWord>& word) {
    // Starting from the last text, not from the members, keeps the sentence and unknown words; a
    // direct change to Sentence or Pattern would not reach the saved text.
    std::array<std::string, FieldCount> fields = Fields(JarInfoString);
    int layer = -1;
    // A null word skips the loop: the text is saved again and -1 returned.
    for (int i = 0; i < LayerCount && word; ++i) {
        if (Layers[i].AssociatedWord)
            continue;
        Layers[i].AssociatedWord = word;
        fields[i] = word->WordText;
        layer = i;
        break;
    }
    CompleteAndSave(fields);
    return layer;
}

std::string SandJar::MixSucculentColour() const {
    if (!IsFull())
        return "";
    const int a = Platform::Core::Random::Range(0, LayerCount);
    // Another layer than a, drawn from the four others.
    int c = Platform::Core::Random::Range(0, LayerCount - 1);
    // With a = 2, draws 0 and 1 stay, while 2 and 3 become 3 and 4, so c never equals a.
    if (c >= a)
        ++c;
    const int d = Platform::Core::Random::Range(1, 5);
    std::optional<Platform::Core::Color> mixed[2];
    const int picks[2] = {a, c};
    for (int k = 0; k < 2; ++k) {
        const auto& word = Layers[picks[k]].AssociatedWord;
        const std::string colour = word ? word->Colour.value_or("") : "";
        mixed[k] = ParseWordColour(colour);
        if (!mixed[k]) {
            Log::Error("Colour string " + colour + " is not a valid colour");
            return "";
        }
    }
    return ColourText(Platform::Core::Color::Lerp(*mixed[0], *mixed[1], 0.2f * static_cast<float>(d)));
}

std::optional<CommunityJar> CommunityJar::FromLine(std::string_view line) {
    const std::vector<std::string> fields = SplitText(line, '|');
    // FieldCount is the 14 declared in CommunityJar, which hides the 8 of the base class.
    if (fields.size() != FieldCount) {
        Log::Error("A community jar line without " + std::to_string(FieldCount) + " fields is skipped");
        return std::nullopt;
    }
    CommunityJar jar;
    for (int i = 0; i < LayerCount; ++i) {
        const std::string word = TrimText(fields[i]);
        if (word.empty())
            continue;
        // The colour comes from the line itself, five fields after its word: word 0 pairs with
        // field 5, word 4 with field 9.
        jar.Layers[i].AssociatedWord =
            std::make_shared<EmotionWord>(EmotionWord{word, TrimText(fields[LayerCount + i]), nullptr});
    }
    jar.Pattern = fields[10];
    jar.Sentence = fields[11];
    jar.SucculentColour = fields[12];
    jar.PlayerName = fields[13];
    jar.JarInfoString = std::string(line);
    return jar;
}
