/*
 * Keeps most of its state in one shared Status object that a test fills in and the list getters
 * return by reference, so an edit to it shows at once through the interface. Recorded operations
 * append their line to calls first, and those that change something then edit the lists and raise
 * the events within the same call. No coroutine here awaits anything, so none of them waits by
 * itself. Reported players are kept apart from the status, in a list that only ReportUser fills.
 */
#pragma once
// What the tests of the garden's request screens and friend controls share: a social façade that
// records every operation it is asked for and answers like the real one (a player reported twice in
// one run answers false; a block raises the list events), over the garden tests' fakes.

#include "game/Multiplayer/FriendshipGarden/GardenTestSupport.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace Orvane::Tessary::FriendshipGarden::Testing {

class RequestsFakeSocial final : public Social::IManager {
public:
    // Must not be null: the list getters dereference it even while held is false.
    std::shared_ptr<Status> status = std::make_shared<Status>();
    // When false, FetchStatus answers false, raises nothing and leaves held as it was.
    bool fetchAnswer = true;
    // When false, BlockUser still records its line but changes no list and raises no event.
    bool blockAnswer = true;
    // Operation lines: "send CODE SPOT", "reject CODE", "report CODE", "cancel CODE", "remove CODE",
    // "block CODE", "fetch".
    std::vector<std::string> calls;

