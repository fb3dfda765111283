#pragma once
// How the local title's operations reply: every call goes Begin, then its work, then Finish, in the
// calling function; Finish delivers the reply through the current Async::Scheduler. Only the local
// title's own files include this header.

#include "platform/Backend/LocalTitle.h"

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace Platform::Backend::LocalTitleDetail {

using DataPtr = std::shared_ptr<LocalTitle::Data>;

// A callback's own failure ends that callback, never the frame.
void Contain(const std::function<void()>& callback);

// Records the call (the log keeps the latest calls only) and returns the scripted failure for it,
// if any.
std::optional<Error> Begin(LocalTitle::Data& d, const std::string& op, std::string body = {},
                           std::string functionName = {});

// The half of Finish that does not depend on the result's type: `succeed` is given the custom data
// and answers the caller when there is no failure.
void Deliver(const DataPtr& data, const std::string& op, std::optional<Error> failure,
             std::function<void(const std::any& customData)> succeed, ErrorCallback onError,
             std::any customData, std::function<void(LocalTitle::Data&)> afterDelivery);

// Delivers an outcome: `afterDelivery` runs on the title's data just before a successful reply.
// A call that changed the title writes the file first; when that fails, this call fails with an
// internal error (the change stays in memory and goes with the next write). Reads never write.
template <typename R>
void Finish(const DataPtr& data, const std::string& op, std::variant<R, Error> outcome,
            ResultCallback<R> onResult, ErrorCallback onError, std::any customData,
            std::function<void(LocalTitle::Data&)> afterDelivery = {}) {
    std::optional<Error> failure;
    std::function<void(const std::any&)> succeed;
    if (auto* error = std::get_if<Error>(&outcome)) {
        failure = std::move(*error);
    } else {
        succeed = [result = std::move(std::get<R>(outcome)),
                   onResult = std::move(onResult)](const std::any& customData) mutable {
            result.CustomData = customData;
            if (onResult)
                Contain([&] { onResult(result); });
        };
    }
    Deliver(data, op, std::move(failure), std::move(succeed), std::move(onError), std::move(customData),
            std::move(afterDelivery));
}

// Runs `compute` unless a failure is scripted; an exception of `compute` becomes an internal error.
template <typename R, typename F>
std::variant<R, Error> Compute(LocalTitle::Data& d, const std::string& op, F&& compute) {
    if (auto scripted = Begin(d, op))
        return *scripted;
    try {
        return compute();
    } catch (const std::exception& e) {
        return MakeError(ErrorCodes::InternalServerError, e.what(), 500);
    }
}

} // namespace Platform::Backend::LocalTitleDetail
