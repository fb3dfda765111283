#pragma once
// Task<T>: an eagerly started coroutine, or the consumer side of a CompletionSource<T>.
//
// - A coroutine returning Task<T> runs at once, up to its first suspension.
// - Everything here runs on the main thread; the only way off it is RunOnThreadPool (Scheduler.h),
//   whose result is handed back on the main thread.
// - Any number of awaiters may await one Task; they resume in the order they began waiting, after
//   the OnCompleted callbacks. Each awaiter gets its own copy of the result (a move-only result
//   is moved to its one awaiter).
// - An exception thrown in a task is rethrown to each awaiter. One that nobody observed (awaited,
//   GetResult, Exception) is passed to the unhandled-exception handler when the last reference to
//   the task goes away, so it is never lost. Cancellation (OperationCanceledException) is not reported.
// - A task that can never complete (its coroutine frame was destroyed while suspended, or every
//   CompletionSource for it was dropped) destroys the coroutines waiting for it, so abandoned
//   chains free their frames instead of leaking or resuming into freed objects. Its OnCompleted
//   callbacks are dropped unrun.
//
// Coroutine lambdas must not capture: the lambda object may be gone when the coroutine resumes.
// Pass what they need as parameters.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform::Async {

template <typename T = void>
class Task;
template <typename T = void>
class CompletionSource;

// Raised into an awaiter whose wait was cancelled through a CancellationToken.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
    explicit OperationCanceledException(const std::string& what) : std::runtime_error(what) {}
};

bool IsCancellation(const std::exception_ptr& e);

// Receives exceptions that no awaiter observed. The default writes them to standard error;
// the game installs one that reports them to crash telemetry.
using UnhandledExceptionHandler = std::function<void(std::exception_ptr)>;
void SetUnhandledExceptionHandler(UnhandledExceptionHandler handler);
void ReportUnhandledException(std::exception_ptr e);
// Text of an exception for logs ("" for none).
std::string DescribeException(const std::exception_ptr& e);

namespace Detail {

struct StateBase {
    bool completed = false;
    bool observed = false;
    int producers = 0;
    std::exception_ptr exception;
    std::vector<std::coroutine_handle<>> continuations;
    std::vector<std::function<void()>> callbacks;

    StateBase() = default;
    StateBase(const StateBase&) = delete;
    StateBase& operator=(const StateBase&) = delete;
    ~StateBase() {
        if (!exception || observed)
            return;
        try {
            if (!IsCancellation(exception))
                ReportUnhandledException(exception);
        } catch (...) {
            // A failing handler must not take the process down from a destructor.
        }
    }

    // Runs callbacks, then resumes awaiters, in the order they were added. A callback that throws is
    // reported and does not stop the others.
    void RunContinuations() {
        auto callbacksNow = std::move(callbacks);
        auto waiting = std::move(continuations);
        callbacks.clear();
        continuations.clear();
        for (auto& cb : callbacksNow) {
            try {
                cb();
            } catch (...) {
                ReportUnhandledException(std::current_exception());
            }
        }
        for (auto h : waiting)
            h.resume();
    }

    // The task will never complete: free whoever waits for it. Its callbacks are dropped unrun.
    void Abandon() {
        auto waiting = std::move(continuations);
        continuations.clear();
        callbacks.clear();
        for (auto h : waiting)
            h.destroy();
    }

    void RethrowIfFaulted() {
        observed = true;
        if (exception)
            std::rethrow_exception(exception);
    }
};

template <typename T>
struct State : StateBase {
    std::optional<T> value;
};

template <>
struct State<void> : StateBase {};

// The value of a completed task for one consumer: a copy when T can be copied (other awaiters
// may still want it), else moved out (a move-only result has one consumer).
template <typename T>
T TakeValue(State<T>& state) {
    if constexpr (std::is_copy_constructible_v<T>)
        return *state.value;
    else
        return std::move(*state.value);
}

template <typename T>
struct CompletionAwaiter;

// Held by every producer of a state (the coroutine promise, or the copies of a CompletionSource).
// When the last producer goes away before completion, the state is abandoned.
template <typename T>
struct ProducerGuard {
    std::shared_ptr<State<T>> state;
    explicit ProducerGuard(std::shared_ptr<State<T>> s) : state(std::move(s)) { ++state->producers; }
    ProducerGuard(const ProducerGuard&) = delete;
    ProducerGuard& operator=(const ProducerGuard&) = delete;
    ~ProducerGuard() {
        if (--state->producers == 0 && !state->completed)
            state->Abandon();
    }
};

template <typename T>
struct PromiseBase {
    std::shared_ptr<State<T>> state = std::make_shared<State<T>>();
    ProducerGuard<T> guard{state};

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <typename Promise>
        void await_suspend(std::coroutine_handle<Promise> h) noexcept {
            auto st = h.promise().state; // keep the state alive past the frame
            st->completed = true;
            h.destroy();
            st->RunContinuations();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state->exception = std::current_exception(); }
};

template <typename T>
struct Promise : PromiseBase<T> {
    Task<T> get_return_object();
    template <typename U = T>
    requires std::is_convertible_v<U&&, T>
    void return_value(U&& v) { this->state->value.emplace(std::forward<U>(v)); }
};

template <>
struct Promise<void> : PromiseBase<void> {
    Task<void> get_return_object();
    void return_void() noexcept {}
};

} // namespace Detail

