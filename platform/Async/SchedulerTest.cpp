/*
 * Tests the scheduler by calling Tick by hand and checking on which frame, and in which order,
 * coroutines resume. The helper coroutines run up to their first wait when called, then report
 * through pointers to the test's locals, which therefore have to outlive them. The fixture
 * supplies a scheduler and a recorder for unhandled failures; a test that makes its own scheduler
 * relies on the newest one being current. The later tests cover the thread pool, posted work and
 * what is freed when waiters, owners or schedulers go away.
 */
#include "platform/Async/Scheduler.h"

#include "platform/Async/AsyncTestSupport.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace Platform::Async;
using Platform::Async::Testing::FrameGuard;
using Platform::Async::Testing::UnhandledRecorder;

namespace {

Task<void> NextFrameThenDelayZero(Scheduler* s, std::vector<uint64_t>* frames) {
    co_await NextFrame();
    frames->push_back(s->FrameCount());
    co_await Delay(0);
    frames->push_back(s->FrameCount());
    co_await NextFrame();
    frames->push_back(s->FrameCount());
}

Task<void> WaitDelay(double seconds, bool unscaled, CancellationToken token = {}) {
    co_await Delay(seconds, unscaled, std::move(token));
}

Task<void> DelayAndLog(double seconds, std::string name, std::vector<std::string>* log) {
    co_await Delay(seconds);
    log->push_back(name);
}

// `checks` counts the predicate's calls, including the one await_ready makes before suspending.
Task<int> CountUntil(const bool* flag, int* checks, CancellationToken token = {}) {
    co_await WaitUntil(
        [flag, checks] {
            ++*checks;
            return *flag;
        },
        std::move(token));
    co_return *checks;
}

// Stays false until armed, so the check made on awaiting passes and the throw comes from inside a
// Tick.
Task<void> UntilPredicateThrows(const bool* armed) {
    co_await WaitUntil([armed]() -> bool {
        if (*armed)
            throw std::runtime_error("predicate failed");
        return false;
    });
}

// Completes in the `frames`-th Tick after the call, as each pass waits for one frame; 0 completes
// without suspending.
Task<int> ValueAfter(int frames, int value) {
    for (int i = 0; i < frames; ++i)
        co_await NextFrame();
    co_return value;
}

Task<int> FailAfter(int frames, std::string message) {
    for (int i = 0; i < frames; ++i)
        co_await NextFrame();
    throw std::runtime_error(message);
}

Task<void> VoidAfter(int frames, std::vector<int>* log, int tag) {
    for (int i = 0; i < frames; ++i)
        co_await NextFrame();
    log->push_back(tag);
}

enum class Kind { NextFrame, Delay, DelayUnscaled, Until };

// `guard` lives in the coroutine frame, so *destroyed turns true when the body ends or the frame
// is destroyed while waiting. The 10 s delays and the false predicate do not end by themselves in
// a short test.
Task<void> WaitOfKind(Kind kind, CancellationToken token, bool* destroyed) {
    FrameGuard guard(destroyed);
    switch (kind) {
    case Kind::NextFrame:
        co_await NextFrame(token);
        break;
    case Kind::Delay:
        co_await Delay(10, false, token);
        break;
    case Kind::DelayUnscaled:
        co_await Delay(10, true, token);
        break;
    case Kind::Until:
        co_await WaitUntil([] { return false; }, token);
        break;
    }
}

} // namespace

class SchedulerTest : public ::testing::Test {
protected:
    Scheduler s{2};
    UnhandledRecorder unhandled;
    void Frame(double dt = 0.1) { s.Tick(dt, dt); }
};

TEST_F(SchedulerTest, AWaitRegisteredDuringATickIsFirstLookedAtInTheNext) {
    std::vector<uint64_t> frames;
    auto t = NextFrameThenDelayZero(&s, &frames);
    for (int i = 0; i < 3; ++i)
        Frame();
    // The first wait is stamped 0 and ends in Tick 1. Delay(0) is awaited inside that Tick, so its
    // delay stage passes it over until Tick 2; the last wait starts there and ends in Tick 3.
    EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_TRUE(t.IsCompletedSuccessfully());
}

