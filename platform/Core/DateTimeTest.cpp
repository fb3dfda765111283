/*
 * Pins DateTime and TimeSpan to known tick values, calendar rules, ISO text and time zone
 * conversions. Tests that depend on local time set a zone first, since the conversions read the
 * process's zone. DateTime equality ignores the kind, so a test that cares about it compares Kind
 * separately. Table-driven cases print their input on failure to show which row broke.
 */
#include "platform/Core/DateTime.h"
#include "platform/Core/TestTimeZone.h"

#include <gtest/gtest.h>

#include <random>

namespace Platform::Core {
namespace {

using Testing::ScopedTimeZone;

TEST(DateTime, KnownInstantsHaveKnownTicks) {
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime(2000, 1, 1).Ticks(), 630'822'816'000'000'000LL);
    // 999 ms is 9,990,000 ticks, and 9,999 more reach the last tick of the last second.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime::FromUnixSeconds(86400), DateTime(1970, 1, 2));
    EXPECT_EQ(DateTime(2024, 3, 5, 7, 0, 0).ToUnixSeconds(), 1709622000);
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500).ToUnixSeconds(), -1); // floor, not truncation
    EXPECT_EQ(DateTime(2024, 3, 5).DayOfWeek(), 2);                         // a Tuesday
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), 1);                            // a Monday
}

TEST(DateTime, CalendarWalksDayByDayAcrossLeapYears) {
    // From each start, step one day at a time and check the fields move like a calendar.
    const int starts[] = {1, 1899, 1999, 2023, 2099, 2399, 9998};
    for (int startYear : starts) {
        // A time of day with all parts set would show up any step that disturbs more than the
        // date.
        DateTime t(startYear, 1, 1, 13, 14, 15, 16);
        int y = startYear, m = 1, d = 1;
        // 800 steps pass two year ends, so a start in 1899 walks through the whole of 1900.
        for (int i = 0; i < 800 && y <= 9999; ++i) {
            ASSERT_EQ(t.Year(), y) << t.ToIsoString();
            ASSERT_EQ(t.Month(), m) << t.ToIsoString();
            ASSERT_EQ(t.Day(), d) << t.ToIsoString();
            ASSERT_EQ(t, DateTime(y, m, d, 13, 14, 15, 16));
            ASSERT_EQ(t.Hour(), 13);
            ASSERT_EQ(t.Minute(), 14);
            ASSERT_EQ(t.Second(), 15);
            ASSERT_EQ(t.Millisecond(), 16);
            // The expected date is carried forward by hand, without asking DateTime for its
            // fields, so the two can disagree.
            if (++d > DaysInMonth(y, m)) {
                d = 1;
                if (++m > 12) {
                    m = 1;
                    ++y;
                }
            }
            // The walk from 9998 runs out after 730 days. Leaving here keeps AddDays from stepping
            // beyond the last day of 9999.
            if (y > 9999)
                break;
            t = t.AddDays(1);
        }
    }
}

TEST(DateTime, LeapYearRules) {
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
    // First to last day spans one day less than the year's length: 365 in a leap year of 366 days,
    // and 364 in a common one.
    EXPECT_EQ(DateTime(2024, 12, 31) - DateTime(2024, 1, 1), TimeSpan::FromDays(365));
    EXPECT_EQ(DateTime(2023, 12, 31) - DateTime(2023, 1, 1), TimeSpan::FromDays(364));
}

