#pragma once
// Network::ZuzidOzavirodor::PlayFabAzureManager: the expedition client over the backend's cloud
// functions (see IManager.h). The woodlands configuration is read when a reply arrives, as it stands
// then (defaults, cache or merged): it never waits for the configuration.

#include "game/Network/ZuzidOzavirodor/IManager.h"
#include "platform/DI/Interfaces.h"

#include <memory>

namespace Platform::Backend {
class IClient;
}
namespace Orvane::Tessary::Network::AccountManager {
class IManager;
}
namespace Orvane::Tessary::Config {
class IContainer;
}

namespace Orvane::Tessary::Network::ZuzidOzavirodor {

class PlayFabAzureManager final : public IManager {
public:
    using Dependencies =
        Platform::DI::Deps<Platform::Backend::IClient, AccountManager::IManager, Config::IContainer>;
    PlayFabAzureManager(std::shared_ptr<Platform::Backend::IClient> client,
                        std::shared_ptr<AccountManager::IManager> accountManager,
                        std::shared_ptr<Config::IContainer> config);

    Platform::Async::Task<Woodlands::EventProgress> GetProgress() override;
    Platform::Async::Task<PathwordReply> GetPathwordFromClue() override;

private:
    std::shared_ptr<Platform::Backend::IClient> client_;
    std::shared_ptr<AccountManager::IManager> accountManager_;
    std::shared_ptr<Config::IContainer> config_;
};

} // namespace Orvane::Tessary::Network::ZuzidOzavirodor
