#pragma once
// PlayFabWrappers::Base<T>: one backend operation, used once. The caller sets its fields, starts it
// with Run (or joins it onto an identical call with UseResultFromOtherInvocation) and awaits it.
// `Task` and `LoopTask` always end together and in the same state; feature clients await
// `LoopTask`, the login service `Task`. Nothing is retried and nothing times out here.
//
// IRequest is the same wrapper seen without its result type, as the request cache keeps it.

#include "game/Network/Error/NetworkErrors.h"
#include "platform/Async/Task.h"

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace Orvane::Tessary::PlayFabWrappers {

class IRequest {
public:
    virtual ~IRequest() = default;
    virtual void Run() = 0;
    // Finishes with the outcome of `other`, which must be a wrapper of the same kind.
    virtual void UseResultFrom(const std::shared_ptr<IRequest>& other) = 0;
    // Ends when LoopTask ends (failing when it fails).
    virtual Platform::Async::Task<void> LoopCompletion() const = 0;
    virtual bool HasError() const = 0;
};

template <typename T>
class Base : public IRequest, public std::enable_shared_from_this<Base<T>> {
public:
    using ResultType = T;

    Platform::Async::Task<T> Task() const { return task_.Task(); }
    Platform::Async::Task<T> LoopTask() const { return loopTask_.Task(); }

    // Set when the operation failed or the backend reported an error.
    bool IsError = false;

    void Run() override = 0;

    // Starts copying `other`'s outcome into this wrapper without awaiting it; this wrapper never
    // runs its own operation. When `other` has already finished, the copy happens at once.
    void UseResultFromOtherInvocation(std::shared_ptr<Base<T>> other) {
        Join(this->shared_from_this(), std::move(other)).Forget();
    }

    void UseResultFrom(const std::shared_ptr<IRequest>& other) override {
        auto typed = std::dynamic_pointer_cast<Base<T>>(other);
        if (!typed)
            throw std::logic_error("UseResultFromOtherInvocation with a wrapper of another kind");
        UseResultFromOtherInvocation(std::move(typed));
    }

    Platform::Async::Task<void> LoopCompletion() const override { return AwaitDiscarding(LoopTask()); }
    bool HasError() const override { return IsError; }

protected:
    Base() = default;

    void Complete(const T& value) {
        task_.TrySetResult(value);
        loopTask_.TrySetResult(value);
    }
    void CompleteTaskOnly(const T& value) { task_.TrySetResult(value); }
    // Runs the client call of `Run`. A client that throws instead of answering through a callback
    // fails this wrapper with a network error, so nothing waits for it (nor joins it) for ever.
    template <typename F>
    void StartClientCall(F&& call) {
        try {
            call();
        } catch (...) {
            IsError = true;
            Fail(std::make_exception_ptr(
                Network::Error::Generic("the backend client failed inside the call: " +
                                            Platform::Async::DescribeException(std::current_exception()),
                                        std::current_exception())));
        }
    }
    // Both awaitables fail. The failure reaches whoever awaits either; one side left unawaited is
    // not reported again as unobserved.
    void Fail(std::exception_ptr error) {
        task_.TrySetException(error);
        loopTask_.TrySetException(error);
        (void)task_.Task().Exception();
        (void)loopTask_.Task().Exception();
    }

private:
    static Platform::Async::Task<void> Join(std::shared_ptr<Base<T>> self, std::shared_ptr<Base<T>> other) {
        std::exception_ptr failure;
        std::optional<T> result;
        try {
            co_await other->Task();
            result.emplace(co_await other->LoopTask());
        } catch (...) {
            failure = std::current_exception();
        }
        self->IsError = other->IsError;
        if (failure)
            self->Fail(failure);
        else
            self->Complete(*result);
    }
    static Platform::Async::Task<void> AwaitDiscarding(Platform::Async::Task<T> task) { co_await task; }

    Platform::Async::CompletionSource<T> task_;
    Platform::Async::CompletionSource<T> loopTask_;
};

} // namespace Orvane::Tessary::PlayFabWrappers
