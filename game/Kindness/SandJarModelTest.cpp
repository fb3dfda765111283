/*
 * Tests the jar text, the emotion vocabulary and the community jars through SandJarModel and
 * EmotionWordFactory. The KindnessFiles fixture points the save system at a temporary folder and
 * records the console, so tests can check written files and logged errors. Most jar tests pass a
 * saver of their own, which collects or ignores the text. Tables of rows drive the cases that
 * differ only in data, and random choices are checked over many draws or a range of fixed seeds.
 */
#include "game/Kindness/SandJarModel.h"
#include "game/Kindness/EmotionText.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"

#include "platform/Core/Console.h"
#include "platform/Core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>

namespace {

// Three categories, the last without related words. The details give each word a colour in the
// order of the categories, so that writing the vocabulary out again can be compared with these
// very strings.
const std::string Categories = "Joy|Happy|Excited\nCalm|Peaceful\nFear";
const std::string Details =
    "Joy|F6C744\nHappy|F8D25C\nExcited|F4B740\nCalm|7FC8A9\nPeaceful|86CFB0\nFear|8E7CC3";

// A data folder of the test's own for the vocabulary files and "SandJar.dat".
class KindnessFiles : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Core::Console::SetQuiet(true);
        Platform::Core::Console::StartRecording();
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The name of a parameterised test holds a slash, as in
        // "BuildsPoursAndSavesTheJar/EmptyTextIsAnEmptyJar", which would make a nested folder.
        std::replace(name.begin(), name.end(), '/', '-');
        folder_ = std::filesystem::temp_directory_path() / ("tessary-kindness-" + name);
        // Clears what an interrupted earlier run may have left, so that VocabularyWritten starts
        // out false.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // The provider captures its own copy of the path and so does not depend on the fixture
        // object.
        auto folder = folder_;
        SaveAndLoadData::SetDataFolderProvider([folder] { return folder; });
    }
    void TearDown() override {
        // The provider is taken away before the folder is removed, so nothing after this test is
        // sent to a deleted folder.
        SaveAndLoadData::SetDataFolderProvider(nullptr);
        std::filesystem::remove_all(folder_);
        Platform::Core::Console::StopRecording();
        Platform::Core::Console::SetQuiet(false);
    }
    // Either file counts as written, so a refused word has to leave both absent.
    bool VocabularyWritten() const {
        return std::filesystem::exists(folder_ / SaveAndLoadData::EmotionalCategoriesFileName) ||
               std::filesystem::exists(folder_ / SaveAndLoadData::EmotionalDetailFileName);
    }
    // Looks for a part of any line recorded since SetUp, which lets tests name the telling words
    // without the whole message.
    static bool Logged(const std::string& part) {
        for (const auto& line : Platform::Core::Console::Recorded())
            if (line.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::filesystem::path folder_;
};

// ---------------------------------------------------------------- the player's jar

struct JarRow {
    const char* name;
    const char* jarText;
    std::vector<std::string> layers; // the words of layers 0 to 4 once built ("" for empty)
    const char* pattern;             // the pattern kept; null: one drawn
    const char* added;               // a word poured next, or null
    // Compared only when `added` is set; rows without a word leave it at 0.
    int addedLayer;
    // The text saved last; "{P}" stands for the jar's pattern.
    const char* saved;
};

void PrintTo(const JarRow& row, std::ostream* os) {
    *os << row.name;
}

std::string WithPattern(std::string text, const std::string& pattern) {
    // Replaces the first mark only, and 3 is the length of "{P}". A text without the mark comes
    // back unchanged, which suits rows with a fixed pattern.
    if (auto at = text.find("{P}"); at != std::string::npos)
        text.replace(at, 3, pattern);
    return text;
}

class JarText : public KindnessFiles, public ::testing::WithParamInterface<JarRow> {};

// Each row builds a jar from its text, checks layers and pattern, may pour one word, and then
// compares the last saved text with the expected one and with JarInfoString.
TEST_P(JarText, BuildsPoursAndSavesTheJar) {
    const JarRow& row = GetParam();
    std::vector<std::string> saves;
    // The saver writes to `saves` by reference; the list is declared before the model and so
    // outlives it.
    SandJarModel model(Categories, Details, row.jarText, [&](const std::string& t) { saves.push_back(t); });
    SandJar& jar = *model.PlayerJar;
    ASSERT_EQ(saves.size(), 1u) << "a jar is saved as soon as it is built";
    for (int i = 0; i < SandJar::LayerCount; ++i) {
        const auto& word = jar.Layers[i].AssociatedWord;
        EXPECT_EQ(word ? word->WordText : "", row.layers[i]) << "layer " << i;
    }
    if (row.pattern) {
        EXPECT_EQ(jar.Pattern, row.pattern);
    } else {
        // A drawn pattern is random, so any of the three names passes; the saved text is later
        // checked against the one the jar really has.
        EXPECT_TRUE(jar.Pattern == "Pattern1" || jar.Pattern == "Pattern2" || jar.Pattern == "Pattern3")
            << jar.Pattern;
    }
    // Holds for all rows, as none of them fills the fifth layer.
    EXPECT_EQ(jar.SucculentColour, "");
    if (row.added) {
        // The word goes through the vocabulary first, so "calm" is poured and saved as "Calm".
        EXPECT_EQ(model.AddWordToPlayerJar(model.Factory.EmotionWordFromText(row.added)), row.addedLayer);
        // One save from building and one from pouring; a further save would fail here.
        ASSERT_EQ(saves.size(), 2u);
    }
    EXPECT_EQ(saves.back(), WithPattern(row.saved, jar.Pattern));
    EXPECT_EQ(jar.JarInfoString, saves.back());
}

// The rows cover missing, surplus and unknown fields. "Joy|||||Pattern1|" has seven fields and is
// saved with one more separator; the row with nine loses its "x". In the last row Glee is unknown,
// so layer 0 counts as empty and takes Fear, although layer 1 already holds Joy.
INSTANTIATE_TEST_SUITE_P(
    Texts, JarText,
    ::testing::Values(
        JarRow{"WordAndPatternKept",
               "Joy|||||Pattern2||",
               {"Joy", "", "", "", ""},
               "Pattern2",
               "calm",
               1,
               "Joy|Calm||||Pattern2||"},
        JarRow{
            "EmptyJarGetsAPatternAtOnce", "|||||||", {"", "", "", "", ""}, nullptr, nullptr, 0, "|||||{P}||"},
        JarRow{"SevenFieldsArePadded",
               "Joy|||||Pattern1|",
               {"Joy", "", "", "", ""},
               "Pattern1",
               nullptr,
               0,
               "Joy|||||Pattern1||"},
        JarRow{"NineFieldsAreCut",
               "Joy|||||Pattern1|Hi||x",
               {"Joy", "", "", "", ""},
               "Pattern1",
               nullptr,
               0,
               "Joy|||||Pattern1|Hi|"},
        JarRow{"EmptyTextIsAnEmptyJar", "", {"", "", "", "", ""}, nullptr, nullptr, 0, "|||||{P}||"},
        JarRow{"UnknownWordLeavesItsLayerForTheNext",
               "Glee|Joy||||Pattern3|Be kind|",
               {"", "Joy", "", "", ""},
               "Pattern3",
               "Fear",
               0,
               "Fear|Joy||||Pattern3|Be kind|"}),
    [](const ::testing::TestParamInfo<JarRow>& info) { return std::string(info.param.name); });

// Whether `mixed` is `from` moved towards `to` by 20, 40, 60 or 80 % (to within rounding).
bool OnTheLineBetween(const std::string& mixed, const std::string& from, const std::string& to) {
    // The three colours are dereferenced without a check, so the caller has to make sure they
    // parse; the test below asserts this for the mixed one first.
    const auto m = ParseWordColour(mixed), a = ParseWordColour(from), b = ParseWordColour(to);
    for (int d = 1; d <= 4; ++d) {
        const auto expected = Platform::Core::Color::Lerp(*a, *b, 0.2f * d);
        // One step of an 8-bit channel is allowed, because the mixed colour has been through hex
        // text and lost its fraction.
        if (std::abs(expected.r - m->r) <= 1 / 255.0f && std::abs(expected.g - m->g) <= 1 / 255.0f &&
            std::abs(expected.b - m->b) <= 1 / 255.0f)
            return true;
    }
    return false;
}

// Fills an empty jar with five words under 40 seeds. The draw of layers and distance cannot be
// seen from outside, so the test searches for a pair of layers that explains the result.
TEST_F(KindnessFiles, TheFifthWordMixesTheSucculentBetweenTwoDifferentLayers) {
    const std::vector<std::string> words = {"Joy", "Happy", "Calm", "Peaceful", "Fear"};
    for (int run = 0; run < 40; ++run) {
        // A fixed seed per run makes a failure repeatable from the run number in its message.
        Platform::Core::Random::InitState(run);
        // The pattern is given, so that the whole jar text can be compared at the end.
        SandJarModel model(Categories, Details, "|||||Pattern1||", [](const std::string&) {});
        for (const auto& w : words)
            model.AddWordToPlayerJar(model.Factory.EmotionWordFromText(w));
        const std::string colour = model.PlayerJar->SucculentColour;
        ASSERT_TRUE(Kindness::IsHexColour(colour)) << colour;
        EXPECT_EQ(colour, Kindness::TrimText(colour));
        bool found = false;
        // Tries ordered pairs, since moving from a to c by 20 % is not the same as moving from c
        // to a by 20 %. A pair of equal indexes never counts, which is how the test insists on two
        // different layers.
        for (int a = 0; a < 5 && !found; ++a)
            for (int c = 0; c < 5 && !found; ++c)
                found = a != c && OnTheLineBetween(colour, *model.PlayerJar->Layers[a].AssociatedWord->Colour,
                                                   *model.PlayerJar->Layers[c].AssociatedWord->Colour);
        EXPECT_TRUE(found) << colour << " in run " << run;
        // The colour is the eighth field; the empty seventh is the sentence, which pouring leaves
        // alone.
        EXPECT_EQ(model.PlayerJar->JarInfoString, "Joy|Happy|Calm|Peaceful|Fear|Pattern1||" + colour);
    }
}

// A refused word still causes a save, but the text must be the same, including the succulent
// colour, which is not mixed again once it is there.
TEST_F(KindnessFiles, AFullJarTakesNoWordAndIsRewrittenUnchanged) {
    std::vector<std::string> saves;
    SandJarModel model(Categories, Details, "Joy|Happy|Calm|Peaceful|Fear|Pattern1||ABCDEF",
                       [&](const std::string& t) { saves.push_back(t); });
    EXPECT_TRUE(model.PlayerJar->IsFull());
    // Excited is a known word, so the -1 comes from the full jar and not from a failed lookup.
    EXPECT_EQ(model.AddWordToPlayerJar(model.Factory.EmotionWordFromText("Excited")), -1);
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[1], saves[0]);
    EXPECT_EQ(saves[1], "Joy|Happy|Calm|Peaceful|Fear|Pattern1||ABCDEF");
}

