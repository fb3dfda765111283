/*
 * Answers requests from a cached progress while it is fresh, else asks the client. Fetched and
 * handed-over values both go through UseNewProgress, which stores them, sets their expiry and then
 * tells the subscribers.
 */
#include "game/Woodlands/EventProgress.h"

#include "game/Config/ConfigRoot.h"
#include "game/Config/IContainer.h"
#include "game/Network/ZuzidOzavirodor/IManager.h"
#include "platform/Async/Scheduler.h"

namespace Orvane::Tessary::Woodlands {

EventProgressSource::EventProgressSource(std::shared_ptr<Config::IContainer> config,
                                         std::shared_ptr<Network::ZuzidOzavirodor::IManager> client,
                                         std::function<double()> unscaledNow)
    : config_(std::move(config)), client_(std::move(client)), unscaledNow_(std::move(unscaledNow)) {}

double EventProgressSource::Now() const {
    return unscaledNow_ ? unscaledNow_() : Platform::Async::Scheduler::Current().UnscaledTime();
}

Platform::Async::Task<std::optional<EventProgress>> EventProgressSource::GetProgress(bool forceRefresh) {
    if (!forceRefresh && refreshCacheAfter_ && Now() < *refreshCacheAfter_)
        co_return cachedValue_;
    // The waiting coroutine does not keep the source alive. If the source is gone when the reply
    // comes, the caller still gets the reply, but nothing is cached or announced.
    std::weak_ptr<EventProgressSource> weak = weak_from_this();
    auto client = client_;
    EventProgress fetched = co_await client->GetProgress();
    auto self = weak.lock();
    if (!self)
        co_return fetched;
    self->UseNewProgress(fetched);
    co_return self->cachedValue_;
}

void EventProgressSource::UseNewProgress(const EventProgress& newProgress) {
    cachedValue_ = newProgress;
    const double ttl = config_ ? config_->Config().Woodlands.EventProgressCacheTtl.TotalSeconds() : 30.0;
    // Set before the event, so a subscriber that asks again at once, as a reloading bar does, is
    // served from the cache instead of starting another fetch.
    refreshCacheAfter_ = Now() + ttl;
    onProgressChanged_.Invoke(*cachedValue_);
}

} // namespace Orvane::Tessary::Woodlands
