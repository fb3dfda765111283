#include "game/Network/PlayFabWrappers/ExecuteCloudFunction.h"

#include "game/Network/PlayFabWrappers/PlayFabErrors.h"

namespace Orvane::Tessary::PlayFabWrappers {

ExecuteCloudFunction::ExecuteCloudFunction(std::shared_ptr<Platform::Backend::IClient> client)
    : client_(std::move(client)) {}

void ExecuteCloudFunction::Run() {
    auto self = std::static_pointer_cast<ExecuteCloudFunction>(shared_from_this());
    StartClientCall([&] {
        Platform::Backend::ExecuteFunctionRequest request;
        request.Entity = client_->CurrentEntity();
        request.FunctionName = Name;
        request.FunctionParameter = Parameter;
        request.GeneratePlayStreamEvent = GenerateEvent;
        client_->ExecuteFunction(
            request, [self](const Platform::Backend::ExecuteFunctionResult& reply) { self->OnResult(reply); },
            [self](const Platform::Backend::Error& error) { self->OnError(error); });
    });
}

void ExecuteCloudFunction::OnResult(const Platform::Backend::ExecuteFunctionResult& reply) {
    if (reply.FunctionResultTooLarge.value_or(false)) {
        IsError = true;
        Complete(FunctionOutcome{std::nullopt, std::string("result too large")});
    } else if (reply.Error) {
        IsError = true;
        Complete(FunctionOutcome{std::nullopt, reply.Error->Error});
    } else {
        Complete(FunctionOutcome{reply, std::nullopt});
    }
}

void ExecuteCloudFunction::OnError(const Platform::Backend::Error& error) {
    IsError = true;
    Fail(PlayFabToNetworkError::GenerateNetworkError(error));
}

void ExecuteCloudFunction::ThrowForErrorCode(const Model::Shared::Endpoints::ResponseBase& response,
                                             const ErrorCodeMapper& errorCodeMapper) {
    if (response.ErrorCode < 0)
        return;
    if (errorCodeMapper) {
        if (auto mapped = errorCodeMapper(response.ErrorCode))
            std::rethrow_exception(mapped);
    }
    if (response.ErrorCode == 1)
        throw Network::Social::Error::InvalidUser();
    throw std::runtime_error(fmt::format("Unknown errorCode '{0}'", response.ErrorCode));
}

Platform::Async::Task<void>
ExecuteCloudFunction::EnsureLoggedIn(std::shared_ptr<AccountManager::IManager> accountManager) {
    // A login that succeeds but leaves the client logged out is tried once more, never in a loop.
    constexpr int maximumLogins = 2;
    for (int attempt = 0; !accountManager->LoggedIn(); ++attempt) {
        if (attempt == maximumLogins)
            throw AccountManager::Error::Base(1, "Not logged in to the backend after " +
                                                     std::to_string(maximumLogins) + " login attempts");
        co_await accountManager->Login(false);
    }
}

void ThrowPayloadParsingError(std::exception_ptr inner) {
    throw Network::Error::InvalidResponseData("payload parsing error", std::move(inner));
}

void ExecuteCloudScript::Run() {
    Platform::Backend::ExecuteCloudScriptRequest request;
    request.FunctionName = Name;
    request.FunctionParameter = Parameter;
    request.GeneratePlayStreamEvent = GenerateEvent;
    auto self = std::static_pointer_cast<ExecuteCloudScript>(shared_from_this());
    StartClientCall([&] {
        client_->ExecuteCloudScript(
            request,
            [self](const Platform::Backend::ExecuteCloudScriptResult& reply) {
                if (reply.Error) {
                    self->IsError = true;
                    self->CompleteTaskOnly({std::nullopt, reply.Error->Error});
                } else {
                    self->CompleteTaskOnly({reply, std::nullopt});
                }
            },
            [self](const Platform::Backend::Error& error) {
                self->IsError = true;
                self->CompleteTaskOnly({std::nullopt, error.ErrorMessage});
            });
    });
}

} // namespace Orvane::Tessary::PlayFabWrappers
