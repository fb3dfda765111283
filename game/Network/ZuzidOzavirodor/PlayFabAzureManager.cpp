/*
 * Answers the expedition's two calls by running a named cloud function for each. Request prepares
 * the call, and RunWithCommonHandlers runs it with the account manager and reads the reply as the
 * given response type. GetProgress then combines the returned count with the local milestones,
 * while GetPathwordFromClue passes its reply on unchanged.
 */
#include "game/Network/ZuzidOzavirodor/PlayFabAzureManager.h"

#include "game/Backend/AccountManager/IManager.h"
#include "game/Config/ConfigRoot.h"
#include "game/Config/IContainer.h"
#include "game/Network/PlayFabWrappers/ExecuteCloudFunction.h"
#include "platform/Backend/IClient.h"

#include <stdexcept>

namespace Orvane::Tessary::Network::ZuzidOzavirodor {

namespace Endpoints = Model::Shared::Endpoints::ZuzidOzavirodor;

namespace {

std::shared_ptr<PlayFabWrappers::ExecuteCloudFunction>
Request(std::shared_ptr<Platform::Backend::IClient> client, const char* name) {
    // The client arrives by value and is moved on, so the manager keeps its own share for later
    // calls.
    auto request = std::make_shared<PlayFabWrappers::ExecuteCloudFunction>(std::move(client));
    request->Name = name;
    request->GenerateEvent = true;
    return request;
}

} // namespace

PlayFabAzureManager::PlayFabAzureManager(std::shared_ptr<Platform::Backend::IClient> client,
                                         std::shared_ptr<AccountManager::IManager> accountManager,
                                         std::shared_ptr<Config::IContainer> config)
    : client_(std::move(client)), accountManager_(std::move(accountManager)), config_(std::move(config)) {
    // Tests the members because the parameters have already been moved from.
    if (!client_ || !accountManager_ || !config_)
        throw std::invalid_argument(
            "the expedition client needs the backend, account and configuration services");
}

Platform::Async::Task<Woodlands::EventProgress> PlayFabAzureManager::GetProgress() {
    // Holds a share of the configuration across the wait, so the line after it does not go through
    // the manager.
    auto config = config_;
    auto reply = co_await PlayFabWrappers::ExecuteCloudFunction::RunWithCommonHandlers<
        Endpoints::GetProgress::Response>(Request(client_, "ZuzidOzavirodorGetProgress"), accountManager_);
    // The milestones are read after the reply arrives, not when the call began.
    co_return Woodlands::EventProgress(config->Config().Woodlands, reply.GlobalCount);
}

Platform::Async::Task<PathwordReply> PlayFabAzureManager::GetPathwordFromClue() {
    co_return co_await PlayFabWrappers::ExecuteCloudFunction::RunWithCommonHandlers<PathwordReply>(
        Request(client_, "ZuzidOzavirodorGetPathwordFromClue"), accountManager_);
}

} // namespace Orvane::Tessary::Network::ZuzidOzavirodor
