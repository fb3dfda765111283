#pragma once
// BaseKeyFetcher: reads values one key at a time for its callers, but gathers the keys asked for
// within `fetchDelay` seconds of scaled time into one backend request of at most
// MaximumKeysInRequest keys with equal parameters. Equal keys share one slot; every waiter is
// completed: with the value, with none when the backend lacks the key, or with the batch's failure.
// At most one request is in flight; keys asked meanwhile go into the next batch.

#include "game/Network/Error/NetworkErrors.h"
#include "game/Telemetry/IBackend.h"
#include "game/Util/ITimeSource.h"
#include "platform/Async/Task.h"
#include "platform/DI/Interfaces.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Orvane::Tessary::PlayFabServices {

template <typename TParams, typename TResult>
class BaseKeyFetcher : public Platform::DI::ITickable,
                       public std::enable_shared_from_this<BaseKeyFetcher<TParams, TResult>> {
public:
    struct Entry {
        std::string Key;
        TParams Params;
        bool operator==(const Entry&) const = default;
    };
    using Waiter = Platform::Async::CompletionSource<std::optional<TResult>>;
    // Entries in the order they were first asked for.
    using RequestList = std::vector<std::pair<Entry, std::vector<Waiter>>>;

    void Tick() override {
        if (fetchWaiting_ && nextFetchTime_ > 0)
            nextFetchTime_ -= timeSource_->DeltaTime();
        if (nextFetchTime_ > 0 || !fetchWaiting_ || fetchOutstanding_)
            return;
        FetchData(this->shared_from_this()).Forget();
    }

    virtual int MaximumKeysInRequest() const = 0;
    virtual Platform::Async::Task<std::map<std::string, TResult>> ActualFetcher(std::vector<std::string> keys,
                                                                                TParams params) = 0;

    bool IsIdle() const { return !fetchWaiting_ && !fetchOutstanding_; }

protected:
    BaseKeyFetcher(float fetchDelay, std::shared_ptr<Telemetry::IBackend> telemetry,
                   std::shared_ptr<Util::ITimeSource> timeSource)
        : fetchDelay_(fetchDelay), telemetry_(std::move(telemetry)), timeSource_(std::move(timeSource)) {}

    Platform::Async::Task<std::optional<TResult>> RequestKeyInternal(std::string key, TParams params) {
        Entry entry{std::move(key), std::move(params)};
        auto& waiters = FindOrAdd(currentRequests_, entry);
        waiters.emplace_back();
        auto task = waiters.back().Task();
        if (!fetchWaiting_) {
            fetchWaiting_ = true;
            nextFetchTime_ = fetchDelay_;
        }
        return task;
    }

private:
    static std::vector<Waiter>& FindOrAdd(RequestList& list, const Entry& entry) {
        for (auto& [e, w] : list)
            if (e == entry)
                return w;
        list.emplace_back(entry, std::vector<Waiter>{});
        return list.back().second;
    }

    static Platform::Async::Task<void> FetchData(std::shared_ptr<BaseKeyFetcher> self) {
        self->fetchOutstanding_ = true;
        self->fetchWaiting_ = false;
        std::swap(self->currentRequests_, self->nextRequests_);
        self->AssembleKeys();
        std::exception_ptr failure;
        try {
            auto result = co_await self->ActualFetcher(self->currentKeyList_, self->currentParams_);
            self->CompleteTasks(result);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // Whatever the failure, every waiter of the batch learns of it and the fetcher goes on.
            try {
                std::rethrow_exception(failure);
            } catch (const Network::Error::Base&) {
            } catch (...) {
                self->telemetry_->LogException(failure);
            }
            auto batch = std::move(self->nextRequests_);
            self->nextRequests_.clear();
            for (auto& [entry, waiters] : batch)
                for (auto& w : waiters)
                    w.TrySetException(failure);
        }
        self->currentKeyList_.clear();
        self->nextRequests_.clear();
        self->fetchOutstanding_ = false;
    }

    void AssembleKeys() {
        RequestList batch;
        int taken = 0;
        bool first = true;
        for (auto& [entry, waiters] : nextRequests_) {
            if (first) {
                currentParams_ = entry.Params;
                first = false;
            }
            if (entry.Params == currentParams_ && taken < MaximumKeysInRequest()) {
                currentKeyList_.push_back(entry.Key);
                ++taken;
                batch.emplace_back(std::move(entry), std::move(waiters));
                continue;
            }
            fetchWaiting_ = true;
            auto& into = FindOrAdd(currentRequests_, entry);
            for (auto& w : waiters)
                into.push_back(std::move(w));
        }
        nextRequests_ = std::move(batch);
    }

    void CompleteTasks(const std::map<std::string, TResult>& result) {
        for (const auto& [key, value] : result) {
            Entry entry{key, currentParams_};
            auto it = std::find_if(nextRequests_.begin(), nextRequests_.end(),
                                   [&](const auto& p) { return p.first == entry; });
            if (it == nextRequests_.end()) {
                telemetry_->LogMessage(
                    fmt::format("Got result for key {0} with parameters {1} but no task sources", key,
                                currentParams_.ToString()),
                    Telemetry::LogLevel::Error);
                continue;
            }
            auto waiters = std::move(it->second);
            nextRequests_.erase(it);
            for (auto& w : waiters)
                w.TrySetResult(std::optional<TResult>(value));
        }
        auto missing = std::move(nextRequests_);
        nextRequests_.clear();
        for (auto& [entry, waiters] : missing)
            for (auto& w : waiters)
                w.TrySetResult(std::optional<TResult>());
    }

    // The names read backwards at first sight: currentRequests_ collects what was asked for since
    // the last fetch started, nextRequests_ is the batch being fetched now.
    RequestList currentRequests_;
    RequestList nextRequests_;
    TParams currentParams_{};
    std::vector<std::string> currentKeyList_;
    float fetchDelay_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<Util::ITimeSource> timeSource_;
    bool fetchOutstanding_ = false;
    bool fetchWaiting_ = false;
    float nextFetchTime_ = -1;
};

} // namespace Orvane::Tessary::PlayFabServices
