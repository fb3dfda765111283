/*
 * Keeps one status object and serves the getters from it, while operations call the network
 * managers and patch it with the replies. An operation usually wraps a private body coroutine in
 * Attempt, which turns an exception into false and passes it to CreateModal. Bodies store the
 * reply first and raise events afterwards, so listeners read the new lists. A fetch swaps in a
 * whole new status object instead of patching, which matters to bodies that took the old pointer
 * before waiting.
 */
#include "game/Social/Manager.h"

#include "game/Analytics/Events/FriendshipGarden.h"
#include "game/Analytics/IService.h"
#include "game/Network/BlossomBoosts/IManager.h"
#include "game/Network/PlayFabNetworkInstaller.h"
#include "game/Network/Social/IManager.h"
#include "game/Network/Social/SocialErrors.h"
#include "game/Telemetry/IBackend.h"
#include "game/UI/Modal/ErrorDisplay/IDisplayScreen.h"
#include "platform/Core/Clock.h"
#include "platform/DI/Container.h"

#include <algorithm>

namespace Orvane::Tessary::Social {

namespace Garden = Analytics::Events::FriendshipGarden;
namespace SocialError = Network::Social::Error;

namespace {

// The list getters return references, so the case without a status needs a list that outlives the
// call.
const FriendList& NoFriends() {
    static const FriendList empty;
    return empty;
}

// Compares the characters directly because std::isspace depends on the locale and is undefined for
// negative char values.
bool IsAsciiBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

Manager::Manager(std::shared_ptr<Network::Social::IManager> networkManager,
                 std::shared_ptr<UI::Modal::IScreenTemplates> modalTemplates,
                 std::shared_ptr<Analytics::IService> analytics,
                 std::shared_ptr<Network::BlossomBoosts::IManager> boostNetworkManager,
                 std::shared_ptr<Telemetry::IBackend> telemetry,
                 std::shared_ptr<Platform::Core::IClock> clock)
    : networkManager_(std::move(networkManager)), boostNetworkManager_(std::move(boostNetworkManager)),
      analytics_(std::move(analytics)), telemetry_(std::move(telemetry)), clock_(std::move(clock)) {
    // The templates are not kept; CreateModal tests the reference taken here before using it.
    if (modalTemplates)
        errorDisplay_ = modalTemplates->ErrorDisplay();
}

// --- the failure road ---

Platform::Async::Task<bool> Manager::Attempt(Platform::Async::Task<void> operation) {
    // This copy lives in the coroutine frame and keeps the manager alive across the wait, even if
    // its other owners let go. It requires the manager to be owned by a shared_ptr; the other
    // coroutines that begin this way rely on the same rule.
    auto self = shared_from_this();
    try {
        co_await operation;
        co_return true;
    } catch (...) {
        CreateModal(std::current_exception());
    }
    co_return false;
}

// Shows a failure on the modal chain and decides whether telemetry gets it. The chain is held
// weakly, so it may be gone by now; without a chain or a valid display the method returns before
// any logging, and the caller just sees the false from Attempt.
void Manager::CreateModal(std::exception_ptr failure) {
    auto chain = modalChainForErrors_.lock();
    if (!chain || !errorDisplay_.IsValid())
        return;
    Platform::Engine::Ref<UI::Modal::ErrorDisplay::IDisplayScreen> screen;
    try {
        screen = chain->SetModal(errorDisplay_);
    } catch (...) {
        // An exception leaving this method would escape from Attempt's handler and reach the
        // caller, so it is logged and dropped here.
        telemetry_->LogException(std::current_exception());
        return;
    }
    // A chain that could show nothing (its container went with its scene) counts as none.
    if (!screen.Get())
        return;
    // Rethrowing sorts the failure by type, and the nickname cases must stand before Base to skip
    // the log. SameNickname is shown unlogged, another social error is logged and shown as it is,
    // and a std::bad_alloc is logged as itself but shown as a plain Base.
    std::exception_ptr shown = failure;
    try {
        std::rethrow_exception(failure);
    } catch (const SocialError::InvalidNicknameLength&) {
    } catch (const SocialError::SameNickname&) {
    } catch (const SocialError::Base&) {
        telemetry_->LogException(failure);
    } catch (...) {
        telemetry_->LogException(failure);
        shown = std::make_exception_ptr(SocialError::Base());
    }
    screen.Get()->SetError(shown);
}

// --- texts ---

std::string Manager::NormalizeFriendCode(std::string_view code) {
    // Trimming moves only the ends of the view, so the text is copied once. For example, " ab
    // 1c\n" becomes "AB 1C": inner blanks stay, and bytes outside a to z are left unchanged.
    while (!code.empty() && IsAsciiBlank(code.front()))
        code.remove_prefix(1);
    while (!code.empty() && IsAsciiBlank(code.back()))
        code.remove_suffix(1);
    std::string out(code);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string Manager::WithoutZeroWidthSpaces(std::string_view nickname) {
    std::string out;
    out.reserve(nickname.size());
    for (;;) {
        auto at = nickname.find(ZeroWidthSpace);
        // When no marker is left, substr(0, npos) yields the whole rest, so the tail is appended
        // before the return. With "a", marker, "b", the first pass appends "a" and cuts through
        // the marker, and the second appends "b" and returns.
        out.append(nickname.substr(0, at));
        if (at == std::string_view::npos)
            return out;
        nickname.remove_prefix(at + ZeroWidthSpace.size());
    }
}

// --- the held state ---

bool Manager::MultiplayerEnabled() const {
    // A missing status, missing settings and an unset flag all read as false.
    return status_ && status_->Settings && status_->Settings->AllowReceiveFriendRequests.value_or(false);
}

std::string Manager::FriendCode() const {
    return status_ && status_->Settings ? status_->Settings->FriendCode.value_or("") : std::string();
}

std::string Manager::Nickname() const {
    return status_ && status_->Settings ? status_->Settings->Nickname.value_or("") : std::string();
}

// The member pointer picks the list, so one null check serves the four getters. The reference
// points into the held status: do not keep it across a wait, since a fetch can replace and free
// that object.
const FriendList& Manager::HeldList(ListOf list) const {
    return status_ ? (*status_).*list : NoFriends();
}
const FriendList& Manager::Friends() const {
    return HeldList(&Status::Friends);
}
const FriendList& Manager::IncomingRequests() const {
    return HeldList(&Status::IncomingFriendRequests);
}
const FriendList& Manager::OutgoingRequests() const {
    return HeldList(&Status::OutgoingFriendRequests);
}
const FriendList& Manager::Blocked() const {
    return HeldList(&Status::Blocked);
}

int Manager::MaxFriendCount() const {
    return status_ && status_->Configuration ? status_->Configuration->MaxFriends : 0;
}

// Gives a copy of the first entry at the spot. Entries without a spot never match: with spots
// none, 2 and 5, asking for 5 gives the third entry and asking for 3 gives none.
IManager::OptionalFriend Manager::AtSpot(const FriendList& list, int gardenSpot) {
    auto it = std::find_if(list.begin(), list.end(), [&](const Model::Social::FriendInfo& info) {
        return info.GardenSpot && *info.GardenSpot == gardenSpot;
    });
    return it == list.end() ? std::nullopt : OptionalFriend(*it);
}

// --- fetching ---

Platform::Async::Task<bool> Manager::FetchStatus(bool bypassCache) {
    auto self = shared_from_this();
    // Must come before FetchBody asks for the status, or the old cached reply could answer it.
    if (bypassCache)
        networkManager_->ClearGetStatusCache();
    // Only the outermost edges raise the event. With two overlapping fetches the count goes 0 to 1
    // (event), 1 to 2, 2 to 1, then 1 to 0 (event). The count has already changed when listeners
    // run.
    if (numFetchRequestsPending_++ == 0)
        onIsFetchingDataChanged_.Invoke();
    // The result is ignored because Attempt has already dealt with the failure; the count below
    // still goes down after a failed fetch.
    co_await Attempt(FetchBody());
    if (numFetchRequestsPending_-- == 1)
        onIsFetchingDataChanged_.Invoke();
    // True can also mean that an earlier status is still held although this fetch failed or its
    // reply was dropped.
    co_return status_ != nullptr;
}

Platform::Async::Task<void> Manager::FetchBody() {
    auto self = shared_from_this();
    // Must be read before the request. If it is 4 here and a friend removal moves it to 5 during
    // the wait, the reply is discarded and the list stored by the removal survives.
    uint64_t generation = networkManager_->StatusGeneration();
    auto reply = co_await networkManager_->GetStatus();
    // A change succeeded on the backend after this request began: the reply may predate it.
    if (networkManager_->StatusGeneration() != generation || !reply)
        co_return;
    // Builds a new object, so a body still holding the previous pointer writes to the old status
    // and not into this one.
    status_ = std::make_shared<Status>(std::move(*reply));
    friendsListLoaded_.Invoke();
}

// --- first-time setup ---

Platform::Async::Task<void> Manager::GenerateFriendCode() {
    // The local pointer keeps this status alive during the wait. A player who already has a code
    // keeps it, and no request is made.
    auto status = status_;
    if (!status || (status->Settings && status->Settings->FriendCode))
        co_return;
    auto settings = co_await networkManager_->GenerateFriendCode();
    // The reply replaces the whole settings object, not only the code.
    if (settings)
        status->Settings = std::move(settings);
}

Platform::Async::Task<void> Manager::PerformFirstTimeSetup(std::string requestedNickname,
                                                           std::string clippingType) {
    auto self = shared_from_this();
    // The setup reads the held settings; without a status there is nothing to set up from.
    if (!status_)
        throw SocialError::Base();
    // The cleaned text is used for both the nickname change and the settings, so the two agree.
    std::string nickname = WithoutZeroWidthSpaces(requestedNickname);
    // A failure here is shown and the setup continues without a code. The calls below run outside
    // Attempt, so an exception from them ends the setup and reaches the caller.
    co_await Attempt(GenerateFriendCode());
    co_await networkManager_->ChangeNickname(nickname);

    // Read again after the waits, since a fetch may have replaced the status; FetchBody never
    // stores null, so the check above still holds.
    auto status = status_;
    // Starts from an empty object: fields not set below keep their defaults, not the held values.
    Settings settings;
    settings.FriendCode = status->Settings ? status->Settings->FriendCode : std::nullopt;
    settings.AllowReceiveFriendRequests = true;
    settings.AllowNicknameChange = false;
    settings.ClippingType = clippingType;
    settings.Nickname = nickname;
    auto reply = co_await networkManager_->SetSettings(std::move(settings));
    // An empty reply leaves the held settings as they were, and the opt-in is still recorded.
    if (reply)
        status->Settings = std::move(reply);
    analytics_->Record(Garden::SocialOptedInMultiplayer());
}

// --- friend operations ---

Platform::Async::Task<void> Manager::ListBody(Platform::Async::Task<std::optional<FriendList>> request,
                                              ListOf list, std::function<void()> after) {
    auto self = shared_from_this();
    // Taken before the wait, so the reply patches the status held when the operation began.
    auto status = status_;
    auto reply = co_await request;
    // An empty reply is not a failure: nothing is stored, `after` does not run, and Attempt still
    // answers true.
    if (!reply)
        co_return;
    if (status)
        (*status).*list = std::move(*reply);
    // Runs after the list is stored, and also when no status was held. The callbacks capture a
    // bare `this`, which `self` keeps valid.
    after();
}

Platform::Async::Task<bool> Manager::LookUpFriendCode(std::string friendCode) {
    auto self = shared_from_this();
    // Attempt takes tasks without a result, so the body answers through this reference. It stays
    // valid because this frame waits for the body to finish.
    bool found = false;
    bool done = co_await Attempt(LookUpBody(std::move(friendCode), found));
    co_return done&& found;
}

Platform::Async::Task<void> Manager::LookUpBody(std::string friendCode, bool& found) {
    auto reply = co_await networkManager_->LookupFriendCode(std::move(friendCode));
    found = reply.has_value();
}

Platform::Async::Task<void> Manager::SendFriendRequest(std::string friendCode, int gardenSpot) {
    auto self = shared_from_this();
    co_await Attempt(SendFriendRequestBody(NormalizeFriendCode(friendCode), gardenSpot));
}

Platform::Async::Task<void> Manager::SendFriendRequestBody(std::string code, int gardenSpot) {
    auto self = shared_from_this();
    auto reply = co_await networkManager_->CreateFriendRequest(std::move(code), gardenSpot);
    if (!reply)
        co_return;
    // The status held when the reply arrived.
    if (status_)
        status_->OutgoingFriendRequests = *reply;
    analytics_->Record(Garden::SocialSentFriendRequest(FriendTotal()));
    // Searches the reply itself, so the new request is found even when no status is held; this is
    // why the reply was copied above and not moved.
    focusedFriendRequestUpdated_.Invoke(AtSpot(*reply, gardenSpot));
    friendsListUpdated_.Invoke();
}

Platform::Async::Task<bool> Manager::AcceptFriendRequest(std::string friendCode, int gardenSpot) {
    auto self = shared_from_this();
    co_return co_await Attempt(AcceptFriendRequestBody(std::move(friendCode), gardenSpot));
}

Platform::Async::Task<void> Manager::AcceptFriendRequestBody(std::string friendCode, int gardenSpot) {
    auto self = shared_from_this();
    auto status = status_;
    auto reply = co_await networkManager_->AcceptFriendRequest(std::move(friendCode), gardenSpot);
    if (!reply)
        co_return;
    // Stored before the refetch, so that the new friend is already in the list if the refetch
    // fails. The refetch renews the other lists too, which this reply does not carry.
    if (status)
        status->Friends = std::move(*reply);
    // A failed refetch is shown by its own Attempt; the acceptance goes on with the status held.
    co_await FetchStatus(true);
    friendRequestUpdated_.Invoke(AtSpot(Friends(), gardenSpot), gardenSpot);
    analytics_->Record(Garden::SocialAcceptedFriendRequest(FriendTotal()));
}

Platform::Async::Task<void> Manager::RejectFriendRequest(std::string friendCode) {
    auto self = shared_from_this();
    co_await Attempt(ListBody(networkManager_->DenyFriendRequest(std::move(friendCode), false, false),
                              &Status::IncomingFriendRequests, [this] {
                                  friendsListUpdated_.Invoke();
                                  analytics_->Record(Garden::SocialDeniedFriendRequest(FriendTotal()));
                              }));
}

Platform::Async::Task<void> Manager::CancelFriendRequest(std::string friendCode) {
    auto self = shared_from_this();
    co_await Attempt(ListBody(networkManager_->CancelFriendRequest(std::move(friendCode)),
                              &Status::OutgoingFriendRequests, [this] {
                                  friendsListUpdated_.Invoke();
                                  // None tells listeners that the focused spot no longer has a
                                  // request.
                                  focusedFriendRequestUpdated_.Invoke(std::nullopt);
                              }));
}

Platform::Async::Task<void> Manager::RemoveFriend(std::string friendCode) {
    auto self = shared_from_this();
    co_await Attempt(ListBody(networkManager_->RemoveFriend(std::move(friendCode), false, false),
                              &Status::Friends, [this] {
                                  friendsListUpdated_.Invoke();
                                  focusedFriendRequestUpdated_.Invoke(std::nullopt);
                                  analytics_->Record(Garden::SocialRemovedFriend());
                              }));
}

Platform::Async::Task<bool> Manager::BlockUser(std::string friendCode) {
    auto self = shared_from_this();
    // The held Blocked list changes only with the next fetch.
    co_return co_await Attempt(
        ListBody(networkManager_->RemoveFriend(std::move(friendCode), true, true), &Status::Friends, [this] {
            friendsListUpdated_.Invoke();
            focusedFriendRequestUpdated_.Invoke(std::nullopt);
            analytics_->Record(Garden::SocialRemovedFriend());
            // A block from the friends list counts as both a removal and a block; ReportUser marks
            // its block as coming from a friend request.
            analytics_->Record(Garden::SocialBlockedPlayer(Garden::SocialBlockedPlayer::ExistingFriend));
        }));
}

Platform::Async::Task<void> Manager::UnblockUser(std::string friendCode) {
    auto self = shared_from_this();
    co_await Attempt(ListBody(networkManager_->UnblockPerson(std::move(friendCode)), &Status::Blocked,
                              [this] { friendsListUpdated_.Invoke(); }));
}

Platform::Async::Task<bool> Manager::ReportUser(std::string friendCode) {
    auto self = shared_from_this();
    bool added = false;
    // Makes the same backend call as RejectFriendRequest but with both flags true. The code is
    // passed without a move because the callback still needs it; the callback's references point
    // into this frame, which waits until it is done.
    bool done = co_await Attempt(ListBody(
        networkManager_->DenyFriendRequest(friendCode, true, true), &Status::IncomingFriendRequests,
        [this, &friendCode, &added] {
            friendsListUpdated_.Invoke();
            analytics_->Record(Garden::SocialDeniedFriendRequest(FriendTotal()));
            analytics_->Record(Garden::SocialBlockedPlayer(Garden::SocialBlockedPlayer::FriendRequest));
            // A second report of the same code raises the event and the analytics again but adds
            // no entry, so the method answers false.
            bool known =
                std::any_of(reported_.begin(), reported_.end(), [&](const Model::Social::FriendInfo& info) {
                    return info.FriendCode == friendCode;
                });
            if (known)
                return;
            Model::Social::FriendInfo entry;
            entry.FriendCode = friendCode;
            entry.Category = Model::Social::FriendInfo::SocialCategory::Stranger;
            reported_.push_back(std::move(entry));
            added = true;
        }));
    co_return done&& added;
}

void Manager::ApplySettings(std::string friendCode, std::map<std::string, bool> newSettings) {
    // Replaces the friend's whole map: storing {a: true} over {b: false} leaves only a. Nothing is
    // sent and no event is raised.
    friendSettings_[std::move(friendCode)] = std::move(newSettings);
}

Platform::Async::Task<std::optional<IManager::Settings>> Manager::SetSettings(Settings settings) {
    auto self = shared_from_this();
    std::optional<Settings> answer;
    bool done = co_await Attempt(SetSettingsBody(std::move(settings), answer));
    // None stands for both a failure and an empty reply.
    co_return done ? answer : std::nullopt;
}

Platform::Async::Task<void> Manager::SetSettingsBody(Settings settings, std::optional<Settings>& answer) {
    // The held status is left alone: the caller puts the answer in place.
    answer = co_await networkManager_->SetSettings(std::move(settings));
}

Platform::Async::Task<void> Manager::WaterFriend(std::string friendCode, std::string effectId,
                                                 std::optional<int32_t> stickerId) {
    auto self = shared_from_this();
    co_await Attempt(WaterFriendBody(std::move(friendCode), std::move(effectId), stickerId));
}

Platform::Async::Task<void> Manager::WaterFriendBody(std::string friendCode, std::string effectId,
                                                     std::optional<int32_t> stickerId) {
    auto self = shared_from_this();
    // An exception here skips the event and the analytics. The effect id is not moved, as both
    // still read it.
    co_await boostNetworkManager_->ApplyBlossomBoost(std::move(friendCode), effectId, stickerId);
    focusedFriendWatered_.Invoke(effectId, stickerId);
    analytics_->Record(Garden::SocialWateredFriendsFlower(
        Garden::SocialWateredFriendsFlower::TimeBlockFor(clock_->Now().Hour()), effectId, stickerId));
}

} // namespace Orvane::Tessary::Social

namespace Orvane::Tessary::Network {

// Code that asks the container for the interface gets this class.
void BindSocialFacade(Platform::DI::Container& container) {
    container.Bind<Tessary::Social::IManager>().To<Tessary::Social::Manager>();
}

} // namespace Orvane::Tessary::Network
