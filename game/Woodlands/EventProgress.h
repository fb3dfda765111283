#pragma once
// The community progress of the woodlands' expedition (the record, EventProgress, sits with the
// expedition's client, which makes it).
//   IEventProgressSource  the cached progress, its change event, a fetch and a hand-over
//   EventProgressSource   caches a fetched or handed-over progress for the configuration's time to
//                         live, on the unscaled clock (a clock set back or a daylight-saving hour
//                         cannot hold a stale count); two stale requests make two calls, each reply
//                         replacing the cache in turn; a failed fetch leaves the cache and says nothing

#include "game/Network/ZuzidOzavirodor/EventProgress.h"
#include "platform/Async/Task.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace Orvane::Tessary::Config {
class IContainer;
}
namespace Orvane::Tessary::Network::ZuzidOzavirodor {
class IManager;
}

namespace Orvane::Tessary::Woodlands {

class IEventProgressSource {
public:
    virtual ~IEventProgressSource() = default;
    virtual Platform::Event<const EventProgress&>& OnProgressChanged() = 0;
    // The cached progress while it is fresh (unless forced), else a fetch; none before any.
    virtual Platform::Async::Task<std::optional<EventProgress>> GetProgress(bool forceRefresh) = 0;
    virtual void UseNewProgress(const EventProgress& newProgress) = 0;
};

class EventProgressSource final : public IEventProgressSource,
                                  public std::enable_shared_from_this<EventProgressSource> {
public:
    using Dependencies = Platform::DI::Deps<Config::IContainer, Network::ZuzidOzavirodor::IManager>;
    // `unscaledNow` gives seconds on the engine's unscaled clock (the scheduler's by default).
    EventProgressSource(std::shared_ptr<Config::IContainer> config,
                        std::shared_ptr<Network::ZuzidOzavirodor::IManager> client,
                        std::function<double()> unscaledNow = nullptr);

    Platform::Event<const EventProgress&>& OnProgressChanged() override { return onProgressChanged_; }
    Platform::Async::Task<std::optional<EventProgress>> GetProgress(bool forceRefresh) override;
    void UseNewProgress(const EventProgress& newProgress) override;

private:
    double Now() const;

    std::shared_ptr<Config::IContainer> config_;
    std::shared_ptr<Network::ZuzidOzavirodor::IManager> client_;
    std::function<double()> unscaledNow_;
    std::optional<EventProgress> cachedValue_;
    std::optional<double> refreshCacheAfter_;
    Platform::Event<const EventProgress&> onProgressChanged_;
};

} // namespace Orvane::Tessary::Woodlands
