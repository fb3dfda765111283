#pragma once
// Config::PlayFabContainer: the remote configuration read from the backend at start-up. Initialize
// waits for the login (at most the login timeout, counted down with the frames' delta time), reads
// the title key, the ten experiment keys and the player's read-only key all at once, merges them over
// the defaults (title, experiments 0 to 9, user: later values win), keeps the result and caches it on
// disk. Offline, or when a read fails, it takes the disk cache (or keeps the defaults) and stays not
// ready. Every failure is caught and reported; Initialize always completes normally.
// The load holds its container only weakly across frames: after a full restart it ends quietly.

#include "game/Config/IContainer.h"
#include "platform/DI/Container.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Orvane::Tessary {
namespace Network::AccountManager {
class IManager;
}
namespace PlayFabServices {
class ITitleKeyFetcher;
class IUserKeyFetcher;
} // namespace PlayFabServices
namespace Util {
class ITimeSource;
}
namespace Telemetry {
class IBackend;
}
namespace Analytics {
class IService;
}
} // namespace Orvane::Tessary

namespace Orvane::Tessary::Config {

class PlayFabContainer final : public IContainer, public std::enable_shared_from_this<PlayFabContainer> {
public:
    static constexpr const char* TelemetryCategory = "Config.PlayFabContainer";

    using Dependencies =
        Platform::DI::Deps<Network::AccountManager::IManager, Util::ITimeSource,
                           PlayFabServices::ITitleKeyFetcher, PlayFabServices::IUserKeyFetcher, IDiskStore,
                           Telemetry::IBackend, Analytics::IService>;

    PlayFabContainer(float loginTimeout, std::string titleKey, std::string userKey,
                     std::string experimentKeyPrefix, unsigned experimentKeyCount,
                     std::shared_ptr<Network::AccountManager::IManager> accountManager,
                     std::shared_ptr<Util::ITimeSource> timeSource,
                     std::shared_ptr<PlayFabServices::ITitleKeyFetcher> titleKeyFetcher,
                     std::shared_ptr<PlayFabServices::IUserKeyFetcher> userKeyFetcher,
                     std::shared_ptr<IDiskStore> diskStore, std::shared_ptr<Telemetry::IBackend> telemetry,
                     std::shared_ptr<Analytics::IService> analytics);

    Platform::Async::Task<void> Initialize() override;
    bool Ready() const override { return ready_; }
    const ConfigRoot& Config() const override { return config_; }
    void OnReadyOrNow(std::function<void()> callback) override;
    void OnReadyOrNow(std::function<void(IContainer&)> callback) override;

private:
    static Platform::Async::Task<void> InitializeCore(std::weak_ptr<PlayFabContainer> weak);
    void LoadFromDisk();
    // Merges one backend value into `merged`; a value that is not a JSON object is reported and skipped.
    void MergeValue(nlohmann::ordered_json& merged, const std::optional<std::string>& value,
                    const std::string& logName);
    void FinishLoad(const nlohmann::ordered_json& merged);
    void RunQueuedCallbacks();
    void Breadcrumb(const std::string& message);

    float loginTimeout_;
    std::string titleKey_;
    std::string userKey_;
    std::string experimentKeyPrefix_;
    unsigned experimentKeyCount_;
    std::shared_ptr<Network::AccountManager::IManager> accountManager_;
    std::shared_ptr<Util::ITimeSource> timeSource_;
    std::shared_ptr<PlayFabServices::ITitleKeyFetcher> titleKeyFetcher_;
    std::shared_ptr<PlayFabServices::IUserKeyFetcher> userKeyFetcher_;
    std::shared_ptr<IDiskStore> diskStore_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<Analytics::IService> analytics_;

    ConfigRoot config_;
    bool ready_ = false;
    std::vector<std::function<void()>> plainCallbacks_;
    std::vector<std::function<void(IContainer&)>> containerCallbacks_;
};

} // namespace Orvane::Tessary::Config
