/*
 * Holds the emotion vocabulary: reads it from two texts, looks words up, accepts the player's own
 * words and writes both texts back. The categories own the display order, an index maps lower-case
 * text to words, and an entry list fixes the order of the detail text. Lists and index share the
 * same word objects, so a colour set through the index also shows in the category. The category
 * text must be read before the details, which only colour words already indexed.
 */
#include "game/Kindness/EmotionWordFactory.h"

#include "game/Kindness/EmotionText.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/Util/Log.h"

using Kindness::LowerText;
using Kindness::SplitText;
using Kindness::TrimText;

namespace {

std::string MessageFor(CustomWordError::Reason reason, const std::string& category) {
    switch (reason) {
    case CustomWordError::Reason::AlreadyInThisCategory:
        return "This word is already in this category.";
    case CustomWordError::Reason::InAnotherCategory:
        return "This word can be found in the <b>" + category + "</b> category.";
    case CustomWordError::Reason::UnusableCharacters:
        return "Words cannot contain | or line breaks.";
    case CustomWordError::Reason::Empty:
        return "Please type a word first.";
    }
    return {};
}

} // namespace

// The base class is initialised first and reads categoryWord for the message; only afterwards is
// it moved into category_.
CustomWordError::CustomWordError(Reason reason, std::string categoryWord)
    : std::invalid_argument(MessageFor(reason, categoryWord)), reason_(reason),
      category_(std::move(categoryWord)) {}

// A category line is the category word followed by its related words, as in "Joy|Happy|Glad". A
// detail line is a word and its colour, as in "Happy|FFCC00".
EmotionWordFactory::EmotionWordFactory(const std::string& categoryText, const std::string& detailText) {
    const std::vector<std::string> lines = SplitText(categoryText, '\n');
    categories_.reserve(lines.size() + 1);
    for (const std::string& line : lines) {
        if (TrimText(line).empty())
            continue;
        const std::vector<std::string> fields = SplitText(line, EmotionCategory::Separator);
        EmotionCategory category;
        category.CategoryWord = std::make_shared<EmotionWord>(EmotionWord{fields[0], std::nullopt, nullptr});
        Enter(category.CategoryWord, LowerText(fields[0]));
        for (size_t i = 1; i < fields.size(); ++i) {
            auto word =
                std::make_shared<EmotionWord>(EmotionWord{fields[i], std::nullopt, category.CategoryWord});
            // The word joins its category even when Enter turns it down as a repeat; a lookup by
            // text then finds the earlier one.
            category.RelatedWords.push_back(word);
            Enter(word, LowerText(TrimText(fields[i])));
        }
        categories_.push_back(std::move(category));
    }
    // "Not sure" is indexed but never entered in the written order.
    index_[LowerText(NotSure)] = std::make_shared<EmotionWord>(EmotionWord{NotSure, NotSureColour, nullptr});
    EmotionCategory notSure;
    notSure.CategoryWord = std::make_shared<EmotionWord>(EmotionWord{NotSure, NotSureColour, nullptr});
    // Added after the loop, so it comes last in the list, with no related words.
    categories_.push_back(std::move(notSure));

    if (detailText.empty())
        return;
    for (const std::string& line : SplitText(detailText, '\n')) {
        const std::vector<std::string> fields = SplitText(line, EmotionCategory::Separator);
        // A word saved without a colour reads "Joy|" and still splits into two fields, the second
        // one empty, so it passes this check.
        if (fields.size() < 2) {
            Log::Error("Word detail line without a colour: " + line);
            continue;
        }
        auto word = EmotionWordFromText(fields[0]);
        if (!word) {
            Log::Error("Word " + fields[0] +
                       " does not exist in the emotional categories and their related words");
            continue;
        }
        word->Colour = fields[1];
    }
}

