#pragma once
// Social::Manager: the social façade (Social::IManager), single in the project-wide context, so its
// state lasts for the run; nothing of it is saved.
//
// The failure road: Attempt awaits an operation and answers true, or hands its failure to
// CreateModal and answers false. CreateModal acts only while ModalChainForErrors holds a live chain
// (the friendship garden's): it puts the error screen into the chain, logs the failure to telemetry
// (social errors but InvalidNicknameLength and SameNickname; any other failure as thrown, shown as a
// plain Network::Social::Error::Base, the screen's unknown error) and gives the screen the failure.
// Without a chain, or with one that can no longer show anything, nothing at all happens.
//
// Fetching: the first of overlapping fetches raises OnIsFetchingDataChanged, and so does the last
// to end. A reply is read into a fresh status object and replaces the held one, then
// FriendsListLoaded is raised; overlapping fetches of one status generation keep the last reply to
// arrive. A reply whose request began before a change on the backend (the client's
// StatusGeneration moved meanwhile) is dropped, so an older status never undoes an accepted request
// or a removal; its fetch still answers whether a status is held. A reply that carries no status
// changes nothing either.
//
// The friend operations take the status held when their request is sent (a send: when its reply
// arrives), store the reply's list into it, then raise their events and record analytics. A reply
// without its list changes nothing: nothing is stored, raised or recorded, and the operation counts
// as done. Friend codes typed by the player (SendFriendRequest) are trimmed of ASCII blanks and
// upper-cased by ASCII rules, whatever the device's locale; other characters stay as typed.

#include "game/Social/IManager.h"
#include "game/UI/Modal/IManager.h"
#include "platform/DI/Interfaces.h"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Platform::Core {
class IClock;
}
namespace Platform::DI {
class Container;
}

namespace Orvane::Tessary {
namespace Analytics {
class IService;
}
namespace Telemetry {
class IBackend;
}
namespace Network::Social {
class IManager;
}
namespace Network::BlossomBoosts {
class IManager;
}
} // namespace Orvane::Tessary

namespace Orvane::Tessary::Social {

class Manager final : public IManager, public std::enable_shared_from_this<Manager> {
public:
    static constexpr int MinNicknameLengthValue = 3;
    // U+200B in UTF-8: removed from a requested nickname.
    static constexpr std::string_view ZeroWidthSpace = "\xE2\x80\x8B";

    using Dependencies =
        Platform::DI::Deps<Network::Social::IManager, UI::Modal::IScreenTemplates, Analytics::IService,
                           Network::BlossomBoosts::IManager, Telemetry::IBackend, Platform::Core::IClock>;
    Manager(std::shared_ptr<Network::Social::IManager> networkManager,
            std::shared_ptr<UI::Modal::IScreenTemplates> modalTemplates,
            std::shared_ptr<Analytics::IService> analytics,
            std::shared_ptr<Network::BlossomBoosts::IManager> boostNetworkManager,
            std::shared_ptr<Telemetry::IBackend> telemetry, std::shared_ptr<Platform::Core::IClock> clock);

    // The chain error screens go to; held weakly, so a chain gone with its scene counts as none.
    void SetModalChainForErrors(const std::shared_ptr<UI::Modal::IModalChain>& chain) {
        modalChainForErrors_ = chain;
    }
    std::shared_ptr<UI::Modal::IModalChain> ModalChainForErrors() const {
        return modalChainForErrors_.lock();
    }

    // The failure road (see the top of this file).
    Platform::Async::Task<bool> Attempt(Platform::Async::Task<void> operation);
    void CreateModal(std::exception_ptr failure);

    // A friend code as the backend expects it: ASCII blanks trimmed, ASCII letters upper-cased.
    static std::string NormalizeFriendCode(std::string_view code);
    // The nickname without any U+200B; nothing else changes.
    static std::string WithoutZeroWidthSpaces(std::string_view nickname);

