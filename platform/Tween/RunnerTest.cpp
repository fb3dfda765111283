/*
 * Drives a Runner by hand with chosen time steps and checks the numbers, callbacks and awaiters
 * that come out. Most tests use the fixture, whose tweens read and write its own value, so a test
 * can change that value between ticks and see what the tween makes of it. Time moves only when
 * Tick is called, which makes each expected number a matter of arithmetic. The two coroutines at
 * the top turn the end of a tween into something a test can read: a string, or a flag showing that
 * the waiting frame is gone.
 */
#include "platform/Tween/Runner.h"

#include "platform/Async/AsyncTestSupport.h"
#include "platform/Core/Color.h"
#include "platform/Tween/ColorTweens.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Platform::Tween;
using Platform::Async::OperationCanceledException;
using Platform::Async::Task;
using Platform::Async::Testing::FrameGuard;
using Platform::Async::Testing::UnhandledRecorder;
using Platform::Core::Color;

namespace {

// Turns the two ways an await can end into a string, so a test can compare it: a kill arrives as
// OperationCanceledException, a normal end just resumes. The handle is taken by value because the
// coroutine frame outlives the caller's expression and needs its own copy.
Task<std::string> AwaitTween(TweenHandle tween) {
    try {
        co_await tween;
    } catch (const OperationCanceledException&) {
        co_return std::string("cancelled");
    }
    co_return std::string("completed");
}

// The guard lives in the coroutine frame, so the flag reports when that frame goes away. This is
// how a test tells a frame destroyed while still waiting from one that ran to its end.
Task<void> AwaitTweenGuarded(TweenHandle tween, bool* destroyed) {
    FrameGuard guard(destroyed);
    co_await tween;
}

} // namespace

class RunnerTest : public ::testing::Test {
protected:
    Runner runner;
    // Collects the messages of exceptions that the runner reports rather than throws out of Tick;
    // the tests with throwing callbacks compare them.
    UnhandledRecorder unhandled;
    float value = 0;
    std::vector<std::string> log;

