/*
 * Drives the community progress bar from a remembered fraction to the newest one. Start and
 * OnEnable lead to Enabling, which subscribes to progress changes and calls Load; Load shows the
 * starting fraction at once and launches FetchAndAnimate, which asks the source, turns the answer
 * into a fraction with BarFraction, saves it and hands it to AnimateTo. The tween then calls
 * SetVisualProgress for each step, so milestones, fill and marker move together.
 * InjectDependencies has to come before Start, since without a source and save data nothing is
 * loaded.
 */
#include "game/Woodlands/CommunityProgress/ProgressController.h"

#include "game/Telemetry/IBackend.h"
#include "game/Woodlands/EventProgress.h"
#include "game/Woodlands/ISaveData.h"
#include "platform/Async/Scheduler.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Media/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace Orvane::Tessary::Woodlands::CommunityProgress {

using Platform::Engine::Ref;

// ------------------------------------------------------------------ a milestone

void MilestoneDisplay::SetReached(bool reached) {
    // The unfilled picture is read before the first SetSprite; read later, it could be the filled
    // one, and the milestone could not be shown as unreached again. The flag, not an empty key,
    // tells that it was taken.
    auto* picture = image.Get();
    if (!picture)
        return;
    if (!unfilledTaken_) {
        unfilledSprite = picture->spriteKey;
        unfilledTaken_ = true;
    }
    const std::string& key = reached ? filledSprite : unfilledSprite;
    if (picture->spriteKey != key)
        picture->SetSprite(key, picture->spriteSize);
}

void MilestoneDisplay::SetRewardIcon(bool shown) {
    if (auto* icon = rewardIcon.Get())
        icon->SetActive(shown);
}

// ------------------------------------------------------------------ the marker

void ProgressMarker::SetPosition(float fraction) {
    auto* rect = marker.Get();
    if (!rect || positions.empty() || !positions.front().Get() || !positions.back().Get())
        return;
    // Only the two end positions shape x: with ends at 100 and 500, a fraction of 0.25 puts the
    // marker at 200. Without a curve the marker keeps its present height.
    const float first = positions.front().Get()->AnchoredPosition().x;
    const float last = positions.back().Get()->AnchoredPosition().x;
    const float x = first + (last - first) * std::clamp(fraction, 0.0f, 1.0f);
    const float y = movementCurve ? movementCurve(fraction) : rect->AnchoredPosition().y;
    rect->SetAnchoredPosition({x, y});
}

// ------------------------------------------------------------------ the bar

void ProgressController::InjectDependencies(std::shared_ptr<Telemetry::IBackend> telemetry,
                                            std::shared_ptr<ISaveData> saveData,
                                            std::shared_ptr<IEventProgressSource> eventProgressSource,
                                            Platform::DI::Optional<IAnimationModeSource> animationMode) {
    telemetry_ = std::move(telemetry);
    saveData_ = std::move(saveData);
    source_ = std::move(eventProgressSource);
    animationMode_ = std::move(animationMode);
}

// Remembers the starting animation before AnimateTo replaces it with the walk, so that the end of
// the tween can bring it back. Without a skeleton the name stays empty and no animation is played
// for it.
void ProgressController::Awake() {
    if (auto* skeleton = markerSkeleton.Get())
        idleAnimation_ = skeleton->Skeleton().StartingAnimation();
}

IAnimationModeSource::AnimationMode ProgressController::AnimMode() const {
    // An injected source wins over one found among the parents; with neither, the bar animates in
    // the default mode.
    if (animationMode_)
        return animationMode_->AnimMode();
    // The event screen that holds the bar tells it (its controller sits on the screen's root).
    if (auto* source = GetGameObject().GetComponentInParent<IAnimationModeSource>(true))
        return source->AnimMode();
    return IAnimationModeSource::AnimationMode::Default;
}

void ProgressController::Start() {
    started_ = true;
    Enabling();
}

// An enable that comes before Start is skipped, because Start does the first load itself; each
// later enable subscribes and loads again.
void ProgressController::OnEnable() {
    if (started_)
        Enabling();
}

void ProgressController::OnDisable() {
    changed_ = {};
}

void ProgressController::Enabling() {
    if (!source_ || !saveData_)
        return;
    // The handler holds a Ref and looks the bar up at each call, so a change announced after the
    // bar is gone is ignored. autoReload is read at that moment too, so it can be switched while
    // subscribed.
    Ref<ProgressController> self(this);
    changed_ = source_->OnProgressChanged().Add([self](const EventProgress&) {
        if (auto* bar = self.Get(); bar && bar->autoReload)
            bar->Load();
    });
    Load();
}

float ProgressController::SavedFraction() const {
    const float saved = saveData_->ZuzidOzavirodorEventProgress();
    return std::isfinite(saved) && saved >= 0 && saved <= 1 ? saved : 0.0f;
}

float ProgressController::LastReachedFraction(float saved) const {
    float reached = 0;
    // Relies on milestones standing in rising order of range.y, as the search stops at the first
    // end above the fraction. With ends 0.3, 0.6 and 1, a saved 0.7 gives 0.6.
    for (const auto& milestone : milestones) {
        if (milestone.range.y > saved)
            return reached;
        reached = milestone.range.y;
    }
    return reached;
}

