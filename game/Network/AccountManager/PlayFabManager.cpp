#include "game/Network/AccountManager/PlayFabManager.h"

#include "game/Network/PlayFabWrappers/ExecuteCloudFunction.h"
#include "game/Network/PlayFabWrappers/Login.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "platform/Core/Console.h"

namespace Orvane::Tessary {

namespace PlayFabWrappers {

Login::Login(std::shared_ptr<Platform::Backend::IClient> client,
             std::shared_ptr<Network::AccountManager::IGameAccountSource> gameManager)
    : client_(std::move(client)), gameManager_(std::move(gameManager)) {}

void Login::Run(bool getUserData, bool createAccount) {
    Platform::Backend::LoginWithCustomIDRequest request;
    request.CustomId = gameManager_->Account().CustomID;
    request.CreateAccount = createAccount;
    Platform::Backend::GetPlayerCombinedInfoRequestParams info;
    info.GetUserData = getUserData;
    request.InfoRequestParameters = info;
    auto self = std::static_pointer_cast<Login>(shared_from_this());
    StartClientCall([&] {
        client_->LoginWithCustomID(
            request,
            [self](const Platform::Backend::LoginResult& result) {
                self->CompleteTaskOnly({result, std::nullopt});
            },
            [self](const Platform::Backend::Error& error) {
                self->IsError = true;
                self->CompleteTaskOnly({std::nullopt, error});
            });
    });
}

} // namespace PlayFabWrappers

namespace Network::AccountManager {

PlayFabManager::PlayFabManager(std::shared_ptr<Platform::Backend::IClient> client,
                               std::shared_ptr<IGameAccountSource> gameManager,
                               std::shared_ptr<Telemetry::IBackend> telemetryBackend,
                               std::shared_ptr<IDeviceIds> deviceIds)
    : client_(std::move(client)), gameManager_(std::move(gameManager)),
      telemetryBackend_(std::move(telemetryBackend)), deviceIds_(std::move(deviceIds)) {
    if (client_->IsClientLoggedIn())
        HandleLoginInOtherCode();
}

bool PlayFabManager::LoggedIn() const {
    return client_->IsClientLoggedIn();
}

Platform::Async::Task<void> PlayFabManager::Login(bool createAccount) {
    return LoginCore(shared_from_this(), createAccount);
}

Platform::Async::Task<void> PlayFabManager::LoginCore(std::shared_ptr<PlayFabManager> self,
                                                      bool createAccount) {
    if (self->LoggedIn())
        co_return;
    auto login = std::make_shared<PlayFabWrappers::Login>(self->client_, self->gameManager_);
    login->Run(false, createAccount);
    auto outcome = co_await login->Task();
    if (outcome.Error) {
        Platform::Core::Console::Error(outcome.Error->ErrorMessage);
        throw Error::Base(outcome.Error->Code, outcome.Error->GenerateErrorReport());
    }
    self->telemetryBackend_->SetPlayerAttribute("PlayFabID", outcome.Result->PlayFabId);
    self->loggedIn_ = true;
    self->onLoggedIn_->Invoke(outcome.Result->PlayFabId);
}

Platform::Async::Task<bool> PlayFabManager::Delete() {
    return DeleteCore(shared_from_this());
}

Platform::Async::Task<bool> PlayFabManager::DeleteCore(std::shared_ptr<PlayFabManager> self) {
    if (!self->LoggedIn())
        co_await self->Login(false);
    auto call = std::make_shared<PlayFabWrappers::ExecuteCloudFunction>(self->client_);
    call->Name = "DeleteAccount";
    call->GenerateEvent = true;
    DeleteRequestData data{self->gameManager_->Account().CustomID,
                           self->deviceIds_ ? self->deviceIds_->AppsFlyerId() : std::string()};
    call->Parameter = Model::Json::Write(data);
    call->Run();
    auto outcome = co_await call->Task();
    if (outcome.Error || !outcome.Result)
        co_return false;
    const auto& result = outcome.Result->FunctionResult;
    if (!result.is_object())
        co_return false;
    auto deleted = result.find("deleted");
    if (deleted == result.end() || !deleted->is_boolean() || !deleted->get<bool>())
        co_return false;
    self->onNetworkAccountDeleted_.Invoke();
    co_return true;
}

void PlayFabManager::ClearCredentials() {
    client_->ForgetAllCredentials();
    // The next login, whoever makes it, is noticed again (its player id may differ).
    loggedIn_ = false;
}

void PlayFabManager::Tick() {
    if (!loggedIn_ && client_->IsClientLoggedIn())
        HandleLoginInOtherCode();
}

void PlayFabManager::HandleLoginInOtherCode() {
    Platform::Core::Console::Warning("Handle login from elsewhere!");
    loggedIn_ = true;
    std::weak_ptr<Telemetry::IBackend> telemetry = telemetryBackend_;
    std::weak_ptr<Platform::Event<const std::string&>> loggedIn = onLoggedIn_;
    client_->GetAccountInfo(
        {},
        [telemetry, loggedIn](const Platform::Backend::GetAccountInfoResult& result) {
            if (!result.AccountInfo)
                return;
            if (auto t = telemetry.lock())
                t->SetPlayerAttribute("PlayFabID", result.AccountInfo->PlayFabId);
            if (auto event = loggedIn.lock())
                event->Invoke(result.AccountInfo->PlayFabId);
        },
        [](const Platform::Backend::Error& error) {
            Platform::Core::Console::Error(error.ErrorMessage);
            // Nobody awaits this: the client reports it as an unhandled error and goes on.
            throw Error::Base(error.Code, error.GenerateErrorReport());
        });
}

} // namespace Network::AccountManager
} // namespace Orvane::Tessary
