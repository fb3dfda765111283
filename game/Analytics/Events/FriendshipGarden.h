/*
 * Describes what players do with friends and in the garden they share: opting in, invites, friend
 * requests, blocking, watering and visits. A feature builds a record with its values, and a
 * recorder reads them back through PopulateData while it handles the record. The first four kinds
 * carry no data, so their name is the whole report. The friend-request kinds share one template
 * that writes their only value, while each still reports its own class name.
 */
#pragma once
// Friendship-garden events.

#include "game/Analytics/IEvent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Tessary::Analytics::Events::FriendshipGarden {

class SocialOptedInMultiplayer final : public Event<SocialOptedInMultiplayer> {};
class SocialRemovedFriend final : public Event<SocialRemovedFriend> {};
class SocialCopiedFriendCode final : public Event<SocialCopiedFriendCode> {};
class SocialGeneratedInvite final : public Event<SocialGeneratedInvite> {};

// The three friend-request events carry the friend count.
template <typename Self>
class FriendTotalEvent : public Event<Self> {
public:
    // Self is passed on to Event, so Type() resolves to the derived class. That makes the default
    // event name SocialSentFriendRequest, for example, rather than the template's own name.
    explicit FriendTotalEvent(int32_t friendTotal) : FriendTotal(friendTotal) {}
    void PopulateData(Data& data, Destination) const override { data.Set("FriendTotal", FriendTotal); }
    int32_t FriendTotal;
};

// Passes itself as Self; naming another class here would give the record that class's type id and
// event name.
class SocialSentFriendRequest final : public FriendTotalEvent<SocialSentFriendRequest> {
public:
    using FriendTotalEvent::FriendTotalEvent;
};
class SocialAcceptedFriendRequest final : public FriendTotalEvent<SocialAcceptedFriendRequest> {
public:
    using FriendTotalEvent::FriendTotalEvent;
};
class SocialDeniedFriendRequest final : public FriendTotalEvent<SocialDeniedFriendRequest> {
public:
    using FriendTotalEvent::FriendTotalEvent;
};

class SocialBlockedPlayer final : public Event<SocialBlockedPlayer> {
public:
    // Location texts offered as constants; the constructor takes any string and doesn't check it
    // against them.
    static constexpr const char* ExistingFriend = "ExistingFriend";
    static constexpr const char* FriendRequest = "FriendRequest";
    explicit SocialBlockedPlayer(std::string location) : Location(std::move(location)) {}
    void PopulateData(Data& data, Destination) const override { data.Set("Location", Location); }
    std::string Location;
};

class SocialWateredFriendsFlower final : public Event<SocialWateredFriendsFlower> {
public:
    SocialWateredFriendsFlower(std::string timeBlock, std::string effectId, std::optional<int32_t> stickerId)
        : TimeBlock(std::move(timeBlock)), EffectId(std::move(effectId)), StickerId(stickerId) {}
    // The time block of a local hour: the hour in two digits followed by "00" (07:45 -> "0700").
    static std::string TimeBlockFor(int localHour);
    void PopulateData(Data& data, Destination) const override {
        data.Set("Timeblock", TimeBlock);
        data.Set("Effect", EffectId);
        // Without a sticker the key is left out entirely, so a missing sticker stays distinct from
        // one whose id is 0.
        if (StickerId)
            data.Set("Sticker", *StickerId);
    }
    std::string TimeBlock;
    std::string EffectId;
    std::optional<int32_t> StickerId;
};

class SocialEnteredFriendshipGarden final : public Event<SocialEnteredFriendshipGarden> {
public:
    SocialEnteredFriendshipGarden(int32_t friendTotal, int32_t friendsWateredCount,
                                  std::vector<std::string> effectsUnlocked, int32_t totalEffectsUnlockedCount,
                                  std::vector<std::string> activeNpcFriends)
        : FriendTotal(friendTotal), FriendsWateredCount(friendsWateredCount),
          EffectsUnlocked(std::move(effectsUnlocked)), TotalEffectsUnlockedCount(totalEffectsUnlockedCount),
          ActiveNpcFriends(std::move(activeNpcFriends)) {}
    void PopulateData(Data& data, Destination) const override {
        data.Set("FriendTotal", FriendTotal);
        data.Set("FriendsWateredCount", FriendsWateredCount);
        data.Set("EffectsUnlocked", EffectsUnlocked);
        // Sent as it stands, so the -1 marker reaches the recorder too. The length of
        // EffectsUnlocked isn't used to fill it in.
        data.Set("TotalEffectsUnlocked", TotalEffectsUnlockedCount);
        data.Set("NPCFriend", ActiveNpcFriends);
    }
    int32_t FriendTotal;
    int32_t FriendsWateredCount;
    std::vector<std::string> EffectsUnlocked;
    int32_t TotalEffectsUnlockedCount; // -1 when the server sent none
    std::vector<std::string> ActiveNpcFriends;
};

} // namespace Orvane::Tessary::Analytics::Events::FriendshipGarden