// Only Joy has a colour here. Mixing takes two different layers, so at least one of them lacks a
// colour whatever is drawn, and no seed is needed.
TEST_F(KindnessFiles, ASucculentColourThatCannotBeMixedStaysEmpty) {
    SandJarModel model("Joy|Happy|Excited|Glad|Warm", "Joy|F6C744", "Joy|Happy|Excited|Glad|Warm|Pattern1||",
                       [](const std::string&) {});
    EXPECT_EQ(model.PlayerJar->SucculentColour, "") << "layers without colours";
    EXPECT_TRUE(Logged("is not a valid colour"));
}

TEST_F(KindnessFiles, TheDefaultSaverWritesTheClassicJarFile) {
    // No saver is passed, so the model falls back to the save system, which writes into the
    // fixture's folder.
    SandJarModel model(Categories, Details, "|||||Pattern2||");
    model.AddWordToPlayerJar(model.Factory.EmotionWordFromText("happy"));
    EXPECT_EQ(SaveAndLoadData::LoadSandJarInfo(false), "Happy|||||Pattern2||");
    model.ResetPlayerJar(SaveAndLoadData::EmptySandJar);
    // The reset draws a new pattern, so the expected text takes it from the jar. PlayerJar is read
    // again through the model because the reset replaced the object.
    EXPECT_EQ(SaveAndLoadData::LoadSandJarInfo(false), "|||||" + model.PlayerJar->Pattern + "||");
}

