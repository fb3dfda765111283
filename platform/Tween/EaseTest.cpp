/*
 * Checks the easing curves in two ways: against a table of expected values, and by properties that
 * hold whatever the exact numbers are, such as fixed ends, mirror symmetry and shrinking swings.
 * The Curves table drives the first two tests. Punch has no row there because it ends at 0, so it
 * gets its own test. The last test walks the enum itself to check the names.
 */
#include "platform/Tween/Ease.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using Platform::Tween::Ease;
using Platform::Tween::EaseName;
using Platform::Tween::Evaluate;

namespace {

// Matched by index with Curve::expected. The 0.5 sample falls on the joint of the in-out curves.
constexpr float SampleTimes[] = {0.1f, 0.25f, 0.5f, 0.75f, 0.9f};

struct Curve {
    Ease ease;
    // One value for each sample time. A row with too few numbers still compiles and is filled up
    // with zeros, so a new sample time needs a new column in each row.
    float expected[5];
};

// The standard closed forms, worked out independently at the sample times above.
const Curve Curves[] = {
    {Ease::Linear, {0.100000f, 0.250000f, 0.500000f, 0.750000f, 0.900000f}},
    {Ease::InSine, {0.012312f, 0.076120f, 0.292893f, 0.617317f, 0.843566f}},
    {Ease::OutSine, {0.156434f, 0.382683f, 0.707107f, 0.923880f, 0.987688f}},
    {Ease::InOutSine, {0.024472f, 0.146447f, 0.500000f, 0.853553f, 0.975528f}},
    {Ease::InQuad, {0.010000f, 0.062500f, 0.250000f, 0.562500f, 0.810000f}},
    {Ease::OutQuad, {0.190000f, 0.437500f, 0.750000f, 0.937500f, 0.990000f}},
    {Ease::InOutQuad, {0.020000f, 0.125000f, 0.500000f, 0.875000f, 0.980000f}},
    {Ease::InCubic, {0.001000f, 0.015625f, 0.125000f, 0.421875f, 0.729000f}},
    {Ease::OutCubic, {0.271000f, 0.578125f, 0.875000f, 0.984375f, 0.999000f}},
    {Ease::InOutCubic, {0.004000f, 0.062500f, 0.500000f, 0.937500f, 0.996000f}},
    {Ease::InQuart, {0.000100f, 0.003906f, 0.062500f, 0.316406f, 0.656100f}},
    {Ease::OutQuart, {0.343900f, 0.683594f, 0.937500f, 0.996094f, 0.999900f}},
    {Ease::InOutQuart, {0.000800f, 0.031250f, 0.500000f, 0.968750f, 0.999200f}},
    {Ease::InExpo, {0.001953f, 0.005524f, 0.031250f, 0.176777f, 0.500000f}},
    {Ease::OutExpo, {0.500000f, 0.823223f, 0.968750f, 0.994476f, 0.998047f}},
    {Ease::InOutExpo, {0.001953f, 0.015625f, 0.500000f, 0.984375f, 0.998047f}},
    {Ease::InCirc, {0.005013f, 0.031754f, 0.133975f, 0.338562f, 0.564110f}},
    {Ease::OutCirc, {0.435890f, 0.661438f, 0.866025f, 0.968246f, 0.994987f}},
    {Ease::InOutCirc, {0.010102f, 0.066987f, 0.500000f, 0.933013f, 0.989898f}},
    {Ease::InBack, {-0.014314f, -0.064137f, -0.087698f, 0.182590f, 0.591172f}},
    {Ease::OutBack, {0.408828f, 0.817410f, 1.087697f, 1.064137f, 1.014314f}},
    {Ease::InOutBack, {-0.037519f, -0.099682f, 0.500000f, 1.099682f, 1.037519f}},
    {Ease::InElastic, {0.001953f, -0.005524f, -0.015625f, 0.088388f, -0.250000f}},
    {Ease::OutElastic, {1.250000f, 0.911612f, 1.015625f, 1.005524f, 0.998047f}},
    {Ease::InOutElastic, {0.000339f, 0.011969f, 0.500000f, 0.988031f, 0.999661f}},
    {Ease::InBounce, {0.011875f, 0.027344f, 0.234375f, 0.527344f, 0.924375f}},
    {Ease::OutBounce, {0.075625f, 0.472656f, 0.765625f, 0.972656f, 0.988125f}},
    {Ease::InOutBounce, {0.030000f, 0.117188f, 0.500000f, 0.882812f, 0.970000f}},
};

} // namespace