float ProgressController::BarFraction(const EventProgress& progress) const {
    const int32_t index = progress.CurrentUnlockedMilestoneIndex();
    const auto count = static_cast<int32_t>(milestones.size());
    // An index equal to the count is valid and means that every displayed milestone is unlocked.
    // Otherwise the share is laid over the segment: range 0.25 to 0.5 with a share of 0.4 gives
    // 0.25 + 0.25 * 0.4 = 0.35.
    if (index >= 0 && index <= count) {
        if (index == count)
            return 1;
        const auto& range = milestones[static_cast<size_t>(index)].range;
        return range.x + (range.y - range.x) * std::clamp(progress.ProgressToNextMilestone(), 0.0f, 1.0f);
    }
    if (telemetry_) {
        telemetry_->AddBreadCrumb("Current milestone: " + std::to_string(index) +
                                      " | Available milestones: " + std::to_string(count),
                                  TelemetryCategory, Telemetry::LogLevel::Info);
        telemetry_->LogMessage("Current Milestone out of bounds. Returning no progress.",
                               Telemetry::LogLevel::Error);
    }
    return 0;
}

void ProgressController::SetVisualProgress(float fraction) {
    // Without the marker nothing is drawn, and the tween that calls this for each step is stopped.
    if (!marker.Get()) {
        progressTween_.Kill();
        return;
    }
    for (auto& milestone : milestones)
        milestone.SetReached(milestone.Reached(fraction));
    if (auto* image = progressImage.Get())
        image->SetFillAmount(fraction);
    marker.Get()->SetPosition(fraction);
}

namespace {

// A free coroutine with its arguments taken by value, so what it uses outlives the bar while it is
// suspended; the bar itself is reached through self, looked up anew after a wait. `saved` is the
// fraction already on show, which in dramatic mode may be lower than the stored one.
Platform::Async::Task<void> FetchAndAnimate(Ref<ProgressController> self,
                                            std::shared_ptr<IEventProgressSource> source,
                                            std::shared_ptr<ISaveData> saveData,
                                            std::shared_ptr<Telemetry::IBackend> telemetry, float saved,
                                            bool delay, float delaySeconds, bool dramatic,
                                            std::vector<Ref<Platform::Engine::GameObject>> dramaticObjects) {
    float target = saved;
    try {
        auto fetch = source->GetProgress(false);
        if (delay) {
            // Whole milliseconds, a half to the even neighbour.
            const double ms = std::nearbyint(static_cast<double>(delaySeconds) * 1000.0);
            // For example 0.0625 s is 62.5 ms, which becomes 62.
            co_await Platform::Async::Delay(ms / 1000.0);
        }
        // Switched on before the reply is awaited, so they appear even when the fetch then fails.
        if (dramatic)
            for (auto& o : dramaticObjects)
                if (auto* object = o.Get())
                    object->SetActive(true);
        auto progress = co_await fetch;
        auto* bar = self.Get();
        if (!bar)
            co_return;
        // An empty answer takes the same path as a failed fetch: the catch below logs it and keeps
        // the shown fraction.
        if (!progress)
            throw std::runtime_error("no progress");
        target = bar->BarFraction(*progress);
        // Saved before the animation starts, so the next showing begins from here even if the
        // tween is cut short.
        saveData->SetZuzidOzavirodorEventProgress(target);
    } catch (const std::exception& e) {
        if (telemetry)
            telemetry->AddBreadCrumb(std::string("Progress bar couldn't get event progress from server. "
                                                 "Displaying cached value. Exception: ") +
                                         e.what(),
                                     std::nullopt, Telemetry::LogLevel::Info);
        // Undoes the assignment above in case the exception came after it, for instance while
        // saving.
        target = saved;
    }
    if (auto* bar = self.Get())
        bar->AnimateTo(target);
}

} // namespace

void ProgressController::Load() {
    if (!saveData_ || !source_)
        return;
    // With an unlock state of 2 and four milestones, icons 0 and 1 are hidden and 2 and 3 shown.
    const int32_t unlocked = saveData_->MapUnlockState();
    for (size_t i = 0; i < milestones.size(); ++i)
        milestones[i].SetRewardIcon(static_cast<int32_t>(i) >= unlocked);
    const bool dramatic = AnimMode() == IAnimationModeSource::AnimationMode::Dramatic;
    const float saved = SavedFraction();
    // progress_ is the tween's starting point, so it is set before the fetch can lead to
    // AnimateTo.
    progress_ = dramatic ? LastReachedFraction(saved) : saved;
    SetVisualProgress(progress_);
    FetchAndAnimate(Ref<ProgressController>(this), source_, saveData_, telemetry_, progress_,
                    delayBeforeAnimation, delayDuration, dramatic, dramaticObjects)
        .Forget();
}

void ProgressController::AnimateTo(float target) {
    newProgress_ = target;
    auto* skeleton = markerSkeleton.Get();
    const auto play = [](Platform::Media::SkeletonGraphic* s, const std::string& name) {
        if (!s || name.empty())
            return;
        // An animation name that is refused with invalid_argument is ignored, so the bar still
        // fills without it.
        try {
            s->Skeleton().AnimationState().SetAnimation(0, name, true);
        } catch (const std::invalid_argument&) {
        }
    };
    play(skeleton, walkAnimation);
    // Stops the earlier tween first; two running together would both set the bar's fraction.
    progressTween_.Kill();
    Ref<ProgressController> self(this);
    Ref<Platform::Media::SkeletonGraphic> skeletonRef(skeleton);
    progressTween_ = App()
                         .Tweens()
                         .FromTo<float>(progress_, newProgress_, fillTweenDuration,
                                        [self](float f) {
                                            if (auto* bar = self.Get())
                                                bar->SetVisualProgress(f);
                                        })
                         .SetEase(fillEase)
                         .OnComplete([self, skeletonRef, play] {
                             auto* bar = self.Get();
                             if (!bar)
                                 return;
                             play(skeletonRef.Get(), bar->idleAnimation_);
                             // progress_ moves only when the tween completes, so Progress() gives
                             // the starting fraction during the walk.
                             bar->progress_ = bar->newProgress_;
                         });
}

} // namespace Orvane::Tessary::Woodlands::CommunityProgress
