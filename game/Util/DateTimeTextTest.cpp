/*
 * Checks the general date and time form against a table of named rows, each compared as a whole
 * string by one parameterised test.
 */
#include "game/Util/DateTimeText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;

struct GeneralDateTimeRow {
    const char* name;
    DateTime value;
    const char* text;
};

class GeneralDateTimeText : public ::testing::TestWithParam<GeneralDateTimeRow> {};

TEST_P(GeneralDateTimeText, ReadsAsTheGeneralForm) {
    EXPECT_EQ(Orvane::Tessary::ToGeneralDateTimeString(GetParam().value), GetParam().text);
}

// The rows cover the turns of the 12-hour clock: hour 0 reads as 12 AM, 12 as 12 PM, 14 as 2 PM
// and 23 as 11 PM. Minutes and seconds below 10 keep their leading zero. The Utc row shows its
// hour as given, without conversion to local time.
INSTANTIATE_TEST_SUITE_P(
    Rows, GeneralDateTimeText,
    ::testing::Values(GeneralDateTimeRow{"Midnight", DateTime(2024, 1, 1, 0, 0, 0, 0, DateTimeKind::Local),
                                         "1/1/2024 12:00:00 AM"},
                      GeneralDateTimeRow{"Noon", DateTime(2024, 12, 31, 12, 5, 9, 0, DateTimeKind::Local),
                                         "12/31/2024 12:05:09 PM"},
                      GeneralDateTimeRow{"Afternoon", DateTime(2024, 5, 2, 14, 7, 9, 0, DateTimeKind::Utc),
                                         "5/2/2024 2:07:09 PM"},
                      GeneralDateTimeRow{"EarlyYear", DateTime(226, 3, 4, 23, 59, 59, 0, DateTimeKind::Local),
                                         "3/4/0226 11:59:59 PM"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