TEST_F(SchedulerTest, DelaysFollowTheirOwnClock) {
    struct Case {
        const char* name;
        double seconds;
        bool unscaled;
        double scaledDt;
        double unscaledDt;
        int expectedFrame; // 0: never within 10 frames
    };
    // Expected frames follow from the sums: 0.3 s at 0.05 a frame takes 6 frames, at 0.1 it takes
    // 3. A negative delay is overdue at once, but the frame check still holds it to frame 1.
    const Case cases[] = {
        {"scaled at normal speed", 0.3, false, 0.1, 0.1, 3},
        {"scaled at half speed", 0.3, false, 0.05, 0.1, 6},
        {"scaled at time scale 0 never ends", 0.3, false, 0.0, 0.1, 0},
        {"unscaled ignores time scale 0", 0.3, true, 0.0, 0.1, 3},
        {"unscaled ignores a fast scale", 0.3, true, 1.0, 0.1, 3},
        {"zero resumes on the next frame", 0.0, false, 0.0, 0.0, 1},
        {"negative acts as zero", -1.0, true, 0.0, 0.0, 1},
        {"exactly on the boundary", 0.25, false, 0.125, 0.125, 2},
        {"frames summing a hair short still end it", 0.1, false, 1.0 / 60, 1.0 / 60, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made after the fixture's scheduler, so it is the current one and Delay registers here,
        // with clocks starting at 0 for each case.
        Scheduler local(1);
        auto t = WaitDelay(c.seconds, c.unscaled);
        int doneAt = 0;
        for (int frame = 1; frame <= 10 && !doneAt; ++frame) {
            local.Tick(c.scaledDt, c.unscaledDt);
            if (t.IsCompleted())
                doneAt = frame;
        }
        EXPECT_EQ(doneAt, c.expectedFrame);
    }
}

TEST_F(SchedulerTest, DelaysDueInOneFrameResumeEarliestFirst) {
    std::vector<std::string> log;
    auto a = DelayAndLog(0.3, "late", &log);
    auto b = DelayAndLog(0.1, "early", &log);
    auto c = DelayAndLog(0.2, "middle", &log);
    // One long frame makes all three due in the same Tick, so the order shown comes from sorting
    // by due time, not from the order of the calls.
    Frame(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "middle", "late"}));
}

TEST_F(SchedulerTest, WaitUntilHoldingAlreadyDoesNotSuspend) {
    bool flag = true;
    int checks = 0;
    auto t = CountUntil(&flag, &checks);
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.GetResult(), 1);
    EXPECT_EQ(s.PendingWaitCount(), 0u);
}

TEST_F(SchedulerTest, WaitUntilResumesOnTheFirstFrameItHolds) {
    bool flag = false;
    int checks = 0;
    auto t = CountUntil(&flag, &checks);
    Frame();
    Frame();
    EXPECT_FALSE(t.IsCompleted());
    flag = true;
    EXPECT_FALSE(t.IsCompleted()) << "only looked at in a Tick";
    Frame();
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.GetResult(), 4); // once on await, then once each frame
}

TEST_F(SchedulerTest, AThrowingPredicateFailsItsWaiterNotTheFrame) {
    bool armed = false;
    auto t = UntilPredicateThrows(&armed);
    Frame();
    armed = true;
    EXPECT_NO_THROW(Frame());
    // The Tick caught the throw, stored it in the node and resumed the waiter, which rethrew it
    // from the co_await and so left no pending wait.
    ASSERT_TRUE(t.IsFaulted());
    EXPECT_EQ(DescribeException(t.Exception()), "predicate failed");
    EXPECT_EQ(s.PendingWaitCount(), 0u);
}

