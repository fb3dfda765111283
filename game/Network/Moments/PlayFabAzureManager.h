#pragma once
// Network::Moments::PlayFabAzureManager: redeems pathwords through the backend's cloud function
// "MomentsSubmitPathword" (see IManager.h). The woodlands configuration is read as it stands when the
// reply arrives (defaults, cache or merged): it never waits for the configuration, so no reply (and
// no counted first redemption) is dropped.

#include "game/Network/Moments/IManager.h"
#include "game/Network/PlayFabWrappers/ExecuteCloudFunction.h"
#include "platform/DI/Interfaces.h"

#include <memory>

namespace Orvane::Tessary::Config {
class IContainer;
}

namespace Orvane::Tessary::Network::Moments {

class PlayFabAzureManager final : public IManager {
public:
    using Dependencies = Platform::DI::Deps<Platform::Backend::IClient, AccountManager::IManager,
                                            Config::IContainer, Woodlands::MomentConverter>;
    PlayFabAzureManager(std::shared_ptr<Platform::Backend::IClient> client,
                        std::shared_ptr<AccountManager::IManager> accountManager,
                        std::shared_ptr<Config::IContainer> config,
                        std::shared_ptr<Woodlands::MomentConverter> converter);

    Platform::Async::Task<PathwordSubmissionResult>
    SubmitPathword(std::string pathword, bool isParticipatingInZuzidOzavirodor) override;

    // 404: Error::PathwordNotFoundException; no other code of its own.
    static std::exception_ptr MapErrorCode(int errorCode);

private:
    std::shared_ptr<Platform::Backend::IClient> client_;
    std::shared_ptr<AccountManager::IManager> accountManager_;
    std::shared_ptr<Config::IContainer> config_;
    std::shared_ptr<Woodlands::MomentConverter> converter_;
};

} // namespace Orvane::Tessary::Network::Moments
