/*
 * Carries the friends test panel's buttons through to the friends and blossom-boost clients and
 * turns what comes back into text. Each operation is a coroutine that copies the client and sink
 * pointers it needs into locals, awaits one client call, formats the answer with the static text
 * functions and passes each line to Say. Missing answers become text rather than errors. Apart
 * from the two exceptions caught here, a failing call leaves its coroutine before any result line
 * is written.
 */
#include "game/Debug/Network/SocialTester.h"

#include "game/Model/Json/WireJson.h"
#include "game/Network/BlossomBoosts/IManager.h"
#include "game/Network/Social/IManager.h"
#include "game/Network/Social/SocialErrors.h"
#include "game/Util/Log.h"

#include <stdexcept>

namespace Orvane::Tessary::Network::Social {

namespace Shared = Model::Social::Shared;
using Model::Social::FriendInfo;

namespace {
std::string YesNo(bool value) {
    return value ? "True" : "False";
}

// The log gets the line first, so it is kept there even if the sink throws. The second test
// matters because calling an empty std::function throws, and the sink stays empty until
// SetLineSink fills it.
void Say(const std::shared_ptr<Tester::LineSink>& sink, const std::string& line) {
    Log::Tester(line);
    if (sink && *sink)
        (*sink)(line);
}
} // namespace

Tester::Tester(std::shared_ptr<IManager> social, std::shared_ptr<BlossomBoosts::IManager> boosts)
    : social_(std::move(social)), boosts_(std::move(boosts)) {
    // The members are tested, not the parameters, which have already been moved from. The
    // operations rely on this and use both clients without a null check.
    if (!social_ || !boosts_)
        throw std::invalid_argument("the friends test panel needs the friends and blossom-boost clients");
}

std::string Tester::CategoryName(FriendInfo::SocialCategory category) {
    using C = FriendInfo::SocialCategory;
    // There is no default case, so a compiler can warn when a new category has no name here. A
    // value outside the enumeration falls through to its number, so 42 gives "42".
    switch (category) {
    case C::Unknown:
        return "Unknown";
    case C::Friend:
        return "Friend";
    case C::Blocked:
        return "Blocked";
    case C::Incoming:
        return "Incoming";
    case C::Outgoing:
        return "Outgoing";
    case C::Stranger:
        return "Stranger";
    case C::Self:
        return "Self";
    case C::NPC:
        return "NPC";
    }
    return std::to_string(static_cast<int32_t>(category));
}

std::string Tester::SettingsLine(const std::optional<Shared::SocialSettings>& settings) {
    if (!settings)
        return "SocialSettings is null!";
    // Each missing field has its own placeholder, and an unset permission reads as not allowed.
    // With only the friend code "AB12" set, the line is "(no nickname) - AB12 - Presents as:
    // (nothing) - Not allowing friends ", including the trailing space.
    return settings->Nickname.value_or("(no nickname)") + " - " +
           settings->FriendCode.value_or("(no friendcode)") +
           " - Presents as: " + settings->ClippingType.value_or("(nothing)") + " - " +
           (settings->AllowReceiveFriendRequests.value_or(false) ? "Allowing friends"
                                                                 : "Not allowing friends") +
           " ";
}

// Keeps a missing list ("null") apart from an empty one (empty text). A friend "Fern" with code
// "A1" and spot 2, followed by a bare code "B2", gives "Fern - A1 (Spot: 2) | B2".
std::string Tester::ListLine(const std::optional<FriendList>& list) {
    if (!list)
        return "null";
    std::string line;
    for (const auto& info : *list) {
        if (!line.empty())
            line += " | ";
        if (info.Nickname)
            line += *info.Nickname + " - ";
        line += info.FriendCode;
        if (info.Date)
            line += " (" + info.Date->ToIsoString() + ")";
        if (info.GardenSpot)
            line += " (Spot: " + std::to_string(*info.GardenSpot) + ")";
    }
    return line;
}

// Gives one line for a missing status, otherwise eight in a fixed order. A missing configuration
// leaves both maximums blank after their labels, and missing settings count as a null blocked
// list.
std::vector<std::string> Tester::StatusLines(const std::optional<Shared::ClientPlayerStatus>& status) {
    if (!status)
        return {"ClientPlayerStatus is null!"};
    const auto& config = status->Configuration;
    return {SettingsLine(status->Settings),
            "Guid based blocked list is null? " + YesNo(!status->Settings || !status->Settings->BlockedList),
            "Max friends? " + (config ? std::to_string(config->MaxFriends) : std::string()),
            "Max incoming requests? " +
                (config ? std::to_string(config->MaxIncomingRequests) : std::string()),
            "Mutual friends: " + ListLine(status->Friends),
            "Incoming: " + ListLine(status->IncomingFriendRequests),
            "Outgoing: " + ListLine(status->OutgoingFriendRequests),
            "Blocked: " + ListLine(status->Blocked)};
}

// As in the other operations, the pointers are copied before the await and no member is read after
// it, so the coroutine does not need the panel to outlive the call. The sink copy shares the same
// LineSink object, so a sink set while the call is running still receives the lines.
Platform::Async::Task<void> Tester::SetSettings(bool allowReceiveFriendRequests, std::string clippingType) {
    auto social = social_;
    auto sink = sink_;
    Shared::SocialSettings settings;
    // A recognisable code: if it turns up in the printed line, the answer carries the code that
    // was sent.
    settings.FriendCode = "DontOverwrite";
    settings.ClippingType = std::move(clippingType);
    settings.AllowReceiveFriendRequests = allowReceiveFriendRequests;
    // Three equal placeholder entries make the sent list present and non-empty, unlike a null one.
    settings.BlockedList = std::vector<Platform::Core::Guid>(3, Platform::Core::Guid::Empty());
    auto answer = co_await social->SetSettings(std::move(settings));
    Say(sink, SettingsLine(answer));
}

Platform::Async::Task<void> Tester::SetNickname(std::string nickname) {
    auto social = social_;
    auto sink = sink_;
    auto answer = co_await social->ChangeNickname(std::move(nickname));
    // A missing answer and an answer without a nickname print the same line, with nothing after
    // "is".
    Say(sink, "Nickname is " + (answer ? answer->Nickname.value_or("") : std::string()));
}

Platform::Async::Task<void> Tester::GetStatus() {
    auto social = social_;
    auto sink = sink_;
    // Must come before the request, so that the status printed is asked for anew and not one kept
    // from an earlier call.
    social->ClearGetStatusCache();
    std::optional<Shared::ClientPlayerStatus> status;
    bool corrupted = false;
    try {
        status = co_await social->GetStatus();
    } catch (const Error::CorruptedData& e) {
        // The exception brings a status of its own. It is copied out here because the exception
        // object ends with the handler, and the lines below then print it like a normal one.
        corrupted = true;
        status = e.GetClientPlayerStatus();
    }
    if (corrupted)
        Say(sink, "Corrupted Data!");
    for (const auto& line : StatusLines(status))
        Say(sink, line);
    // After corrupted data the output starts with "Corrupted Data!" and has no closing "Finished",
    // so the two outcomes can be told apart at both ends.
    if (!corrupted)
        Say(sink, "Finished");
}

Platform::Async::Task<void> Tester::GenerateFriendCode() {
    auto social = social_;
    auto sink = sink_;
    auto answer = co_await social->GenerateFriendCode();
    Say(sink, "Friend Code is " + (answer ? answer->FriendCode.value_or("") : std::string()));
}

Platform::Async::Task<void> Tester::CreateFriendRequest(std::string friendCode, int32_t gardenSlot) {
    auto social = social_;
    auto sink = sink_;
    std::optional<FriendList> list;
    std::optional<std::string> refused;
    try {
        list = co_await social->CreateFriendRequest(std::move(friendCode), gardenSlot);
    } catch (const Error::CannotBefriend& e) {
        const auto info = e.GetFriendInfo();
        // The category is added only when the exception carries friend info. Setting this text is
        // also what marks the request as refused below, so no list is printed for it.
        refused = info ? "Cannot befriend. Category: " + CategoryName(info->Category) : "Cannot befriend.";
    }
    if (refused) {
        Say(sink, *refused);
        co_return;
    }
    Say(sink, "Outgoing requests: " + ListLine(list));
    Say(sink, "Finished");
}

Platform::Async::Task<void> Tester::LookupFriendRequest(std::string friendCode) {
    auto social = social_;
    auto sink = sink_;
    auto info = co_await social->LookupFriendCode(std::move(friendCode));
    // A null answer still prints "Finished.", with both the code and the category left blank.
    Say(sink, "Finished. Friendcode: " + (info ? info->FriendCode : std::string()) +
                  " | Category: " + (info ? CategoryName(info->Category) : std::string()));
}

Platform::Async::Task<void> Tester::CancelFriendRequest(std::string friendCode) {
    auto social = social_;
    auto sink = sink_;
    auto list = co_await social->CancelFriendRequest(std::move(friendCode));
    Say(sink, "Outgoing requests: " + ListLine(list));
    Say(sink, "Finished");
}

Platform::Async::Task<void> Tester::DenyFriendRequest(std::string friendCode, bool doBlock, bool doReport) {
    auto social = social_;
    auto sink = sink_;
    auto list = co_await social->DenyFriendRequest(std::move(friendCode), doBlock, doReport);
    // Only the returned list is shown, whatever the two flags were; run GetStatus to see the
    // blocked list as well.
    Say(sink, "Incoming requests: " + ListLine(list));
    Say(sink, "Finished");
}

Platform::Async::Task<void> Tester::AcceptFriendRequest(std::string friendCode, int32_t gardenSlot) {
    auto social = social_;
    auto sink = sink_;
    auto list = co_await social->AcceptFriendRequest(std::move(friendCode), gardenSlot);
    Say(sink, "Mutual friends: " + ListLine(list));
    Say(sink, "Finished");
}

Platform::Async::Task<void> Tester::RemoveFriend(std::string friendCode, bool doBlock, bool doReport) {
    auto social = social_;
    auto sink = sink_;
    auto list = co_await social->RemoveFriend(std::move(friendCode), doBlock, doReport);
    Say(sink, "Mutual friends: " + ListLine(list));
    Say(sink, "Finished");
}

Platform::Async::Task<void> Tester::UnblockPerson(std::string friendCode) {
    auto social = social_;
    auto sink = sink_;
    auto list = co_await social->UnblockPerson(std::move(friendCode));
    Say(sink, "Blocked: " + ListLine(list));
    Say(sink, "Finished");
}

Platform::Async::Task<void> Tester::ApplyBlossomBoost(std::string recipientFriendCode,
                                                      std::string gardenEffectId) {
    auto boosts = boosts_;
    auto sink = sink_;
    // Nothing is read from the result, so the line below says only that the call ended without
    // throwing.
    co_await boosts->ApplyBlossomBoost(std::move(recipientFriendCode), std::move(gardenEffectId),
                                       std::nullopt);
    Say(sink, "ApplyBlossomBoost: Finished");
}

Platform::Async::Task<void> Tester::GetAndResetReceivedBlossomBoosts() {
    auto boosts = boosts_;
    auto sink = sink_;
    auto list = co_await boosts->GetAndResetReceivedBlossomBoosts();
    // The answer is written as JSON in one line, and a missing answer as the text "null".
    Say(sink, list ? Model::Json::Write(*list).dump() : std::string("null"));
    Say(sink, "GetAndResetReceivedBlossomBoosts: Finished");
}

} // namespace Orvane::Tessary::Network::Social
