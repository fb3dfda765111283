#pragma once
// The woodlands map's clouds: a cluster of animated clouds over each section still locked, one per
// milestone (cluster i covers the section milestone i + 1 opens).
//   IClouds                 in slot order: HideClouds(index), SetVisibility(index)
//   CloudController         the map's clusters; binds itself as IClouds for the scene
//   CloudCluster            its clouds (the skeletons of its children) and the section's lock
//   MilestoneLock           the lock icon, faded out as its section opens
//   CloudInitialState       at start: the clouds as the saved unlock state leaves them
//   ShowHideForParticipants at start: its object stays only for participants (or only for others)
//
// Hiding never hangs: a cluster without clouds, or whose skeleton lacks the hide animation (logged),
// completes at once; each hide owns its completion; nothing resumes into a cluster gone with its scene.

#include "platform/Async/Task.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"
#include "platform/Tween/Ease.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform::DI {
class Container;
}
namespace Platform::Media {
class SkeletonGraphic;
}
namespace Platform::Audio {
class AudioSource;
}
namespace Platform::Engine::UI {
class Graphic;
}
namespace Orvane::Tessary::Telemetry {
class IBackend;
}
namespace Orvane::Tessary::Woodlands {
class ISaveData;
}

namespace Orvane::Tessary::Woodlands::Map {

class IClouds {
public:
    virtual ~IClouds() = default;
    virtual Platform::Async::Task<void> HideClouds(int32_t milestoneIndex) = 0;
    // Cluster i shows when i >= milestoneIndex.
    virtual void SetVisibility(int32_t milestoneIndex) = 0;
};

class MilestoneLock final : public Platform::Engine::Component {
public:
    float duration = 0.2f;
    Platform::Tween::Ease ease = Platform::Tween::Ease::InOutCubic;

    // Fades every picture of the lock to alpha 0.
    void Hide();
};

class CloudCluster final : public Platform::Engine::Component {
public:
    std::string hideAnimation = "hide";
    Platform::Engine::Ref<MilestoneLock> lockObject;

    const std::vector<Platform::Engine::Ref<Platform::Media::SkeletonGraphic>>& Clouds() const {
        return clouds_;
    }
    Platform::Async::Task<void> Hide();
    void SetVisibility(bool shown);

protected:
    void Awake() override;

private:
    std::vector<Platform::Engine::Ref<Platform::Media::SkeletonGraphic>> clouds_;
};

class CloudController final : public Platform::Engine::ComponentInstaller, public IClouds {
public:
    static constexpr const char* TelemetryCategory = "WoodlandsCloudController";

    std::vector<Platform::Engine::Ref<CloudCluster>> cloudClusters;
    // The cloud sound: its player and its clip's key.
    Platform::Engine::Ref<Platform::Audio::AudioSource> audioSource;
    std::string audioClip;

    void InjectDependencies(std::shared_ptr<Telemetry::IBackend> telemetry) {
        telemetry_ = std::move(telemetry);
    }
    // Binds this controller for the scene's other components.
    void InstallBindings(Platform::DI::Container& container) override;

    Platform::Async::Task<void> HideClouds(int32_t milestoneIndex) override;
    void SetVisibility(int32_t milestoneIndex) override;

private:
    std::shared_ptr<Telemetry::IBackend> telemetry_;
};

class CloudInitialState final : public Platform::Engine::Component {
public:
    void InjectDependencies(std::shared_ptr<IClouds> clouds, std::shared_ptr<ISaveData> saveData);

protected:
    void Start() override;

private:
    std::shared_ptr<IClouds> clouds_;
    std::shared_ptr<ISaveData> saveData_;
};

class ShowHideForParticipants final : public Platform::Engine::Component {
public:
    enum class VisibilityMode { Participant = 0, NonParticipant = 1 };
    VisibilityMode visibilityMode = VisibilityMode::Participant;

    void InjectDependencies(std::shared_ptr<ISaveData> saveData) { saveData_ = std::move(saveData); }

protected:
    void Start() override;

private:
    std::shared_ptr<ISaveData> saveData_;
};

} // namespace Orvane::Tessary::Woodlands::Map
