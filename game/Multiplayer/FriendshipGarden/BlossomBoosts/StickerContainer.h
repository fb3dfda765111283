#pragma once
// BlossomBoosts::StickerContainer: the speech bubble on a friend's plot that shows the stickers that
// friend sent, one at a time, beside a small critter. Each sticker fades in over transitionTime,
// stays until the player has looked at the plot for the controller's MsDisplayStickerTime in total
// (the timer counts frame time only while the plot is focused), fades out, and is reported through
// OnStickerShown before it leaves the container's queue. The running sequence stops with the
// component.

#include "platform/Async/Task.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Media {
class SkeletonAnimation;
}
namespace Platform::Render {
class SpriteRenderer;
}

namespace Orvane::Tessary::BlossomBoosts {

class Controller;

class StickerContainer final : public Platform::Engine::Component {
public:
    float transitionTime = 0.1f;
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> dialogueBubble;
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> stickerImage;
    Platform::Engine::Ref<Platform::Media::SkeletonAnimation> critter;
    std::string critterEntry = "entry", critterIdle = "idle", critterExit = "exit";

    void InjectDependencies(std::shared_ptr<Controller> boosts);

    void EnqueueStickers(const std::string& friendCode, const std::vector<std::optional<int32_t>>& stickers);
    void BeginDisplayingStickers();
    void BeginTimer() { timerActive_ = true; }
    void PauseTimer() { timerActive_ = false; }

    bool TimerActive() const { return timerActive_; }
    bool Displaying() const { return displaying_; }
    const std::string& FriendId() const { return friendId_; }
    const std::deque<std::optional<int32_t>>& EnqueuedStickers() const { return enqueuedStickers_; }
    Platform::Event<const std::string&, std::optional<int32_t>>& OnStickerShown() { return onStickerShown_; }

protected:
    void Awake() override;

private:
    static Platform::Async::Task<void> Display(Platform::Engine::Ref<StickerContainer> self);
    Platform::Async::Task<void> Fade(float alpha);
    Platform::Async::Task<void> Hold();
    void SetAlpha(float alpha);
    float Alpha() const;
    void ShowCritter();
    void HideCritter();

    Platform::Engine::Ref<Controller> boosts_;
    std::deque<std::optional<int32_t>> enqueuedStickers_;
    bool timerActive_ = false;
    bool displaying_ = false;
    std::string friendId_;
    Platform::Event<const std::string&, std::optional<int32_t>> onStickerShown_;
};

} // namespace Orvane::Tessary::BlossomBoosts