// ---------------------------------------------------------------- the vocabulary

TEST_F(KindnessFiles, NotSureIsTheLastCategoryAndNeverWritten) {
    SandJarModel model(Categories, Details, "|||||||", [](const std::string&) {});
    const auto& categories = model.Factory.EmotionCategories();
    // Three categories come from the text and the fourth is added by the factory.
    ASSERT_EQ(categories.size(), 4u);
    EXPECT_EQ(categories.back().CategoryWord->WordText, "Not sure");
    EXPECT_EQ(categories.back().CategoryWord->Colour, "ba9d9c");
    EXPECT_FALSE(categories.back().HasRelatedWords());
    EXPECT_FALSE(categories[2].HasRelatedWords()) << "a category line with a single field";
    // The lookup ignores outer spaces and case.
    auto notSure = model.Factory.EmotionWordFromText(" not SURE ");
    ASSERT_NE(notSure, nullptr);
    EXPECT_EQ(notSure->Colour, "ba9d9c");
    const auto [categoryText, detailText] = model.Factory.ConstructWordStrings();
    // Writing the vocabulary out gives back exactly what was read, so the added category is left
    // out of both texts.
    EXPECT_EQ(categoryText, Categories);
    EXPECT_EQ(detailText, Details);
    // Adding a word is what makes the factory write its files, so the check below looks at real
    // stored text.
    model.Factory.AddCustomWordToCategory("glad", "Joy");
    std::string storedCategories, storedDetails;
    SaveAndLoadData::LoadEmotionalFiles(storedCategories, storedDetails);
    EXPECT_EQ(storedCategories.find("Not sure"), std::string::npos);
    EXPECT_EQ(storedDetails.find("Not sure"), std::string::npos);
}

