/*
 * Checks the settings parser and the header formatter. One test loads the shipped values and
 * string tables from the assets folder, so it also guards that data; the others work on JSON
 * written in place. Two parameterised suites feed tables of rows through one test body each, one
 * for values that must be refused and one for header formats. Parsing without string tables
 * returns the text keys themselves, which keeps the inline rows independent of the assets.
 */
#include "game/Kindness/BreathingSettings.h"

#include "platform/Localization/StringTables.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace Orvane::Tessary::KindnessActivities::Breathing;

// The expected texts are the English ones, so the locale is set before loading: Parse looks each
// text up at once and stores the result. A change to the shipped lengths or wording must be
// matched here.
TEST(JustBreatheSettings, TheShippedValuesGiveThreeLengthsTheirTextsAndSounds) {
    auto strings =
        Platform::Localization::StringTables::Load(std::filesystem::path(TESSARY_ASSETS_DIR) / "strings");
    strings.SetLocale("en");
    const auto settings = JustBreatheSettings::Load(JustBreatheSettings::DefaultFile(), &strings);
    EXPECT_EQ(settings.HeaderText, "Breathe with {0}");
    EXPECT_EQ(settings.BreathTimeOptions,
              (std::vector<BreathingTimeData>{{"1 minute", 60}, {"2 minutes", 120}, {"3 minutes", 180}}));
    EXPECT_EQ(settings.InhaleText, "Breathe in");
    EXPECT_EQ(settings.HoldText, "Hold");
    EXPECT_EQ(settings.ExhaleText, "Breathe out");
    EXPECT_EQ(settings.WateringText, "Start Watering");
    for (const auto* clip : {&settings.StartExercise, &settings.EndExercise, &settings.InhaleBegin,
                             &settings.ExhaleBegin, &settings.Ambience})
        EXPECT_GT(clip->length, 0) << clip->key << " is in the media catalogue";
}

// The name becomes the last part of the test's name, so it must be unique in its table and made of
// letters, digits or underscores.
struct BadValuesRow {
    const char* name;
    const char* json;
};

// GoogleTest finds this by argument lookup and prints the row's name in reports in place of the
// struct's raw bytes.
void PrintTo(const BadValuesRow& row, std::ostream* os) {
    *os << row.name;
}

class BadBreathingValues : public ::testing::TestWithParam<BadValuesRow> {};

// Only the exception type is checked, so a row passes whichever field is refused first. Each row
// should therefore hold a single defect.
TEST_P(BadBreathingValues, AreRefusedWithTheirReason) {
    EXPECT_THROW(JustBreatheSettings::Parse(GetParam().json, nullptr), BreathingSettingsError);
}

// Adjacent string literals join at compile time, so a row can splice these valid parts around its
// defect. Neither macro ends in a comma; the rows add their own.
#define SOUNDS                                                                                               \
    R"("Sounds":{"StartExercise":"a","EndExercise":"b","InhaleBegin":"c","ExhaleBegin":"d","Ambience":"e"})"
#define TEXTS                                                                                                \
    R"("InhaleText":"i","HoldText":"h","ExhaleText":"e","ExplanationText":"x","SkipText":"s",)"              \
    R"("EndPopupText":"p","WateringText":"w","BackText":"b")"

// TooDeep nests eight lists in an object, nine levels against a limit of six. LengthBeyondUnsigned
// uses 2^32, one more than uint32_t can hold. MissingSound has an empty option list, which Parse
// accepts, so the refusal comes from the sounds, at EndExercise.
INSTANTIATE_TEST_SUITE_P(
    Values, BadBreathingValues,
    ::testing::Values(
        BadValuesRow{"NotJson", "{"}, BadValuesRow{"NotAnObject", "[]"},
        BadValuesRow{"TooDeep", R"({"a":[[[[[[[[1]]]]]]]]})"},
        BadValuesRow{"NoOptions", R"({"HeaderText":"h",)" SOUNDS "," TEXTS "}"},
        BadValuesRow{"NegativeLength",
                     R"({"HeaderText":"h","BreathTimeOptions":[{"Text":"t","DurationInSeconds":-1}],)" SOUNDS
                     "," TEXTS "}"},
        BadValuesRow{"FractionalLength",
                     R"({"HeaderText":"h","BreathTimeOptions":[{"Text":"t","DurationInSeconds":1.5}],)" SOUNDS
                     "," TEXTS "}"},
        BadValuesRow{
            "LengthBeyondUnsigned",
            R"({"HeaderText":"h","BreathTimeOptions":[{"Text":"t","DurationInSeconds":4294967296}],)" SOUNDS
            "," TEXTS "}"},
        BadValuesRow{"OptionWithoutText",
                     R"({"HeaderText":"h","BreathTimeOptions":[{"DurationInSeconds":60}],)" SOUNDS "," TEXTS
                     "}"},
        BadValuesRow{"MissingSound",
                     R"({"HeaderText":"h","BreathTimeOptions":[],"Sounds":{"StartExercise":"a"},)" TEXTS
                     "}"}),
    [](const ::testing::TestParamInfo<BadValuesRow>& info) { return std::string(info.param.name); });

// The accepted side of the limit: 4294967295 is 2^32 - 1, one below the LengthBeyondUnsigned row.
TEST(JustBreatheSettings, TheLargestUnsignedLengthIsKept) {
    const auto settings = JustBreatheSettings::Parse(
        R"({"HeaderText":"h","BreathTimeOptions":[{"Text":"t","DurationInSeconds":4294967295}],)" SOUNDS
        "," TEXTS "}",
        nullptr);
    EXPECT_EQ(settings.BreathTimeOptions, (std::vector<BreathingTimeData>{{"t", 4294967295u}}));
}

struct HeaderRow {
    const char* name;
    const char* format;
    const char* plant;
    bool rich;
    const char* header;
};

void PrintTo(const HeaderRow& row, std::ostream* os) {
    *os << row.name;
}

class BreathingHeader : public ::testing::TestWithParam<HeaderRow> {};

// The expected header is compared in full, so text lost before, between or after the holes would
// show as well.
TEST_P(BreathingHeader, ThePlantsNameIsAValueNeverPartOfTheFormat) {
    const HeaderRow& row = GetParam();
    EXPECT_EQ(FormatBreathingHeader(row.format, row.plant, row.rich), row.header);
}

// In the rich row the name's "<" becomes "<lt>" while its ">" stays, and the format's own bold
// tags are untouched: escaping applies to the name alone. The plain row keeps the same name as
// typed.
INSTANTIATE_TEST_SUITE_P(
    Names, BreathingHeader,
    ::testing::Values(
        HeaderRow{"Plain", "Breathe with {0}", "Ivy", false, "Breathe with Ivy"},
        HeaderRow{"NameLooksLikeAHole", "Breathe with {0}", "{0}{1}", false, "Breathe with {0}{1}"},
        HeaderRow{"TwoHoles", "{0} and {0}", "Ivy", false, "Ivy and Ivy"},
        HeaderRow{"NoHole", "Breathe", "Ivy", false, "Breathe"},
        HeaderRow{"MarkupInARichHeaderIsEscaped", "<b>{0}</b>", "<i>Ivy", true, "<b><lt>i>Ivy</b>"},
        HeaderRow{"MarkupInAPlainHeaderStays", "{0}", "<i>Ivy", false, "<i>Ivy"}),
    [](const ::testing::TestParamInfo<HeaderRow>& info) { return std::string(info.param.name); });

} // namespace
