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
// StickerData: one sticker the player can send with a watering; the no-sticker entry (id 0 unless
// the scene sets another) stands for none.

#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/GardenEffect.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"
#include "platform/Render/Sprite.h"

#include <cstdint>
#include <deque>
#include <functional>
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
                            std::shared_ptr<FriendshipGarden::Controller> garden);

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
    std::deque<std::string>& QueuedEffectIds() { return queuedBoostEffectIds_; }

protected:
    void OnDestroy() override;

private:
    void OnAnimationComplete(const Platform::Media::TrackEntry& entry);
    void DequeueAndSpawn();

    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory_;
    Platform::Engine::Ref<FriendshipGarden::Controller> garden_;
    Platform::Engine::Ref<Platform::Media::SkeletonAnimation> activeSkeletonAnimation_;
    std::string activeAnimationName_;
    Platform::Subscription completion_;
    std::deque<std::string> queuedBoostEffectIds_;
};

} // namespace Orvane::Tessary::BlossomBoosts