TEST_F(KindnessFiles, BrokenDetailLinesAreSkipped) {
    // The second line lacks a colour and the third names a word no category has. Both are logged
    // and passed over, and the later good line for Happy still counts.
    EmotionWordFactory factory("Joy|Happy", "Joy|F6C744\nHappy\nGlee|123456\nHappy|F8D25C");
    EXPECT_EQ(factory.EmotionWordFromText("joy")->Colour, "F6C744");
    EXPECT_EQ(factory.EmotionWordFromText("happy")->Colour, "F8D25C");
    EXPECT_TRUE(Logged("Word Glee does not exist in the emotional categories and their related words"));
    EXPECT_TRUE(Logged("without a colour"));
}

TEST_F(KindnessFiles, CaseIsFoldedOnCodePoints) {
    // In UTF-8 these accented letters take two bytes, so folding single ASCII bytes would not
    // match "ÉMUE" with "Émue".
    EmotionWordFactory factory("Joy|Émue", "");
    EXPECT_NE(factory.EmotionWordFromText("émue"), nullptr);
    EXPECT_NE(factory.EmotionWordFromText("ÉMUE"), nullptr);
    EXPECT_EQ(Kindness::UpperFirst("élan"), "Élan");
    EXPECT_EQ(Kindness::LowerText("ÉLAN"), "élan");
}

struct CustomWordRow {
    const char* name;
    const char* categories;
    const char* details;
    const char* word;
    const char* category;
    // Decides which half of the test a row takes: a reason means the word must be refused, none
    // means it must be added.
    std::optional<CustomWordError::Reason> refused;
    const char* message; // the refusal's message, or the added word's text
    const char* colour;  // the added word's colour when fixed, else null (drawn near the category's)
};

void PrintTo(const CustomWordRow& row, std::ostream* os) {
    *os << row.name;
}

class CustomWord : public KindnessFiles, public ::testing::WithParamInterface<CustomWordRow> {};

