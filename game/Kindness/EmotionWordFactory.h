#pragma once
// EmotionWordFactory: the vocabulary built from the category text and the word-detail text: the
// categories in line order with "Not sure" (colour "ba9d9c", no related words) always last, and an
// index of every word by its trimmed, lower-cased text, in the order the words entered it.
//
//   Category text: one line per category, "Category|word|word..."; detail text: one line per word,
//   "word|RRGGBB". Neither ever holds "Not sure". A detail line for an unknown word, or without '|',
//   is skipped with an error line.
//
// CustomWordError: a player's word that cannot be added, with the reason and, for a word known in
// another category, that category's word. Its message is the one the dialogue shows.

#include "game/Kindness/EmotionWord.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class CustomWordError : public std::invalid_argument {
public:
    enum class Reason { AlreadyInThisCategory, InAnotherCategory, UnusableCharacters, Empty };

    CustomWordError(Reason reason, std::string categoryWord);

    Reason Why() const { return reason_; }
    // The category the word is known in (InAnotherCategory), as written there.
    const std::string& CategoryWord() const { return category_; }

private:
    Reason reason_;
    std::string category_;
};

class EmotionWordFactory {
public:
    static constexpr const char* NotSure = "Not sure";
    static constexpr const char* NotSureColour = "ba9d9c";

    EmotionWordFactory(const std::string& categoryText, const std::string& detailText);

    const std::vector<EmotionCategory>& EmotionCategories() const { return categories_; }

    // Look-up by the trimmed, lower-cased text; null when unknown.
    std::shared_ptr<EmotionWord> EmotionWordFromText(std::string_view text) const;
    // The first category whose word is the trimmed text exactly (case matters); null when none.
    EmotionCategory* FindEmotionalCategoryByText(std::string_view categoryText);
    // That category's related words; null when there is no such category.
    const std::vector<std::shared_ptr<EmotionWord>>* RelatedWordToCategory(std::string_view categoryText);
    // Adds the player's word (trimmed, first letter upper case) first in the category and writes both
    // files. Throws CustomWordError for a word that is empty, holds '|' or a line break, or is known
    // already; null, with nothing changed, when there is no such category.
    std::shared_ptr<EmotionWord> AddCustomWordToCategory(const std::string& wordText,
                                                         const std::string& categoryText);
    // The category text and the detail text of the vocabulary as it stands.
    std::pair<std::string, std::string> ConstructWordStrings() const;

private:
    void Enter(const std::shared_ptr<EmotionWord>& word, const std::string& key);

    std::vector<EmotionCategory> categories_;
    std::map<std::string, std::shared_ptr<EmotionWord>> index_;
    std::vector<std::shared_ptr<EmotionWord>> entryOrder_;
};
