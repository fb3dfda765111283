#pragma once
// FriendshipGarden::SignpostAnimation: the signpost of the reduced first-time flow. It is out of
// sight at rest; StartAnimation shows it with its entry, then its idle loop; EndAnimation plays the
// success or the failure exit once after the idle and completes when that exit has played, hiding
// the signpost again. An exit that never comes (the component gone) leaves the wait unresumed.

#include "platform/Async/Task.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <memory>
#include <string>

namespace Platform::Media {
class SkeletonAnimation;
}

namespace Orvane::Tessary::FriendshipGarden {

class SignpostAnimation final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Media::SkeletonAnimation> skeleton;
    std::string entryAnimation = "entry", idleAnimation = "idle", successAnimation = "success",
                failureAnimation = "failure";

    void StartAnimation();
    Platform::Async::Task<void> EndAnimation(bool successful);
    // The renderer's state: on from StartAnimation until the exit has played.
    bool Showing() const;

protected:
    void Awake() override;
    void Start() override;

private:
    void SetShowing(bool on);
    bool Has(const std::string& animation) const;

    bool animating_ = false;
    std::shared_ptr<Platform::Async::CompletionSource<void>> exit_;
    Platform::Subscription exitComplete_;
};

} // namespace Orvane::Tessary::FriendshipGarden