// emplace leaves an existing key alone, so the first word with a given key wins. Repeats stay out
// of entryOrder_ too, which gives each key at most one detail line.
void EmotionWordFactory::Enter(const std::shared_ptr<EmotionWord>& word, const std::string& key) {
    auto [it, added] = index_.emplace(key, word);
    if (!added) {
        Log::Error("The emotion word " + word->WordText + " is listed twice; the first one is kept");
        return;
    }
    entryOrder_.push_back(word);
}

// Case and outer white space do not matter: " HAPPY " finds "Happy".
std::shared_ptr<EmotionWord> EmotionWordFactory::EmotionWordFromText(std::string_view text) const {
    auto it = index_.find(LowerText(TrimText(text)));
    return it == index_.end() ? nullptr : it->second;
}

// Unlike the word lookup, this compares case exactly after trimming. The pointer leads into
// categories_ and holds only as long as that vector does not grow.
EmotionCategory* EmotionWordFactory::FindEmotionalCategoryByText(std::string_view categoryText) {
    const std::string name = TrimText(categoryText);
    for (EmotionCategory& category : categories_)
        if (category.CategoryWord && category.CategoryWord->WordText == name)
            return &category;
    return nullptr;
}

// Null means an unknown category; a known one without related words gives an empty list.
const std::vector<std::shared_ptr<EmotionWord>>*
EmotionWordFactory::RelatedWordToCategory(std::string_view categoryText) {
    EmotionCategory* category = FindEmotionalCategoryByText(categoryText);
    return category ? &category->RelatedWords : nullptr;
}

std::shared_ptr<EmotionWord> EmotionWordFactory::AddCustomWordToCategory(const std::string& wordText,
                                                                         const std::string& categoryText) {
    // These characters separate fields and lines in the saved texts, so a word holding one would
    // be read back as several. The check comes before trimming, which would quietly drop a line
    // break at the end.
    if (wordText.find_first_of("|\r\n") != std::string::npos)
        throw CustomWordError(CustomWordError::Reason::UnusableCharacters, {});
    const std::string text = Kindness::UpperFirst(TrimText(wordText));
    if (text.empty())
        throw CustomWordError(CustomWordError::Reason::Empty, {});
    if (auto known = EmotionWordFromText(text)) {
        // A category word has no category of its own, so its own text stands in: typing "joy" for
        // Joy reports it as already in this category.
        const std::string& knownCategory = known->Category ? known->Category->WordText : known->WordText;
        if (knownCategory == TrimText(categoryText))
            throw CustomWordError(CustomWordError::Reason::AlreadyInThisCategory, knownCategory);
        throw CustomWordError(CustomWordError::Reason::InAnotherCategory, knownCategory);
    }
    // An unknown category returns null with nothing added or saved.
    EmotionCategory* category = FindEmotionalCategoryByText(categoryText);
    if (!category)
        return nullptr;
    auto word = category->AddCustomWordToCategory(text);
    // The lookup above found no such key, so this entry is not turned down. It must come before
    // the texts are built, or the new word would lack its detail line.
    Enter(word, LowerText(word->WordText));
    const auto [categories, details] = ConstructWordStrings();
    SaveAndLoadData::SaveEmotionalFiles(categories, details);
    return word;
}

// Writes the format the constructor reads. "Not sure" is left out of both texts because the
// constructor adds it itself.
std::pair<std::string, std::string> EmotionWordFactory::ConstructWordStrings() const {
    std::string categories;
    for (const EmotionCategory& category : categories_) {
        if (category.CategoryWord->WordText == NotSure)
            continue;
        // The line break goes before each line but the first, so the text does not end in an empty
        // line.
        if (!categories.empty())
            categories += '\n';
        categories += category.CategoryWord->WordText;
        for (const auto& word : category.RelatedWords)
            categories += EmotionCategory::Separator + word->WordText;
    }
    std::string details;
    // Details follow the order of entry, so a player's new word comes last here although it stands
    // first in its category.
    for (const auto& word : entryOrder_) {
        if (word->WordText == NotSure)
            continue;
        if (!details.empty())
            details += '\n';
        details += word->WordText + EmotionCategory::Separator + word->Colour.value_or("");
    }
    return {categories, details};
}
