/*
 * Describes copying, sharing, social media links and decoration-room unlocks as analytics records.
 * A recorder asks each for its name and lets it fill a data map, passing its own type as the
 * destination. Only the room unlock answers by destination; the others give every recorder the
 * same name and data. A share can carry a letter, whose details are added through the letter
 * events' helper.
 */
#pragma once
// Game-interaction events: clipboard, sharing, community links, rooms.

#include "game/Analytics/IEvent.h"
#include "game/Analytics/Types.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Orvane::Tessary::Analytics::Events::GameInteractions {

class CopiedToClipboard final : public Event<CopiedToClipboard> {
public:
    explicit CopiedToClipboard(std::string source) : Source(std::move(source)) {}
    void PopulateData(Data& data, Destination) const override { data.Set("Source", Source); }
    std::string Source;
};

class ShareInitiated final : public Event<ShareInitiated> {
public:
    enum class InitiatorType : int32_t {
        FriendshipGarden = 0,
        RiviviReceiver = 1,
        RiviviSender = 2,
        KindWish = 3,
        CommunityEventMoment = 4,
    };
    // "FriendshipGarden", "Rivivi_Receiver", "Rivivi_Sender", "KindWish", "CommunityEventMoment", else
    // "unknown".
    static std::string TextOf(InitiatorType initiator);

    ShareInitiated(InitiatorType initiator, std::optional<Model::Rivivi::Shared::Message> message)
        : Initiator(initiator), Message(message) {}
    void PopulateData(Data& data, Destination) const override;
    InitiatorType Initiator;
    std::optional<Model::Rivivi::Shared::Message> Message;
};

class SocialMediaButtonPressed final : public Event<SocialMediaButtonPressed> {
public:
    explicit SocialMediaButtonPressed(std::string platform) : Platform(std::move(platform)) {}
    void PopulateData(Data& data, Destination) const override { data.Set("SocialMedia", Platform); }
    std::string Platform;
};

class UnlockDecorationRoom final : public Event<UnlockDecorationRoom> {
public:
    UnlockDecorationRoom(std::string name, int32_t id) : Name(std::move(name)), Id(id) {}
    // Must branch on the same test as PopulateData, so that af_room_unlocked goes with af_room_id
    // and the class name goes with UnlockRoomName.
    std::string EventName(Destination destination) const override {
        return IsAppsFlyer(destination) ? "af_room_unlocked" : Type().simpleName;
    }
    void PopulateData(Data& data, Destination destination) const override {
        // Exactly one of the two is sent: for a room with id 7, AppsFlyer gets 7 and no name,
        // while other destinations get the name and no id.
        if (IsAppsFlyer(destination))
            data.Set("af_room_id", Id);
        else
            data.Set("UnlockRoomName", Name);
    }
    std::string Name;
    int32_t Id;
};

} // namespace Orvane::Tessary::Analytics::Events::GameInteractions
