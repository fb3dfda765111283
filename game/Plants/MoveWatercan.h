#pragma once
// MoveWatercan: the close-up's watering can. Lifted (the close-up's state Draggable), a drag tilts it
// once its tilted sprite has loaded, and from then on it pours and follows the finger; releasing it
// puts it back upright where the drag began. It binds itself in its scene's context.

#include "game/Plants/IWateringCanController.h"
#include "platform/Assets/Loader.h"
#include "platform/Core/Vector.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/UI/EventSystem.h"
#include "platform/Tween/Runner.h"

#include <cstdint>

namespace Platform::Render {
class SpriteRenderer;
class ParticleSystem;
} // namespace Platform::Render
namespace Platform::Audio {
class AudioSource;
}
class PlantCloseUpUIManager;

class MoveWatercan final : public Platform::Engine::ComponentInstaller,
                           public IWateringCanController,
                           public Platform::Engine::UI::IBeginDragHandler,
                           public Platform::Engine::UI::IDragHandler,
                           public Platform::Engine::UI::IEndDragHandler {
public:
    static constexpr double SoundFadeSeconds = 0.3;

    // A scene installer: the scene's components find the can under IWateringCanController.
    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(Platform::DI::Optional<Platform::Assets::Loader> loader);

    Platform::Assets::AssetReference NeutralCanSprite;
    Platform::Assets::AssetReference TiltedCanSprite;
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> CanSprite;
    Platform::Engine::Ref<Platform::Render::ParticleSystem> WaterParticles;
    Platform::Engine::Ref<Platform::Render::ParticleSystem> GlowParticles;
    Platform::Engine::Ref<Platform::Engine::GameObject> TutorialHand;
    Platform::Engine::Ref<Platform::Audio::AudioSource> WateringSound;
    // Unset: the open close-up.
    Platform::Engine::Ref<PlantCloseUpUIManager> CloseUp;

    Platform::Event<bool>& WateringStarted() override { return wateringStarted_; }
    Platform::Event<bool>& WateringEnded() override { return wateringEnded_; }

    void OnBeginDrag(Platform::Engine::UI::PointerEventData& e) override;
    void OnDrag(Platform::Engine::UI::PointerEventData& e) override;
    void OnEndDrag(Platform::Engine::UI::PointerEventData& e) override;
    // The can's world position follows this point, keeping its own depth.
    void FollowPointer(Platform::Core::Vector3 world);

    // Stops a pour (raising WateringEnded) and sets the can's local height.
    void SetToPosition(float height);
    void SetGlowParticles(bool on);

    bool IsDraggable() const { return draggable_; }
    bool IsPouring() const { return pouring_; }

    void OnDestroy() override;

private:
    PlantCloseUpUIManager* Manager() const;
    bool Enriched() const;
    void TiltedLoaded(uint64_t drag);
    void ShowLoadedSprite(const Platform::Assets::Handle& handle);
    void FadeSound(bool in);

    std::shared_ptr<Platform::Assets::Loader> loader_;
    Platform::Event<bool> wateringStarted_;
    Platform::Event<bool> wateringEnded_;
    bool draggable_ = false;
    bool pouring_ = false;
    // The current drag, counted: a tilted sprite arriving after its drag ended starts nothing.
    uint64_t drag_ = 0;
    bool dragHeld_ = false;
    Platform::Core::Vector3 dragStartLocal_;
    Platform::Assets::Handle spriteLoad_;
    Platform::Tween::TweenHandle volumeTween_;
};
