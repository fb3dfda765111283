#pragma once
// Scheduler: the main thread's queue of due work, advanced once a frame by the frame driver.
//
// Each Tick, in this order: work posted from other threads (and resumptions of cancelled waits),
// then waits for the next frame, then delays whose time has come (scaled and unscaled clocks), then
// WaitUntil predicates. A wait registered during a Tick is first looked at in the next one.
// End-of-frame waits are apart from Tick: RunEndOfFrame, which the frame driver calls at the end of its
// frame, resumes every one registered before it (a wait registered while they resume, or between
// frames, waits for the next end of frame).
// A cancelled wait resumes (throwing OperationCanceledException) at the start of the next Tick,
// never inside CancellationTokenSource::Cancel, so whoever cancels is not re-entered.
// Posted work that throws, and WaitUntil predicates that throw, never escape Tick: the first is
// reported as unhandled, the second is raised into the waiting coroutine.
// The scheduler constructed last (and still alive) is the current one; tests make their own.
// Destroying it joins its worker threads and destroys every coroutine still waiting on it (and,
// through abandoned tasks, every coroutine waiting for those).

#include "platform/Async/Cancellation.h"
#include "platform/Async/Task.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform::Async {

class ThreadPool;

class Scheduler {
public:
    explicit Scheduler(unsigned workerThreads = 0);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The current scheduler; throws std::logic_error when there is none.
    static Scheduler& Current();
    static Scheduler* TryCurrent();

    // Thread-safe: runs `work` on the main thread at the start of the next Tick.
    void Post(std::function<void()> work);

    // Advances the clocks by the frame's deltas and runs what is due.
    void Tick(double scaledDeltaSeconds, double unscaledDeltaSeconds);
    // Runs only the posted work (for a frame driver that wants it before its own updates).
    void RunPosted();
    // Resumes the end-of-frame waits registered so far.
    void RunEndOfFrame();

    double ScaledTime() const { return scaledTime_; }
    double UnscaledTime() const { return unscaledTime_; }
    uint64_t FrameCount() const { return frame_; }
    // Waits (next frame, delay, wait-until) not yet resumed.
    size_t PendingWaitCount() const;

    // Runs `work` on a worker thread; the task completes on the main thread, in a later Tick. Call
    // it from the main thread. `work` must not touch main-thread state.
    template <typename F>
    auto RunOnThreadPool(F work) -> Task<std::invoke_result_t<F>>;
    // Blocks until every job handed to the pool has ended (their results still arrive in a later
    // Tick), or `seconds` passed: false then. What a frame starts on the pool is over before the next
    // frame, as a scripted run needs to play the same whatever the machine's load.
    bool WaitForThreadPool(double seconds);

    // --- used by the awaitables below ---
    struct WaitNode {
        std::coroutine_handle<> handle;
        bool cancelled = false;
        bool done = false;
        double due = 0;
        bool unscaled = false;
        uint64_t registeredFrame = 0;
        std::function<bool()> predicate;
        std::exception_ptr error;
        Subscription cancelRegistration;
    };
    enum class WaitKind { NextFrame, Delay, Until, EndOfFrame };
    void AddWait(const std::shared_ptr<WaitNode>& node, WaitKind kind, const CancellationToken& token);

private:
    void EnqueueWork(std::function<void()> job);
    void ResumeNode(const std::shared_ptr<WaitNode>& node);
    // True when the node is still waiting and was registered before this Tick began.
    bool IsDueForLook(const WaitNode& node) const;

    double scaledTime_ = 0;
    double unscaledTime_ = 0;
    uint64_t frame_ = 0;
    std::vector<std::shared_ptr<WaitNode>> nextFrame_;
    std::vector<std::shared_ptr<WaitNode>> delays_;
    std::vector<std::shared_ptr<WaitNode>> untils_;
    std::vector<std::shared_ptr<WaitNode>> endOfFrame_;
    std::vector<std::shared_ptr<WaitNode>> cancelledResumes_;

    mutable std::mutex postMutex_;
    std::deque<std::function<void()>> posted_;

    unsigned workerCount_;
    std::unique_ptr<ThreadPool> pool_;
};

// --- awaitables ---

struct WaitAwaiter {
    Scheduler::WaitKind kind;
    CancellationToken token;
    double seconds = 0;
    bool unscaled = false;
    std::function<bool()> predicate;
    std::shared_ptr<Scheduler::WaitNode> node;

