/*
 * Checks that the clocks hand out universal time and convert it through the set time zone, and
 * that the random ranges keep their ends and repeat from a seed. DateTime equality compares ticks
 * alone, so the kinds are asserted separately.
 */
#include "platform/Core/Clock.h"
#include "platform/Core/Random.h"
#include "platform/Core/TestTimeZone.h"

#include <gtest/gtest.h>

#include <set>

namespace Platform::Core {
namespace {

using Testing::ScopedTimeZone;

TEST(ManualClock, MovesOnlyWhenTold) {
    ScopedTimeZone tz(Testing::Berlin);
    ManualClock clock;
    EXPECT_EQ(clock.UtcNow(), DateTime(2024, 1, 1, 12, 0, 0));
    EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(clock.UtcNow(), clock.UtcNow());

    // Berlin is two hours ahead in July, so 05:00 universal reads as 07:00 on the wall.
    clock.Set(DateTime(2024, 7, 1, 5, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(clock.Now(), DateTime(2024, 7, 1, 7, 0, 0));
    EXPECT_EQ(clock.Now().Kind(), DateTimeKind::Local);

    // A local wall-clock time is stored as its universal instant.
    clock.Set(DateTime(2024, 1, 15, 7, 0, 0, 0, DateTimeKind::Local));
    // In January the offset is one hour, which takes 07:00 local back to 06:00.
    EXPECT_EQ(clock.UtcNow(), DateTime(2024, 1, 15, 6, 0, 0));
    EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);
    clock.Set(DateTime(2024, 1, 15, 19, 0, 0)); // unspecified reads as local
    EXPECT_EQ(clock.Now(), DateTime(2024, 1, 15, 19, 0, 0));

    // Twelve hours on from 19:00 crosses midnight into 07:00 of the 16th.
    clock.Advance(TimeSpan::FromHours(12));
    EXPECT_EQ(clock.Now(), DateTime(2024, 1, 16, 7, 0, 0));
    EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);
}

TEST(SystemClock, IsUniversalAndNearTheSystemTime) {
    SystemClock clock;
    DateTime now = clock.UtcNow();
    EXPECT_EQ(now.Kind(), DateTimeKind::Utc);
    EXPECT_GT(now, DateTime(2020, 1, 1));
    EXPECT_LE(now, clock.UtcNow());
}

TEST(Random, RangesHoldTheirEndsAndRepeatWithTheSeed) {
    Random::InitState(1234);
    std::set<int> ints;
    for (int i = 0; i < 20000; ++i) {
        int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        ints.insert(v);
        float f = Random::Range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
    // The whole-number range leaves out its upper end: 7 must not turn up, and 20,000 draws are
    // plenty to meet all four values. The float range may return its upper end.
    EXPECT_EQ(ints, (std::set<int>{3, 4, 5, 6}));
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(Random::Range(2.5f, 1.0f), 2.5f);
    Random::InitState(99);
    std::vector<int> a;
    for (int i = 0; i < 10; ++i)
        a.push_back(Random::Range(0, 1000));
    // Seeding again with 99 must restart the same sequence, whatever was drawn in between.
    Random::InitState(99);
    std::vector<int> b;
    for (int i = 0; i < 10; ++i)
        b.push_back(Random::Range(0, 1000));
    EXPECT_EQ(a, b);
}

} // namespace
} // namespace Platform::Core
