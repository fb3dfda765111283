/*
 * Moves a boost from a sender's call to the recipient's later collection, using one stored record
 * per player with a Sent and a Received list. Apply checks the whole request first, then edits
 * copies of both players' records and stores them at the very end; Collect hands out the caller's
 * Received list and empties it. Sent serves only as the memory for the hourly limit, so entries
 * that have aged out are dropped at the next successful Apply. A bad request gets an ordinary
 * reply with an error code, while stored data of the wrong shape throws.
 */
#include "game/Network/LocalFunctions/BlossomBoostFunctions.h"

#include "game/Model/Social/Shared/ClientPlayerStatus.h"
#include "game/Network/LocalFunctions/FunctionSupport.h"
#include "game/Network/LocalFunctions/SocialFunctions.h"

#include <algorithm>

namespace Orvane::Tessary::Network::LocalFunctions {

namespace {

using Platform::Core::DateTime;
using Platform::Core::TimeSpan;
using Code = Model::Social::Shared::ErrorCodes;

constexpr const char* StateKey = "BlossomBoosts";
constexpr size_t MaxWaiting = 100;
constexpr size_t MaxPerHour = 2;
constexpr size_t MaxEffectIdLength = 64;
constexpr int32_t MinStickerId = -1;
constexpr int32_t MaxStickerId = 999;

// Accepts visible ASCII without spaces. Bytes of multi-byte UTF-8 characters fail whether char is
// signed or not: they are then either negative or above 0x7E.
bool IsEffectId(const std::string& id) {
    return !id.empty() && id.size() <= MaxEffectIdLength &&
           std::all_of(id.begin(), id.end(), [](char c) { return c >= 0x21 && c <= 0x7E; });
}

Json Refused(Code code) {
    return Reply(Json::object(), static_cast<int32_t>(code));
}

// A player without a record gets two empty lists. A record in which a list is missing or null
// passes too, since StoredArray reads that as empty; a list member of another type throws.
Json StateOf(const LocalTitle& title, const std::string& player) {
    Json state = title.InternalData(player, StateKey);
    if (state.is_null())
        return {{"Received", Json::array()}, {"Sent", Json::array()}};
    // Checks the stored shape before anything is used.
    StoredArray(state, "Received");
    StoredArray(state, "Sent");
    return state;
}

LocalTitle::FunctionReply Apply(LocalTitle& title, const LocalTitle::FunctionCall& call) {
    const auto& p = call.Parameter;
    auto recipientCode = TextMember(p, "RecipientFriendCode");
    auto recipient = recipientCode ? PlayerWithCode(title, *recipientCode) : std::nullopt;
    // An unknown friend code and a player who is not a friend get the same answer. The order
    // matters, as recipient may be dereferenced only once it is known to hold a value.
    if (!recipient || !AreFriends(title, call.PlayFabId, *recipient))
        return LocalTitle::FunctionReply::Ok(Refused(Code::NotFriends));
    auto effect = TextMember(p, "GardenEffectId");
    if (!effect || !IsEffectId(*effect))
        return LocalTitle::FunctionReply::Ok(Refused(Code::InvalidInput));
    std::optional<int32_t> sticker;
    // Member treats null as absent, so a null sticker means a boost without one. A sticker that is
    // present but not a whole number from -1 to 999 refuses the call.
    if (Member(p, "StickerId")) {
        sticker = WholeMember(p, "StickerId");
        if (!sticker || *sticker < MinStickerId || *sticker > MaxStickerId)
            return LocalTitle::FunctionReply::Ok(Refused(Code::InvalidInput));
    }
    auto senderCode = FriendCodeOf(title, call.PlayFabId);
    if (!senderCode)
        return LocalTitle::FunctionReply::Ok(Refused(Code::InvalidUser));

    // One clock reading serves the hourly window and both new timestamps, so the two records agree
    // on the time.
    auto now = title.UtcNow();
    Json mine = StateOf(title, call.PlayFabId);
    Json sentRecently = Json::array();
    size_t toThem = 0;
    for (const auto& sent : StoredArray(mine, "Sent")) {
        // An entry exactly 60 minutes old no longer counts: one from 10:00 still counts at 10:59
        // and is free at 11:00.
        if (now - StoredDate(sent, "At") >= TimeSpan::FromMinutes(60))
            continue;
        // The comparison adds 1 or 0. Entries to other recipients do not count here but are kept,
        // because their own limits still need them.
        toThem += StoredText(sent, "To") == *recipient;
        sentRecently.push_back(sent);
    }
    // With boosts to this friend at 10:00 and 10:20, a third is refused at 10:40 and accepted at
    // 11:00, when only one is left in the window.
    if (toThem >= MaxPerHour)
        return LocalTitle::FunctionReply::Ok(Refused(Code::InvalidInput));

    Json theirs = StateOf(title, *recipient);
    Json boost = {{"SenderFriendCode", *senderCode}, {"GardenEffectId", *effect}, {"At", now.ToIsoString()}};
    if (sticker)
        boost["StickerId"] = *sticker;
    // A reference into theirs, so the additions and the trimming below reach the record that is
    // stored at the end. It must not be used after theirs is moved.
    Json& waiting = theirs["Received"];
    waiting.push_back(std::move(boost));
    while (waiting.size() > MaxWaiting)
        waiting.erase(waiting.begin());
    sentRecently.push_back({{"To", *recipient}, {"At", now.ToIsoString()}});
    mine["Sent"] = std::move(sentRecently);

    // The effect is noted first: it reads the recipient's friends state, which may refuse to read,
    // before either boost state is stored.
    NoteGardenEffect(title, *recipient, *effect);
    title.SetInternalData(call.PlayFabId, StateKey, std::move(mine));
    title.SetInternalData(*recipient, StateKey, std::move(theirs));
    return LocalTitle::FunctionReply::Ok(Reply(Json::object()));
}

LocalTitle::FunctionReply Collect(LocalTitle& title, const LocalTitle::FunctionCall& call) {
    Json mine = StateOf(title, call.PlayFabId);
    Json received = Json::array();
    for (const auto& boost : StoredArray(mine, "Received")) {
        Json out = {{"SenderFriendCode", StoredText(boost, "SenderFriendCode")},
                    {"GardenEffectId", StoredText(boost, "GardenEffectId")}};
        // The fallback, 1000, lies just above the highest sticker Apply accepts and so marks a
        // boost without one. A stored -1 is a real value and is handed out.
        if (auto sticker = StoredWhole(boost, "StickerId", MaxStickerId + 1); sticker <= MaxStickerId)
            out["StickerId"] = sticker;
        received.push_back(std::move(out));
    }
    // The record is written only when something was waiting, so an empty collection changes
    // nothing. Sent stays as it is, which keeps the hourly limit in force.
    if (!received.empty()) {
        mine["Received"] = Json::array();
        title.SetInternalData(call.PlayFabId, StateKey, std::move(mine));
    }
    return LocalTitle::FunctionReply::Ok(Reply({{"ReceivedBlossomBoosts", std::move(received)}}));
}

} // namespace

void RegisterBlossomBoostFunctions(LocalTitle& title) {
    title.RegisterFunction("BlossomBoostsApplyBlossomBoost", Apply);
    title.RegisterFunction("BlossomBoostsGetAndResetReceivedBlossomBoosts", Collect);
}

} // namespace Orvane::Tessary::Network::LocalFunctions