TEST(DateTime, RejectsImpossibleDates) {
    struct Case {
        int y, mo, d, h, mi, s, ms;
    };
    // Each row is wrong in one way only, so a check that went missing would let its row through.
    // 29 February 2100 needs the century rule, and hour 24 and second 60 are refused as well.
    const Case cases[] = {
        {2023, 2, 29, 0, 0, 0, 0}, {2100, 2, 29, 0, 0, 0, 0}, {2024, 13, 1, 0, 0, 0, 0},
        {2024, 0, 1, 0, 0, 0, 0},  {2024, 4, 31, 0, 0, 0, 0}, {2024, 1, 0, 0, 0, 0, 0},
        {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0}, {2024, 1, 1, 24, 0, 0, 0},
        {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1000},
        {2024, 1, 1, -1, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_THROW(DateTime(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms), std::out_of_range)
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s << "." << c.ms;
    // The largest accepted time on a real leap day shows that the limits themselves are allowed.
    EXPECT_NO_THROW(DateTime(2024, 2, 29, 23, 59, 59, 999));
}

TEST(DateTime, IsoTextOfEachKind) {
    ScopedTimeZone tz(Testing::Berlin);
    // The extra ticks fill all seven fractional digits with different values, so a dropped or
    // swapped digit changes the text.
    const DateTime base = DateTime(2024, 1, 15, 7, 5, 9, 0).AddTicks(1234567);
    struct Case {
        DateTimeKind kind;
        const char* text;
    };
    const Case cases[] = {
        {DateTimeKind::Utc, "2024-01-15T07:05:09.1234567Z"},
        {DateTimeKind::Local, "2024-01-15T07:05:09.1234567+01:00"},
        {DateTimeKind::Unspecified, "2024-01-15T07:05:09.1234567"},
    };
    for (const auto& c : cases) {
        // WithKind relabels without moving the ticks, which is why the three texts share one
        // wall-clock reading and differ only in the suffix.
        DateTime t = base.WithKind(c.kind);
        EXPECT_EQ(t.ToIsoString(), c.text);
        auto back = DateTime::TryParseIso(c.text);
        ASSERT_TRUE(back.has_value()) << c.text;
        EXPECT_EQ(back->Ticks(), t.Ticks()) << c.text;
        EXPECT_EQ(back->Kind(), c.kind) << c.text;
    }
    // The same zone gives +02:00 in July, so the offset must come from the date and not from a
    // fixed value.
    EXPECT_EQ(DateTime(2024, 7, 1, 12, 0, 0, 0, DateTimeKind::Local).ToIsoString(),
              "2024-07-01T12:00:00.0000000+02:00");
    // The year is padded to four digits, and the first and last instants of the calendar both
    // print in full.
    EXPECT_EQ(DateTime(1, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc).ToIsoString(), "0001-01-01T00:00:00.0000000Z");
    EXPECT_EQ(DateTime::MaxValue().WithKind(DateTimeKind::Utc).ToIsoString(), "9999-12-31T23:59:59.9999999Z");
}

TEST(DateTime, LocalOffsetsFollowTheTimeZone) {
    struct Case {
        const char* tz;
        DateTime wall;
        const char* text;
    };
    // New York appears in winter and summer to cover negative offsets and daylight saving, Kolkata
    // adds a half-hour offset, and a zero offset must print with a plus sign.
    const Case cases[] = {
        {Testing::NewYork, DateTime(2024, 1, 15, 7, 0, 0), "2024-01-15T07:00:00.0000000-05:00"},
        {Testing::NewYork, DateTime(2024, 7, 15, 7, 0, 0), "2024-07-15T07:00:00.0000000-04:00"},
        {Testing::Kolkata, DateTime(2024, 7, 15, 7, 0, 0), "2024-07-15T07:00:00.0000000+05:30"},
        {"UTC0", DateTime(2024, 7, 15, 7, 0, 0), "2024-07-15T07:00:00.0000000+00:00"},
    };
    for (const auto& c : cases) {
        // Built inside the loop so that the conversions below run in this row's zone.
        ScopedTimeZone tz(c.tz);
        DateTime local = c.wall.WithKind(DateTimeKind::Local);
        EXPECT_EQ(local.ToIsoString(), c.text) << c.tz;
        // The offset in the text matches the zone in force, so reading it back must land on the
        // same wall-clock ticks.
        auto back = DateTime::ParseIso(c.text);
        EXPECT_EQ(back.Kind(), DateTimeKind::Local);
        EXPECT_EQ(back.Ticks(), local.Ticks()) << c.tz;
    }
}

TEST(DateTime, OffsetTextIsReadAsTheLocalTimeOfThatInstant) {
    ScopedTimeZone tz(Testing::NewYork);
    // 07:00 at +01:00 is 06:00 universal, 01:00 in New York in winter.
    DateTime t = DateTime::ParseIso("2024-01-15T07:00:00.0000000+01:00");
    EXPECT_EQ(t.Kind(), DateTimeKind::Local);
    EXPECT_EQ(t, DateTime(2024, 1, 15, 1, 0, 0));
    EXPECT_EQ(t.ToUniversalTime(), DateTime(2024, 1, 15, 6, 0, 0));
    // Negative offsets and offsets that cross the date line.
    EXPECT_EQ(DateTime::ParseIso("2024-01-15T23:30:00-02:00").ToUniversalTime(),
              DateTime(2024, 1, 16, 1, 30, 0));
    // Half past midnight less five and a half hours falls on the previous day, here in the
    // previous year too.
    EXPECT_EQ(DateTime::ParseIso("2024-01-01T00:30:00+05:30").ToUniversalTime(),
              DateTime(2023, 12, 31, 19, 0, 0));
}

TEST(DateTime, ShorterIsoFormsAreRead) {
    struct Case {
        const char* text;
        DateTime expected;
        DateTimeKind kind;
    };
    // Parts left out read as zero. A short fraction counts from the left, so ".5" is 500 ms, and a
    // space may stand in place of the T.
    const Case cases[] = {
        {"2024-03-05", DateTime(2024, 3, 5), DateTimeKind::Unspecified},
        {"2024-03-05T07:08", DateTime(2024, 3, 5, 7, 8, 0), DateTimeKind::Unspecified},
        {"2024-03-05T07:08:09Z", DateTime(2024, 3, 5, 7, 8, 9), DateTimeKind::Utc},
        {"2024-03-05T07:08:09.5Z", DateTime(2024, 3, 5, 7, 8, 9, 500), DateTimeKind::Utc},
        {"2024-03-05 07:08:09.123", DateTime(2024, 3, 5, 7, 8, 9, 123), DateTimeKind::Unspecified},
    };
    for (const auto& c : cases) {
        auto t = DateTime::TryParseIso(c.text);
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(*t, c.expected) << c.text;
        EXPECT_EQ(t->Kind(), c.kind) << c.text;
    }
}

TEST(DateTime, MalformedIsoTextIsRefused) {
    // The list covers text cut short, wrong separators or widths, impossible dates and times,
    // broken offsets and characters left over at either end. An hour without minutes is refused
    // too, though a date without a time is not.
    const char* cases[] = {
        "",
        "2024",
        "2024-03",
        "24-03-05",
        "2024-3-05",
        "2024/03/05",
        "abcd-ef-gh",
        "2024-13-01",
        "2024-00-10",
        "2023-02-29",
        "2024-04-31",
        "0000-01-01",
        "2024-03-05T",
        "2024-03-05T7:00",
        "2024-03-05T07",
        "2024-03-05T24:00:00",
        "2024-03-05T07:60:00",
        "2024-03-05T07:00:61",
        "2024-03-05T07:00:00.",
        "2024-03-05T07:00:00.Z",
        "2024-03-05T07:00:00ZZ",
        "2024-03-05T07:00:00Z ",
        "2024-03-05T07:00:00+0100",
        "2024-03-05T07:00:00+01",
        "2024-03-05T07:00:00+01:0",
        "2024-03-05T07:00:00+01:60",
        "2024-03-05T07:00:00+ab:cd",
        "2024-03-05T07:00:00.0000000X",
        " 2024-03-05",
        "2024-03-05x",
    };
    for (const char* text : cases) {
        // Both entry points must agree: one returns none, the other throws.
        EXPECT_FALSE(DateTime::TryParseIso(text).has_value()) << '"' << text << '"';
        EXPECT_THROW(DateTime::ParseIso(text), std::invalid_argument) << text;
    }
}

TEST(DateTime, RandomInstantsRoundTripThroughText) {
    ScopedTimeZone tz(Testing::Berlin);
    // A fixed seed repeats the same instants from run to run, so a failure can be looked at again.
    std::mt19937_64 rng(42);
    // Drawing raw ticks gives arbitrary fractions of a second, and three centuries of Berlin dates
    // bring in both of its offsets for the local kind.
    std::uniform_int_distribution<int64_t> ticks(DateTime(1900, 1, 1).Ticks(), DateTime(2200, 1, 1).Ticks());
    for (int i = 0; i < 300; ++i) {
        for (auto kind : {DateTimeKind::Utc, DateTimeKind::Local, DateTimeKind::Unspecified}) {
            DateTime t(ticks(rng), kind);
            std::string text = t.ToIsoString();
            auto back = DateTime::TryParseIso(text);
            ASSERT_TRUE(back) << text;
            // Ticks must match exactly, so losing even the last fractional digit would fail.
            EXPECT_EQ(back->Ticks(), t.Ticks()) << text;
            EXPECT_EQ(back->Kind(), kind) << text;
        }
    }
}

TEST(DateTime, LocalAndUniversalConversions) {
    ScopedTimeZone tz(Testing::Berlin);
    DateTime winterUtc(2024, 1, 15, 6, 0, 0, 0, DateTimeKind::Utc);
    DateTime winterLocal = winterUtc.ToLocalTime();
    EXPECT_EQ(winterLocal.Kind(), DateTimeKind::Local);
    EXPECT_EQ(winterLocal, DateTime(2024, 1, 15, 7, 0, 0));
    EXPECT_EQ(winterLocal.ToUniversalTime(), winterUtc);
    EXPECT_EQ(winterLocal.ToUniversalTime().Kind(), DateTimeKind::Utc);

    DateTime summerUtc(2024, 7, 15, 5, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(summerUtc.ToLocalTime(), DateTime(2024, 7, 15, 7, 0, 0));
    // LocalOffset on a universal value gives what ToLocalTime added: 05:00 became 07:00.
    EXPECT_EQ(summerUtc.LocalOffset(), TimeSpan::FromHours(2));
    // Across the spring change (02:00 local becomes 03:00 on 2024-03-31).
    DateTime beforeChange(2024, 3, 31, 0, 59, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(beforeChange.ToLocalTime(), DateTime(2024, 3, 31, 1, 59, 0));
    // Two minutes after 00:59 universal is 01:01, by which time the offset has grown from one hour
    // to two, so the wall reads 03:01 and the hour from 02:00 is skipped.
    EXPECT_EQ(beforeChange.AddMinutes(2).ToLocalTime(), DateTime(2024, 3, 31, 3, 1, 0));
    // Sub-second ticks survive both ways.
    DateTime fine = winterUtc.AddTicks(1234567);
    EXPECT_EQ(fine.ToLocalTime().ToUniversalTime().Ticks(), fine.Ticks());
    // Unspecified counts as universal going to local, and as local going to universal.
    DateTime plain(2024, 1, 15, 7, 0, 0);
    // The same 07:00 therefore moves an hour forward in one direction and an hour back in the
    // other.
    EXPECT_EQ(plain.ToLocalTime(), DateTime(2024, 1, 15, 8, 0, 0));
    EXPECT_EQ(plain.ToUniversalTime(), DateTime(2024, 1, 15, 6, 0, 0));
    // Converting to the kind already held changes nothing.
    EXPECT_EQ(winterUtc.ToUniversalTime().Ticks(), winterUtc.Ticks());
    EXPECT_EQ(winterLocal.ToLocalTime().Ticks(), winterLocal.Ticks());
}

// The packed form carries the kind in the two top bits; a local time packs its universal ticks, so
// the same instant packs alike whatever the zone's offset, and the number is negative.
TEST(DateTime, PackedBinaryFormOfEachKind) {
    ScopedTimeZone tz(Testing::Berlin);
    DateTime utc(2024, 1, 15, 6, 0, 0, 0, DateTimeKind::Utc);
    // Unsigned, so the flag bits can be combined with the ticks before the cast back to a signed
    // number.
    const auto ticks = static_cast<uint64_t>(utc.Ticks());
    // 07:00 in Berlin is 06:00 universal, so the low bits must equal the ticks of utc.
    EXPECT_EQ(DateTime(2024, 1, 15, 7, 0, 0, 0, DateTimeKind::Local).ToBinary(),
              static_cast<int64_t>(ticks | (uint64_t{1} << 63)));
    EXPECT_LT(DateTime(2024, 1, 15, 7, 0, 0, 0, DateTimeKind::Local).ToBinary(), 0);
    EXPECT_EQ(utc.ToBinary(), static_cast<int64_t>(ticks | (uint64_t{1} << 62)));
    // With no kind to record, the number is the bare ticks and no zone conversion takes place.
    EXPECT_EQ(DateTime(2024, 1, 15, 6, 0, 0).ToBinary(), utc.Ticks());
    // Summer time: an offset of two hours still packs the universal instant.
    DateTime summer(2024, 7, 15, 5, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(summer.ToLocalTime().ToBinary(),
              static_cast<int64_t>(static_cast<uint64_t>(summer.Ticks()) | (uint64_t{1} << 63)));
}

TEST(DateTime, ConversionsStayInsideTheCalendar) {
    {
        // The inner block ends this zone's scope before the New York one is set up.
        ScopedTimeZone tz(Testing::Berlin);
        // The default value of a stored date, read as local time east of Greenwich.
        DateTime utc = DateTime::MinValue().ToUniversalTime();
        // Midnight in Berlin on the first day would be an hour before the calendar starts, so the
        // result is held at 0.
        EXPECT_EQ(utc.Ticks(), 0);
        EXPECT_EQ(utc.ToIsoString(), "0001-01-01T00:00:00.0000000Z");
        // At the other end, adding Berlin's hour would pass MaxTicks, so the value stays where it
        // is.
        DateTime local = DateTime::MaxValue().WithKind(DateTimeKind::Utc).ToLocalTime();
        EXPECT_EQ(local.Ticks(), DateTime::MaxTicks);
    }
    ScopedTimeZone tz(Testing::NewYork);
    // West of Greenwich the lower end is at risk in the other direction, because going to local
    // time subtracts hours.
    EXPECT_EQ(DateTime::MinValue().WithKind(DateTimeKind::Utc).ToLocalTime().Ticks(), 0);
}

TEST(DateTime, ArithmeticAndParts) {
    DateTime t(2024, 2, 28, 23, 0, 0, 0, DateTimeKind::Utc);
    // 2024 is a leap year, so an hour after 23:00 on the 28th is 29 February, and two days after
    // it is 1 March.
    EXPECT_EQ(t.AddHours(1), DateTime(2024, 2, 29));
    EXPECT_EQ(t.AddHours(1).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(t.AddDays(2).Month(), 3);
    EXPECT_EQ(t.Date(), DateTime(2024, 2, 28));
    EXPECT_EQ(t.TimeOfDay(), TimeSpan::FromHours(23));
    // 0.043 has no exact double, so the conversion has to round; cutting the product could come
    // out one tick short.
    EXPECT_EQ(t.AddSeconds(0.043).Ticks() - t.Ticks(), 430'000);
    EXPECT_LT(t, t.AddTicks(1));
    // Equality is by instant ticks only.
    EXPECT_EQ(t, t.WithKind(DateTimeKind::Local));
}

TEST(TimeSpan, ConversionsRoundToTheNearestTick) {
    struct Case {
        TimeSpan span;
        int64_t ticks;
    };
    // The rows include negative spans, which must mirror the positive ones, and 1e-7 seconds,
    // which is exactly one tick.
    const Case cases[] = {
        {TimeSpan::FromSeconds(0.043), 430'000},        {TimeSpan::FromSeconds(0.071), 710'000},
        {TimeSpan::FromSeconds(-0.043), -430'000},      {TimeSpan::FromMilliseconds(1.5), 15'000},
        {TimeSpan::FromMinutes(1.5), 900'000'000},      {TimeSpan::FromHours(-2), -72'000'000'000},
        {TimeSpan::FromDays(1), TimeSpan::TicksPerDay}, {TimeSpan::FromSeconds(1e-7), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.span.Ticks(), c.ticks);
    // Sweeps the first 5,000 milliseconds because the representation error differs from value to
    // value, and a few hand-picked cases could miss one that lands a tick off.
    for (int ms = 0; ms < 5000; ++ms)
        ASSERT_EQ(TimeSpan::FromSeconds(ms / 1000.0).Ticks(), ms * TimeSpan::TicksPerMillisecond) << ms;
    EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(90).TotalHours(), 1.5);
    // The minus applies to the first span alone, giving -2 + 5 = 3 seconds.
    EXPECT_EQ(-TimeSpan::FromSeconds(2) + TimeSpan::FromSeconds(5), TimeSpan::FromSeconds(3));
}

} // namespace
} // namespace Platform::Core
