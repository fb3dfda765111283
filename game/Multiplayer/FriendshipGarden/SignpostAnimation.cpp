/*
 * Plays the signpost on track 0 of its skeleton: starting queues the entry and the looping idle,
 * ending appends the exit, and a completion source turns the end of that exit into the finished
 * task. The animating_ flag keeps Start from hiding a signpost that was started before it ran.
 */
#include "game/Multiplayer/FriendshipGarden/SignpostAnimation.h"

#include "platform/Media/Skeleton.h"

namespace Orvane::Tessary::FriendshipGarden {

void SignpostAnimation::Awake() {
    SetShowing(false);
}

void SignpostAnimation::Start() {
    // Also for a skeleton linked after the component was made.
    if (!animating_)
        SetShowing(false);
}

bool SignpostAnimation::Showing() const {
    auto* s = skeleton.Get();
    return s && s->IsEnabled();
}

void SignpostAnimation::SetShowing(bool on) {
    if (auto* s = skeleton.Get())
        s->SetEnabled(on);
}

bool SignpostAnimation::Has(const std::string& animation) const {
    auto* s = skeleton.Get();
    return s && s->Skeleton().Data() && s->Skeleton().Data()->AnimationDuration(animation);
}

void SignpostAnimation::StartAnimation() {
    auto* s = skeleton.Get();
    if (!s)
        return;
    if (!s->Skeleton().IsValid())
        s->Skeleton().Initialize(false);
    // Drops what an earlier run left on the track, so the entry plays first.
    s->State().ClearTracks();
    animating_ = true;
    SetShowing(true);
    if (Has(entryAnimation))
        s->State().SetAnimation(0, entryAnimation, false);
    if (Has(idleAnimation))
        s->State().AddAnimation(0, idleAnimation, true, 0);
}

Platform::Async::Task<void> SignpostAnimation::EndAnimation(bool successful) {
    auto* s = skeleton.Get();
    const std::string& name = successful ? successAnimation : failureAnimation;
    animating_ = false;
    // With no skeleton or no such animation there is no exit to wait for, so the task is already
    // complete.
    if (!s || !Has(name)) {
        SetShowing(false);
        return Platform::Async::Task<void>::CompletedTask();
    }
    exit_ = std::make_shared<Platform::Async::CompletionSource<void>>();
    auto entry = s->State().AddAnimation(0, name, false, 0);
    // Complete is also raised for other entries, such as each idle loop, so the handler compares
    // addresses and reacts to this exit alone.
    exitComplete_ =
        s->State().Complete.Add([this, exit = entry.get()](const Platform::Media::TrackEntry& done) {
            if (&done != exit)
                return;
            SetShowing(false);
            // Copied out because a resumed waiter may start another exit and replace exit_; after
            // the Reset only this local is used.
            auto source = exit_;
            exitComplete_.Reset();
            if (source)
                source->TrySetResult();
        });
    return exit_->Task();
}

} // namespace Orvane::Tessary::FriendshipGarden
