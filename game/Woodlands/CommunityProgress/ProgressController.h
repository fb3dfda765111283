#pragma once
// The expedition's community progress bar: a filled bar, a marker walking a curved path, milestone
// icons filled once reached, and reward icons on the milestones still to unlock. It starts from the
// fraction saved at the last showing (in dramatic mode from the last milestone that fraction reached)
// and animates to the newest progress, saving it.
//   IAnimationModeSource  how the bar animates; the event screen's controller gives it
//   MilestoneDisplay      one milestone: its segment of the bar (range.x to range.y), its pictures
//   ProgressMarker        the walking marker: x along the positions, y along the movement curve
//   ProgressController    the bar
//
// A saved fraction outside 0 to 1, or not finite, counts as 0; a fetch that ends after the bar is
// gone does nothing.

#include "platform/Core/Vector.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Tween/Ease.h"
#include "platform/Tween/Runner.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Engine {
class GameObject;
namespace UI {
class Image;
class RectTransform;
} // namespace UI
} // namespace Platform::Engine
namespace Platform::Media {
class SkeletonGraphic;
}
namespace Orvane::Tessary::Telemetry {
class IBackend;
}
namespace Orvane::Tessary::Woodlands {
class ISaveData;
class IEventProgressSource;
class EventProgress;
} // namespace Orvane::Tessary::Woodlands

namespace Orvane::Tessary::Woodlands::CommunityProgress {

class IAnimationModeSource {
public:
    enum class AnimationMode { Default = 0, Dramatic = 1 };
    virtual ~IAnimationModeSource() = default;
    virtual AnimationMode AnimMode() const = 0;
};

struct MilestoneDisplay {
    Platform::Engine::Ref<Platform::Engine::GameObject> rewardIcon;
    Platform::Engine::Ref<Platform::Engine::UI::Image> image;
    std::string filledSprite;
    Platform::Core::Vector2 range;
    std::string unfilledSprite; // taken from the image the first time it is set

    void SetReached(bool reached);
    void SetRewardIcon(bool shown);
    bool Reached(float fraction) const { return fraction >= range.y; }
    const Platform::Core::Vector2& Range() const { return range; }

private:
    bool unfilledTaken_ = false;
};

class ProgressMarker final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::RectTransform> marker;
    std::vector<Platform::Engine::Ref<Platform::Engine::UI::RectTransform>> positions;
    // The marker's height along the path, at a fraction; flat without one.
    std::function<float(float)> movementCurve;

    void SetPosition(float fraction);
};

class ProgressController final : public Platform::Engine::Component {
public:
    static constexpr const char* TelemetryCategory = "ZuzidOzavirodorEventProgress";

    float fillTweenDuration = 0.5f;
    Platform::Tween::Ease fillEase = Platform::Tween::Ease::Linear;
    bool delayBeforeAnimation = false;
    float delayDuration = 0.5f;
    bool autoReload = false;
    Platform::Engine::Ref<Platform::Media::SkeletonGraphic> markerSkeleton;
    std::string walkAnimation = "walk";
    std::vector<Platform::Engine::Ref<Platform::Engine::GameObject>> dramaticObjects;
    Platform::Engine::Ref<Platform::Engine::UI::Image> progressImage;
    Platform::Engine::Ref<ProgressMarker> marker;
    std::vector<MilestoneDisplay> milestones;

    void InjectDependencies(std::shared_ptr<Telemetry::IBackend> telemetry,
                            std::shared_ptr<ISaveData> saveData,
                            std::shared_ptr<IEventProgressSource> eventProgressSource,
                            Platform::DI::Optional<IAnimationModeSource> animationMode);

    float Progress() const { return progress_; }
    IAnimationModeSource::AnimationMode AnimMode() const;
    void Load();
    // The bar's fraction for a progress: the segment of its milestone, filled by the share to the next;
    // 1 past the last; an index outside the displays is logged and gives 0.
    float BarFraction(const EventProgress& progress) const;
    // The range.y of the last milestone the fraction reached (0 for none).
    float LastReachedFraction(float saved) const;
    // Shows a fraction at once: milestone pictures, the bar's fill, the marker.
    void SetVisualProgress(float fraction);
    // Tweens the bar from the shown fraction to `target`, the marker walking meanwhile.
    void AnimateTo(float target);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Enabling();
    float SavedFraction() const;

    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<ISaveData> saveData_;
    std::shared_ptr<IEventProgressSource> source_;
    std::shared_ptr<IAnimationModeSource> animationMode_;
    float progress_ = 0, newProgress_ = 0;
    bool started_ = false;
    std::string idleAnimation_;
    Platform::Tween::TweenHandle progressTween_;
    Platform::Subscription changed_;
};

} // namespace Orvane::Tessary::Woodlands::CommunityProgress
