#include "game/Plants/MoveWatercan.h"

#include "game/Plants/PlantCloseUpUIManager.h"
#include "platform/Audio/AudioSource.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Media/MediaTweens.h"
#include "platform/Render/ParticleSystem.h"
#include "platform/Render/Sprite.h"
#include "platform/Render/SpriteRenderer.h"

using Platform::Core::Vector3;

void MoveWatercan::InstallBindings(Platform::DI::Container& container) {
    container.Bind<MoveWatercan, IWateringCanController>().FromInstance(Platform::Engine::NonOwning(*this));
}

void MoveWatercan::InjectDependencies(Platform::DI::Optional<Platform::Assets::Loader> loader) {
    loader_ = loader;
}

PlantCloseUpUIManager* MoveWatercan::Manager() const {
    if (auto* closeUp = CloseUp.Get())
        return closeUp;
    return PlantCloseUpUIManager::instance.Get();
}

bool MoveWatercan::Enriched() const {
    auto* manager = Manager();
    return manager && manager->IsEnrichedWater;
}

void MoveWatercan::OnBeginDrag(Platform::Engine::UI::PointerEventData&) {
    auto* manager = Manager();
    if (!manager || manager->TrackWaterCanStatus != WaterCanState::Draggable)
        return;
    if (auto* hand = TutorialHand.Get())
        hand->SetActive(false);
    dragStartLocal_ = GetTransform().LocalPosition();
    const uint64_t drag = ++drag_;
    dragHeld_ = true;
    FadeSound(true);
    spriteLoad_.Release();
    if (!loader_) {
        TiltedLoaded(drag);
        return;
    }
    spriteLoad_ = loader_->LoadAssetAsync(TiltedCanSprite);
    Platform::Engine::Ref<MoveWatercan> self = this;
    spriteLoad_.OnCompleted([self, drag] {
        if (auto* can = self.Get())
            can->TiltedLoaded(drag);
    });
}

void MoveWatercan::TiltedLoaded(uint64_t drag) {
    // The finger left before the tilted can arrived: that drag pours nothing.
    if (drag != drag_ || !dragHeld_)
        return;
    if (spriteLoad_.IsValid() && !spriteLoad_.Result())
        return; // the can keeps its sprite and stays undraggable until the next drag
    ShowLoadedSprite(spriteLoad_);
    draggable_ = true;
    pouring_ = true;
    if (auto* manager = Manager())
        manager->IsWatering = true;
    if (auto* water = WaterParticles.Get())
        water->Play();
    wateringStarted_.Invoke(Enriched());
}

void MoveWatercan::ShowLoadedSprite(const Platform::Assets::Handle& handle) {
    if (!handle.IsValid())
        return;
    if (auto asset = handle.Result(); asset && CanSprite)
        CanSprite->SetSprite(Platform::Render::Sprite::FromKey(asset->Key));
}

void MoveWatercan::OnDrag(Platform::Engine::UI::PointerEventData& e) {
    if (!draggable_)
        return;
    auto* camera = Platform::Engine::Camera::Main();
    if (!camera)
        return;
    const Vector3 here = GetTransform().Position();
    const float depth = here.z - camera->GetTransform().Position().z;
    FollowPointer(camera->ScreenToWorldPoint({e.position.x, e.position.y, depth}));
}

void MoveWatercan::FollowPointer(Vector3 world) {
    if (!draggable_)
        return;
    GetTransform().SetPosition({world.x, world.y, GetTransform().Position().z});
}

void MoveWatercan::OnEndDrag(Platform::Engine::UI::PointerEventData&) {
    const bool held = dragHeld_;
    dragHeld_ = false;
    if (!draggable_) {
        if (held)
            FadeSound(false); // a drag that never poured still started the sound
        return;
    }
    draggable_ = false;
    pouring_ = false;
    if (auto* manager = Manager())
        manager->IsWatering = false;
    spriteLoad_.Release();
    if (loader_) {
        spriteLoad_ = loader_->LoadAssetAsync(NeutralCanSprite);
        Platform::Engine::Ref<MoveWatercan> self = this;
        const uint64_t drag = drag_;
        spriteLoad_.OnCompleted([self, drag] {
            // A new drag's tilted can is not put back upright by an old release.
            if (auto* can = self.Get(); can && can->drag_ == drag && !can->dragHeld_)
                can->ShowLoadedSprite(can->spriteLoad_);
        });
    }
    GetTransform().SetLocalPosition(dragStartLocal_);
    if (auto* water = WaterParticles.Get())
        water->Stop();
    FadeSound(false);
    wateringEnded_.Invoke(Enriched());
}

void MoveWatercan::SetToPosition(float height) {
    if (pouring_) {
        pouring_ = false;
        wateringEnded_.Invoke(Enriched());
    }
    Vector3 local = GetTransform().LocalPosition();
    local.y = height;
    GetTransform().SetLocalPosition(local);
    if (auto* water = WaterParticles.Get())
        water->Stop();
}

void MoveWatercan::SetGlowParticles(bool on) {
    if (auto* glow = GlowParticles.Get())
        glow->GetGameObject().SetActive(on);
}

void MoveWatercan::FadeSound(bool in) {
    volumeTween_.Kill();
    auto* source = WateringSound.Get();
    if (!source)
        return;
    if (in && !source->IsPlaying())
        source->Play();
    const float target = in ? 1.0f : 0.0f;
    Platform::Engine::Ref<Platform::Audio::AudioSource> ref = source;
    volumeTween_ = Platform::Media::AudioVolumeTo(App().Tweens(), *source, target, SoundFadeSeconds)
                       .OnComplete([ref, target, in] {
                           if (!ref)
                               return;
                           ref->SetVolume(target);
                           if (!in)
                               ref->Stop();
                       });
}

void MoveWatercan::OnDestroy() {
    volumeTween_.Kill();
    spriteLoad_.Release();
}
