// Out-of-line parts of the event catalogue.
#include "game/Analytics/Events/FTUE.h"
#include "game/Analytics/Events/FriendshipGarden.h"
#include "game/Analytics/Events/GameInteractions.h"
#include "game/Analytics/Events/Rivivi.h"
#include "game/Analytics/Events/Woodlands.h"

#include <fmt/format.h>

namespace Orvane::Tessary::Analytics::Events {

// Pads the hour to two digits and appends a literal 00, so 7 gives "0700", 0 gives "0000" and 13
// gives "1300". Minutes play no part; the caller passes the hour alone, from 0 to 23.
std::string FriendshipGarden::SocialWateredFriendsFlower::TimeBlockFor(int localHour) {
    return fmt::format("{:02}00", localHour);
}

std::string GameInteractions::ShareInitiated::TextOf(InitiatorType initiator) {
    switch (initiator) {
    case InitiatorType::FriendshipGarden:
        return "FriendshipGarden";
    case InitiatorType::RiviviReceiver:
        return "Rivivi_Receiver";
    case InitiatorType::RiviviSender:
        return "Rivivi_Sender";
    case InitiatorType::KindWish:
        return "KindWish";
    case InitiatorType::CommunityEventMoment:
        return "CommunityEventMoment";
    }
    // Reached only when the value matches no enumerator, for example a number cast to
    // InitiatorType. With no default label above, compilers can warn when a new enumerator lacks a
    // case.
    return "unknown";
}

void GameInteractions::ShareInitiated::PopulateData(Data& data, Destination) const {
    // Only a share that holds a letter adds the four letter keys; otherwise ShareType is the sole
    // entry.
    if (Message)
        Rivivi::AddLetterSelection(data, *Message);
    data.Set("ShareType", TextOf(Initiator));
}

void Rivivi::AddLetterSelection(Data& data, const Letter& message) {
    data.Set("MessageCategory", static_cast<int32_t>(message.Category));
    data.Set("SealSelection", message.SealId);
    data.Set("EnvelopeSelection", message.EnvelopeId);
    data.Set("PaperSelection", message.PaperId);
}

void Rivivi::RiviviReceiverCategoriesChanged::PopulateData(Data& data, Destination) const {
    std::vector<std::string> names;
    names.reserve(Categories.size());
    for (auto c : Categories)
        names.push_back(NameOf(c));
    // The same names go out twice, as one text and as a list. The separator stands only between
    // names, so two names give "A, B" and an empty selection gives an empty text beside an empty
    // list.
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            joined += ", ";
        joined += names[i];
    }
    data.Set("SelectionArray", joined);
    data.Set("Categories", names);
}

std::string Woodlands::TextOf(MomentType type) {
    switch (type) {
    case MomentType::PlayerMoment:
        return "Player Moment";
    case MomentType::SpecialGuestMoment:
        return "Special Guest Moment";
    }
    return "Unknown";
}

void Woodlands::AddEventName(Data& data) {
    data.Set("EventName", FTUE::CommunityEventName);
}

std::vector<int32_t> Woodlands::MilestoneRewardReedemed::NumbersToRecord(int32_t storedUnlockState,
                                                                         int32_t currentIndex) {
    std::vector<int32_t> out;
    // The 64-bit counter keeps stored + 1 from overflowing and lets the loop end even when
    // currentIndex is the largest int32_t. Stored -1 and current 2 visits 0, 1, 2 and yields 1, 2;
    // a current index at or below the stored one yields nothing.
    for (int64_t n = int64_t{storedUnlockState} + 1; n <= currentIndex; ++n)
        if (n > 0)
            out.push_back(static_cast<int32_t>(n));
    return out;
}

void Woodlands::PlayerMomentExplored::PopulateData(Data& data, Destination) const {
    data.Set("MomentContributedToGlobalBar", MomentContributedToGlobalBar);
    data.Set("InGameClue", InGameClue);
    data.Set("ClueID", ClueId);
    data.Set("TotalNumberOfMomentsExplored", TotalNumberOfMomentsExplored);
    data.Set("TotalNumberOfMomentsContributed", TotalNumberOfMomentsContributed);
    data.Set("MomentID", MomentId);
    data.Set("MomentType", TextOf(MomentType));
    data.Set("Participant", Participant);
    AddEventName(data);
}

} // namespace Orvane::Tessary::Analytics::Events
