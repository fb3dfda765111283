#pragma once
// Notification::Events::HasIncomingFriendRequest: the badge condition "someone sent a friend request".
// With a held social status it answers from it; otherwise it fetches once (the client's cache may
// answer) and answers from what is held afterwards; a failed fetch answers false (its error screen
// shows only inside the garden). While enabled it reports a change on each friends-list event.

#include "game/Notification/ActionDot.h"

#include <memory>

namespace Orvane::Tessary::Social {
class IManager;
}

namespace Orvane::Tessary::Notification::Events {

class HasIncomingFriendRequest final : public ActionDotEvent {
public:
    void InjectDependencies(std::shared_ptr<Social::IManager> social);
    Platform::Async::Task<bool> ShouldDisplayActionDot() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static Platform::Async::Task<bool> FetchThenAnswer(std::shared_ptr<Social::IManager> social);

    std::shared_ptr<Social::IManager> social_;
    Platform::SubscriptionBag subscriptions_;
};

} // namespace Orvane::Tessary::Notification::Events
