#include "game/Network/Moments/PlayFabAzureManager.h"

#include "game/Config/ConfigRoot.h"
#include "game/Config/IContainer.h"
#include "game/Model/Shared/Endpoints/Moments/SubmitPathword.h"

#include <stdexcept>

namespace Orvane::Tessary::Network::Moments {

namespace SubmitPathword = Model::Shared::Endpoints::Moments::SubmitPathword;

PlayFabAzureManager::PlayFabAzureManager(std::shared_ptr<Platform::Backend::IClient> client,
                                         std::shared_ptr<AccountManager::IManager> accountManager,
                                         std::shared_ptr<Config::IContainer> config,
                                         std::shared_ptr<Woodlands::MomentConverter> converter)
    : client_(std::move(client)), accountManager_(std::move(accountManager)), config_(std::move(config)),
      converter_(std::move(converter)) {
    if (!client_ || !accountManager_ || !config_ || !converter_)
        throw std::invalid_argument(
            "the moments client needs the backend, account, configuration and moment conversion services");
}

std::exception_ptr PlayFabAzureManager::MapErrorCode(int errorCode) {
    if (errorCode == 404)
        return std::make_exception_ptr(Error::PathwordNotFoundException());
    return nullptr;
}

Platform::Async::Task<PathwordSubmissionResult>
PlayFabAzureManager::SubmitPathword(std::string pathword, bool isParticipatingInZuzidOzavirodor) {
    auto config = config_;
    auto converter = converter_;
    auto request = std::make_shared<PlayFabWrappers::ExecuteCloudFunction>(client_);
    request->Name = "MomentsSubmitPathword";
    request->GenerateEvent = true;
    request->Parameter = Model::Json::Write(
        SubmitPathword::RequestPayload(std::move(pathword), isParticipatingInZuzidOzavirodor));
    auto reply =
        co_await PlayFabWrappers::ExecuteCloudFunction::RunWithCommonHandlers<SubmitPathword::Response>(
            std::move(request), accountManager_, &PlayFabAzureManager::MapErrorCode);
    co_return PathwordSubmissionResult::From(reply, config->Config().Woodlands, *converter);
}

} // namespace Orvane::Tessary::Network::Moments
