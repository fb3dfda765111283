/*
 * Checks the coroutine tasks and completion sources of Task.h by running small coroutines and
 * looking at their results, logs and reported failures. The helpers suspend either on NextFrame,
 * which the fixture's Frame releases by ticking the scheduler, or on a source that the test
 * completes itself. Completion resumes waiters inside the completing call, so one Frame or one
 * SetResult can finish a whole chain before the next assertion. Failures nobody observed land in
 * the recorder's messages, which tests compare after the last handle has gone. Log vectors and
 * flags are passed as raw pointers and must outlive any coroutine that still writes to them.
 */
#include "platform/Async/AsyncTestSupport.h"
#include "platform/Async/Scheduler.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Platform::Async;
using Platform::Async::Testing::FrameGuard;
using Platform::Async::Testing::UnhandledRecorder;

namespace {

Task<int> AddAfterFrame(int a, int b) {
    co_await NextFrame();
    co_return a + b;
}

Task<int> ThrowsAfterFrame(std::string message) {
    co_await NextFrame();
    throw std::runtime_error(message);
}

Task<void> RecordAround(std::vector<std::string>* log) {
    log->push_back("before");
    co_await NextFrame();
    log->push_back("after");
}

// The tag is logged only after the await returns, so the log shows the order in which waiters
// resumed, not the order in which they were called.
Task<std::string> AwaitAndTag(Task<std::string> task, std::string tag, std::vector<std::string>* order) {
    std::string value = co_await task;
    order->push_back(tag);
    co_return tag + ":" + value;
}

// The frame keeps its own copy of the source while it waits on that source's task. That copy keeps
// the producer guard alive, so dropping the caller's copy does not abandon the wait; the source
// has to be completed for this coroutine to end.
Task<std::string> FromSource(CompletionSource<std::string> source) {
    co_return co_await source.Task();
}

Task<std::string> CatchMessage(Task<int> task) {
    try {
        co_await task;
    } catch (const std::runtime_error& e) {
        co_return std::string("caught ") + e.what();
    }
    co_return std::string("none");
}

// A failure is rethrown by the await itself, so the addition is skipped and the same exception
// becomes this task's own.
Task<int> Outer(std::string message) {
    int v = co_await ThrowsAfterFrame(message);
    co_return v + 1;
}

// The guard sets its flag when the frame goes, whether by finishing or by being destroyed while
// suspended. The second flag tells the two apart, since it is set only if the await returned.
Task<void> WaitOnSource(Task<void> task, bool* destroyed, bool* resumed) {
    FrameGuard guard(destroyed);
    co_await task;
    *resumed = true;
}

Task<void> WaitOnTask(Task<void> task, bool* destroyed) {
    FrameGuard guard(destroyed);
    co_await task;
}

Task<std::unique_ptr<int>> MakeBox(int v) {
    co_await NextFrame();
    co_return std::make_unique<int>(v);
}

// A unique_ptr cannot be copied, so the await moves it out of the shared state. Only one awaiter
// can use such a result.
Task<int> Unbox(Task<std::unique_ptr<int>> box) {
    auto p = co_await box;
    co_return *p;
}

Task<void> ThrowsCancellation() {
    co_await NextFrame();
    throw OperationCanceledException();
}

} // namespace

class TaskTest : public ::testing::Test {
protected:
    Scheduler s{1};
    UnhandledRecorder unhandled;
    void Frame() { s.Tick(0.016, 0.016); }
};

TEST_F(TaskTest, StartsAtOnceAndRunsToItsFirstSuspension) {
    std::vector<std::string> log;
    auto t = RecordAround(&log);
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));
    EXPECT_FALSE(t.IsCompleted());
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(t.IsCompletedSuccessfully());
}

TEST_F(TaskTest, ResultAvailableAfterTheFrameItWaitedFor) {
    auto t = AddAfterFrame(2, 3);
    EXPECT_FALSE(t.IsCompleted());
    EXPECT_THROW(t.GetResult(), std::logic_error);
    Frame();
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.GetResult(), 5);
}

// One Frame is enough for both chains: the innermost throw completes its task, which resumes Outer
// and then CatchMessage in the same call. Reading Exception marks the uncaught failure as
// observed, and the inner tasks were observed by being awaited, so nothing is reported.
TEST_F(TaskTest, ExceptionTravelsThroughEveryAwaitingLevel) {
    auto caught = CatchMessage(Outer("boom"));
    auto uncaught = Outer("bang");
    Frame();
    EXPECT_EQ(caught.GetResult(), "caught boom");
    ASSERT_TRUE(uncaught.IsFaulted());
    EXPECT_FALSE(uncaught.IsCanceled());
    EXPECT_EQ(DescribeException(uncaught.Exception()), "bang");
    EXPECT_THROW(uncaught.GetResult(), std::runtime_error);
    EXPECT_TRUE(unhandled.messages.empty());
}

