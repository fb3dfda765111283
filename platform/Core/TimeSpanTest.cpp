/*
 * Checks the text form of time spans with three tables and one single case. The first table goes
 * both ways, so its texts must be exactly what the writer produces. The second holds shorter
 * spellings that are only read, and the third holds texts that both parsing functions must refuse.
 * Each table feeds a parameterised fixture that has no state of its own.
 */
#include "platform/Core/TimeSpan.h"

#include <gtest/gtest.h>

#include <ostream>

#include <limits>
#include <string>

namespace Platform::Core {
namespace {

// A tick count and its full text form. The text must match ToString character for character, so
// short spellings belong in ShortCase instead.
struct TextCase {
    const char* name;
    int64_t ticks;
    const char* text;
};

// A failing row prints its name.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class TimeSpanText : public ::testing::TestWithParam<TextCase> {};

TEST_P(TimeSpanText, WritesAndReadsBack) {
    const TextCase& c = GetParam();
    EXPECT_EQ(TimeSpan(c.ticks).ToString(), c.text);
    auto read = TimeSpan::TryParse(c.text);
    // ASSERT rather than EXPECT, because the next line dereferences the optional.
    ASSERT_TRUE(read.has_value()) << c.text;
    EXPECT_EQ(read->Ticks(), c.ticks);
}

// The final lambda turns each row's name into part of the test name, so names must be unique
// within the table and use only letters, digits and underscores. The rows for the largest values
// pin the limits: 10675199 days and a last fraction digit of 7.
INSTANTIATE_TEST_SUITE_P(
    Table, TimeSpanText,
    ::testing::Values(
        TextCase{"Zero", 0, "00:00:00"}, TextCase{"ThirtySeconds", 30 * TimeSpan::TicksPerSecond, "00:00:30"},
        TextCase{"HoursMinutesSeconds",
                 23 * TimeSpan::TicksPerHour + 59 * TimeSpan::TicksPerMinute + 59 * TimeSpan::TicksPerSecond,
                 "23:59:59"},
        TextCase{"DaysAndFraction",
                 TimeSpan::TicksPerDay + 2 * TimeSpan::TicksPerHour + 3 * TimeSpan::TicksPerMinute +
                     4 * TimeSpan::TicksPerSecond + 5'000'000,
                 "1.02:03:04.5000000"},
        TextCase{"OneTick", 1, "00:00:00.0000001"},
        TextCase{"Negative", -(90 * TimeSpan::TicksPerSecond), "-00:01:30"},
        TextCase{"Largest", std::numeric_limits<int64_t>::max(), "10675199.02:48:05.4775807"},
        TextCase{"SmallestButOne", -std::numeric_limits<int64_t>::max(), "-10675199.02:48:05.4775807"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only writing is checked here. The magnitude is one more than the int64_t maximum, so the last
// digit is 8 where the largest value has 7.
TEST(TimeSpanTextTest, SmallestValueWritesItsMagnitude) {
    EXPECT_EQ(TimeSpan(std::numeric_limits<int64_t>::min()).ToString(), "-10675199.02:48:05.4775808");
}

// A spelling that TryParse accepts but ToString would write differently, which is why these rows
// are not compared in the other direction.
struct ShortCase {
    const char* name;
    const char* text;
    int64_t ticks;
};

// A failing row prints its name.
void PrintTo(const ShortCase& c, std::ostream* os) {
    *os << c.name;
}

class TimeSpanShortForms : public ::testing::TestWithParam<ShortCase> {};

TEST_P(TimeSpanShortForms, AreRead) {
    auto read = TimeSpan::TryParse(GetParam().text);
    ASSERT_TRUE(read.has_value()) << GetParam().text;
    EXPECT_EQ(read->Ticks(), GetParam().ticks);
}

// "1:2:3" is 1 hour, 2 minutes and 3 seconds. In "00:00:01.5" the single digit counts as tenths:
// 10000000 + 5000000 ticks.
INSTANTIATE_TEST_SUITE_P(Table, TimeSpanShortForms,
                         ::testing::Values(ShortCase{"HoursAndMinutes", "01:30",
                                                     90 * TimeSpan::TicksPerMinute},
                                           ShortCase{"SingleDigits", "1:2:3",
                                                     TimeSpan::TicksPerHour + 2 * TimeSpan::TicksPerMinute +
                                                         3 * TimeSpan::TicksPerSecond},
                                           ShortCase{"BareDays", "2", 2 * TimeSpan::TicksPerDay},
                                           ShortCase{"ShortFraction", "00:00:01.5", 15'000'000}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MalformedCase {
    const char* name;
    const char* text;
};

// A failing row prints its name.
void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.name;
}

class TimeSpanMalformed : public ::testing::TestWithParam<MalformedCase> {};

// Both entry points are tested on each row, so a refusal must appear as an empty optional from one
// and as an exception from the other.
TEST_P(TimeSpanMalformed, IsAReadError) {
    EXPECT_FALSE(TimeSpan::TryParse(GetParam().text).has_value()) << GetParam().text;
    EXPECT_THROW(TimeSpan::Parse(GetParam().text), std::invalid_argument);
}

// Each row breaks one rule. "10675200.00:00:00" is one day more than the tick range holds, while
// the 23-digit number already fails in the digit reader because it does not fit uint64_t. "1."
// promises hours after the day count and has none.
INSTANTIATE_TEST_SUITE_P(
    Table, TimeSpanMalformed,
    ::testing::Values(MalformedCase{"Empty", ""}, MalformedCase{"OnlySign", "-"},
                      MalformedCase{"Words", "thirty seconds"}, MalformedCase{"HourTooLarge", "24:00:00"},
                      MalformedCase{"MinuteTooLarge", "00:60:00"},
                      MalformedCase{"SecondTooLarge", "00:00:60"},
                      MalformedCase{"ThreeDigitHours", "100:00:00"},
                      MalformedCase{"EightFractionDigits", "00:00:00.12345678"},
                      MalformedCase{"EmptyFraction", "00:00:00."}, MalformedCase{"TrailingText", "00:00:30s"},
                      MalformedCase{"LeadingSpace", " 00:00:30"}, MalformedCase{"DaysWithoutTime", "1."},
                      MalformedCase{"BeyondTheRange", "10675200.00:00:00"},
                      MalformedCase{"HugeNumber", "99999999999999999999999"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Platform::Core
