#pragma once
// Thin wrappers of the backend's title-data and player-data reads. Request objects are pooled and
// reused after a reply; each call is matched to its reply through the completion source that
// travels as the call's custom data.

#include "game/Telemetry/IBackend.h"
#include "platform/Async/Task.h"
#include "platform/Backend/IClient.h"
#include "platform/DI/Interfaces.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Tessary::PlayFabWrappers {

using TitleDataMap = std::map<std::string, std::string>;
using UserDataMap = std::map<std::string, Platform::Backend::UserDataRecord>;

class IGetTitleData {
public:
    virtual ~IGetTitleData() = default;
    virtual Platform::Async::Task<TitleDataMap>
    GetData(std::vector<std::string> keys, std::shared_ptr<Platform::Backend::AuthContext> authContext) = 0;
};

class IGetUserData {
public:
    virtual ~IGetUserData() = default;
    virtual Platform::Async::Task<UserDataMap>
    GetData(std::vector<std::string> keys, bool readOnly, std::optional<std::string> playFabId,
            std::optional<uint32_t> ifChangedFromDataVersion,
            std::shared_ptr<Platform::Backend::AuthContext> authContext) = 0;
};

class GetTitleData final : public IGetTitleData, public std::enable_shared_from_this<GetTitleData> {
public:
    using Dependencies = Platform::DI::Deps<Platform::Backend::IClient, Telemetry::IBackend>;
    using Source = std::shared_ptr<Platform::Async::CompletionSource<TitleDataMap>>;

    GetTitleData(std::shared_ptr<Platform::Backend::IClient> client,
                 std::shared_ptr<Telemetry::IBackend> telemetry);

    Platform::Async::Task<TitleDataMap>
    GetData(std::vector<std::string> keys,
            std::shared_ptr<Platform::Backend::AuthContext> authContext) override;

    // The client's callbacks.
    void Result(const Platform::Backend::GetTitleDataResult& reply);
    void Error(const Platform::Backend::Error& error);

    size_t PooledRequestCount() const { return usableRequests_.size(); }
    size_t QueuedRequestCount() const { return queuedRequests_.size(); }

private:
    void PoolRequest(std::shared_ptr<Platform::Backend::GetTitleDataRequest> request);

    std::shared_ptr<Platform::Backend::IClient> client_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::deque<std::shared_ptr<Platform::Backend::GetTitleDataRequest>> usableRequests_;
    std::map<Source, std::shared_ptr<Platform::Backend::GetTitleDataRequest>> queuedRequests_;
};

class GetUserData final : public IGetUserData, public std::enable_shared_from_this<GetUserData> {
public:
    using Dependencies = Platform::DI::Deps<Platform::Backend::IClient, Telemetry::IBackend>;
    using Source = std::shared_ptr<Platform::Async::CompletionSource<UserDataMap>>;

    GetUserData(std::shared_ptr<Platform::Backend::IClient> client,
                std::shared_ptr<Telemetry::IBackend> telemetry);

    Platform::Async::Task<UserDataMap>
    GetData(std::vector<std::string> keys, bool readOnly, std::optional<std::string> playFabId,
            std::optional<uint32_t> ifChangedFromDataVersion,
            std::shared_ptr<Platform::Backend::AuthContext> authContext) override;

    void Result(const Platform::Backend::GetUserDataResult& reply);
    void Error(const Platform::Backend::Error& error);

    size_t PooledRequestCount() const { return usableRequests_.size(); }
    size_t QueuedRequestCount() const { return queuedRequests_.size(); }

private:
    void PoolRequest(std::shared_ptr<Platform::Backend::GetUserDataRequest> request);

    std::shared_ptr<Platform::Backend::IClient> client_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::deque<std::shared_ptr<Platform::Backend::GetUserDataRequest>> usableRequests_;
    std::map<Source, std::shared_ptr<Platform::Backend::GetUserDataRequest>> queuedRequests_;
};

} // namespace Orvane::Tessary::PlayFabWrappers