TEST_F(TaskTest, SeveralAwaitersEachGetTheValueInTheOrderTheyBeganWaiting) {
    CompletionSource<std::string> source;
    std::vector<std::string> order;
    auto shared = source.Task();
    auto a = AwaitAndTag(shared, "a", &order);
    auto b = AwaitAndTag(shared, "b", &order);
    auto c = AwaitAndTag(shared, "c", &order);
    // Resumes a, b and c before returning, so no Frame is needed. Each takes a copy, which leaves
    // the value intact for the later GetResult on the shared task.
    source.SetResult(std::string("long enough to not fit a small string buffer"));
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(a.GetResult(), "a:long enough to not fit a small string buffer");
    EXPECT_EQ(c.GetResult(), "c:long enough to not fit a small string buffer");
    EXPECT_EQ(shared.GetResult(), "long enough to not fit a small string buffer");
}

TEST_F(TaskTest, AwaitingACompletedTaskContinuesWithoutSuspending) {
    auto done = Task<std::string>::FromResult("ready");
    std::vector<std::string> order;
    auto t = AwaitAndTag(done, "x", &order);
    EXPECT_EQ(t.GetResult(), "x:ready");
}

TEST_F(TaskTest, MoveOnlyResultsReachTheirAwaiter) {
    auto t = Unbox(MakeBox(42));
    Frame();
    EXPECT_EQ(t.GetResult(), 42);
}

TEST_F(TaskTest, OnCompletedRunsAtOnceWhenDoneElseBeforeAwaiters) {
    std::vector<std::string> log;
    Task<void>::CompletedTask().OnCompleted([&] { log.push_back("immediate"); });
    EXPECT_EQ(log, (std::vector<std::string>{"immediate"}));

    CompletionSource<std::string> source;
    // Begins waiting before the callbacks are added, yet is logged last, because callbacks run
    // ahead of awaiters whatever the order of registration.
    auto awaiter = AwaitAndTag(source.Task(), "awaiter", &log);
    source.Task().OnCompleted([&] { log.push_back("callback"); });
    source.Task().OnCompleted([] { throw std::runtime_error("bad callback"); });
    source.Task().OnCompleted([&] { log.push_back("callback 2"); });
    source.SetResult(std::string("v"));
    EXPECT_EQ(log, (std::vector<std::string>{"immediate", "callback", "callback 2", "awaiter"}));
    EXPECT_EQ(unhandled.messages, (std::vector<std::string>{"bad callback"}));
}

TEST_F(TaskTest, EmptyTaskCannotBeAwaited) {
    Task<int> empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.IsCompleted());
    // The operator itself throws, so it can be called directly without a coroutine around it.
    EXPECT_THROW((void)empty.operator co_await(), std::logic_error);
}

// --- reporting of failures nobody observed ---

TEST_F(TaskTest, ForgottenFailureIsReportedExactlyOnce) {
    // Nothing is reported yet, as the suspended coroutine's promise still holds the state. When
    // the frame ends, the final awaiter holds the last reference, and releasing it reports the
    // failure. The second Frame shows that it is not repeated.
    ThrowsAfterFrame("lost").Forget();
    EXPECT_TRUE(unhandled.messages.empty());
    Frame();
    Frame();
    EXPECT_EQ(unhandled.messages, (std::vector<std::string>{"lost"}));
}

TEST_F(TaskTest, FailureThrownBeforeTheFirstSuspensionIsReportedWhenForgotten) {
    auto t = []() -> Task<void> {
        throw std::runtime_error("early");
        // Never reached, but its presence makes the lambda a coroutine. Without it the exception
        // would go straight to the caller instead of into the task.
        co_return;
    }();
    EXPECT_TRUE(t.IsFaulted());
    t.Forget();
    EXPECT_EQ(unhandled.messages, (std::vector<std::string>{"early"}));
}

TEST_F(TaskTest, CancellationIsNeverReported) {
    ThrowsCancellation().Forget();
    {
        CompletionSource<int> source;
        auto t = source.Task();
        source.TrySetCanceled();
        // IsCanceled does not mark the exception as observed, so the silence checked below comes
        // from the cancellation test in the state's destructor.
        EXPECT_TRUE(t.IsCanceled());
    }
    Frame();
    EXPECT_TRUE(unhandled.messages.empty());
}

TEST_F(TaskTest, UnobservedFailureIsReportedWhenTheLastHandleGoes) {
    {
        auto t = ThrowsAfterFrame("unseen");
        auto copy = t;
        Frame();
        // IsFaulted only looks at the state and leaves the failure unobserved, so it is still
        // reported once the copy goes at the end of the block.
        EXPECT_TRUE(t.IsFaulted());
        t = Task<int>();
        EXPECT_TRUE(unhandled.messages.empty()) << "a copy still holds it";
    }
    EXPECT_EQ(unhandled.messages, (std::vector<std::string>{"unseen"}));
}

// Covers the three ways to observe a failure: awaiting the task, calling GetResult and calling
// Exception.
TEST_F(TaskTest, ObservedFailureIsNotReported) {
    {
        auto awaited = CatchMessage(ThrowsAfterFrame("awaited"));
        auto read = ThrowsAfterFrame("read");
        auto inspected = ThrowsAfterFrame("inspected");
        Frame();
        EXPECT_THROW(read.GetResult(), std::runtime_error);
        EXPECT_NE(inspected.Exception(), nullptr);
    }
    EXPECT_TRUE(unhandled.messages.empty());
}