TEST(EaseTest, CurvesMatchTheirClosedFormsAtSampleTimes) {
    for (const auto& c : Curves) {
        // Adds the curve's name to a failure, which would otherwise show only the time and the
        // numbers.
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        for (size_t i = 0; i < std::size(SampleTimes); ++i)
            EXPECT_NEAR(Evaluate(c.ease, SampleTimes[i]), c.expected[i], 2e-5f) << "at t=" << SampleTimes[i];
    }
}

// Takes its curves from the table, so a curve without a row is not checked here.
TEST(EaseTest, EveryCurveButPunchRunsFromZeroToOneAndClampsItsInput) {
    for (const auto& c : Curves) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        EXPECT_NEAR(Evaluate(c.ease, 0), 0, 1e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 1), 1, 1e-6f);
        // Exact equality is right here: clamping hands the formula the very same input in both
        // calls.
        EXPECT_EQ(Evaluate(c.ease, -0.5f), Evaluate(c.ease, 0));
        EXPECT_EQ(Evaluate(c.ease, 2.0f), Evaluate(c.ease, 1));
    }
}

// Each family is listed as in, out, in-out, and the checks below index it in that order. An out
// curve is its in curve turned about the middle: for Quad at t = 0.25, 1 - 0.75^2 = 0.4375.
TEST(EaseTest, OutCurvesMirrorInCurvesAndInOutJoinsThem) {
    const Ease families[][3] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(std::string(EaseName(f[0])));
        // Samples 0.05, 0.15 and so on up to 0.95. The steps pass over 0.5, so the joint is
        // checked on its own after the loop.
        for (float t = 0.05f; t < 1; t += 0.1f) {
            EXPECT_NEAR(Evaluate(f[1], t), 1 - Evaluate(f[0], 1 - t), 1e-5f) << "t=" << t;
            // In-out is symmetric about its middle.
            EXPECT_NEAR(Evaluate(f[2], t), 1 - Evaluate(f[2], 1 - t), 1e-5f) << "t=" << t;
        }
        EXPECT_NEAR(Evaluate(f[2], 0.5f), 0.5f, 1e-5f);
    }
}

TEST(EaseTest, PunchSwingsTowardsTheEndAndComesBackToTheStart) {
    EXPECT_EQ(Evaluate(Ease::Punch, 0), 0);
    EXPECT_EQ(Evaluate(Ease::Punch, 1), 0);
    // Holds the top of the first swing, which fills progress 0 to 0.2 and peaks at about 0.9; the
    // second swing, from 0.2 to 0.4, goes down to about -0.7.
    float firstPeak = 0;
    float lowest = 0;
    for (float t = 0; t <= 0.2f; t += 0.01f)
        firstPeak = std::max(firstPeak, Evaluate(Ease::Punch, t));
    for (float t = 0.2f; t <= 0.4f; t += 0.01f)
        lowest = std::min(lowest, Evaluate(Ease::Punch, t));
    EXPECT_GT(firstPeak, 0.8f);
    EXPECT_LE(firstPeak, 1.0f);
    EXPECT_LT(lowest, -0.5f) << "swings back past the start";
    EXPECT_LT(-lowest, firstPeak) << "each swing is smaller";
    // In the last tenth the shrinking factor 1 - t is at most 0.1, which bounds the swing whatever
    // the sine gives. The small extra allows for rounding in t.
    for (float t = 0.9f; t < 1; t += 0.01f)
        EXPECT_LE(std::abs(Evaluate(Ease::Punch, t)), 0.1f + 1e-5f);
}

TEST(EaseTest, EveryEaseHasItsOwnName) {
    std::set<std::string> names;
    // Relies on the enumerators being consecutive, with Linear first and Punch last. One added
    // after Punch would not be visited.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::Punch); ++e)
        names.insert(std::string(EaseName(static_cast<Ease>(e))));
    // The set drops duplicates, so the size matches only when no two names are equal.
    EXPECT_EQ(names.size(), static_cast<size_t>(Ease::Punch) + 1);
    // "?" is what EaseName gives for a value without a case. A single forgotten case would still
    // pass the size check, so it is looked for by itself.
    EXPECT_FALSE(names.count("?"));
}
