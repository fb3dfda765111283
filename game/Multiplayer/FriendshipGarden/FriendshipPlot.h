#pragma once
// FriendshipGarden::FriendshipPlot: one spot of the garden. Its state is the category of the info it
// shows (an empty plot counts as Stranger when changes are compared):
//
//   empty      emptyIdle, nameplate hidden        focus: the friend-request screen
//   Outgoing   pendingIdle, nickname or code      focus: the pending-request screen
//   Friend     flowerIdle, nickname or code       focus: the watering lesson check, friend details
//   NPC        flowerIdle, nickname               focus: the watering lesson check, character details
//   Stranger   emptyIdle, nickname or code        focus: nothing (an argument-out-of-range error)
//
// TransitionToState raises the scene's response of each change (Outgoing -> Friend: pendingToFlower
// and so on) and keeps the leaving flower's skin while flowerToEmpty plays. While focused the plot
// follows the chain's closing (unfocus), the façade's FocusedFriendRequestUpdated (a transition) and
// FocusedFriendWatered, and the non-player friend's two signals (removal and watering).
//
// FriendshipGarden::WaterablePlot: the plot's watering: once per clock hour per friend (the record
// is BlossomBoosts::SaveData), and the watering cinematic with its garden effect.
//
// Names and codes of other players are shown as plain text (never read as markup).

#include "game/Model/Social/FriendInfo.h"
#include "game/UI/DisplayableScreen/IDisplayableScreen.h"
#include "game/UI/Modal/IManager.h"
#include "platform/Async/Task.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/UI/EventSystem.h"
#include "platform/Localization/StringTables.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform::DI {
class SignalBus;
}
namespace Platform::Core {
class IClock;
}
namespace Platform::Media {
class SkeletonAnimation;
}
namespace Platform::Render {
class SpriteRenderer;
}
namespace Platform::Audio {
class AudioSource;
}
namespace Platform::Tween {
class TweenHandle;
}
namespace Platform::Engine {
class GameObject;
namespace UI {
class Text;
}
} // namespace Platform::Engine

namespace Orvane::Tessary {
namespace Social {
class IManager;
}
namespace CameraService {
class ICameraService;
class CameraTarget;
} // namespace CameraService
namespace BlossomBoosts {
class SaveData;
class Controller;
class GardenEffect;
class StickerContainer;
} // namespace BlossomBoosts
namespace Analytics {
class IService;
}
} // namespace Orvane::Tessary

