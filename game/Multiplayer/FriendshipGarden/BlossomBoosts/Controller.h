#pragma once
// BlossomBoosts::Controller: the garden effects and stickers of the friendship garden scene, an
// installer of the scene context that binds itself as the single Controller there.
//
// One effect plays at a time: SpawnGardenEffect makes the effect's object at the scene root and
// listens for the end of the animation on its track 0; then the object goes, the next queued effect
// follows, and with none left every plot that shows someone goes back to its idle. An effect id the
// scene does not know plays the fallback effect (with a log line naming the id). Callbacks of an
// effect stop with the controller (a scene left mid-effect calls nothing).
//
// Received boosts: once the plots are populated (never in planting mode) the controller collects the
// boosts friends sent, when the run has none left to show and the social status is known, then lets
// the senders' flowers bounce, plays the effects one after another and hands each friend's stickers
// to that friend's plot. The queues are the run's ReceivedBoosts: what a visit did not show plays on
// the next one. A failed collection shows nothing and leaves them as they were.
//
// StickerData: one sticker the player can send with a watering; the no-sticker entry (id 0 unless
// the scene sets another) stands for none.

#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/GardenEffect.h"
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/ReceivedBoosts.h"
#include "game/Network/BlossomBoosts/IManager.h"
#include "platform/Async/Task.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"
#include "platform/Render/Sprite.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Media {
class SkeletonAnimation;
struct TrackEntry;
} // namespace Platform::Media

namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Orvane::Tessary::FriendshipGarden {
class Controller;
class FriendshipPlot;
} // namespace Orvane::Tessary::FriendshipGarden
namespace Orvane::Tessary::Social {
class IManager;
}
namespace Orvane::Tessary::Analytics {
class IService;
}

namespace Orvane::Tessary::BlossomBoosts {

struct StickerData {
    int32_t id = 0;
    Platform::Render::Sprite sprite;

    int32_t Id() const { return id; }
    const Platform::Render::Sprite& Sprite() const { return sprite; }
};

class Controller final : public Platform::Engine::ComponentInstaller {
public:
    using EffectPtr = std::shared_ptr<const GardenEffect>;

    static constexpr const char* UnknownEffectError = "Tried to get a garden effect that doesn't exist.";
    static constexpr const char* MissingEffectError = "Tried to spawn a garden effect that doesn't exist.";
    static constexpr const char* SameIdAsNoStickerError =
        "Some stickers have the same id as the one reserved for no stickers!";
    static constexpr const char* NonUniqueStickerIdsError = "Some stickers have non-unique ids!";

    // Scene values.
    EffectPtr fallbackEffect;
    std::vector<EffectPtr> gardenEffects;
    StickerData noSticker;
    std::vector<StickerData> stickers;
    int msDelayAfterWatering = 3000;
    int msDisplayStickerTime = 5000;
    // Picks an index below the count (a random sticker for a boost without one).
    std::function<size_t(size_t)> randomIndex;

    Controller();

    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(std::shared_ptr<DependencyInjection::SceneObjectFactory> factory,
                            std::shared_ptr<FriendshipGarden::Controller> garden,
                            Platform::DI::Optional<Social::IManager> social,
                            Platform::DI::Optional<Analytics::IService> analytics,
                            Platform::DI::Optional<Network::BlossomBoosts::IManager> client,
                            Platform::DI::Optional<ReceivedBoosts> received);

    const EffectPtr& FallbackEffect() const { return fallbackEffect; }
    const StickerData& NoSticker() const { return noSticker; }
    const std::vector<StickerData>& Stickers() const { return stickers; }
    int MsDelayAfterWatering() const { return msDelayAfterWatering; }
    int MsDisplayStickerTime() const { return msDisplayStickerTime; }

    // Never null while a fallback is set: an unknown id gives the fallback.
    EffectPtr GetGardenEffect(const std::string& id) const;
    void SpawnGardenEffect(EffectPtr effect);
    // None: a random sticker's sprite; the no-sticker id: none; else the sticker with that id, or none.
    std::optional<Platform::Render::Sprite> GetSticker(std::optional<int32_t> id) const;

    // The effect now playing (null when none).
    Platform::Media::SkeletonAnimation* ActiveSkeletonAnimation() const {
        return activeSkeletonAnimation_.Get();
    }
    const std::string& ActiveAnimationName() const { return activeAnimationName_; }
    // Effect ids waiting to play after the current one, in order.
    std::deque<std::string>& QueuedEffectIds() { return received_->queuedBoostEffectIds; }
    ReceivedBoosts& Received() { return *received_; }

    // Collects the received boosts when none are left to show, then plays what is queued.
    void PopulateEffectsQueue();
    // Each queued friend's stickers on that friend's plot (friends only); the others stay queued.
    void PlayAllStickersInQueue();
    void RemoveStickerFromQueue(const std::string& friendId, std::optional<int32_t> sticker);
    // The content's faults (stickers sharing an id, or the no-sticker id), one line each.
    std::vector<std::string> Validate() const;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    static Platform::Async::Task<void> Populate(Platform::Engine::Ref<Controller> self);
    void SendAnalytics();
    void BounceWaterers();
    FriendshipGarden::FriendshipPlot* PlotOf(const std::string& friendCode) const;
    void OnAnimationComplete(const Platform::Media::TrackEntry& entry);
    void DequeueAndSpawn();

    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory_;
    Platform::Engine::Ref<FriendshipGarden::Controller> garden_;
    Platform::Engine::Ref<Platform::Media::SkeletonAnimation> activeSkeletonAnimation_;
    std::string activeAnimationName_;
    Platform::Subscription completion_;
    std::shared_ptr<Social::IManager> social_;
    std::shared_ptr<Analytics::IService> analytics_;
    std::shared_ptr<Network::BlossomBoosts::IManager> client_;
    // The run's queues; a controller outside a project context keeps its own.
    std::shared_ptr<ReceivedBoosts> received_ = std::make_shared<ReceivedBoosts>();
    // Per friend code: the plot's OnStickerShown.
    std::map<std::string, Platform::Subscription> stickerSubscriptions_;
};

} // namespace Orvane::Tessary::BlossomBoosts
