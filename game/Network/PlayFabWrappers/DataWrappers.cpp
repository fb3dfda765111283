#include "game/Network/PlayFabWrappers/DataWrappers.h"

#include "game/Network/PlayFabWrappers/PlayFabErrors.h"

#include <optional>

namespace Orvane::Tessary::PlayFabWrappers {

namespace {
constexpr const char* NoTaskSource = "Error invoked where request doesn't have task source!";

template <typename Source>
const Source* SourceOf(const std::any& customData) {
    return std::any_cast<Source>(&customData);
}

// Takes the queued request that a reply or error names out of the queue; logs and gives nothing
// when the reply names no queued request.
template <typename Map>
std::optional<typename Map::value_type> TakeQueued(Map& queued, const std::any& customData,
                                                   Telemetry::IBackend& telemetry) {
    const auto* source = SourceOf<typename Map::key_type>(customData);
    auto it = source ? queued.find(*source) : queued.end();
    if (it == queued.end()) {
        telemetry.LogMessage(NoTaskSource, Telemetry::LogLevel::Fatal);
        return std::nullopt;
    }
    typename Map::value_type entry = *it;
    queued.erase(it);
    return entry;
}
} // namespace

// --- title data ---

GetTitleData::GetTitleData(std::shared_ptr<Platform::Backend::IClient> client,
                           std::shared_ptr<Telemetry::IBackend> telemetry)
    : client_(std::move(client)), telemetry_(std::move(telemetry)) {}

Platform::Async::Task<TitleDataMap>
GetTitleData::GetData(std::vector<std::string> keys,
                      std::shared_ptr<Platform::Backend::AuthContext> authContext) {
    std::shared_ptr<Platform::Backend::GetTitleDataRequest> request;
    if (usableRequests_.empty()) {
        request = std::make_shared<Platform::Backend::GetTitleDataRequest>();
    } else {
        request = usableRequests_.front();
        usableRequests_.pop_front();
    }
    request->AuthenticationContext = std::move(authContext);
    request->Keys = std::move(keys);
    auto source = std::make_shared<Platform::Async::CompletionSource<TitleDataMap>>();
    queuedRequests_[source] = request;
    std::weak_ptr<GetTitleData> weak = weak_from_this();
    client_->GetTitleData(
        *request,
        [weak](const Platform::Backend::GetTitleDataResult& reply) {
            if (auto self = weak.lock())
                self->Result(reply);
        },
        [weak](const Platform::Backend::Error& error) {
            if (auto self = weak.lock())
                self->Error(error);
        },
        source);
    return source->Task();
}

void GetTitleData::Result(const Platform::Backend::GetTitleDataResult& reply) {
    auto entry = TakeQueued(queuedRequests_, reply.CustomData, *telemetry_);
    if (!entry)
        return;
    PoolRequest(entry->second);
    entry->first->TrySetResult(reply.Data);
}

void GetTitleData::Error(const Platform::Backend::Error& error) {
    if (auto entry = TakeQueued(queuedRequests_, error.CustomData, *telemetry_))
        entry->first->TrySetException(PlayFabToNetworkError::GenerateNetworkError(error));
}

void GetTitleData::PoolRequest(std::shared_ptr<Platform::Backend::GetTitleDataRequest> request) {
    request->AuthenticationContext.reset();
    request->Keys.clear();
    request->OverrideLabel.reset();
    usableRequests_.push_back(std::move(request));
}

// --- player data ---

GetUserData::GetUserData(std::shared_ptr<Platform::Backend::IClient> client,
                         std::shared_ptr<Telemetry::IBackend> telemetry)
    : client_(std::move(client)), telemetry_(std::move(telemetry)) {}

Platform::Async::Task<UserDataMap>
GetUserData::GetData(std::vector<std::string> keys, bool readOnly, std::optional<std::string> playFabId,
                     std::optional<uint32_t> ifChangedFromDataVersion,
                     std::shared_ptr<Platform::Backend::AuthContext> authContext) {
    std::shared_ptr<Platform::Backend::GetUserDataRequest> request;
    if (usableRequests_.empty()) {
        request = std::make_shared<Platform::Backend::GetUserDataRequest>();
    } else {
        request = usableRequests_.front();
        usableRequests_.pop_front();
    }
    request->AuthenticationContext = std::move(authContext);
    request->IfChangedFromDataVersion = ifChangedFromDataVersion;
    request->Keys = std::move(keys);
    request->PlayFabId = std::move(playFabId);
    auto source = std::make_shared<Platform::Async::CompletionSource<UserDataMap>>();
    queuedRequests_[source] = request;
    std::weak_ptr<GetUserData> weak = weak_from_this();
    auto onResult = [weak](const Platform::Backend::GetUserDataResult& reply) {
        if (auto self = weak.lock())
            self->Result(reply);
    };
    auto onError = [weak](const Platform::Backend::Error& error) {
        if (auto self = weak.lock())
            self->Error(error);
    };
    if (readOnly)
        client_->GetUserReadOnlyData(*request, onResult, onError, source);
    else
        client_->GetUserData(*request, onResult, onError, source);
    return source->Task();
}

void GetUserData::Result(const Platform::Backend::GetUserDataResult& reply) {
    auto entry = TakeQueued(queuedRequests_, reply.CustomData, *telemetry_);
    if (!entry)
        return;
    PoolRequest(entry->second);
    entry->first->TrySetResult(reply.Data);
}

void GetUserData::Error(const Platform::Backend::Error& error) {
    if (auto entry = TakeQueued(queuedRequests_, error.CustomData, *telemetry_))
        entry->first->TrySetException(PlayFabToNetworkError::GenerateNetworkError(error));
}

void GetUserData::PoolRequest(std::shared_ptr<Platform::Backend::GetUserDataRequest> request) {
    request->AuthenticationContext.reset();
    request->IfChangedFromDataVersion.reset();
    request->Keys.clear();
    request->PlayFabId.reset();
    usableRequests_.push_back(std::move(request));
}

} // namespace Orvane::Tessary::PlayFabWrappers
