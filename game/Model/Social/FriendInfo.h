/*
 * Holds one player's entry in the social lists, comparable by value, with the table of members
 * that the JSON code reads and writes.
 */
#pragma once
// FriendInfo: one player as this player sees them (snake-case wire record).

#include "game/Model/Json/WireJson.h"

#include <optional>
#include <string>

namespace Orvane::Tessary::Model::Social {

class FriendInfo {
public:
    // The numbers are set explicitly, so reordering the names changes nothing. The blossom boosts
    // controller plays queued stickers only on plots whose Category is Friend.
    enum class SocialCategory : int32_t {
        Unknown = 0,
        Friend = 1,
        Blocked = 2,
        Incoming = 3,
        Outgoing = 4,
        Stranger = 5,
        Self = 6,
        NPC = 7
    };

    std::string FriendCode;
    SocialCategory Category = SocialCategory::Unknown;
    std::optional<Platform::Core::DateTime> Date;
    std::optional<std::string> Nickname;
    // An empty optional is not the same as 0: equality tells "no spot" from spot 0.
    std::optional<int32_t> GardenSpot;
    std::optional<std::string> ClippingType;

    bool operator==(const FriendInfo&) const = default;

    static constexpr Json::Naming WireNaming = Json::Naming::SnakeCase;
    static auto WireFields() {
        return std::make_tuple(Json::Field{"FriendCode", &FriendInfo::FriendCode},
                               Json::Field{"Category", &FriendInfo::Category},
                               Json::Field{"Date", &FriendInfo::Date},
                               Json::Field{"Nickname", &FriendInfo::Nickname},
                               Json::Field{"GardenSpot", &FriendInfo::GardenSpot},
                               Json::Field{"ClippingType", &FriendInfo::ClippingType});
    }
};

} // namespace Orvane::Tessary::Model::Social
