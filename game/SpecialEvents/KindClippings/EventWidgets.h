#pragma once
// The referral event's display pieces. Each is tied to one source and changes only its own object:
//   reward button (the IRewardClaimer on its object or a parent), applied at enable and on each state
//     AnimateScaleOnRewardUnlock         Unlocked pulses the scale to 1.2 (0.8 s, in sine, yoyo);
//                                        any other state settles back to 1 in 0.1 s
//     ChangeImageOnRewardState           the configured state shows the configured sprite
//     DeactivateOnRewardRedeemed         Redeemed deactivates the object
//     ResetImageColorOnRewardUnlock      Unlocked makes the image opaque white
//   community progress (goalProvider)
//     FillImageOnCommunityProgress       the fill runs from 0 to current/goal (0.5 s, out quart);
//                                        a goal of 0 leaves it empty
//     SetTextToCommunityEventProgress    "current/goal", "current/???" for a goal of 0
//   personal progress (goalProvider)
//     SetTextToPersonalEventProgress     "Next reward: Invite d more friend(s)!", " " once reached
//   referral code (generator)
//     SetTextToVoucher                   the code, or the authored text for an empty code
//   community claims (read from the stored record at enable and after each community claim)
//     HideIfCommunityEventCompleted      deactivates the object once all five rungs are claimed
//     ShowTextIfCommunityEventCompleted  its text is off until then
//   the claimable-reward alert
//     FadeSpriteRendererInIfRewardsAvailable  hidden at first; the alert fades it in
//   value objects (development builds)
//     Debug_SetTextToHoyaKerriiVariables the rare-leaf chance and variant count in a format

#include "game/SpecialEvents/KindClippings/KindClippingsTypes.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <memory>
#include <string>

class GameManager;
namespace Platform::Engine::UI {
class Image;
class Text;
} // namespace Platform::Engine::UI
namespace Platform::Render {
class SpriteRenderer;
}
namespace Orvane::Tessary::ValueObjects {
class FloatObject;
class IntObject;
} // namespace Orvane::Tessary::ValueObjects

namespace Orvane::Tessary::SpecialEvents::KindClippings {

// The base of the reward-button pieces: finds the claimer when created, applies its state at enable
// and at each change.
class RewardStateWidget : public Platform::Engine::Component {
protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void Apply(RewardState state) = 0;

private:
    Platform::Engine::Ref<IRewardClaimer> claimer_;
    Platform::Subscription changed_;
};

class AnimateScaleOnRewardUnlock final : public RewardStateWidget {
public:
    static constexpr float PulseScale = 1.2f;
    static constexpr double PulseSeconds = 0.8;
    static constexpr double SettleSeconds = 0.1;

protected:
    void Apply(RewardState state) override;
};

class ChangeImageOnRewardState final : public RewardStateWidget {
public:
    RewardState state = RewardState::Redeemed;
    std::string sprite;

protected:
    void Apply(RewardState newState) override;
};

class DeactivateOnRewardRedeemed final : public RewardStateWidget {
protected:
    void Apply(RewardState state) override;
};

class ResetImageColorOnRewardUnlock final : public RewardStateWidget {
protected:
    void Apply(RewardState state) override;
};

class FillImageOnCommunityProgress final : public Platform::Engine::Component {
public:
    static constexpr double FillSeconds = 0.5;
    Platform::Engine::Ref<ICommunityEventGoal> goalProvider;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnProgress(uint32_t current, uint32_t goal);
    Platform::Subscription updated_;
};

class SetTextToCommunityEventProgress final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<ICommunityEventGoal> goalProvider;
    static std::string Progress(uint32_t current, uint32_t goal);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Subscription updated_;
};

class SetTextToPersonalEventProgress final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<IPersonalEventGoal> goalProvider;
    static std::string Progress(int32_t current, int32_t goal);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Subscription updated_;
};

class SetTextToVoucher final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<IVoucherGenerator> generator;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string defaultText_;
    Platform::Subscription generated_;
};

// The base of the claim-driven pieces: checks the stored record at enable and after each community claim.
class CommunityCompletionWidget : public Platform::Engine::Component {
public:
    void InjectDependencies(Platform::DI::Optional<GameManager> gameManager);

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void Apply(bool completed) = 0;

private:
    void Check();
    std::shared_ptr<GameManager> gameManager_;
    Platform::Subscription claimed_;
};

class HideIfCommunityEventCompleted final : public CommunityCompletionWidget {
protected:
    void Apply(bool completed) override;
};

class ShowTextIfCommunityEventCompleted final : public CommunityCompletionWidget {
protected:
    void OnEnable() override;
    void Apply(bool completed) override;
};

class FadeSpriteRendererInIfRewardsAvailable final : public Platform::Engine::Component {
public:
    double fadeDuration = 0.5;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Subscription found_;
};

#if TESSARY_DEV_TOOLS
class Debug_SetTextToHoyaKerriiVariables final : public Platform::Engine::Component {
public:
    std::shared_ptr<ValueObjects::FloatObject> rareLeafChance;
    std::shared_ptr<ValueObjects::IntObject> rareLeafVariants;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show();
    std::string format_;
    Platform::Subscription chanceChanged_;
    Platform::Subscription variantsChanged_;
};
#endif

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