// The handler is called from a destructor, which is implicitly noexcept. An exception leaving it
// would end the process, so the state has to swallow it there.
TEST_F(TaskTest, AThrowingHandlerDoesNotEscapeTheTaskDestructor) {
    SetUnhandledExceptionHandler([](std::exception_ptr) { throw std::runtime_error("handler failed"); });
    ThrowsAfterFrame("x").Forget();
    EXPECT_NO_THROW(Frame());
}

// --- CompletionSource ---

TEST_F(TaskTest, CompletionSourceCompletesOnce) {
    CompletionSource<int> source;
    auto t = source.Task();
    EXPECT_FALSE(source.IsCompleted());
    source.SetResult(1);
    EXPECT_TRUE(source.IsCompleted());
    EXPECT_FALSE(source.TrySetResult(2));
    EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(std::runtime_error("late"))));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_THROW(source.SetResult(3), std::logic_error);
    EXPECT_THROW(source.SetException(std::make_exception_ptr(std::runtime_error("late"))), std::logic_error);
    EXPECT_EQ(t.GetResult(), 1);
}

TEST_F(TaskTest, CompletionSourceFailureAndCancellationReachAwaiters) {
    CompletionSource<std::string> failing;
    CompletionSource<void> cancelled;
    auto f = FromSource(failing);
    auto c = cancelled.Task();
    EXPECT_TRUE(failing.TrySetException(std::make_exception_ptr(std::runtime_error("nope"))));
    EXPECT_TRUE(cancelled.TrySetCanceled());
    EXPECT_TRUE(f.IsFaulted());
    EXPECT_EQ(DescribeException(f.Exception()), "nope");
    EXPECT_TRUE(c.IsCanceled());
    EXPECT_THROW(c.GetResult(), OperationCanceledException);
    // The null check comes before the completed check, so this throws even though the source has
    // already completed, where a real exception would just return false.
    EXPECT_THROW(failing.TrySetException(nullptr), std::invalid_argument);
}

TEST_F(TaskTest, CopiesOfASourceShareOneTask) {
    CompletionSource<int> source;
    auto copy = source;
    auto t = source.Task();
    copy.SetResult(7);
    EXPECT_TRUE(source.IsCompleted());
    EXPECT_EQ(t.GetResult(), 7);
}

TEST_F(TaskTest, DroppedSourceFreesItsWaitersWithoutResumingThem) {
    bool destroyed = false;
    bool resumed = false;
    Task<void> waiter;
    {
        CompletionSource<void> source;
        auto copy = source;
        waiter = WaitOnSource(source.Task(), &destroyed, &resumed);
        EXPECT_FALSE(destroyed);
    }
    // Both copies share one producer guard, so only the second to go abandons the state. That
    // destroys the waiting frame, whose own task then stays incomplete and holds no exception to
    // report.
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(waiter.IsCompleted());
    EXPECT_TRUE(unhandled.messages.empty());
}

TEST_F(TaskTest, AbandoningFreesAWholeChainOfWaiters) {
    bool innerDestroyed = false;
    bool middleDestroyed = false;
    bool outerDestroyed = false;
    {
        CompletionSource<void> source;
        bool resumed = false;
        auto inner = WaitOnSource(source.Task(), &innerDestroyed, &resumed);
        auto middle = WaitOnTask(inner, &middleDestroyed);
        // Forgetting the outer task does not free its frame, which stays registered as a waiter on
        // the middle one. When the source goes, destroying the inner frame releases its promise,
        // which abandons the middle frame, and that in turn the outer one.
        WaitOnTask(middle, &outerDestroyed).Forget();
    }
    EXPECT_TRUE(innerDestroyed);
    EXPECT_TRUE(middleDestroyed);
    EXPECT_TRUE(outerDestroyed);
}

namespace {
Task<size_t> AwaitTemporaries(CompletionSource<std::string> source, std::vector<std::string>* order) {
    // The string argument and the task are temporaries of the full expression, held across the
    // suspension; a double destruction or an early one shows under AddressSanitizer.
    std::string a = co_await AwaitAndTag(source.Task(), std::string(40, 'x'), order);
    // Does not suspend: the inner task is already complete, so AwaitAndTag has run to its end
    // before this await checks it.
    std::string b = co_await AwaitAndTag(Task<std::string>::FromResult(std::string(50, 'y')), "t", order);
    co_return a.size() + b.size();
}
} // namespace

TEST_F(TaskTest, TemporariesInAwaitExpressionsLiveAcrossTheSuspension) {
    CompletionSource<std::string> source;
    std::vector<std::string> order;
    auto t = AwaitTemporaries(source, &order);
    source.SetResult(std::string(30, 'z'));
    ASSERT_TRUE(t.IsCompleted());
    // The first string is the 40-character tag, a colon and the 30-character value, 71 in all; the
    // second is "t", a colon and 50 characters, 52 in all. The total is 123.
    EXPECT_EQ(t.GetResult(), (40 + 1 + 30) + (1 + 1 + 50));
}
