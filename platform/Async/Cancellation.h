#pragma once
// CancellationTokenSource / CancellationToken: a one-way cancel signal passed to waits.
// Main thread only. A wait given a token resumes with OperationCanceledException at the next
// frame after Cancel (see Scheduler.h). Dropping a source without cancelling leaves its tokens
// uncancelled for good; an owner whose coroutines touch it after a wait cancels in its destructor.

#include "platform/Async/Task.h"
#include "platform/Core/Event.h"

#include <memory>

namespace Platform::Async {

class CancellationToken {
public:
    // A token that is never cancelled.
    CancellationToken() = default;

    bool IsCancellationRequested() const { return data_ && data_->cancelled; }
    bool CanBeCanceled() const { return static_cast<bool>(data_); }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested())
            throw OperationCanceledException();
    }
    // Calls `callback` when cancelled (at once if already cancelled). Inert for a never-cancelled token.
    [[nodiscard]] Subscription Register(std::function<void()> callback) const;

    static CancellationToken None() { return {}; }

private:
    friend class CancellationTokenSource;
    struct Data {
        bool cancelled = false;
        Event<> cancelledEvent;
    };
    explicit CancellationToken(std::shared_ptr<Data> d) : data_(std::move(d)) {}
    std::shared_ptr<Data> data_;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : data_(std::make_shared<CancellationToken::Data>()) {}
    CancellationToken Token() const { return CancellationToken(data_); }
    bool IsCancellationRequested() const { return data_->cancelled; }
    // Runs the registered callbacks once, in registration order.
    void Cancel();

private:
    std::shared_ptr<CancellationToken::Data> data_;
};

inline Subscription CancellationToken::Register(std::function<void()> callback) const {
    if (!data_)
        return {};
    if (data_->cancelled) {
        callback();
        return {};
    }
    return data_->cancelledEvent.Add([cb = std::move(callback)] { cb(); });
}

inline void CancellationTokenSource::Cancel() {
    if (data_->cancelled)
        return;
    data_->cancelled = true;
    data_->cancelledEvent.Invoke();
    data_->cancelledEvent.Clear();
}

} // namespace Platform::Async
