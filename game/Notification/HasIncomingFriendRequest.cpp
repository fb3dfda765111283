#include "game/Notification/HasIncomingFriendRequest.h"

#include "game/Social/IManager.h"

namespace Orvane::Tessary::Notification::Events {

namespace {
bool HoldsIncomingRequest(const Social::IManager& social) {
    return social.HasFetchedData() && !social.IncomingRequests().empty();
}
} // namespace

void HasIncomingFriendRequest::InjectDependencies(std::shared_ptr<Social::IManager> social) {
    social_ = std::move(social);
}

void HasIncomingFriendRequest::OnEnable() {
    subscriptions_ += social_->FriendsListUpdated().Add([this] { RaiseEventHasUpdated(); });
    subscriptions_ += social_->FriendsListLoaded().Add([this] { RaiseEventHasUpdated(); });
}

void HasIncomingFriendRequest::OnDisable() {
    subscriptions_.Clear();
}

Platform::Async::Task<bool> HasIncomingFriendRequest::ShouldDisplayActionDot() {
    if (social_->HasFetchedData())
        return Platform::Async::Task<bool>::FromResult(HoldsIncomingRequest(*social_));
    return FetchThenAnswer(social_);
}

Platform::Async::Task<bool>
HasIncomingFriendRequest::FetchThenAnswer(std::shared_ptr<Social::IManager> social) {
    const bool fetched = co_await social->FetchStatus(false);
    co_return fetched&& HoldsIncomingRequest(*social);
}

} // namespace Orvane::Tessary::Notification::Events
