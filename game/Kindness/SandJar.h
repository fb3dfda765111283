#pragma once
// The player's sand jar and the community jars.
//   SandJarLayer  one layer: the word poured into it, or none while empty
//   SandJar       five layers (0 poured first), the pattern ("Pattern1" to "Pattern3"), the sentence,
//                 the succulent colour (RRGGBB, "" until the jar is full) and the owner's name
//   CommunityJar  a jar of another player, from one line of the community text (never saved)
//
// The player's jar text is 8 fields joined by '|': the five layer words, the pattern, the sentence
// (kept as read) and the succulent colour; "|||||||" is an empty jar. A shorter text is padded with
// empty fields, a longer one cut to eight. Building the jar, and every word added, draws a missing
// pattern, mixes a missing succulent colour once the fifth layer holds a word, and saves the text.

#include "game/Kindness/EmotionWord.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class EmotionWordFactory;

struct SandJarLayer {
    std::shared_ptr<EmotionWord> AssociatedWord;
};

class SandJar {
public:
    static constexpr int LayerCount = 5;
    static constexpr int PatternCount = 3;
    static constexpr int FieldCount = 8;
    static constexpr const char* PatternPrefix = "Pattern";

    // Where the jar text goes after every change ("SandJar.dat" for the player's jar).
    using Saver = std::function<void(const std::string&)>;

    // The player's jar: words are looked up in the vocabulary, and the text is saved at once.
    SandJar(std::string_view jarText, const EmotionWordFactory& factory, Saver saver);

    std::array<SandJarLayer, LayerCount> Layers;
    std::string Pattern;
    std::string JarInfoString;
    std::string SucculentColour;
    std::string Sentence;
    std::string PlayerName;

    // The layer that took the word (the lowest empty one), or -1 when the jar was full. Saves.
    int AddWordToJar(const std::shared_ptr<EmotionWord>& word);
    bool IsFull() const { return static_cast<bool>(Layers[LayerCount - 1].AssociatedWord); }

    // The succulent's colour: layer a's colour moved towards that of another layer c by 0.2 x d
    // (d from 1 to 4); "" while the fifth layer is empty or when a colour does not parse.
    std::string MixSucculentColour() const;

protected:
    SandJar() = default;

private:
    // A missing pattern drawn, a missing succulent colour mixed, both put in their fields; saved.
    void CompleteAndSave(std::array<std::string, FieldCount>& fields);

    Saver saver_;
};

class CommunityJar : public SandJar {
public:
    static constexpr int FieldCount = 14;

    // None, after an error line, for a line that does not hold 14 fields.
    static std::optional<CommunityJar> FromLine(std::string_view line);
};