    // Getter and setter go through this, so the tween works on the fixture's value itself, and
    // several tweens made here share that one value.
    TweenHandle TweenValue(float end, double duration) {
        return runner.To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    // Passes the same step as scaled and unscaled time. Tests that need the two to differ call
    // runner.Tick directly.
    void Tick(double dt) { runner.Tick(dt, dt); }
};

TEST_F(RunnerTest, ValueFollowsTheCurveAndEndsExactlyOnTheEndValue) {
    value = 2;
    // From 2 to 10 in one second, so the value is 2 + 8t: 4 at 0.25, 6 at 0.5 and 8.4 at 0.8. The
    // last tick reaches 1.1 s, and the exact comparison with 10 requires the end value itself,
    // neither an overshoot nor a rounded blend.
    auto linear = TweenValue(10, 1.0);
    EXPECT_TRUE(linear.IsActive());
    EXPECT_EQ(value, 2) << "nothing happens before the first Tick";
    Tick(0.25);
    EXPECT_FLOAT_EQ(value, 4);
    Tick(0.25);
    EXPECT_FLOAT_EQ(value, 6);
    Tick(0.3);
    EXPECT_FLOAT_EQ(value, 8.4f);
    EXPECT_TRUE(linear.IsActive());
    Tick(0.3); // past the end
    EXPECT_EQ(value, 10);
    EXPECT_FALSE(linear.IsActive());
    EXPECT_TRUE(linear.IsCompleted());
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(RunnerTest, EaseShapesTheValue) {
    struct Case {
        Ease ease;
        float at25;
        float at50;
    };
    // Expected fractions at a quarter and at half of the duration. InQuad gives 0.25 squared =
    // 0.0625; OutCubic gives 1 - 0.75 cubed = 0.578125. OutBack passes 1 on its way (1.0877 at
    // half), so the value must be allowed to go beyond the end, here to about 108.77.
    const Case cases[] = {{Ease::InQuad, 0.0625f, 0.25f},
                          {Ease::OutCubic, 0.578125f, 0.875f},
                          {Ease::InOutCirc, 0.066987f, 0.5f},
                          {Ease::OutBack, 0.817410f, 1.087697f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        value = 0;
        TweenValue(100, 2.0).SetEase(c.ease);
        Tick(0.5);
        EXPECT_NEAR(value, 100 * c.at25, 1e-3f);
        Tick(0.5);
        EXPECT_NEAR(value, 100 * c.at50, 1e-3f);
        // The tween is only half way through its two seconds; left alive it would go on writing
        // value during the next case.
        runner.KillAll();
    }
}

TEST_F(RunnerTest, DelayHoldsTheTweenAndItsStartIsReadWhenItBegins) {
    value = 0;
    // The two ticks make 0.75 s, of which 0.5 is delay, so the rest of the second tick already
    // counts as 0.25 s of tweening. The start is read as 6 at that point, giving 6 + 4 * 0.25 = 7;
    // a start read at creation would give 2.5.
    auto t = TweenValue(10, 1.0).SetDelay(0.5);
    Tick(0.25);
    EXPECT_EQ(value, 0);
    value = 6; // changed by someone else during the delay
    Tick(0.5); // 0.25 s into the tween
    EXPECT_FLOAT_EQ(value, 7);
    EXPECT_TRUE(runner.IsTweening(t.Id()));
}

TEST_F(RunnerTest, TwoTweensOnOneValueWithADelayRunInTurn) {
    // Up to 1 over 0.5 s, and, started together, back to 0 after a delay of 0.5 s.
    value = 0;
    TweenValue(1, 0.5);
    // This works only because the start is read after the delay, when the first tween has brought
    // the value to 1. Read at creation it would be 0, and the value would stay at 0 instead of
    // passing 0.5 on the way back.
    TweenValue(0, 0.5).SetDelay(0.5);
    Tick(0.25);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Tick(0.25);
    EXPECT_FLOAT_EQ(value, 1);
    Tick(0.25);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Tick(0.25);
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(RunnerTest, LoopModesAtSampleTimes) {
    struct Sample {
        double time;
        float value;
        bool active;
    };
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<Sample> samples;
    };
    // Each leg lasts one second. Under Yoyo the odd legs run backwards: time 1.25 is a quarter
    // into leg 1, so the value is 1 - 0.25 = 0.75, where Restart gives 0.25. An even number of
    // Yoyo legs therefore ends on 0 and an odd number on 1, while a loop count of -1 never ends.
    const Case cases[] = {
        {"restart twice",
         2,
         LoopType::Restart,
         {{0.25, 0.25f, true}, {1.25, 0.25f, true}, {1.75, 0.75f, true}, {2.0, 1.0f, false}}},
        {"yoyo twice ends at the start",
         2,
         LoopType::Yoyo,
         {{0.25, 0.25f, true}, {1.25, 0.75f, true}, {1.75, 0.25f, true}, {2.0, 0.0f, false}}},
        {"there and back twice is four legs",
         4,
         LoopType::Yoyo,
         {{0.5, 0.5f, true},
          {1.5, 0.5f, true},
          {2.25, 0.25f, true},
          {3.25, 0.75f, true},
          {4.0, 0.0f, false}}},
        {"yoyo three times ends at the end",
         3,
         LoopType::Yoyo,
         {{1.5, 0.5f, true}, {2.25, 0.25f, true}, {2.75, 0.75f, true}, {3.0, 1.0f, false}}},
        {"endless restart",
         -1,
         LoopType::Restart,
         {{0.75, 0.75f, true}, {10.25, 0.25f, true}, {30.5, 0.5f, true}}},
        {"endless yoyo",
         -1,
         LoopType::Yoyo,
         {{0.25, 0.25f, true}, {10.25, 0.25f, true}, {11.25, 0.75f, true}, {40.0, 0.0f, true}}},
        {"one loop is a plain tween", 1, LoopType::Yoyo, {{0.5, 0.5f, true}, {1.0, 1.0f, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runner local;
        // Starts outside the 0 to 1 range, so a setter that never ran cannot pass for a correct
        // sample.
        float v = -1;
        int completions = 0;
        auto t = local.FromTo<float>(0, 1, 1.0, [&v](float x) { v = x; })
                     .SetLoops(c.loops, c.type)
                     .OnComplete([&completions] { ++completions; });
        double now = 0;
        for (const auto& s : c.samples) {
            // Advances in quarter seconds up to the sample time. The clock only goes forward, so
            // samples must be listed in rising order and at multiples of 0.25; the small margin
            // keeps rounding from adding a step.
            while (now + 1e-9 < s.time) {
                local.Tick(0.25, 0.25);
                now += 0.25;
            }
            EXPECT_NEAR(v, s.value, 1e-5f) << "at " << s.time;
            EXPECT_EQ(t.IsActive(), s.active) << "at " << s.time;
        }
        // The last sample says whether the tween has ended, and so whether one completion is due
        // or none. Looping must not call back once per leg.
        EXPECT_EQ(completions, c.samples.back().active ? 0 : 1);
    }
}

TEST_F(RunnerTest, ALongFrameCanCrossSeveralLoops) {
    float v = 0;
    auto t =
        runner.FromTo<float>(0, 1, 1.0, [&v](float x) { v = x; }).SetLoops(5, LoopType::Yoyo).SetDelay(0.5);
    Tick(3.0); // 0.5 delay, then legs 0 and 1 and half of leg 2 (forwards)
    EXPECT_NEAR(v, 0.5f, 1e-6f);
    // Running time is now 3.75 - 0.5 = 3.25 s, a quarter into a backward leg, hence 0.75. The
    // final huge step passes all five legs at once and must still land on 1, where an odd count
    // ends.
    Tick(0.75); // a quarter into leg 3 (backwards)
    EXPECT_NEAR(v, 0.75f, 1e-6f);
    Tick(100);
    EXPECT_EQ(v, 1.0f);
    EXPECT_TRUE(t.IsCompleted());
}

TEST_F(RunnerTest, FramesThatAddUpToTheDurationEndTheTween) {
    auto t = TweenValue(1, 0.5);
    // After 29 frames about 0.483 s have passed, clearly short of the end. The thirtieth must
    // finish the tween despite the rounding, or it would need one frame too many.
    for (int i = 0; i < 29; ++i)
        Tick(1.0 / 60);
    EXPECT_TRUE(t.IsActive());
    Tick(1.0 / 60); // thirty frames of 1/60 s sum to a hair under 0.5 s in floating point
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_EQ(value, 1);
}

TEST_F(RunnerTest, ZeroDurationCompletesOnItsFirstTick) {
    value = 3;
    int completions = 0;
    TweenValue(8, 0).OnComplete([&] { ++completions; });
    // Even a step of zero is enough, and the end value is written before the tween counts as
    // complete, with no division by the zero duration showing up in the result.
    Tick(0);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(completions, 1);
}

TEST_F(RunnerTest, CompletionCallbackRunsOnceAfterTheLastValueThenAwaitersResume) {
    // Logs the value seen by the callback, which proves that the end value was written first. The
    // third tick comes after the end and must add nothing to the log.
    auto t = TweenValue(1, 0.5).OnComplete([&] { log.push_back("callback at " + std::to_string(value)); });
    auto awaiting = AwaitTween(t);
    awaiting.OnCompleted([&] { log.push_back("awaiter"); });
    Tick(0.4);
    EXPECT_TRUE(log.empty());
    Tick(0.4);
    Tick(0.4);
    EXPECT_EQ(log, (std::vector<std::string>{"callback at 1.000000", "awaiter"}));
    EXPECT_EQ(awaiting.GetResult(), "completed");
}

TEST_F(RunnerTest, RelativeTweensAddToTheStartValue) {
    value = 90;
    // Relative makes the end 90 + 360 = 450, so half way is 270. At 1.25 s the second round is a
    // quarter done: 90 + 90 = 180. Had each round started from the value reached, it would be 540.
    TweenValue(360, 1.0).SetRelative().SetLoops(-1);
    Tick(0.5);
    EXPECT_FLOAT_EQ(value, 270);
    Tick(0.75); // restarted from the original start: the same turn over again
    EXPECT_FLOAT_EQ(value, 180);
}

TEST_F(RunnerTest, PunchReturnsToTheStartValue) {
    value = 1;
    // With Punch the end value is the height of the swing, not the resting place: the value rises
    // towards 1.3 and must be back at 1 when the tween completes.
    auto t = TweenValue(1.3f, 0.5).SetEase(Ease::Punch);
    float highest = 1;
    for (int i = 0; i < 10; ++i) {
        Tick(0.05);
        highest = std::max(highest, value);
    }
    EXPECT_GT(highest, 1.2f);
    EXPECT_LE(highest, 1.3f + 1e-5f);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_TRUE(t.IsCompleted());
}

TEST_F(RunnerTest, ScaledTweensStopAtTimeScaleZeroUnscaledOnesGoOn) {
    float scaled = 0, unscaled = 0;
    runner.FromTo<float>(0, 1, 1.0, [&](float v) { scaled = v; });
    runner.FromTo<float>(0, 1, 1.0, [&](float v) { unscaled = v; }).SetUnscaled();
    // The first argument drives ordinary tweens and the second the unscaled ones. After two ticks
    // these have seen 0 s and 0.75 s.
    runner.Tick(0.0, 0.5);
    runner.Tick(0.0, 0.25);
    EXPECT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 0.75f);
    runner.Tick(0.5, 0.25);
    EXPECT_FLOAT_EQ(scaled, 0.5f);
    EXPECT_FLOAT_EQ(unscaled, 1);
}

// --- kill ---

TEST_F(RunnerTest, AKilledTweenStopsWhereItIsAndNeverCallsBack) {
    int completions = 0;
    auto t = TweenValue(10, 1.0).OnComplete([&] { ++completions; });
    auto awaiting = AwaitTween(t);
    Tick(0.5);
    t.Kill();
    t.Kill(); // twice is harmless
    // No Tick lies between the kill and these checks, so the state change and the cancelled await
    // must come from Kill itself.
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsKilled());
    EXPECT_FALSE(runner.IsTweening(t.Id()));
    EXPECT_EQ(awaiting.GetResult(), "cancelled");
    Tick(1.0);
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_EQ(completions, 0);
    t.OnComplete([&] { ++completions; }); // too late to matter
    Tick(1.0);
    EXPECT_EQ(completions, 0);
}

TEST_F(RunnerTest, KillByIdByTargetAndEverything) {
    // Only the addresses of a and b matter here; they serve as targets to group tweens by.
    int a = 0, b = 0;
    std::vector<int> values(4, 0);
    // Makes a setter for one slot, truncating to int so the slots compare exactly. At the end only
    // the tween without a target has run, so slot 3 holds 50 and the others still 0.
    auto set = [&values](int i) { return [&values, i](float v) { values[i] = static_cast<int>(v); }; };
    auto t0 = runner.FromTo<float>(0, 100, 1.0, set(0)).SetTarget(&a);
    auto t1 = runner.FromTo<float>(0, 100, 1.0, set(1)).SetTarget(&a).SetDelay(5);
    auto t2 = runner.FromTo<float>(0, 100, 1.0, set(2)).SetTarget(&b);
    auto t3 = runner.FromTo<float>(0, 100, 1.0, set(3));
    EXPECT_NE(t0.Id(), t1.Id());
    EXPECT_TRUE(runner.IsTweening(&a));
    EXPECT_TRUE(runner.Kill(t2.Id()));
    EXPECT_FALSE(runner.Kill(t2.Id()));
    EXPECT_EQ(runner.KillAll(&a), 2) << "the delayed one counts as running";
    EXPECT_FALSE(runner.IsTweening(&a));
    EXPECT_TRUE(runner.IsTweening(t3.Id()));
    Tick(0.5);
    EXPECT_EQ(values, (std::vector<int>{0, 0, 0, 50}));
    EXPECT_EQ(runner.KillAll(), 1);
    EXPECT_EQ(runner.KillAll(), 0);
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(RunnerTest, KillingDuringATickIsSafe) {
    int otherCompletions = 0;
    int selfCompletions = 0;
    // Both handles are declared before the tweens exist because the callbacks capture them by
    // reference and use them later, during Tick.
    TweenHandle other;
    TweenHandle self;
    // The first kills itself from its own setter; the second is killed by the first's completion.
    self = runner
               .FromTo<float>(0, 1, 0.5,
                              [&](float v) {
                                  value = v;
                                  if (v >= 0.5f)
                                      self.Kill();
                              })
               .OnComplete([&] { ++selfCompletions; });
    auto killer = TweenValue(1, 0.25).OnComplete([&] { other.Kill(); });
    // Ends in the same tick as the killer but was started after it, so the kill arrives when this
    // tween is due to complete and must still keep its callback from running.
    other = runner.FromTo<float>(0, 1, 0.25, [](float) {}).OnComplete([&] { ++otherCompletions; });
    Tick(0.25);
    Tick(0.25);
    EXPECT_TRUE(self.IsKilled());
    EXPECT_EQ(selfCompletions, 0);
    EXPECT_TRUE(killer.IsCompleted());
    EXPECT_TRUE(other.IsKilled());
    EXPECT_EQ(otherCompletions, 0);
}

TEST_F(RunnerTest, TweensStartedFromACallbackBeginOnTheNextTick) {
    float second = -1;
    // The new tween counts as active straight away, yet its setter is not called in the tick that
    // created it; second stays -1 rather than becoming 0. The next tick gives it its first half
    // second.
    TweenValue(1, 0.5).OnComplete([&] { runner.FromTo<float>(0, 1, 1.0, [&](float v) { second = v; }); });
    Tick(0.5);
    EXPECT_EQ(second, -1);
    EXPECT_EQ(runner.ActiveCount(), 1u);
    Tick(0.5);
    EXPECT_FLOAT_EQ(second, 0.5f);
}

TEST_F(RunnerTest, AThrowingSetterIsReportedAndKillsOnlyItsTween) {
    // Started before the good tween, so the exception occurs first and the same Tick must still go
    // on to move the other one to 0.5.
    auto bad = runner.FromTo<float>(0, 1, 1.0, [](float) { throw std::runtime_error("setter failed"); });
    auto good = TweenValue(1, 1.0);
    EXPECT_NO_THROW(Tick(0.5));
    EXPECT_TRUE(bad.IsKilled());
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(unhandled.messages, (std::vector<std::string>{"setter failed"}));
}

TEST_F(RunnerTest, AThrowingCompletionCallbackStillCompletesTheTween) {
    // The exception is reported, but the tween has reached its end all the same, so the awaiter
    // sees completion and not cancellation.
    auto t = TweenValue(1, 0.5).OnComplete([] { throw std::runtime_error("callback failed"); });
    auto awaiting = AwaitTween(t);
    Tick(1);
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_EQ(awaiting.GetResult(), "completed");
    EXPECT_EQ(unhandled.messages, (std::vector<std::string>{"callback failed"}));
}

// --- awaiting ---

TEST_F(RunnerTest, AwaitingAFinishedTweenDoesNotWait) {
    auto done = TweenValue(1, 0.1);
    auto killed = TweenValue(1, 0.1);
    Tick(0.2);
    // The handle is pointed at a fresh tween, since the earlier one had already completed in the
    // tick above. Neither await below is followed by a tick, so its result must be there at once.
    killed = TweenValue(2, 1);
    killed.Kill();
    EXPECT_EQ(AwaitTween(done).GetResult(), "completed");
    EXPECT_EQ(AwaitTween(killed).GetResult(), "cancelled");
    EXPECT_THROW((void)TweenHandle().AsTask(), std::logic_error);
}

TEST_F(RunnerTest, AnEndlessTweenIsAwaitedUntilItIsKilled) {
    auto t = TweenValue(1, 0.5).SetLoops(-1, LoopType::Yoyo);
    auto a = AwaitTween(t);
    auto b = AwaitTween(t);
    // Six seconds make twelve legs of 0.5 s, and no leg's end may release the awaiters. The kill
    // then has to reach both of them, not just one.
    for (int i = 0; i < 20; ++i)
        Tick(0.3);
    EXPECT_FALSE(a.IsCompleted());
    runner.KillAll();
    EXPECT_EQ(a.GetResult(), "cancelled");
    EXPECT_EQ(b.GetResult(), "cancelled");
}

TEST(RunnerLifetimeTest, DestroyingTheRunnerEndsItsTweensAndFreesTheirAwaiters) {
    bool destroyed = false;
    // Handle and task are declared outside the block so that they outlive the runner and can be
    // questioned after it is gone.
    TweenHandle t;
    Task<void> waiter;
    {
        Runner runner;
        float v = 0;
        t = runner.FromTo<float>(0, 1, 1.0, [&v](float x) { v = x; });
        waiter = AwaitTweenGuarded(t, &destroyed);
        runner.Tick(0.5, 0.5);
        EXPECT_EQ(&Runner::Current(), &runner);
    }
    // Unlike Kill, which resumes awaiters with a cancellation, destroying the runner destroys the
    // waiting frame without resuming it. That is why the flag is set while the task never
    // completes.
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(waiter.IsCompleted());
    EXPECT_TRUE(t.IsKilled());
    EXPECT_NO_THROW(t.Kill());
    EXPECT_EQ(Runner::TryCurrent(), nullptr);
}

// --- colours ---

TEST_F(RunnerTest, ColourTweensBlendEveryChannelAndAlphaTweensOnlyAlpha) {
    Color color{1, 0, 0, 1};
    std::function<Color()> get = [&color] { return color; };
    std::function<void(Color)> set = [&color](Color c) { color = c; };

    ColorTo(runner, get, set, Color{0, 1, 0.5f, 0}, 1.0);
    Tick(0.25);
    EXPECT_FLOAT_EQ(color.r, 0.75f);
    EXPECT_FLOAT_EQ(color.g, 0.25f);
    EXPECT_FLOAT_EQ(color.b, 0.125f);
    EXPECT_FLOAT_EQ(color.a, 0.75f);
    // The blend is only a quarter done and would otherwise keep writing the colour during the fade
    // below.
    runner.KillAll();

    color = {0.2f, 0.3f, 0.4f, 0};
    // Half way, OutCirc gives the square root of 1 - 0.25, about 0.866, and alpha starts at 0.
    // Each step must take the current colour and replace only its alpha, or the change to red
    // below would be overwritten.
    auto fade = FadeAlpha(runner, get, set, 1.0f, 0.5).SetEase(Ease::OutCirc);
    Tick(0.25);
    EXPECT_NEAR(color.a, 0.866025f, 1e-5f);
    color.r = 0.9f; // changed meanwhile: the fade keeps it
    Tick(0.25);
    EXPECT_EQ(color.a, 1);
    EXPECT_FLOAT_EQ(color.r, 0.9f);
    EXPECT_FLOAT_EQ(color.g, 0.3f);
    EXPECT_TRUE(fade.IsCompleted());
}
