/*
 * Gathers what the client knows of the player's social state into one value that can be compared
 * and sent as JSON. ClientPlayerStatus nests the settings, the limits and the FriendInfo lists,
 * and each nested record describes its own members. ErrorCodes stands apart from them.
 */
#pragma once
// The friends status of the player: settings, limits and the four lists (snake case).

#include "game/Model/Social/FriendInfo.h"
#include "game/Model/Social/Shared/SocialSettings.h"

#include <optional>
#include <vector>

namespace Orvane::Tessary::Model::Social::Shared {

class Configuration {
public:
    // The limits start at 0, so a Configuration that was never read looks like one that allows
    // nothing.
    int32_t MaxFriends = 0;
    int32_t MaxIncomingRequests = 0;
    int32_t MaxNicknameLength = 0;

    bool operator==(const Configuration&) const = default;

    static constexpr Json::Naming WireNaming = Json::Naming::SnakeCase;
    static auto WireFields() {
        return std::make_tuple(Json::Field{"MaxFriends", &Configuration::MaxFriends},
                               Json::Field{"MaxIncomingRequests", &Configuration::MaxIncomingRequests},
                               Json::Field{"MaxNicknameLength", &Configuration::MaxNicknameLength});
    }
};

class ClientPlayerStatus {
public:
    // Two levels can be missing, the settings and each member in them, so readers test both, as
    // SendAnalytics of the blossom boosts does.
    std::optional<SocialSettings> Settings;
    // The type is qualified because the member has the same name and would otherwise hide it
    // inside the class.
    std::optional<Shared::Configuration> Configuration;
    std::vector<FriendInfo> Friends;
    std::vector<FriendInfo> IncomingFriendRequests;
    std::vector<FriendInfo> OutgoingFriendRequests;
    std::vector<FriendInfo> Blocked;

    // The lists compare element by element, so the same friends in another order count as a
    // change.
    bool operator==(const ClientPlayerStatus&) const = default;

    static constexpr Json::Naming WireNaming = Json::Naming::SnakeCase;
    static auto WireFields() {
        using S = ClientPlayerStatus;
        return std::make_tuple(Json::Field{"Settings", &S::Settings},
                               Json::Field{"Configuration", &S::Configuration},
                               Json::Field{"Friends", &S::Friends},
                               Json::Field{"IncomingFriendRequests", &S::IncomingFriendRequests},
                               Json::Field{"OutgoingFriendRequests", &S::OutgoingFriendRequests},
                               Json::Field{"Blocked", &S::Blocked});
    }
};

// The social functions' reply codes.
enum class ErrorCodes : int32_t {
    // Zero is Unknown, and no code in this list means success.
    Unknown = 0,
    InvalidUser = 1,
    InvalidInput = 2,
    InvalidConfig = 3,
    InvalidFriendCode = 4,
    NotAcceptingRequests = 5,
    IsBlocked = 6,
    FriendRequestNotFound = 7,
    CannotBefriend = 8,
    ReachedMaxFriends = 9,
    ReachedMaxIncomingRequests = 10,
    CorruptedData = 11,
    InvalidNicknameLength = 12,
    NotAllowingNicknameChange = 13,
    SameNickname = 14,
    GardenSpotAlreadyOccupied = 15,
    NotFriends = 16
};

} // namespace Orvane::Tessary::Model::Social::Shared
