#pragma once
// CachedRequestService: runs a keyed backend request at most once while it is in flight and keeps
// a successful outcome for a configured time on the unscaled clock. Later requests under the same
// key take over the outcome of the one in flight, or of the stored one, without a backend call.
//
//   RequestConfig     the key and how long a success is kept (0 or less: not kept)
//   IManager          Run (start or join) and ClearCache
//   DefaultManager    the map from key to (cacheUntil, owning wrapper)

#include "game/Network/PlayFabWrappers/Base.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Orvane::Tessary::CachedRequestService {

struct RequestConfig {
    std::string Key;
    float CacheDurationSeconds = 0;
};

class IManager {
public:
    virtual ~IManager() = default;

    // Starts `wrapper` or joins it onto the outcome under `config.Key`; the caller then awaits the
    // wrapper's LoopTask, which completes with the shared outcome either way.
    template <typename T>
    void Run(const RequestConfig& config, std::shared_ptr<PlayFabWrappers::Base<T>> wrapper) {
        RunRequest(config, std::move(wrapper));
    }
    // Forgets the entry under `config.Key`, in flight or stored.
    virtual void ClearCache(const RequestConfig& config) = 0;

    // Every wrapper run under one key is of the same kind.
    virtual void RunRequest(const RequestConfig& config,
                            std::shared_ptr<PlayFabWrappers::IRequest> wrapper) = 0;
};

class DefaultManager final : public IManager, public std::enable_shared_from_this<DefaultManager> {
public:
    // An entry with this cacheUntil is a request in flight.
    static constexpr float InFlight = 3.4028235e38f;

    // Seconds on the engine's unscaled clock; the frame driver's by default.
    explicit DefaultManager(std::function<double()> unscaledNow = nullptr);

    void RunRequest(const RequestConfig& config, std::shared_ptr<PlayFabWrappers::IRequest> wrapper) override;
    void ClearCache(const RequestConfig& config) override;

    // For tests and diagnostics: whether an entry exists, and whether it is in flight.
    bool HasEntry(const std::string& key) const { return cachedRequests_.count(key) != 0; }
    bool IsInFlight(const std::string& key) const;

private:
    struct Entry {
        double cacheUntil;
        std::shared_ptr<PlayFabWrappers::IRequest> cachedRequest;
    };
    static Platform::Async::Task<void> Watch(std::weak_ptr<DefaultManager> self, RequestConfig config,
                                             std::shared_ptr<PlayFabWrappers::IRequest> wrapper);
    double Now() const;

    std::function<double()> unscaledNow_;
    std::map<std::string, Entry> cachedRequests_;
};

} // namespace Orvane::Tessary::CachedRequestService