    // Null while held is false, though the other getters keep reading the same status.
    std::shared_ptr<Status> ClientPlayerStatus() const override { return held ? status : nullptr; }
    bool held = true;
    bool IsFetchingData() const override { return false; }
    Platform::Event<>& OnIsFetchingDataChanged() override { return fetching_; }
    bool MultiplayerEnabled() const override { return true; }
    // Empty both when there are no settings and when the settings carry no code.
    std::string FriendCode() const override {
        return status->Settings ? status->Settings->FriendCode.value_or("") : "";
    }
    std::string Nickname() const override {
        return status->Settings ? status->Settings->Nickname.value_or("") : "";
    }
    const Social::FriendList& Friends() const override { return status->Friends; }
    const Social::FriendList& IncomingRequests() const override { return status->IncomingFriendRequests; }
    const Social::FriendList& OutgoingRequests() const override { return status->OutgoingFriendRequests; }
    const Social::FriendList& Blocked() const override { return status->Blocked; }
    const Social::FriendList& Reported() const override { return reported_; }
    // A fixed answer: SendFriendRequest and AcceptFriendRequest do not check it.
    int MaxFriendCount() const override { return 8; }
    int MinNicknameLength() const override { return 3; }
    const Social::FriendSettingsMap& FriendSettings() const override { return settings_; }
    Platform::Event<>& FriendsListUpdated() override { return updated_; }
    Platform::Event<>& FriendsListLoaded() override { return loaded_; }
    Platform::Event<const OptionalFriend&>& FocusedFriendRequestUpdated() override { return focused_; }
    Platform::Event<const OptionalFriend&, int>& FriendRequestUpdated() override { return requestUpdated_; }
    Platform::Event<const std::string&, std::optional<int32_t>>& FocusedFriendWatered() override {
        return watered_;
    }
    Platform::Async::Task<void> PerformFirstTimeSetup(std::string, std::string) override { co_return; }
    Platform::Async::Task<bool> FetchStatus(bool) override {
        calls.push_back("fetch");
        if (fetchAnswer) {
            // Set before the event so that a listener already gets a status from
            // ClientPlayerStatus.
            held = true;
            loaded_.Invoke();
        }
        // Reads held again after the event, so a listener that clears it turns the answer to
        // false.
        co_return fetchAnswer&& held;
    }
    Platform::Async::Task<bool> LookUpFriendCode(std::string) override { co_return false; }
    // As the real one: the code trimmed and in upper case, the new request raised for the spot.
    Platform::Async::Task<void> SendFriendRequest(std::string code, int spot) override {
        // Records the code as passed in, before the clean-up: "ab 12" for spot 3 gives the line
        // "send ab 12 3", while the request raised below carries "AB12".
        calls.push_back("send " + code + " " + std::to_string(spot));
        std::string sent;
        // Drops every space, inner ones included. The cast to unsigned char is needed because
        // toupper is undefined for negative char values.
        for (char c : code)
            if (c != ' ')
                sent += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        Model::Social::FriendInfo request;
        request.FriendCode = sent;
        request.Category = Model::Social::FriendInfo::SocialCategory::Outgoing;
        request.GardenSpot = spot;
        // Added before both events so that listeners find it in OutgoingRequests. Nothing looks
        // for duplicates: sending the same code twice leaves two entries.
        status->OutgoingFriendRequests.push_back(request);
        focused_.Invoke(request);
        updated_.Invoke();
        co_return;
    }
    // Records "accept CODE SPOT" and answers true, but moves nothing from the incoming requests to
    // the friends. A test that needs the new lists edits status and calls RaiseUpdated.
    Platform::Async::Task<bool> AcceptFriendRequest(std::string code, int spot) override {
        calls.push_back("accept " + code + " " + std::to_string(spot));
        co_return true;
    }
    // Like cancel and remove below, records only: the lists stay as they are and no event is
    // raised.
    Platform::Async::Task<void> RejectFriendRequest(std::string code) override {
        calls.push_back("reject " + code);
        co_return;
    }
    Platform::Async::Task<void> CancelFriendRequest(std::string code) override {
        calls.push_back("cancel " + code);
        co_return;
    }
    Platform::Async::Task<void> RemoveFriend(std::string code) override {
        calls.push_back("remove " + code);
        co_return;
    }
    Platform::Async::Task<bool> BlockUser(std::string code) override {
        calls.push_back("block " + code);
        if (!blockAnswer)
            co_return false;
        auto& friends = status->Friends;
        // Removes every friend with exactly this code. A code that matches nobody still raises
        // both events and answers true, and Blocked is not extended.
        friends.erase(
            std::remove_if(friends.begin(), friends.end(),
                           [&](const Model::Social::FriendInfo& f) { return f.FriendCode == code; }),
            friends.end());
        updated_.Invoke();
        // The empty value tells listeners that no friend is focused now; it comes after the list
        // event, when the friend is already gone.
        focused_.Invoke(std::nullopt);
        co_return true;
    }
    Platform::Async::Task<void> UnblockUser(std::string) override { co_return; }
    Platform::Async::Task<bool> ReportUser(std::string code) override {
        calls.push_back("report " + code);
        // The comparison is exact, so "AB12" followed by "ab12" counts as two players and both
        // reports answer true. A repeated report is still added to calls.
        const bool known =
            std::any_of(reported_.begin(), reported_.end(),
                        [&](const Model::Social::FriendInfo& f) { return f.FriendCode == code; });
        if (!known) {
            Model::Social::FriendInfo entry;
            entry.FriendCode = code;
            reported_.push_back(entry);
        }
        co_return !known;
    }
    void ApplySettings(std::string, std::map<std::string, bool>) override {}
    Platform::Async::Task<std::optional<Settings>> SetSettings(Settings) override { co_return std::nullopt; }
    // Completes without adding a line to calls, so a test cannot see a watering there.
    Platform::Async::Task<void> WaterFriend(std::string, std::string, std::optional<int32_t>) override {
        co_return;
    }

    // For tests that edit status directly, since changing the lists raises nothing by itself.
    void RaiseUpdated() { updated_.Invoke(); }

private:
    Social::FriendList reported_;
    Social::FriendSettingsMap settings_;
    // This class raises only updated_, loaded_ and focused_. The other events are there for the
    // accessors to return, and a test can raise them through those.
    Platform::Event<> fetching_, updated_, loaded_;
    Platform::Event<const OptionalFriend&> focused_;
    Platform::Event<const OptionalFriend&, int> requestUpdated_;
    Platform::Event<const std::string&, std::optional<int32_t>> watered_;
};

} // namespace Orvane::Tessary::FriendshipGarden::Testing