namespace Orvane::Tessary::FriendshipGarden {

class Controller;
class WaterablePlot;
class IWateringLesson;
struct FriendshipFlower;

class FriendshipPlot final : public Platform::Engine::Component,
                             public Platform::Engine::UI::IPointerClickHandler {
public:
    using FriendInfo = Model::Social::FriendInfo;
    using Category = FriendInfo::SocialCategory;
    using Screen = UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>;

    static constexpr float HighlightFade = 0.5f;

    Platform::Engine::Ref<CameraService::CameraTarget> cameraTarget;
    Platform::Engine::Ref<Platform::Engine::UI::Text> nameplateText;
    Platform::Engine::Ref<Platform::Engine::GameObject> namePlate;
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> highlight;
    Platform::Engine::Ref<BlossomBoosts::StickerContainer> stickerContainer;
    float highlightFadeDuration = HighlightFade;
    Platform::Engine::Ref<Platform::Media::SkeletonAnimation> flowerAnimation;
    std::string fallbackSkin = "default";
    std::string emptyIdle = "empty", pendingIdle = "pending", flowerIdle = "idle", flowerBounce = "bounce";
    Screen friendRequestTemplate, pendingRequestTemplate, friendDetailsTemplate;
    Platform::Localization::LocalizedString waterButtonDefaultText, waterButtonDisabledText;
    Platform::Engine::Ref<WaterablePlot> waterablePlot;
    // The responses of the state changes; an unset one is skipped.
    std::function<void()> emptyToPending, pendingToEmpty, pendingToFlower, emptyToFlower, flowerToEmpty;

    void InjectDependencies(std::shared_ptr<CameraService::ICameraService> cameraService,
                            std::shared_ptr<Controller> garden, std::shared_ptr<Social::IManager> social,
                            Platform::DI::Optional<IWateringLesson> lesson,
                            std::shared_ptr<Platform::DI::SignalBus> signalBus,
                            std::shared_ptr<BlossomBoosts::SaveData> saveData,
                            std::shared_ptr<Analytics::IService> analytics,
                            std::shared_ptr<Platform::Core::IClock> clock);

    int GardenSpot() const { return gardenSpot_; }
    const std::optional<FriendInfo>& PlotInfo() const { return plotInfo_; }
    bool Focused() const { return focused_; }
    Platform::Media::SkeletonAnimation* FlowerAnimation() const;
    BlossomBoosts::StickerContainer* StickerContainer() const;

    void Initialize(const std::optional<FriendInfo>& info, int gardenSpot);
    void SelectPlot();
    void Highlight(bool isEnabled);
    void TransitionToState(const std::optional<FriendInfo>& info);
    void PlayBounceAnimation();
    // The friend's received stickers in the plot's bubble, shown while the plot is looked at.
    void PlayStickers(const std::string& friendCode, const std::vector<std::optional<int32_t>>& stickers);
    void PlayIdle(const std::string& animation);
    void PlayOnceOffAnim(const std::string& animation);
    // The idle of the plot's state.
    void SetIdle();
    void Focus();
    void Unfocus();

    // The flower type of a clipping type (none when unset or unknown).
    std::shared_ptr<const FriendshipFlower> FlowerFor(const std::optional<std::string>& clippingType) const;
    // The nameplate's text: nickname, else friend code, else empty.
    static std::string NameplateText(const std::optional<FriendInfo>& info);

    void OnPointerClick(Platform::Engine::UI::PointerEventData& e) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    static Category CategoryOf(const std::optional<FriendInfo>& info) {
        return info ? info->Category : Category::Stranger;
    }
    void SetupPlot();
    void SetSkin(const std::optional<FriendInfo>& info);
    void UpdateNameplate();
    void ShowFlowerWhenOccupied();
    void ShowFocusedScreen();
    void ShowFriendDetails(bool npc);
    void OnNpcFriendRemoved();
    void DropFocusSubscriptions();

    std::shared_ptr<CameraService::ICameraService> cameraService_;
    Platform::Engine::Ref<Controller> garden_;
    std::shared_ptr<Social::IManager> social_;
    std::shared_ptr<IWateringLesson> lesson_;
    std::shared_ptr<Platform::DI::SignalBus> signalBus_;
    std::shared_ptr<BlossomBoosts::SaveData> saveData_;
    std::shared_ptr<Analytics::IService> analytics_;
    std::shared_ptr<Platform::Core::IClock> clock_;

    int32_t gardenSpot_ = -1;
    std::optional<FriendInfo> plotInfo_;
    bool focused_ = false;
    Platform::SubscriptionBag focusSubscriptions_;
    std::shared_ptr<Platform::Tween::TweenHandle> highlightTween_;
    Platform::Subscription hideFlowerAfterLeaving_;
};

// What a plot asks before it shows friend or character details (the non-player friend's experiment).
class IWateringLesson {
public:
    virtual ~IWateringLesson() = default;
    virtual void ShowWateringFtue() = 0;
};

class WaterablePlot final : public Platform::Engine::Component {
public:
    static constexpr double SoundFadeSeconds = 0.3;
    static constexpr const char* NoFlowerError = "Friend Flower was null, using fallback effect.";

    std::string wateringAnim = "watering";
    Platform::Engine::Ref<Platform::Audio::AudioSource> audioSource;
    Platform::Engine::Ref<Platform::Engine::GameObject> stickerIndicator;

    void InjectDependencies(std::shared_ptr<CameraService::ICameraService> cameraService,
                            std::shared_ptr<Controller> garden,
                            std::shared_ptr<BlossomBoosts::Controller> boosts,
                            std::shared_ptr<BlossomBoosts::SaveData> saveData,
                            std::shared_ptr<Platform::Core::IClock> clock);
    void Init(FriendshipPlot& plot) { plot_ = &plot; }

    // (can water, the next time as "hh:mm tt" when not).
    std::pair<bool, std::string> GetNextWateringTime(const std::string& friendCode) const;
    std::shared_ptr<const BlossomBoosts::GardenEffect>
    GetCurrentEffect(const FriendshipFlower* flowerType) const;
    void Water(const std::string& effectId, std::optional<int32_t> stickerId);
    void ShowStickerIndicator(std::optional<int32_t> stickerId);
    bool Watering() const { return watering_; }

protected:
    void Awake() override;

private:
    static Platform::Async::Task<void> Cinematic(Platform::Engine::Ref<WaterablePlot> self,
                                                 std::string effectId, std::optional<int32_t> stickerId);
    void FadeSound(bool in);
    // A new wait of the cinematic (the last one is dropped).
    Platform::Async::Task<void> WaitFor();

    std::shared_ptr<CameraService::ICameraService> cameraService_;
    Platform::Engine::Ref<Controller> garden_;
    Platform::Engine::Ref<BlossomBoosts::Controller> boosts_;
    std::shared_ptr<BlossomBoosts::SaveData> saveData_;
    std::shared_ptr<Platform::Core::IClock> clock_;
    Platform::Engine::Ref<FriendshipPlot> plot_;
    std::shared_ptr<Platform::Tween::TweenHandle> currentWateringVolumeTween_;
    bool watering_ = false;
    std::shared_ptr<Platform::Async::CompletionSource<void>> waiting_;
    Platform::Subscription wait_;
};

} // namespace Orvane::Tessary::FriendshipGarden
