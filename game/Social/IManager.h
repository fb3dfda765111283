#pragma once
// Social::IManager: the player's friends status for the whole run, and the only door through which
// screens change friendships (the social façade over the friends and blossom-boost clients).
//
// Members in slot order. The list and text properties read the held status: without one they give
// an empty list, empty text or 0 (callers still test HasFetchedData before trusting them). The lists
// are the held status' own, so they show whatever the last fetch or operation stored.
//
// Every operation but PerformFirstTimeSetup and ApplySettings runs through one failure road: a failure
// never reaches the caller; it becomes false, none or plain completion, and inside the friendship
// garden an error screen. PerformFirstTimeSetup lets the nickname and settings failures through.
//
// Events run on the main thread, in the order of subscription:
//   OnIsFetchingDataChanged      the first of overlapping fetches starts, or the last ends
//   FriendsListLoaded            a fetch stored a new status
//   FriendsListUpdated           a send, reject, cancel, remove, block, unblock or report succeeded
//   FocusedFriendRequestUpdated  a send (the new request at the chosen spot, or none), cancel, remove
//                                or block (none) succeeded
//   FriendRequestUpdated         an accept succeeded: the friend at the chosen spot (or none), the spot
//   FocusedFriendWatered         a watering succeeded: the effect id and the sticker

#include "game/Model/Social/FriendInfo.h"
#include "game/Model/Social/Shared/ClientPlayerStatus.h"
#include "game/Model/Social/Shared/SocialSettings.h"
#include "platform/Async/Task.h"
#include "platform/Core/Event.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Tessary::Social {

using FriendList = std::vector<Model::Social::FriendInfo>;
// Per friend code, that friend's named switches.
using FriendSettingsMap = std::map<std::string, std::map<std::string, bool>>;

class IManager {
public:
    using Status = Model::Social::Shared::ClientPlayerStatus;
    using Settings = Model::Social::Shared::SocialSettings;
    using OptionalFriend = std::optional<Model::Social::FriendInfo>;

    virtual ~IManager() = default;

    // 1. The last fetched status; null before the first successful fetch. The operations patch it.
    virtual std::shared_ptr<Status> ClientPlayerStatus() const = 0;
    // 2.
    bool HasFetchedData() const { return ClientPlayerStatus() != nullptr; }
    // 3. At least one fetch is in progress.
    virtual bool IsFetchingData() const = 0;
    // 4.
    virtual Platform::Event<>& OnIsFetchingDataChanged() = 0;
    // 5. The held settings' AllowReceiveFriendRequests; false without it.
    virtual bool MultiplayerEnabled() const = 0;
    // 6, 7. The held settings' friend code and nickname.
    virtual std::string FriendCode() const = 0;
    virtual std::string Nickname() const = 0;
    // 8 to 11. The held status' lists.
    virtual const FriendList& Friends() const = 0;
    virtual const FriendList& IncomingRequests() const = 0;
    virtual const FriendList& OutgoingRequests() const = 0;
    virtual const FriendList& Blocked() const = 0;
    // 12. The players reported during this run.
    virtual const FriendList& Reported() const = 0;
    // 13. The held configuration's MaxFriends.
    virtual int MaxFriendCount() const = 0;
    // 14. Always 3.
    virtual int MinNicknameLength() const = 0;
    // 15. What ApplySettings stored, per friend code.
    virtual const FriendSettingsMap& FriendSettings() const = 0;
    // 16 to 20.
    virtual Platform::Event<>& FriendsListUpdated() = 0;
    virtual Platform::Event<>& FriendsListLoaded() = 0;
    virtual Platform::Event<const OptionalFriend&>& FocusedFriendRequestUpdated() = 0;
    virtual Platform::Event<const OptionalFriend&, int>& FriendRequestUpdated() = 0;
    virtual Platform::Event<const std::string&, std::optional<int32_t>>& FocusedFriendWatered() = 0;

    // 21. The player's first entry into the social features: the nickname (zero-width spaces removed,
    // nothing else changed), a friend code when the held status has none, then the settings.
    virtual Platform::Async::Task<void> PerformFirstTimeSetup(std::string requestedNickname,
                                                              std::string clippingType) = 0;
    // 22. Fetches the status (bypassCache: asks the backend whatever the cache holds); answers whether
    // a status is held afterwards.
    virtual Platform::Async::Task<bool> FetchStatus(bool bypassCache) = 0;
    // 23 to 34.
    virtual Platform::Async::Task<bool> LookUpFriendCode(std::string friendCode) = 0;
    virtual Platform::Async::Task<void> SendFriendRequest(std::string friendCode, int gardenSpot) = 0;
    virtual Platform::Async::Task<bool> AcceptFriendRequest(std::string friendCode, int gardenSpot) = 0;
    virtual Platform::Async::Task<void> RejectFriendRequest(std::string friendCode) = 0;
    virtual Platform::Async::Task<void> CancelFriendRequest(std::string friendCode) = 0;
    virtual Platform::Async::Task<void> RemoveFriend(std::string friendCode) = 0;
    virtual Platform::Async::Task<bool> BlockUser(std::string friendCode) = 0;
    virtual Platform::Async::Task<void> UnblockUser(std::string friendCode) = 0;
    virtual Platform::Async::Task<bool> ReportUser(std::string friendCode) = 0;
    virtual void ApplySettings(std::string friendCode, std::map<std::string, bool> newSettings) = 0;
    virtual Platform::Async::Task<std::optional<Settings>> SetSettings(Settings settings) = 0;
    virtual Platform::Async::Task<void> WaterFriend(std::string friendCode, std::string effectId,
                                                    std::optional<int32_t> stickerId) = 0;
};

} // namespace Orvane::Tessary::Social