TEST_F(SchedulerTest, CancellingAWaitResumesItWithCancellationAtTheNextTick) {
    const std::pair<const char*, Kind> kinds[] = {{"next frame", Kind::NextFrame},
                                                  {"delay", Kind::Delay},
                                                  {"unscaled delay", Kind::DelayUnscaled},
                                                  {"wait until", Kind::Until}};
    for (auto [name, kind] : kinds) {
        SCOPED_TRACE(name);
        Scheduler local(1);
        CancellationTokenSource cts;
        bool destroyed = false;
        auto t = WaitOfKind(kind, cts.Token(), &destroyed);
        EXPECT_EQ(local.PendingWaitCount(), 1u);
        cts.Cancel();
        EXPECT_FALSE(t.IsCompleted()) << "never resumed inside Cancel";
        // Zero deltas leave the clocks still, so the delays can end here only by cancellation.
        // Cancelled waits resume before the next-frame stage, so that kind is cancelled too.
        local.Tick(0, 0);
        ASSERT_TRUE(t.IsCompleted());
        EXPECT_TRUE(t.IsCanceled());
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(local.PendingWaitCount(), 0u);
        // The clocks pass the 10 s delays, so an entry left in a list would now be due.
        local.Tick(20, 20); // the stale entry must not resume anything again
    }
    EXPECT_TRUE(unhandled.messages.empty());
}

TEST_F(SchedulerTest, AnAlreadyCancelledTokenCancelsEveryKindAtOnce) {
    CancellationTokenSource cts;
    cts.Cancel();
    for (auto kind : {Kind::NextFrame, Kind::Delay, Kind::DelayUnscaled, Kind::Until}) {
        bool destroyed = false;
        // With a cancelled token await_ready skips suspension, and await_resume, having no node,
        // looks at the token and throws. The tasks are cancelled before the call returns.
        auto t = WaitOfKind(kind, cts.Token(), &destroyed);
        EXPECT_TRUE(t.IsCanceled());
    }
    EXPECT_EQ(s.PendingWaitCount(), 0u);
}

TEST_F(SchedulerTest, CancellingAfterTheWaitEndedChangesNothing) {
    CancellationTokenSource cts;
    bool destroyed = false;
    auto t = WaitOfKind(Kind::NextFrame, cts.Token(), &destroyed);
    Frame();
    ASSERT_TRUE(t.IsCompletedSuccessfully());
    cts.Cancel();
    Frame();
    EXPECT_TRUE(t.IsCompletedSuccessfully());
}

TEST_F(SchedulerTest, ANeverCancelledTokenAndCancellationBasics) {
    CancellationToken none;
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    EXPECT_NO_THROW(none.ThrowIfCancellationRequested());

    CancellationTokenSource cts;
    auto token = cts.Token();
    std::vector<int> calls;
    auto first = token.Register([&] { calls.push_back(1); });
    auto removed = token.Register([&] { calls.push_back(2); });
    auto third = token.Register([&] { calls.push_back(3); });
    removed.Reset();
    cts.Cancel();
    // The second call returns early because the flag is set, so the callbacks are not repeated.
    cts.Cancel();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);
    // Registering on a cancelled token runs the callback inside Register, so 4 is there without
    // another Cancel.
    auto late = token.Register([&] { calls.push_back(4); });
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 4}));
}

// --- WhenAll / WhenAny ---

TEST_F(SchedulerTest, WhenAllKeepsTheOrderOfTheTasks) {
    std::vector<Task<int>> tasks;
    // They finish in the order 40, 20, 30, 10, the slowest in frame 3; the results still follow
    // the list.
    tasks.push_back(ValueAfter(3, 10));
    tasks.push_back(ValueAfter(1, 20));
    tasks.push_back(ValueAfter(2, 30));
    tasks.push_back(Task<int>::FromResult(40));
    auto all = WhenAll(std::move(tasks));
    Frame();
    Frame();
    EXPECT_FALSE(all.IsCompleted());
    Frame();
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_EQ(all.GetResult(), (std::vector<int>{10, 20, 30, 40}));
}

TEST_F(SchedulerTest, WhenAllWaitsForEveryTaskThenFailsWithTheFirstFailureInOrder) {
    std::vector<Task<int>> tasks;
    tasks.push_back(ValueAfter(1, 1));
    // This one fails in frame 3 and the next in frame 1, yet this one is reported: WhenAll waits
    // for the whole list, until frame 4, and then scans it from the front.
    tasks.push_back(FailAfter(3, "second in list, fails last"));
    tasks.push_back(FailAfter(1, "third in list, fails first"));
    tasks.push_back(ValueAfter(4, 4));
    auto all = WhenAll(std::move(tasks));
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_FALSE(all.IsCompleted()) << "the last task is still running";
    Frame();
    ASSERT_TRUE(all.IsFaulted());
    EXPECT_EQ(DescribeException(all.Exception()), "second in list, fails last");
    all = {};
    EXPECT_TRUE(unhandled.messages.empty()) << "the other failure counts as observed";
}

