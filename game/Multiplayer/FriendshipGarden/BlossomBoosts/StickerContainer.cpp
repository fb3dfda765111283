/*
 * Plays queued friend stickers one after another as a fading bubble beside an animated critter.
 * EnqueueStickers only fills the queue; BeginDisplayingStickers starts the Display coroutine,
 * which takes each entry through Fade, Hold and Fade again, then reports it and removes it.
 * BeginTimer and PauseTimer steer Hold from outside through timerActive_, so a sequence begun
 * without the timer waits at full opacity when there is a display time to count.
 */
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/StickerContainer.h"

#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/Controller.h"
#include "platform/Async/Scheduler.h"
#include "platform/Engine/Application.h"
#include "platform/Media/Skeleton.h"
#include "platform/Render/SpriteRenderer.h"

#include <algorithm>

namespace Orvane::Tessary::BlossomBoosts {

namespace Engine = Platform::Engine;

void StickerContainer::InjectDependencies(std::shared_ptr<Controller> boosts) {
    boosts_ = Engine::Ref<Controller>(boosts.get());
}

void StickerContainer::Awake() {
    timerActive_ = false;
    SetAlpha(0);
}

// An empty optional is a valid entry and takes its own turn in the queue.
void StickerContainer::EnqueueStickers(const std::string& friendCode,
                                       const std::vector<std::optional<int32_t>>& stickers) {
    friendId_ = friendCode;
    enqueuedStickers_.insert(enqueuedStickers_.end(), stickers.begin(), stickers.end());
}

void StickerContainer::BeginDisplayingStickers() {
    // One sequence shows the whole queue; stickers added while it runs join it.
    if (enqueuedStickers_.empty() || displaying_)
        return;
    ShowCritter();
    Display(Engine::Ref<StickerContainer>(this)).Forget();
}

// Static and handed a Ref because the component can go away during any wait. After each co_await,
// and after the handlers run, self is tested before a member is touched.
Platform::Async::Task<void> StickerContainer::Display(Engine::Ref<StickerContainer> self) {
    self->displaying_ = true;
    while (self.Get() && !self->enqueuedStickers_.empty()) {
        const std::optional<int32_t> entry = self->enqueuedStickers_.front();
        if (auto* image = self->stickerImage.Get()) {
            auto sprite = self->boosts_ ? self->boosts_->GetSticker(entry) : std::nullopt;
            image->SetSprite(sprite);
        }
        co_await self->Fade(1);
        if (!self.Get())
            co_return;
        co_await self->Hold();
        if (!self.Get())
            co_return;
        co_await self->Fade(0);
        if (!self.Get())
            co_return;
        // The code is copied because handlers get it by reference and one of them may call
        // EnqueueStickers, which overwrites friendId_.
        const std::string friendId = self->friendId_;
        self->onStickerShown_.Invoke(friendId, entry);
        if (!self.Get())
            co_return;
        // The entry leaves only after its handlers ran, so they still find it at the front of
        // EnqueuedStickers().
        if (!self->enqueuedStickers_.empty())
            self->enqueuedStickers_.pop_front();
    }
    if (!self.Get())
        co_return;
    self->displaying_ = false;
    self->HideCritter();
}

Platform::Async::Task<void> StickerContainer::Fade(float alpha) {
    // The bubble leads and the sticker follows it step by step; the end sets both exactly.
    const float from = Alpha();
    // A negative time counts as zero, which skips the loop and sets the target at once. With 0.1 s
    // and frames of 0.04 s, a fade from 0 to 1 passes 0.4 and 0.8, then is capped at 1.
    const double duration = std::max(0.f, transitionTime);
    double elapsed = 0;
    while (elapsed < duration) {
        co_await Platform::Async::NextFrame(DestroyToken());
        elapsed += App().Time().deltaTime;
        const float t = static_cast<float>(std::min(1.0, elapsed / duration));
        SetAlpha(from + (alpha - from) * t);
    }
    SetAlpha(alpha);
}

Platform::Async::Task<void> StickerContainer::Hold() {
    // Milliseconds become seconds to match deltaTime: 3000 gives a goal of 3. Without a controller
    // the goal is 0 and the sticker is not held.
    const double goal = (boosts_ ? boosts_->MsDisplayStickerTime() : 0) * 0.001;
    double looked = 0;
    while (looked < goal) {
        co_await Platform::Async::NextFrame(DestroyToken());
        // Paused frames pass without adding, so the time already looked is kept across pauses.
        if (timerActive_)
            looked += App().Time().deltaTime;
    }
}

float StickerContainer::Alpha() const {
    if (auto* bubble = dialogueBubble.Get())
        return bubble->Color().a;
    return 0;
}

void StickerContainer::SetAlpha(float alpha) {
    for (auto* renderer : {dialogueBubble.Get(), stickerImage.Get()})
        if (renderer) {
            // The colour is read back first so that only its alpha changes and any tint stays.
            auto c = renderer->Color();
            c.a = alpha;
            renderer->SetColor(c);
        }
}

namespace {

// Queues the critter's animation when its skeleton has it.
void QueueCritterAnimation(Platform::Media::SkeletonAnimation& critter, const std::string& name, bool loop) {
    if (critter.Skeleton().Data() && critter.Skeleton().Data()->AnimationDuration(name))
        critter.State().AddAnimation(0, name, loop, 0);
}

} // namespace

void StickerContainer::ShowCritter() {
    auto* a = critter.Get();
    if (!a)
        return;
    a->SetEnabled(true);
    // Tracks are cleared because the animations are appended to track 0; otherwise the entry would
    // queue behind the looping idle or the exit of an earlier sequence.
    a->State().ClearTracks();
    QueueCritterAnimation(*a, critterEntry, false);
    QueueCritterAnimation(*a, critterIdle, true);
}

void StickerContainer::HideCritter() {
    if (auto* a = critter.Get())
        QueueCritterAnimation(*a, critterExit, false);
}

} // namespace Orvane::Tessary::BlossomBoosts