    bool await_ready() {
        if (token.IsCancellationRequested())
            return true;
        return kind == Scheduler::WaitKind::Until && predicate && predicate();
    }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const {
        if (node && node->error)
            std::rethrow_exception(node->error);
        bool cancelled = node ? node->cancelled : token.IsCancellationRequested();
        if (cancelled)
            throw OperationCanceledException();
    }
};

// Resumes on the next frame.
inline WaitAwaiter NextFrame(CancellationToken token = {}) {
    return WaitAwaiter{Scheduler::WaitKind::NextFrame, std::move(token), 0, false, nullptr, nullptr};
}
// Resumes at the end of this frame, after LateUpdate and the end-of-frame hooks (when the frame is
// finished: popups open after it, captures read it); awaited between frames, at the end of the next.
inline WaitAwaiter WaitForEndOfFrame(CancellationToken token = {}) {
    return WaitAwaiter{Scheduler::WaitKind::EndOfFrame, std::move(token), 0, false, nullptr, nullptr};
}
// Resumes on the first frame at which `seconds` have passed on the scaled clock (or the unscaled
// one). At time scale 0 a scaled delay never ends. A delay of 0 resumes on the next frame.
inline WaitAwaiter Delay(double seconds, bool unscaled = false, CancellationToken token = {}) {
    return WaitAwaiter{Scheduler::WaitKind::Delay, std::move(token), seconds, unscaled, nullptr, nullptr};
}
// Resumes once `predicate` holds: at once if it already does, else on the first frame it does.
inline WaitAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token = {}) {
    return WaitAwaiter{Scheduler::WaitKind::Until, std::move(token), 0, false, std::move(predicate), nullptr};
}

// Completes when every task has completed. The results come in the order of the tasks; when any
// failed, the first failure in that order is rethrown (the others count as observed).
template <typename T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    for (const auto& t : tasks)
        co_await Detail::CompletionAwaiter<T>(t);
    std::exception_ptr first;
    for (const auto& t : tasks)
        if (auto e = t.Exception(); e && !first)
            first = e;
    if (first)
        std::rethrow_exception(first);
    std::vector<T> results;
    results.reserve(tasks.size());
    for (auto& t : tasks)
        results.push_back(co_await t);
    co_return results;
}
Task<void> WhenAll(std::vector<Task<void>> tasks);
template <typename... Ts>
requires(std::is_void_v<Ts>&&...) Task<void> WhenAll(Task<Ts>... tasks) {
    return WhenAll(std::vector<Task<void>>{std::move(tasks)...});
}

// Completes with the index of the first task to complete; when that task failed, its failure is
// rethrown. The other tasks run on; a later failure of theirs is left to their holders (and so is
// reported if nobody observes it). An empty list gives a task failed with std::invalid_argument.
template <typename T>
Task<size_t> WhenAny(std::vector<Task<T>> tasks) {
    if (tasks.empty())
        return Task<size_t>::FromException(
            std::make_exception_ptr(std::invalid_argument("WhenAny needs at least one task")));
    // Only the callbacks hold the source: if every task is abandoned, so is the result.
    CompletionSource<size_t> winner;
    auto result = winner.Task();
    for (size_t i = 0; i < tasks.size(); ++i) {
        tasks[i].OnCompleted([winner, t = tasks[i], i]() mutable {
            if (winner.IsCompleted())
                return;
            if (auto e = t.Exception())
                winner.TrySetException(e);
            else
                winner.TrySetResult(i);
        });
    }
    return result;
}

// The current scheduler's RunOnThreadPool.
template <typename F>
auto RunOnThreadPool(F work) -> Task<std::invoke_result_t<F>> {
    return Scheduler::Current().RunOnThreadPool(std::move(work));
}

template <typename F>
auto Scheduler::RunOnThreadPool(F work) -> Task<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    CompletionSource<R> source;
    auto task = source.Task();
    // The source travels to the worker and back inside posted work, and is only touched or
    // dropped on the main thread.
    auto carrier = std::make_shared<CompletionSource<R>>(std::move(source));
    EnqueueWork([this, carrier, work = std::move(work)]() mutable {
        std::function<void()> finish;
        try {
            if constexpr (std::is_void_v<R>) {
                work();
                finish = [carrier] { carrier->TrySetResult(); };
            } else {
                auto value = std::make_shared<R>(work());
                finish = [carrier, value] { carrier->TrySetResult(std::move(*value)); };
            }
        } catch (...) {
            auto e = std::current_exception();
            finish = [carrier, e] { carrier->TrySetException(e); };
        }
        carrier.reset();
        Post(std::move(finish));
    });
    return task;
}

} // namespace Platform::Async