template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = Detail::Promise<T>;
    using ValueType = T;

    Task() = default;
    explicit Task(std::shared_ptr<Detail::State<T>> state) : state_(std::move(state)) {}

    // An already completed task.
    template <typename U = T>
    requires(!std::is_void_v<U>) static Task FromResult(U value) {
        auto st = std::make_shared<Detail::State<T>>();
        st->value.emplace(std::move(value));
        st->completed = true;
        return Task(st);
    }
    static Task CompletedTask() requires std::is_void_v<T> {
        auto st = std::make_shared<Detail::State<T>>();
        st->completed = true;
        return Task(st);
    }
    static Task FromException(std::exception_ptr e) {
        auto st = std::make_shared<Detail::State<T>>();
        st->exception = std::move(e);
        st->completed = true;
        return Task(st);
    }

    bool IsValid() const { return static_cast<bool>(state_); }
    bool IsCompleted() const { return state_ && state_->completed; }
    bool IsFaulted() const { return IsCompleted() && state_->exception != nullptr; }
    bool IsCanceled() const { return IsFaulted() && IsCancellation(state_->exception); }
    bool IsCompletedSuccessfully() const { return IsCompleted() && !state_->exception; }

    // The exception of a faulted task (marks it observed), or null.
    std::exception_ptr Exception() const {
        if (!state_)
            return nullptr;
        state_->observed = true;
        return state_->exception;
    }

    // Result of a completed task; rethrows its exception. Throws std::logic_error when not completed.
    decltype(auto) GetResult() const {
        if (!IsCompleted())
            throw std::logic_error("Task::GetResult on a task that has not completed");
        state_->RethrowIfFaulted();
        if constexpr (!std::is_void_v<T>)
            return static_cast<const T&>(*state_->value);
    }

    // Calls `callback` on the main thread when the task completes (at once if it already has).
    void OnCompleted(std::function<void()> callback) const {
        if (!state_)
            return;
        if (state_->completed)
            callback();
        else
            state_->callbacks.push_back(std::move(callback));
    }

    // Lets the task run on without a holder; a failure is reported, never lost.
    void Forget() { state_.reset(); }

    struct Awaiter {
        std::shared_ptr<Detail::State<T>> state;
        bool await_ready() const noexcept { return state->completed; }
        void await_suspend(std::coroutine_handle<> h) { state->continuations.push_back(h); }
        T await_resume() {
            state->RethrowIfFaulted();
            if constexpr (!std::is_void_v<T>)
                return Detail::TakeValue(*state);
        }
    };
    Awaiter operator co_await() const {
        if (!state_)
            throw std::logic_error("co_await on an empty Task");
        return Awaiter{state_};
    }

private:
    template <typename>
    friend struct Detail::CompletionAwaiter;
    std::shared_ptr<Detail::State<T>> state_;
};

namespace Detail {
// Waits for a task to complete without taking its result or exception (used by WhenAll).
template <typename T>
struct CompletionAwaiter {
    std::shared_ptr<State<T>> state;
    explicit CompletionAwaiter(const Task<T>& task) : state(task.state_) {
        if (!state)
            throw std::logic_error("co_await on an empty Task");
    }
    bool await_ready() const noexcept { return state->completed; }
    void await_suspend(std::coroutine_handle<> h) { state->continuations.push_back(h); }
    void await_resume() const noexcept {}
};
} // namespace Detail

template <typename T>
Task<T> Detail::Promise<T>::get_return_object() {
    return Task<T>(this->state);
}
inline Task<void> Detail::Promise<void>::get_return_object() {
    return Task<void>(this->state);
}

// The producer side of a task completed by hand. Copies share one task. When every copy is gone
// before completion, the task is abandoned (see above).
template <typename T>
class CompletionSource {
public:
    CompletionSource()
        : guard_(std::make_shared<Detail::ProducerGuard<T>>(std::make_shared<Detail::State<T>>())) {}

    Async::Task<T> Task() const { return Async::Task<T>(guard_->state); }
    bool IsCompleted() const { return guard_->state->completed; }

    template <typename U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) {
        auto& st = guard_->state;
        if (st->completed)
            return false;
        st->value.emplace(std::move(value));
        Finish();
        return true;
    }
    bool TrySetResult() requires std::is_void_v<T> {
        if (guard_->state->completed)
            return false;
        Finish();
        return true;
    }
    template <typename... U>
    void SetResult(U&&... value) {
        if (!TrySetResult(std::forward<U>(value)...))
            throw std::logic_error("CompletionSource already completed");
    }
    bool TrySetException(std::exception_ptr e) {
        if (!e)
            throw std::invalid_argument("CompletionSource::TrySetException needs an exception");
        auto& st = guard_->state;
        if (st->completed)
            return false;
        st->exception = std::move(e);
        Finish();
        return true;
    }
    void SetException(std::exception_ptr e) {
        if (!TrySetException(std::move(e)))
            throw std::logic_error("CompletionSource already completed");
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledException())); }

private:
    void Finish() {
        auto st = guard_->state; // continuations may drop this source
        st->completed = true;
        st->RunContinuations();
    }
    std::shared_ptr<Detail::ProducerGuard<T>> guard_;
};

} // namespace Platform::Async