// A refused word must throw with its reason and message and change neither memory nor disk. An
// accepted one must stand first in its category, have a colour, be stored and be found again.
TEST_P(CustomWord, IsAddedFirstOrRefusedWithItsReason) {
    const CustomWordRow& row = GetParam();
    EmotionWordFactory factory(row.categories, row.details);
    // Taken before the attempt, to show that a refusal leaves the vocabulary as it was.
    const auto before = factory.ConstructWordStrings();
    if (row.refused) {
        try {
            factory.AddCustomWordToCategory(row.word, row.category);
            // Reached only when nothing was thrown; FAIL also returns from the test.
            FAIL() << "not refused";
        } catch (const CustomWordError& e) {
            EXPECT_EQ(e.Why(), *row.refused);
            EXPECT_EQ(std::string(e.what()), row.message);
        }
        EXPECT_EQ(factory.ConstructWordStrings(), before);
        EXPECT_FALSE(VocabularyWritten());
        return;
    }
    auto word = factory.AddCustomWordToCategory(row.word, row.category);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->WordText, row.message);
    const auto* related = factory.RelatedWordToCategory(row.category);
    ASSERT_NE(related, nullptr);
    // Compares pointers, so it has to be the very object that was returned.
    EXPECT_EQ(related->front(), word) << "the new word comes first";
    ASSERT_TRUE(word->Colour && Kindness::IsHexColour(*word->Colour));
    // IsHexColour alone does not settle the case of the digits, so lower-case ones are counted and
    // none may occur.
    EXPECT_EQ(std::count_if(word->Colour->begin(), word->Colour->end(),
                            [](char ch) { return ch >= 'a' && ch <= 'f'; }),
              0)
        << "upper-case digits";
    // Rows without a fixed colour get a drawn one, for which only the form is checked.
    if (row.colour) {
        EXPECT_EQ(*word->Colour, row.colour);
    }
    std::string storedCategories, storedDetails;
    SaveAndLoadData::LoadEmotionalFiles(storedCategories, storedDetails);
    const auto [categories, details] = factory.ConstructWordStrings();
    // The files must match the vocabulary in memory, not merely contain the new word.
    EXPECT_EQ(storedCategories, categories);
    EXPECT_EQ(storedDetails, details);
    // Category and new word stand directly beside each other, which shows that the word also comes
    // first in the stored line.
    EXPECT_NE(storedCategories.find(std::string(row.category) + "|" + row.message), std::string::npos);
    EXPECT_NE(storedDetails.find(std::string(row.message) + "|" + *word->Colour), std::string::npos);
    // Looks the word up as it was typed, so "  glad " has to lead to the stored "Glad".
    EXPECT_EQ(factory.EmotionWordFromText(row.word), word);
}

using Reason = CustomWordError::Reason;

// The first three rows show that a known word is refused with a different reason depending on its
// category, and that the category's own word counts as known. "élan vital" gets a capital on its
// first letter only. "blue" does not parse as a colour, and the new word then gets FFFFFF. The
// remaining rows cover characters that would break the stored lines, and a text of spaces.
INSTANTIATE_TEST_SUITE_P(
    Words, CustomWord,
    ::testing::Values(
        CustomWordRow{"KnownInItsOwnCategory", "Joy|Happy\nCalm", "Joy|F6C744", "happy", "Joy",
                      Reason::AlreadyInThisCategory, "This word is already in this category.", nullptr},
        CustomWordRow{"CategoryWordInItsOwnCategory", "Joy|Happy\nCalm", "Joy|F6C744", " joy ", "Joy",
                      Reason::AlreadyInThisCategory, "This word is already in this category.", nullptr},
        CustomWordRow{"KnownInAnotherCategory", "Joy|Happy\nCalm", "Joy|F6C744", "happy", "Calm",
                      Reason::InAnotherCategory, "This word can be found in the <b>Joy</b> category.",
                      nullptr},
        CustomWordRow{"NewLowerCaseWord", "Joy|Happy\nCalm", "Joy|F6C744\nHappy|F8D25C", "élan vital", "Joy",
                      std::nullopt, "Élan vital", nullptr},
        CustomWordRow{"TrimmedBeforeItsFirstLetter", "Joy|Happy\nCalm", "Joy|F6C744", "  glad ", "Joy",
                      std::nullopt, "Glad", nullptr},
        CustomWordRow{"CategoryColourThatDoesNotParse", "Joy|Happy\nCalm", "Calm|blue", "still", "Calm",
                      std::nullopt, "Still", "FFFFFF"},
        CustomWordRow{"Pipe", "Joy|Happy", "Joy|F6C744", "a|b", "Joy", Reason::UnusableCharacters,
                      "Words cannot contain | or line breaks.", nullptr},
        CustomWordRow{"LineFeed", "Joy|Happy", "Joy|F6C744", "a\nb", "Joy", Reason::UnusableCharacters,
                      "Words cannot contain | or line breaks.", nullptr},
        CustomWordRow{"CarriageReturn", "Joy|Happy", "Joy|F6C744", "a\rb", "Joy", Reason::UnusableCharacters,
                      "Words cannot contain | or line breaks.", nullptr},
        CustomWordRow{"Blank", "Joy|Happy", "Joy|F6C744", "   ", "Joy", Reason::Empty,
                      "Please type a word first.", nullptr}),
    [](const ::testing::TestParamInfo<CustomWordRow>& info) { return std::string(info.param.name); });

