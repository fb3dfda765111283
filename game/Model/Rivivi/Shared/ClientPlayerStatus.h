/*
 * Holds the letters' state and limits as plain data, with the configuration optional inside the
 * status, and lists the members in WireFields so that the Json functions can read and write them.
 */
#pragma once
// The letters status of the player and the letters' configuration (snake case).

#include "game/Model/Json/WireJson.h"

#include <optional>

namespace Orvane::Tessary::Model::Rivivi::Shared {

class Configuration {
public:
    bool Enabled = false;
    Platform::Core::DateTime StartDate;
    Platform::Core::DateTime EndDate;
    int32_t DailySendLimit = 0;
    int32_t DailyReceiveLimit = 0;
    int32_t CharacterLimit = 0;

    bool operator==(const Configuration&) const = default;

    // Applies to the names in WireFields: DailySendLimit travels as daily_send_limit.
    static constexpr Json::Naming WireNaming = Json::Naming::SnakeCase;
    // A member left out of this list is neither written nor read, though == still compares it.
    static auto WireFields() {
        using C = Configuration;
        return std::make_tuple(Json::Field{"Enabled", &C::Enabled}, Json::Field{"StartDate", &C::StartDate},
                               Json::Field{"EndDate", &C::EndDate},
                               Json::Field{"DailySendLimit", &C::DailySendLimit},
                               Json::Field{"DailyReceiveLimit", &C::DailyReceiveLimit},
                               Json::Field{"CharacterLimit", &C::CharacterLimit});
    }
};

class ClientPlayerStatus {
public:
    bool CanSendMessagesNow = false;
    // Empty when the body has no configuration or a null one; a body with only daily_send_limit 3
    // gives a configuration whose other limits stay 0.
    std::optional<Configuration> RiviviConfiguration;

    bool operator==(const ClientPlayerStatus&) const = default;

    static constexpr Json::Naming WireNaming = Json::Naming::SnakeCase;
    static auto WireFields() {
        return std::make_tuple(Json::Field{"CanSendMessagesNow", &ClientPlayerStatus::CanSendMessagesNow},
                               Json::Field{"RiviviConfiguration", &ClientPlayerStatus::RiviviConfiguration});
    }
};

} // namespace Orvane::Tessary::Model::Rivivi::Shared
