#include "game/LSystem/LeafAnimator.h"

#include "game/LSystem/HangingLeaf.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Transform.h"
#include "platform/Media/Skeleton.h"
#include "platform/Tween/TransformTweens.h"

using Platform::Core::Vector3;

void LeafAnimator::Setup(LSystemHangingLeaf& leaf, Platform::Media::SkeletonAnimation& skeleton) {
    config_ = &leaf;
    skeleton_ = &skeleton;
}

void LeafAnimator::SetSkin() {
    auto* skeleton = skeleton_.Get();
    if (!skeleton || !config_)
        return;
    auto& instance = skeleton->Skeleton();
    if (!instance.Data() || instance.DataKey() != config_->Skeleton()) {
        instance.SetSkeletonData(config_->Skeleton());
        instance.Initialize(true);
    } else {
        instance.Initialize(false);
    }
    instance.SetSkin(config_->CurrentSkinName());
}

void LeafAnimator::UpdateAnimation() {
    auto* skeleton = skeleton_.Get();
    if (!skeleton || !config_)
        return;
    if (config_->CurrentGrowthStage() == GrowthStages::GrownLeaf &&
        config_->PreviousGrowthStage() == GrowthStages::MiddleLeaf) {
        config_->SetPreviousGrowthStage(GrowthStages::GrownLeaf);
        skeleton->State().SetAnimation(0, config_->CurrentAnimations().entryTransition, false);
    }
    SetIdle();
}

void LeafAnimator::SetIdle() {
    if (auto* skeleton = skeleton_.Get(); skeleton && config_)
        skeleton->State().AddAnimation(0, config_->CurrentAnimations().idle, true, 0);
}

void LeafAnimator::SetDefault() {
    if (!config_)
        return;
    auto& transform = GetTransform();
    transform.SetLocalPosition({config_->LeafPositionX, config_->LeafPositionY + LeafOffsetY, 0});
    const Vector3 s = transform.LocalScale();
    const float v = config_->ScaleVariance;
    transform.SetLocalScale({s.x + v, s.y + v, s.z + v});
}

void LeafAnimator::Animate(bool isNew) {
    if (!config_)
        return;
    auto& runner = App().Tweens();
    auto& transform = GetTransform();
    // New or kept, the leaf moves from where the last generation had it to where this one puts it (a
    // kept leaf is a fresh copy of the template, which would otherwise stand at the plant's foot).
    const auto previous = config_->PreviousLeafPosition();
    transform.SetLocalPosition({previous.x, previous.y + LeafOffsetY, 0});
    Platform::Tween::LocalMoveTo(
        runner, transform, {config_->LeafPositionX, config_->LeafPositionY + LeafOffsetY, 0}, MoveDuration);
    if (!isNew) {
        const Vector3 s = transform.LocalScale();
        const float before = config_->PreviousScaleVariance();
        const float after = config_->ScaleVariance;
        transform.SetLocalScale({s.x + before, s.y + before, s.z + before});
        Platform::Tween::ScaleTo(runner, transform, Vector3{s.x + after, s.y + after, s.z + after},
                                 ScaleDuration);
        config_->SetScaleVariance(after);
        return;
    }
    auto* skeleton = skeleton_.Get();
    if (!skeleton)
        return;
    skeleton->State().SetAnimation(0, config_->CurrentAnimations().entryTransition, false);
    skeleton->Skeleton().SetTimeScale(0);
    Platform::Engine::Ref<LeafAnimator> self = this;
    runner.FromTo<float>(0, 1, NewLeafHoldSeconds, [](float) {})
        .SetTarget(this)
        .SetLink([self] { return static_cast<bool>(self); })
        .OnComplete([self] {
            if (!self)
                return;
            if (auto* s = self->skeleton_.Get())
                s->Skeleton().SetTimeScale(1);
            self->SetIdle();
        });
}