TEST_F(KindnessFiles, AWordForACategoryThatDoesNotExistChangesNothing) {
    EmotionWordFactory factory("Joy|Happy", "Joy|F6C744");
    // An unknown category gives null instead of an exception, and the word is neither added nor
    // written.
    EXPECT_EQ(factory.AddCustomWordToCategory("glad", "Bliss"), nullptr);
    EXPECT_EQ(factory.EmotionWordFromText("glad"), nullptr);
    EXPECT_FALSE(VocabularyWritten());
}

TEST_F(KindnessFiles, NewColoursStayNearTheCategoryColourWithTheHueWrapping) {
    // Joy's hue moves by at most 0.03; a red just above hue 0 wraps round below 1.
    EmotionCategory joy;
    // The category is built by hand, without a factory, because AssignNewColour needs no more than
    // its word and colour.
    joy.CategoryWord = std::make_shared<EmotionWord>(EmotionWord{"Joy", "FF0A00", nullptr});
    // FF0A00 has a green part of 10 / 255, so its hue is about 0.0065, less than the largest move.
    // A downward move therefore often crosses 0.
    const HsvColour base = ToHsv(*ParseWordColour("FF0A00"));
    bool wrapped = false;
    for (int i = 0; i < 300; ++i) {
        const HsvColour c = ToHsv(joy.AssignNewColour());
        float dh = c.h - base.h;
        // A hue that went below 0 comes back near 1. For example, 0.0065 - 0.02 is stored as
        // 0.9865; the difference of 0.98 is above one half, and taking 1 away gives the real move
        // of -0.02.
        if (dh > 0.5f) {
            dh -= 1;
            wrapped = true;
        }
        // The extra 0.01 allows for rounding in the colour conversions.
        EXPECT_LE(std::abs(dh), 0.03f + 0.01f);
        EXPECT_LE(c.s, 1.0f);
        EXPECT_LE(std::abs(c.v - base.v), 0.1f + 0.01f);
    }
    // Without at least one wrapped draw the limits above would say nothing about crossing 0, so
    // the 300 draws must contain one.
    EXPECT_TRUE(wrapped);
    EmotionCategory other;
    other.CategoryWord = std::make_shared<EmotionWord>(EmotionWord{"Awe", "336699", nullptr});
    EXPECT_EQ(ColourText(other.AssignNewColour()), "336699") << "a category without rules keeps its colour";
}

// ---------------------------------------------------------------- community jars

std::string CommunityLine(const std::string& name) {
    // Five words, their five colours in the same order, then pattern, sentence, succulent colour
    // and name: 14 fields. Only the name differs between lines.
    return "Happy|Calm|Joy|Fear|Peaceful|F8D25C|7FC8A9|F6C744|8E7CC3|86CFB0|Pattern2|Be kind.|ABCDEF|" + name;
}

struct CommunityRow {
    const char* name;
    int jars;
    // The smaller of `jars` and CommunityJarsShown.
    int shown;
};

void PrintTo(const CommunityRow& row, std::ostream* os) {
    *os << row.name;
}

class CommunityJars : public KindnessFiles, public ::testing::WithParamInterface<CommunityRow> {};

