/*
 * Checks the stepped list, the bounded 0-or-1 pick and the percentage rule against the shared
 * random generator. Tests that depend on draws seed it with InitState first, which makes their
 * outcome repeatable. Results in random order are sorted or put in a set before comparing, and
 * refusals are checked through the recorded console lines.
 */
#include "game/Util/RandomGeneration.h"
#include "game/Util/PercentageHelper.h"

#include "platform/Core/Console.h"
#include "platform/Core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace Orvane::Tessary {
namespace {

using Platform::Core::Console;
using Platform::Core::Random;

// Takes its argument by value, so the sort works on a copy.
std::vector<float> Sorted(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(RandomGeneration, SteppedListHoldsEveryStepOnceInRandomOrder) {
    Random::InitState(7);
    EXPECT_EQ(Sorted(RandomGeneration::GenerateRandomSteppedList(0, 1, 0.25f, 5)),
              (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
    // Desired 0 gives every step.
    EXPECT_EQ(Sorted(RandomGeneration::GenerateRandomSteppedList(2, 4, 0.5f, 0)),
              (std::vector<float>{2, 2.5f, 3, 3.5f, 4}));
    // Fewer than all: distinct values from the steps.
    for (int round = 0; round < 20; ++round) {
        // The range has eleven candidates, 10 to 20, of which four are drawn.
        auto some = RandomGeneration::GenerateRandomSteppedList(10, 20, 1, 4);
        ASSERT_EQ(some.size(), 4u);
        // A set drops duplicates, so a size of 4 proves that the four values differ.
        EXPECT_EQ(std::set<float>(some.begin(), some.end()).size(), 4u);
        for (float v : some) {
            EXPECT_GE(v, 10);
            EXPECT_LE(v, 20);
            // With a start of 10 and a step of 1, each value must be a whole number.
            EXPECT_EQ(v, std::floor(v));
        }
    }
    // A range that does not end on a step stops at the last step inside it.
    EXPECT_EQ(Sorted(RandomGeneration::GenerateRandomSteppedList(0, 1, 0.4f, 0)),
              (std::vector<float>{0, 0.4f, 0.8f}));
}

TEST(RandomGeneration, SteppedListOrderVariesAndRepeatsWithTheSeed) {
    Random::InitState(11);
    auto first = RandomGeneration::GenerateRandomSteppedList(0, 9, 1, 0);
    // Seeding again with the same number restarts the sequence, so the same call must give the
    // same order.
    Random::InitState(11);
    EXPECT_EQ(RandomGeneration::GenerateRandomSteppedList(0, 9, 1, 0), first);
    // The generator is not seeded again inside the loop, so each round continues the sequence;
    // twenty shuffles of ten values must give at least two different orders.
    std::set<std::vector<float>> orders;
    for (int i = 0; i < 20; ++i)
        orders.insert(RandomGeneration::GenerateRandomSteppedList(0, 9, 1, 0));
    EXPECT_GT(orders.size(), 1u);
}

TEST(RandomGeneration, SteppedListRefusesMoreThanItHas) {
    Console::StartRecording();
    // The steps are 0, 0.25, 0.5, 0.75 and 1, so five values exist and a sixth cannot be supplied.
    // The result is empty rather than a shorter list.
    auto none = RandomGeneration::GenerateRandomSteppedList(0, 1, 0.25f, 6);
    auto lines = Console::StopRecording();
    EXPECT_TRUE(none.empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, Platform::Core::ConsoleLevel::Error);
    EXPECT_EQ(lines[0].text, "Can only generate 5 number of random numbers. Desired number is: 6");
}

TEST(RandomGeneration, SteppedListWithZeroStepEndsWithAnError) {
    Console::StartRecording();
    // Dividing the range by a zero step gives infinity, which is refused before candidates are
    // counted.
    auto none = RandomGeneration::GenerateRandomSteppedList(0, 1, 0, 3);
    auto lines = Console::StopRecording();
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(lines.size(), 1u);
}

TEST(RandomGeneration, SteppedListRefusesARangeTooLongToCount) {
    // 2^31 steps would take the 32-bit candidate index past its maximum.
    Console::StartRecording();
    // Asking for a single value does not help: the limit is on the number of candidates, not on
    // the number wanted.
    auto none = RandomGeneration::GenerateRandomSteppedList(0, 2147483648.0f, 1, 1);
    auto lines = Console::StopRecording();
    EXPECT_TRUE(none.empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, Platform::Core::ConsoleLevel::Error);
}

// Calls the pick many times for each row and compares the set of answers seen with the set
// allowed, so a missing answer fails just as a forbidden one does.
TEST(RandomGeneration, SelectZeroOrOneKeepsWithinMaxima) {
    struct Case {
        int zeros, ones, maxZeros, maxOnes;
        std::set<int> allowed;
    };
    const Case cases[] = {
        {2, 0, 2, 3, {1}},    // zeros are full
        {0, 3, 2, 3, {0}},    // ones are full
        {0, 0, 2, 3, {0, 1}}, // both open: either
        {2, 3, 2, 3, {1}},    // both full: the zero rule wins
        {5, 0, 2, 3, {0, 1}}, // zeros past their maximum (never equal): the draw decides
    };
    Random::InitState(3);
    for (const auto& c : cases) {
        // 64 draws make it practically certain that both answers turn up where both are allowed.
        std::set<int> seen;
        for (int i = 0; i < 64; ++i)
            seen.insert(RandomGeneration::SelectZeroOrOne(c.zeros, c.ones, c.maxZeros, c.maxOnes));
        EXPECT_EQ(seen, c.allowed) << c.zeros << " " << c.ones << " " << c.maxZeros << " " << c.maxOnes;
    }
}

TEST(RandomGeneration, SelectZeroOrOneAlwaysDrawsFirst) {
    // The draw happens even when the answer is fixed, so the generator moves on the same way.
    Random::InitState(5);
    (void)RandomGeneration::SelectZeroOrOne(2, 0, 2, 3);
    // The next number drawn serves as a fingerprint of the generator's position; it must match the
    // one that follows a single plain Range(0, 2) from the same seed.
    int afterFixed = Random::Range(0, 1000000);
    Random::InitState(5);
    (void)Random::Range(0, 2);
    EXPECT_EQ(Random::Range(0, 1000000), afterFixed);
}

// The ends are checked for certainty, the values between them by counting hits within wide bounds.
TEST(PercentageHelper, EndsAreCertainAndMiddleIsAChance) {
    Random::InitState(9);
    int hits50 = 0;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_FALSE(PercentageHelper::DidSucceed(0));
        EXPECT_TRUE(PercentageHelper::DidSucceed(100));
        hits50 += PercentageHelper::DidSucceed(50) ? 1 : 0;
    }
    // About 1000 hits are expected from 2000 draws at 50 percent; the bounds leave 200 on either
    // side.
    EXPECT_GT(hits50, 800);
    EXPECT_LT(hits50, 1200);
    int hits1 = 0;
    for (int i = 0; i < 2000; ++i)
        hits1 += PercentageHelper::DidSucceed(1) ? 1 : 0;
    // At 1 percent about 20 hits are expected. At least one shows that a small chance is not
    // rounded down to never.
    EXPECT_GT(hits1, 0);
    EXPECT_LT(hits1, 80);
}

TEST(PercentageHelper, InfoText) {
    EXPECT_EQ(PercentageHelper::InfoText(0), "This action will <b>never</b> happen, even when triggered.");
    EXPECT_EQ(PercentageHelper::InfoText(100),
              "This action will <b>always</b> happen when it's being triggered.");
    EXPECT_EQ(PercentageHelper::InfoText(37),
              "This action will only happen <b>sometimes</b>, even when triggered.");
}

} // namespace
} // namespace Orvane::Tessary
