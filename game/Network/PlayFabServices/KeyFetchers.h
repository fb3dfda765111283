/*
 * Supplies the two things BaseKeyFetcher leaves open, the batch limit and the backend read, once
 * for title data and once for player data. A call to RequestKey only queues the key with its
 * parameters; a later Tick of the base forms the batch and calls ActualFetcher, which passes it to
 * a data wrapper. The parameter types decide which keys may travel together. Both fetchers must be
 * owned by a shared_ptr, because Tick calls shared_from_this.
 */
#pragma once
// The title-data and player-data key fetchers (batches of at most 10 keys).

#include "game/Network/PlayFabServices/BaseKeyFetcher.h"
#include "game/Network/PlayFabWrappers/DataWrappers.h"

#include <optional>
#include <string>

namespace Orvane::Tessary::PlayFabServices {

// The view callers get, with delay and batching hidden. A failed batch arrives as the task's
// exception, so none means that the key is absent and not that the read failed.
class ITitleKeyFetcher {
public:
    virtual ~ITitleKeyFetcher() = default;
    // The value of a title-data key; none when the title data lacks it.
    virtual Platform::Async::Task<std::optional<std::string>> RequestKey(std::string key) = 0;
};

class IUserKeyFetcher {
public:
    virtual ~IUserKeyFetcher() = default;
    // A player-data record; none when the player data lacks the key. No player id: the logged-in player.
    virtual Platform::Async::Task<std::optional<Platform::Backend::UserDataRecord>>
    RequestKey(std::string key, bool readOnly, std::optional<std::string> playFabId) = 0;
};

namespace Detail {
// It has no fields, so any two are equal and title keys are split into requests by the batch limit
// alone.
struct TitleParameters {
    bool operator==(const TitleParameters&) const { return true; }
    std::string ToString() const { return "Parameters { }"; }
};
// Part of a key's identity: gameConfig read-only and gameConfig writable are two slots and go in
// two requests. No id and the player's own id spelled out also differ, even though they mean the
// same player.
struct UserParameters {
    std::optional<std::string> PlayFabId;
    bool ReadOnly = false;
    bool operator==(const UserParameters&) const = default;
    // Used in the telemetry message about unexpected keys. A missing id prints as nothing, giving
    // "Parameters { PlayFabId = , ReadOnly = True }".
    std::string ToString() const {
        return "Parameters { PlayFabId = " + PlayFabId.value_or("") +
               ", ReadOnly = " + (ReadOnly ? "True" : "False") + " }";
    }
};
} // namespace Detail

class DefaultTitleKeyFetcher final : public BaseKeyFetcher<Detail::TitleParameters, std::string>,
                                     public ITitleKeyFetcher {
public:
    using Parameters = Detail::TitleParameters;
    using Dependencies =
        Platform::DI::Deps<PlayFabWrappers::IGetTitleData, Telemetry::IBackend, Util::ITimeSource>;

    // The delay is not in Dependencies, so whoever binds this class has to supply it apart from
    // the resolved services.
    DefaultTitleKeyFetcher(float fetchDelay, std::shared_ptr<PlayFabWrappers::IGetTitleData> titleDataFetcher,
                           std::shared_ptr<Telemetry::IBackend> telemetry,
                           std::shared_ptr<Util::ITimeSource> timeSource)
        : BaseKeyFetcher(fetchDelay, std::move(telemetry), std::move(timeSource)),
          titleDataFetcher_(std::move(titleDataFetcher)) {}

    Platform::Async::Task<std::optional<std::string>> RequestKey(std::string key) override {
        return RequestKeyInternal(std::move(key), Parameters{});
    }
    // Keys beyond the limit are put back and sent after the reply: 12 keys go as 10 and then 2.
    int MaximumKeysInRequest() const override { return 10; }
    Platform::Async::Task<std::map<std::string, std::string>> ActualFetcher(std::vector<std::string> keys,
                                                                            Parameters) override {
        // Keys missing from the returned map are not an error; the base completes their waiters
        // with none.
        return titleDataFetcher_->GetData(std::move(keys), nullptr);
    }

private:
    std::shared_ptr<PlayFabWrappers::IGetTitleData> titleDataFetcher_;
};

class DefaultUserKeyFetcher final
    : public BaseKeyFetcher<Detail::UserParameters, Platform::Backend::UserDataRecord>,
      public IUserKeyFetcher {
public:
    using Parameters = Detail::UserParameters;
    using Dependencies =
        Platform::DI::Deps<PlayFabWrappers::IGetUserData, Telemetry::IBackend, Util::ITimeSource>;

    DefaultUserKeyFetcher(float fetchDelay, std::shared_ptr<PlayFabWrappers::IGetUserData> userDataFetcher,
                          std::shared_ptr<Telemetry::IBackend> telemetry,
                          std::shared_ptr<Util::ITimeSource> timeSource)
        : BaseKeyFetcher(fetchDelay, std::move(telemetry), std::move(timeSource)),
          userDataFetcher_(std::move(userDataFetcher)) {}

    Platform::Async::Task<std::optional<Platform::Backend::UserDataRecord>>
    RequestKey(std::string key, bool readOnly, std::optional<std::string> playFabId) override {
        // The braces fill the fields by position, so the order of PlayFabId and ReadOnly in the
        // struct matters.
        return RequestKeyInternal(std::move(key), Parameters{std::move(playFabId), readOnly});
    }
    int MaximumKeysInRequest() const override { return 10; }
    Platform::Async::Task<PlayFabWrappers::UserDataMap> ActualFetcher(std::vector<std::string> keys,
                                                                      Parameters params) override {
        // One id and one ReadOnly flag serve the whole batch, because the base admits only entries
        // whose parameters equal those of the first.
        return userDataFetcher_->GetData(std::move(keys), params.ReadOnly, params.PlayFabId, std::nullopt,
                                         nullptr);
    }

private:
    std::shared_ptr<PlayFabWrappers::IGetUserData> userDataFetcher_;
};

} // namespace Orvane::Tessary::PlayFabServices
