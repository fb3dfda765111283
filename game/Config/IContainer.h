#pragma once
// Config::IContainer: the remote configuration with its ready notification.
// Config::IDiskStore: the device's cache of the last configuration the backend gave.

#include "game/Config/ConfigRoot.h"
#include "platform/Async/Task.h"

#include <functional>
#include <optional>

namespace Orvane::Tessary::Config {

class IContainer {
public:
    virtual ~IContainer() = default;
    // The start-up load: waits for the login, reads and merges the backend's values, keeps the result.
    // Always completes normally.
    virtual Platform::Async::Task<void> Initialize() = 0;
    // True once a backend load has been merged.
    virtual bool Ready() const = 0;
    // The current configuration: the defaults, the disk cache, or the merged backend values.
    virtual const ConfigRoot& Config() const = 0;
    // Runs the callback at once when ready, else queues it for the moment the load is merged.
    virtual void OnReadyOrNow(std::function<void()> callback) = 0;
    virtual void OnReadyOrNow(std::function<void(IContainer&)> callback) = 0;
};

class IDiskStore {
public:
    virtual ~IDiskStore() = default;
    // The cached configuration; none when no cache exists. Throws when the cache cannot be read.
    virtual std::optional<ConfigRoot> Load() = 0;
    // Throws when the cache cannot be written.
    virtual void Save(const ConfigRoot& config) = 0;
};

} // namespace Orvane::Tessary::Config