    // Social::IManager
    std::shared_ptr<Status> ClientPlayerStatus() const override { return status_; }
    bool IsFetchingData() const override { return numFetchRequestsPending_ > 0; }
    Platform::Event<>& OnIsFetchingDataChanged() override { return onIsFetchingDataChanged_; }
    bool MultiplayerEnabled() const override;
    std::string FriendCode() const override;
    std::string Nickname() const override;
    const FriendList& Friends() const override;
    const FriendList& IncomingRequests() const override;
    const FriendList& OutgoingRequests() const override;
    const FriendList& Blocked() const override;
    const FriendList& Reported() const override { return reported_; }
    int MaxFriendCount() const override;
    int MinNicknameLength() const override { return MinNicknameLengthValue; }
    const FriendSettingsMap& FriendSettings() const override { return friendSettings_; }
    Platform::Event<>& FriendsListUpdated() override { return friendsListUpdated_; }
    Platform::Event<>& FriendsListLoaded() override { return friendsListLoaded_; }
    Platform::Event<const OptionalFriend&>& FocusedFriendRequestUpdated() override {
        return focusedFriendRequestUpdated_;
    }
    Platform::Event<const OptionalFriend&, int>& FriendRequestUpdated() override {
        return friendRequestUpdated_;
    }
    Platform::Event<const std::string&, std::optional<int32_t>>& FocusedFriendWatered() override {
        return focusedFriendWatered_;
    }

    Platform::Async::Task<void> PerformFirstTimeSetup(std::string requestedNickname,
                                                      std::string clippingType) override;
    Platform::Async::Task<bool> FetchStatus(bool bypassCache) override;
    Platform::Async::Task<bool> LookUpFriendCode(std::string friendCode) override;
    Platform::Async::Task<void> SendFriendRequest(std::string friendCode, int gardenSpot) override;
    Platform::Async::Task<bool> AcceptFriendRequest(std::string friendCode, int gardenSpot) override;
    Platform::Async::Task<void> RejectFriendRequest(std::string friendCode) override;
    Platform::Async::Task<void> CancelFriendRequest(std::string friendCode) override;
    Platform::Async::Task<void> RemoveFriend(std::string friendCode) override;
    Platform::Async::Task<bool> BlockUser(std::string friendCode) override;
    Platform::Async::Task<void> UnblockUser(std::string friendCode) override;
    Platform::Async::Task<bool> ReportUser(std::string friendCode) override;
    void ApplySettings(std::string friendCode, std::map<std::string, bool> newSettings) override;
    Platform::Async::Task<std::optional<Settings>> SetSettings(Settings settings) override;
    Platform::Async::Task<void> WaterFriend(std::string friendCode, std::string effectId,
                                            std::optional<int32_t> stickerId) override;

private:
    // The friend list of the held status that an operation replaces.
    using ListOf = FriendList Status::*;

    Platform::Async::Task<void> FetchBody();
    Platform::Async::Task<void> GenerateFriendCode();
    Platform::Async::Task<void> SendFriendRequestBody(std::string code, int gardenSpot);
    Platform::Async::Task<void> AcceptFriendRequestBody(std::string friendCode, int gardenSpot);
    // The shape of the list operations without a result of their own: the reply's list stored into
    // the status held at the request, then `after` (the events and analytics) when it carried one.
    Platform::Async::Task<void> ListBody(Platform::Async::Task<std::optional<FriendList>> request,
                                         ListOf list, std::function<void()> after);
    Platform::Async::Task<void> LookUpBody(std::string friendCode, bool& found);
    Platform::Async::Task<void> SetSettingsBody(Settings settings, std::optional<Settings>& answer);
    Platform::Async::Task<void> WaterFriendBody(std::string friendCode, std::string effectId,
                                                std::optional<int32_t> stickerId);

    const FriendList& HeldList(ListOf list) const;
    int32_t FriendTotal() const { return static_cast<int32_t>(Friends().size()); }
    // The first entry of `list` at the spot, or none.
    static OptionalFriend AtSpot(const FriendList& list, int gardenSpot);

    std::shared_ptr<Network::Social::IManager> networkManager_;
    std::shared_ptr<Network::BlossomBoosts::IManager> boostNetworkManager_;
    std::shared_ptr<Analytics::IService> analytics_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<Platform::Core::IClock> clock_;
    UI::Modal::ScreenTemplate<UI::Modal::ErrorDisplay::IDisplayScreen> errorDisplay_;

    std::shared_ptr<Status> status_;
    FriendList reported_;
    FriendSettingsMap friendSettings_;
    int numFetchRequestsPending_ = 0;
    std::weak_ptr<UI::Modal::IModalChain> modalChainForErrors_;

    Platform::Event<> onIsFetchingDataChanged_;
    Platform::Event<> friendsListUpdated_;
    Platform::Event<> friendsListLoaded_;
    Platform::Event<const OptionalFriend&> focusedFriendRequestUpdated_;
    Platform::Event<const OptionalFriend&, int> friendRequestUpdated_;
    Platform::Event<const std::string&, std::optional<int32_t>> focusedFriendWatered_;
};

} // namespace Orvane::Tessary::Social
