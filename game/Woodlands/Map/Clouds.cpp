/*
 * Shows and parts the clouds over the map's sections. At start the saved count is applied to the
 * clusters without animation; later a HideClouds call plays the hide animations one cluster after
 * another, through HideInTurn and CloudCluster::Hide. A cluster's active flag links the two paths:
 * SetVisibility and the end of a hide write it, and HideCluster reads it to pass over a cluster
 * that is already gone. A hide holds its cluster as a Ref and looks it up again after the wait,
 * since the scene can end while an animation plays.
 */
#include "game/Woodlands/Map/Clouds.h"

#include "game/Telemetry/IBackend.h"
#include "game/Util/Log.h"
#include "game/Woodlands/ISaveData.h"
#include "platform/Audio/AudioClip.h"
#include "platform/Audio/AudioSource.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Media/Skeleton.h"

#include <algorithm>

namespace Orvane::Tessary::Woodlands::Map {

using Platform::Engine::Ref;

void MilestoneLock::Hide() {
    const auto graphics = GetGameObject().GetComponentsInChildren<Platform::Engine::UI::Graphic>(true);
    for (auto* graphic : graphics)
        Platform::Engine::UI::FadeGraphic(App().Tweens(), *graphic, 0, duration).SetEase(ease);
}

// The children are collected once, so a cloud added to the cluster later takes no part in Hide.
void CloudCluster::Awake() {
    for (auto* cloud : GetGameObject().GetComponentsInChildren<Platform::Media::SkeletonGraphic>(true))
        clouds_.emplace_back(cloud);
}

void CloudCluster::SetVisibility(bool shown) {
    GetGameObject().SetActive(shown);
}

namespace {

// Completes when the first cloud's hide animation completes, or at once when it cannot play.
Platform::Async::Task<void> HideCluster(Ref<CloudCluster> self) {
    auto* cluster = self.Get();
    if (!cluster || !cluster->GetGameObject().ActiveInHierarchy())
        co_return;
    // Reached only for an active cluster, so a lock is not faded again when HideClouds passes over
    // sections opened earlier.
    if (auto* lock = cluster->lockObject.Get())
        lock->Hide();
    Platform::Async::CompletionSource<void> done;
    Platform::Subscription completed;
    bool waiting = false;
    for (const auto& ref : cluster->Clouds()) {
        auto* cloud = ref.Get();
        if (!cloud)
            continue;
        auto& state = cloud->Skeleton().AnimationState();
        try {
            state.SetAnimation(0, cluster->hideAnimation, false);
        } catch (const std::invalid_argument&) {
            Log::Error("The cloud '" + cloud->GetGameObject().Name() + "' has no animation '" +
                       cluster->hideAnimation + "': it is hidden at once");
            continue;
        }
        // Every cloud that has the animation plays it, but only the first of them is waited for.
        // If A lacks the animation and B and C have it, B's end completes the hide.
        if (!waiting) {
            completed = state.Complete.Add(
                [done](const Platform::Media::TrackEntry&) mutable { done.TrySetResult(); });
            waiting = true;
        }
    }
    // With no cloud playing, nothing would ever complete the source, so the wait is skipped and
    // the cluster goes at once.
    if (waiting)
        co_await done.Task();
    if (auto* gone = self.Get())
        gone->GetGameObject().SetActive(false);
}

} // namespace

Platform::Async::Task<void> CloudCluster::Hide() {
    return HideCluster(Ref<CloudCluster>(this));
}

void CloudController::InstallBindings(Platform::DI::Container& container) {
    container.Bind<CloudController, IClouds>().FromInstance(Platform::Engine::NonOwning(*this));
}

void CloudController::SetVisibility(int32_t milestoneIndex) {
    // With three clusters, index 1 switches cluster 0 off and clusters 1 and 2 on; an index of 0
    // or less shows them all.
    for (size_t i = 0; i < cloudClusters.size(); ++i)
        if (auto* cluster = cloudClusters[i].Get())
            cluster->SetVisibility(static_cast<int32_t>(i) >= milestoneIndex);
}

namespace {

// The list is taken by value so that the coroutine owns it for its whole run, whatever becomes of
// the controller meanwhile.
Platform::Async::Task<void> HideInTurn(std::vector<Ref<CloudCluster>> clusters) {
    for (auto& ref : clusters) {
        auto* cluster = ref.Get();
        if (!cluster)
            continue;
        co_await cluster->Hide();
    }
}

} // namespace

Platform::Async::Task<void> CloudController::HideClouds(int32_t milestoneIndex) {
    if (milestoneIndex <= 0) {
        if (telemetry_) {
            telemetry_->AddBreadCrumb(
                "Index called: " + std::to_string(milestoneIndex) +
                    ", Available cloud clusters: " + std::to_string(cloudClusters.size()),
                TelemetryCategory, Telemetry::LogLevel::Info);
            telemetry_->LogMessage("Woodlands: Called invalid index when hiding clouds",
                                   Telemetry::LogLevel::Error);
        }
        return Platform::Async::Task<void>::CompletedTask();
    }
    if (auto* source = audioSource.Get(); source && !audioClip.empty())
        source->PlayOneShot(Platform::Audio::AudioClip::FromKey(audioClip));
    // The index is above 0 here, so the cast cannot wrap. Index 5 with three clusters gives 3,
    // which keeps the copied range inside the vector.
    const size_t count = std::min(static_cast<size_t>(milestoneIndex), cloudClusters.size());
    return HideInTurn(std::vector<Ref<CloudCluster>>(cloudClusters.begin(), cloudClusters.begin() + count));
}

void CloudInitialState::InjectDependencies(std::shared_ptr<IClouds> clouds,
                                           std::shared_ptr<ISaveData> saveData) {
    clouds_ = std::move(clouds);
    saveData_ = std::move(saveData);
}

void CloudInitialState::Start() {
    if (clouds_ && saveData_)
        clouds_->SetVisibility(saveData_->MapUnlockState());
}

// This only ever switches the object off. When mode and participation agree, the object keeps the
// active state the scene gave it.
void ShowHideForParticipants::Start() {
    if (!saveData_)
        return;
    const bool participant = saveData_->AllowedToParticipateInExpedition();
    if ((participant && visibilityMode == VisibilityMode::NonParticipant) ||
        (!participant && visibilityMode == VisibilityMode::Participant))
        GetGameObject().SetActive(false);
}

} // namespace Orvane::Tessary::Woodlands::Map