TEST_F(SchedulerTest, WhenAllOverVoidTasksAndEmptyLists) {
    std::vector<int> log;
    auto all = WhenAll(VoidAfter(2, &log, 1), VoidAfter(1, &log, 2));
    Frame();
    EXPECT_FALSE(all.IsCompleted());
    Frame();
    EXPECT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(log, (std::vector<int>{2, 1}));

    // With no tasks there is nothing to await, so both overloads complete within the call.
    EXPECT_TRUE(WhenAll(std::vector<Task<void>>{}).IsCompletedSuccessfully());
    EXPECT_TRUE(WhenAll(std::vector<Task<int>>{}).GetResult().empty());
}

TEST_F(SchedulerTest, WhenAnyGivesTheIndexOfTheFirstToComplete) {
    std::vector<Task<int>> tasks;
    tasks.push_back(ValueAfter(3, 0));
    tasks.push_back(ValueAfter(1, 0));
    tasks.push_back(FailAfter(2, "late loser"));
    auto any = WhenAny(tasks);
    EXPECT_FALSE(any.IsCompleted());
    Frame();
    ASSERT_TRUE(any.IsCompleted());
    EXPECT_EQ(any.GetResult(), 1u);
    // The loser fails in this frame. The winner is already set, so WhenAny's callback returns
    // before asking for the exception, which leaves it unobserved until the handles go in clear().
    Frame();
    Frame();
    tasks.clear();
    EXPECT_EQ(unhandled.messages, (std::vector<std::string>{"late loser"}))
        << "a loser's failure that nobody looked at is still reported";
}

TEST_F(SchedulerTest, WhenAnyRethrowsTheWinnersFailure) {
    std::vector<Task<int>> tasks;
    tasks.push_back(ValueAfter(2, 0));
    tasks.push_back(FailAfter(1, "winner failed"));
    auto any = WhenAny(std::move(tasks));
    Frame();
    ASSERT_TRUE(any.IsFaulted());
    EXPECT_EQ(DescribeException(any.Exception()), "winner failed");
}

TEST_F(SchedulerTest, WhenAnyOfCompletedTasksAndOfNone) {
    auto done = WhenAny(std::vector<Task<int>>{ValueAfter(1, 0), Task<int>::FromResult(5)});
    EXPECT_EQ(done.GetResult(), 1u);
    // An empty list gives a failed task; WhenAny itself does not throw, only GetResult does.
    auto none = WhenAny(std::vector<Task<int>>{});
    ASSERT_TRUE(none.IsFaulted());
    EXPECT_THROW(none.GetResult(), std::invalid_argument);
}