// Each row builds a text with its number of jars and repeats the draw under ten seeds. It then
// walks beyond both ends of the drawn jars to show that the position stays within them.
TEST_P(CommunityJars, DrawsDifferentJarsAndMovesWithinThem) {
    const CommunityRow& row = GetParam();
    std::string text;
    // The line break goes between lines only, so no blank line is left at the end.
    for (int i = 0; i < row.jars; ++i)
        text += (i ? "\n" : "") + CommunityLine("P" + std::to_string(i));
    for (int run = 0; run < 10; ++run) {
        Platform::Core::Random::InitState(run);
        SandJarModel model(Categories, Details, "|||||||", [](const std::string&) {});
        model.AddCommunityJarContent(text);
        const auto& chosen = model.ChosenPositions();
        ASSERT_EQ(static_cast<int>(chosen.size()), row.shown);
        // A set drops repeated values, so an equal size proves that no jar was drawn twice.
        EXPECT_EQ(static_cast<int>(std::set<int>(chosen.begin(), chosen.end()).size()), row.shown);
        for (int p : chosen)
            EXPECT_TRUE(p >= 0 && p < row.jars);
        EXPECT_FALSE(model.NextMoveBoundaryReached(-1)) << "nothing before the first";
        // A step back from the first jar must leave the position at 0.
        model.MoveToNextOrPreviousCommunityJar(-1);
        EXPECT_EQ(model.CurrentPosition(), 0);
        // Four steps are more than the two that lead from the first to the last of three jars, so
        // the position has to be held at the end.
        for (int i = 0; i < 4; ++i)
            model.MoveToNextOrPreviousCommunityJar(+1);
        EXPECT_EQ(model.CurrentPosition(), std::max(0, row.shown - 1));
        EXPECT_FALSE(model.NextMoveBoundaryReached(+1)) << "nothing after the last";
        // From the last jar there is a way back only when more than one is shown.
        EXPECT_EQ(model.NextMoveBoundaryReached(-1), row.shown > 1);
        if (row.shown == 0) {
            EXPECT_EQ(model.GetCurrentCommunityJar(), nullptr);
        } else {
            // The position is now at the last drawn jar. Comparing addresses shows that the model
            // returns its own element and not an equal one elsewhere.
            EXPECT_EQ(model.GetCurrentCommunityJar(), &model.CommunityJars[chosen.back()]);
        }
    }
}

// Covers exactly as many jars as are shown, more than that, a single one and an empty text.
INSTANTIATE_TEST_SUITE_P(
    Counts, CommunityJars,
    ::testing::Values(CommunityRow{"ThreeArePermutated", 3, 3}, CommunityRow{"SixShowThree", 6, 3},
                      CommunityRow{"OneShowsItself", 1, 1}, CommunityRow{"NoneShowsNothing", 0, 0}),
    [](const ::testing::TestParamInfo<CommunityRow>& info) { return std::string(info.param.name); });

TEST_F(KindnessFiles, ACommunityLineIsReadFieldByFieldAndABrokenOneSkipped) {
    SandJarModel model(Categories, Details, "|||||||", [](const std::string&) {});
    // The first line has spaces around a word, its colour and the sentence. The second has six
    // fields, so it is left out and logged.
    model.AddCommunityJarContent(
        " Happy |Calm|Joy|Fear|Peaceful| F8D25C |7FC8A9|F6C744|8E7CC3|86CFB0|Pattern2| Be "
        "kind. |ABCDEF|Mira\nHappy|Calm|only six|fields|here|x");
    ASSERT_EQ(model.CommunityJars.size(), 1u);
    const CommunityJar& jar = model.CommunityJars[0];
    // Word and colour lose their outer spaces, unlike the sentence further down.
    EXPECT_EQ(jar.Layers[0].AssociatedWord->WordText, "Happy");
    EXPECT_EQ(jar.Layers[0].AssociatedWord->Colour, "F8D25C");
    // Happy exists in this model's vocabulary too, but the jar makes a word of its own from the
    // line.
    EXPECT_EQ(jar.Layers[0].AssociatedWord->Category, nullptr) << "not a word of the vocabulary";
    EXPECT_EQ(jar.Pattern, "Pattern2");
    EXPECT_EQ(jar.Sentence, " Be kind. ") << "taken as it stands";
    EXPECT_EQ(jar.SucculentColour, "ABCDEF");
    EXPECT_EQ(jar.PlayerName, "Mira");
    EXPECT_TRUE(Logged("without 14 fields"));
}

} // namespace
