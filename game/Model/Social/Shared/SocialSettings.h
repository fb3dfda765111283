/*
 * Holds the player's settings with every member optional, so one record can carry a full set or
 * just a few values.
 */
#pragma once
// SocialSettings: the player's own social settings (snake case; null members are never written).

#include "game/Model/Json/WireJson.h"

#include <optional>
#include <string>
#include <vector>

namespace Orvane::Tessary::Model::Social::Shared {

class SocialSettings {
public:
    std::optional<std::string> UserDataKey;
    std::optional<std::string> FriendCode;
    // Has three states. Testing the optional itself asks whether a value is there, not whether it
    // is true; a set false still tests as present.
    std::optional<bool> AllowReceiveFriendRequests;
    std::optional<bool> AllowNicknameChange;
    std::optional<std::string> ClippingType;
    std::optional<std::vector<Platform::Core::Guid>> BlockedList;
    std::optional<std::string> Nickname;
    // Missing and empty differ: the garden's analytics report -1 for a missing list and 0 for an
    // empty one.
    std::optional<std::vector<std::string>> TotalGardenEffects;

    bool operator==(const SocialSettings&) const = default;

    static constexpr Json::Naming WireNaming = Json::Naming::SnakeCase;
    // Applies to members without a value, so a reader cannot tell from the body whether one was
    // unset or never known.
    static constexpr bool WireOmitNulls = true;
    static auto WireFields() {
        using S = SocialSettings;
        return std::make_tuple(
            Json::Field{"UserDataKey", &S::UserDataKey}, Json::Field{"FriendCode", &S::FriendCode},
            Json::Field{"AllowReceiveFriendRequests", &S::AllowReceiveFriendRequests},
            Json::Field{"AllowNicknameChange", &S::AllowNicknameChange},
            Json::Field{"ClippingType", &S::ClippingType}, Json::Field{"BlockedList", &S::BlockedList},
            Json::Field{"Nickname", &S::Nickname}, Json::Field{"TotalGardenEffects", &S::TotalGardenEffects});
    }
};

} // namespace Orvane::Tessary::Model::Social::Shared