TEST_F(SchedulerTest, WhenAnyOfAbandonedTasksFreesItsWaiter) {
    bool destroyed = false;
    {
        CompletionSource<void> a;
        CompletionSource<void> b;
        // Only the two sources could complete these tasks. Once both are gone, the callbacks
        // holding the WhenAny result's source go too, and that in turn frees whoever awaits the
        // result.
        auto any = WhenAny(std::vector<Task<void>>{a.Task(), b.Task()});
        // No captures: a coroutine lambda's captures live in the lambda object, while its
        // parameters are copied into the frame and last as long as it does.
        auto waiter = [](Task<size_t> t, bool* flag) -> Task<void> {
            FrameGuard guard(flag);
            co_await t;
        }(any, &destroyed);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

// --- thread pool ---

TEST_F(SchedulerTest, ThreadPoolResultComesBackOnTheMainThreadInALaterTick) {
    const auto mainThread = std::this_thread::get_id();
    std::atomic<bool> finished{false};
    auto work = s.RunOnThreadPool([&finished] {
        auto id = std::this_thread::get_id();
        finished = true;
        return id;
    });
    auto continuation = [](Task<std::thread::id> t) -> Task<std::thread::id> {
        co_await t;
        co_return std::this_thread::get_id();
    }(work);
    // Set by the worker before its job has returned, hence the short sleep after this loop.
    while (!finished)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // let the worker post its result
    EXPECT_FALSE(work.IsCompleted()) << "only a Tick hands the result over";
    for (int i = 0; i < 2000 && !work.IsCompleted(); ++i) {
        Frame();
        if (!work.IsCompleted())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(work.IsCompleted());
    EXPECT_NE(work.GetResult(), mainThread);
    EXPECT_EQ(continuation.GetResult(), mainThread);
}

TEST_F(SchedulerTest, ThreadPoolExceptionComesBackThroughTheTask) {
    std::atomic<bool> ran{false};
    // The return type is spelled out because a body that only throws would be deduced as void,
    // giving a Task<void>.
    auto work = RunOnThreadPool([&ran]() -> int {
        ran = true;
        throw std::runtime_error("worker failed");
    });
    auto voidWork = RunOnThreadPool([] {});
    for (int i = 0; i < 2000 && !(work.IsCompleted() && voidWork.IsCompleted()); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Frame();
    }
    ASSERT_TRUE(work.IsFaulted());
    EXPECT_EQ(DescribeException(work.Exception()), "worker failed");
    EXPECT_TRUE(voidWork.IsCompletedSuccessfully());
}

// A scripted frame waits for the pool: every job queued or running has ended when the wait says so,
// a job that does not end within the bound is reported, and the results still arrive in a Tick.
TEST_F(SchedulerTest, WaitingForThePoolEndsWhenEveryJobHasEndedOrTheBoundPassed) {
    EXPECT_TRUE(s.WaitForThreadPool(0)) << "no pool yet";
    std::atomic<int> ended{0};
    std::vector<Task<void>> jobs;
    for (int i = 0; i < 12; ++i)
        jobs.push_back(s.RunOnThreadPool([&ended] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ++ended;
        }));
    // Two workers need about 30 ms for twelve 5 ms jobs; the 30 s bound leaves room for a loaded
    // machine.
    ASSERT_TRUE(s.WaitForThreadPool(30));
    EXPECT_EQ(ended.load(), 12);
    // One Tick is enough: each job posts its result before it counts as ended, and RunPosted
    // empties the whole queue.
    Frame();
    for (auto& job : jobs)
        EXPECT_TRUE(job.IsCompletedSuccessfully());

    std::atomic<bool> release{false};
    auto stuck = s.RunOnThreadPool([&release] {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_FALSE(s.WaitForThreadPool(0.05)) << "a job still running";
    // Without this the job would never end, and destroying the pool, which joins its workers,
    // would hang.
    release = true;
    EXPECT_TRUE(s.WaitForThreadPool(30));
    Frame();
    EXPECT_TRUE(stuck.IsCompletedSuccessfully());
}

TEST(SchedulerLifetimeTest, DestroyingTheSchedulerJoinsThePoolAndFreesTheWaiters) {
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    bool waiterDestroyed = false;
    Task<int> work;
    {
        Scheduler s(1);
        work = s.RunOnThreadPool([&] {
            started = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            finished = true;
            return 1;
        });
        [](Task<int> t, bool* flag) -> Task<void> {
            FrameGuard guard(flag);
            co_await t;
        }(work, &waiterDestroyed)
                                           .Forget();
        // The job has to be running before the scheduler goes: one still queued would be dropped
        // and `finished` would stay false.
        while (!started)
            std::this_thread::yield();
    }
    EXPECT_TRUE(finished) << "the worker was joined";
    EXPECT_TRUE(waiterDestroyed);
    // The worker did post its value, but no Tick ran it; the destructor dropped it, so the task
    // was abandoned, not completed.
    EXPECT_FALSE(work.IsCompleted());
}

// --- posting ---

TEST_F(SchedulerTest, PostedWorkRunsAtTheNextTickAndAFailureDoesNotStopTheRest) {
    std::vector<int> log;
    std::thread other([&] { s.Post([&log] { log.push_back(1); }); });
    other.join();
    s.Post([] { throw std::runtime_error("posted failure"); });
    s.Post([&log] { log.push_back(2); });
    EXPECT_TRUE(log.empty());
    EXPECT_NO_THROW(Frame());
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_EQ(unhandled.messages, (std::vector<std::string>{"posted failure"}));
}

// --- abandonment and lifetimes ---

namespace {

Task<void> Leaf(bool* destroyed) {
    FrameGuard guard(destroyed);
    co_await Delay(100);
}

Task<void> Middle(bool* leafDestroyed, bool* destroyed) {
    FrameGuard guard(destroyed);
    co_await Leaf(leafDestroyed);
}

Task<void> Top(bool* leaf, bool* middle, bool* destroyed) {
    FrameGuard guard(destroyed);
    std::vector<Task<void>> both;
    both.push_back(Middle(leaf, middle));
    // Its predicate never holds, so WhenAll has a second wait to be freed along with the delay.
    both.push_back([]() -> Task<void> { co_await WaitUntil([] { return false; }); }());
    co_await WhenAll(std::move(both));
}

// A component-like owner: its coroutine touches the owner after each wait, and the owner cancels
// its token when it goes.
class Owner {
public:
    explicit Owner(int* ticks) : ticks_(ticks) {}
    // Makes the pending delay throw at the next Tick, so Run leaves its loop without touching the
    // members that are gone by then.
    ~Owner() { lifetime_.Cancel(); }
    Task<void> Run() {
        for (;;) {
            co_await Delay(1.0, false, lifetime_.Token());
            ++count_;
            ++*ticks_;
        }
    }

private:
    CancellationTokenSource lifetime_;
    int* ticks_;
    int count_ = 0;
};

} // namespace

TEST(SchedulerLifetimeTest, DestroyingTheSchedulerFreesAChainAbandonedMidway) {
    UnhandledRecorder unhandled;
    bool leaf = false, middle = false, top = false;
    Task<void> held;
    {
        Scheduler s(1);
        held = Top(&leaf, &middle, &top);
        s.Tick(1, 1);
        EXPECT_FALSE(leaf || middle || top);
    }
    EXPECT_TRUE(leaf);
    EXPECT_TRUE(middle);
    EXPECT_TRUE(top);
    // Holding the task does not complete it: the coroutines were destroyed at their waits, so
    // there is neither a result nor a failure to report.
    EXPECT_FALSE(held.IsCompleted());
    EXPECT_TRUE(unhandled.messages.empty());
}

TEST(SchedulerLifetimeTest, OwnerDestroyedWhileItsCoroutineWaitsOnACancellableDelay) {
    UnhandledRecorder unhandled;
    Scheduler s(1);
    int ticks = 0;
    auto owner = std::make_unique<Owner>(&ticks);
    auto run = owner->Run();
    s.Tick(1, 1);
    // The second delay began at 1 and is due at 2; this takes the clock to 1.5, and the last Tick
    // takes it to 2.5.
    s.Tick(0.5, 0.5);
    EXPECT_EQ(ticks, 1);
    owner.reset();
    s.Tick(1, 1); // the delay would have ended now; it resumes cancelled instead
    EXPECT_TRUE(run.IsCanceled());
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(s.PendingWaitCount(), 0u);
    EXPECT_TRUE(unhandled.messages.empty());
}

TEST(SchedulerLifetimeTest, TheSchedulerMadeLastIsCurrentUntilItGoes) {
    // A plain test without the fixture, whose scheduler would make this non-null.
    EXPECT_EQ(Scheduler::TryCurrent(), nullptr);
    EXPECT_THROW(Scheduler::Current(), std::logic_error);
    auto a = std::make_unique<Scheduler>(1);
    auto b = std::make_unique<Scheduler>(1);
    EXPECT_EQ(&Scheduler::Current(), b.get());
    // The destructor removes `a` by its address, so `b`, at the end of the list, stays current.
    a.reset(); // out of order
    EXPECT_EQ(&Scheduler::Current(), b.get());
    b.reset();
    EXPECT_EQ(Scheduler::TryCurrent(), nullptr);
}
