/*
 * Shows the state of the referral event on the widgets' own objects through text, image fill,
 * sprites, scale and visibility. Widgets subscribe to their source in OnEnable and drop the
 * subscription in OnDisable, so they miss what happens while disabled. The reward-state,
 * completion and debug widgets also read the current value when enabled and so catch up; the
 * progress, voucher and alert widgets wait for the next event. Callbacks hold a Ref to their
 * widget and test it first, so an event that arrives after the widget is gone does nothing.
 */
#include "game/SpecialEvents/KindClippings/EventWidgets.h"

#include "game/Hub/GameManager.h"
#include "game/SpecialEvents/KindClippings/KindClippingsAlertChecker.h"
#include "game/SpecialEvents/KindClippings/KindClippingsContent.h"
#include "game/SpecialEvents/KindClippings/KindClippingsManager.h"
#include "game/SpecialEvents/KindClippings/KindClippingsRewardButton.h"
#include "game/ValueObjects/ValueObject.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Media/MediaTweens.h"
#include "platform/Render/SpriteRenderer.h"
#include "platform/Tween/Ease.h"
#include "platform/Tween/Runner.h"
#include "platform/Tween/TransformTweens.h"

#include <algorithm>

namespace Orvane::Tessary::SpecialEvents::KindClippings {

namespace {
namespace EngineUI = Platform::Engine::UI;

// An object without a Text is left alone, so callers need not check for one.
void SetOwnText(const Platform::Engine::Component& component, const std::string& text) {
    if (auto* t = component.GetComponent<EngineUI::Text>())
        t->SetText(text);
}
} // namespace

// --- reward button pieces ---

void RewardStateWidget::Awake() {
    // Looked up once, so the claimer must already be on the object or a parent when the widget
    // wakes. Without one the widget stays idle.
    claimer_ = GetGameObject().GetComponentInParent<IRewardClaimer>(true);
}

void RewardStateWidget::OnEnable() {
    auto* claimer = claimer_.Get();
    if (!claimer)
        return;
    Platform::Engine::Ref<RewardStateWidget> self(this);
    changed_ = claimer->StateChanged().Add([self](RewardState state) {
        if (self)
            self->Apply(state);
    });
    // The event reports only changes, so the state at this moment has to be applied by hand. This
    // also makes up for changes missed while disabled.
    Apply(claimer->State());
}

void RewardStateWidget::OnDisable() {
    changed_.Reset();
}

// Both tweens carry the transform as their target, so KillAll can find the earlier one whichever
// branch started it. The link ties each tween to the object's life.
void AnimateScaleOnRewardUnlock::Apply(RewardState state) {
    auto& tweens = App().Tweens();
    auto& transform = GetGameObject().GetTransform();
    Platform::Engine::Ref<Platform::Engine::GameObject> object(&GetGameObject());
    auto alive = [object] { return static_cast<bool>(object); };
    if (state == RewardState::Unlocked) {
        // Without this, a repeated Unlocked would leave two endless pulses writing the same scale.
        tweens.KillAll(&transform);
        Platform::Tween::ScaleTo(tweens, transform, PulseScale, PulseSeconds)
            .SetEase(Platform::Tween::Ease::InSine)
            .SetLoops(-1, Platform::Tween::LoopType::Yoyo)
            .SetTarget(&transform)
            .SetLink(alive);
        return;
    }
    // The pulse loops forever (-1) and never ends by itself. Left running, it would fight the
    // settling tween and go on afterwards.
    tweens.KillAll(&transform);
    Platform::Tween::ScaleTo(tweens, transform, 1.0f, SettleSeconds).SetTarget(&transform).SetLink(alive);
}

void ChangeImageOnRewardState::Apply(RewardState newState) {
    // `state` is the configured one and `newState` the reported one. Leaving the configured state
    // does not bring the earlier sprite back.
    if (newState != state)
        return;
    if (auto* image = GetComponent<EngineUI::Image>()) {
        // The sprite is given the size of the object's rectangle, or 100 by 100 when it has none.
        const auto size = image->GetGameObject().GetComponent<EngineUI::RectTransform>();
        image->SetSprite(sprite, size ? size->SizeDelta() : Platform::Core::Vector2{100, 100});
    }
}

// Works one way: a later state other than Redeemed does not switch the object on again.
void DeactivateOnRewardRedeemed::Apply(RewardState state) {
    if (state == RewardState::Redeemed)
        GetGameObject().SetActive(false);
}

void ResetImageColorOnRewardUnlock::Apply(RewardState state) {
    if (state == RewardState::Unlocked)
        if (auto* image = GetComponent<EngineUI::Image>())
            image->SetColor({1, 1, 1, 1});
}

// --- progress ---

void FillImageOnCommunityProgress::OnEnable() {
    // The bar is emptied at each enable and stays so until the provider next reports, as the
    // current progress is not read here.
    if (auto* image = GetComponent<EngineUI::Image>())
        image->SetFillAmount(0);
    auto* provider = goalProvider.Get();
    if (!provider)
        return;
    Platform::Engine::Ref<FillImageOnCommunityProgress> self(this);
    updated_ = provider->CommunityGoalUpdated().Add([self](uint32_t current, uint32_t goal) {
        if (self)
            self->OnProgress(current, goal);
    });
}

void FillImageOnCommunityProgress::OnDisable() {
    updated_.Reset();
}

// Each report runs the bar from 0 again, not from where it stood: after 250 of 1000 (0.25), a
// report of 500 runs from 0 to 0.5. The share itself may exceed 1, as with 1200 of 1000 (1.2); the
// clamp in the tween's step then holds the bar at full. The division is done in double because a
// float cannot hold every 32-bit count exactly.
void FillImageOnCommunityProgress::OnProgress(uint32_t current, uint32_t goal) {
    auto* image = GetComponent<EngineUI::Image>();
    if (!image)
        return;
    // A goal of 0 has no share: the bar stays empty.
    const float share = goal == 0 ? 0.0f : static_cast<float>(static_cast<double>(current) / goal);
    Platform::Engine::Ref<EngineUI::Image> target(image);
    // Ends the fill of an earlier report, which would otherwise write the same image in turn with
    // the new one.
    App().Tweens().KillAll(image);
    App()
        .Tweens()
        .FromTo<float>(0.0f, share, FillSeconds,
                       [target](float value) {
                           if (auto* i = target.Get())
                               i->SetFillAmount(std::clamp(value, 0.0f, 1.0f));
                       })
        .SetEase(Platform::Tween::Ease::OutQuart)
        .SetTarget(image)
        .SetLink([target] { return static_cast<bool>(target); });
}

std::string SetTextToCommunityEventProgress::Progress(uint32_t current, uint32_t goal) {
    return FormatIndexed("{0}/{1}", {std::to_string(current), goal == 0 ? "???" : std::to_string(goal)});
}

// The authored text stays until the first report.
void SetTextToCommunityEventProgress::OnEnable() {
    auto* provider = goalProvider.Get();
    if (!provider)
        return;
    Platform::Engine::Ref<SetTextToCommunityEventProgress> self(this);
    updated_ = provider->CommunityGoalUpdated().Add([self](uint32_t current, uint32_t goal) {
        if (self)
            SetOwnText(*self, Progress(current, goal));
    });
}

void SetTextToCommunityEventProgress::OnDisable() {
    updated_.Reset();
}

std::string SetTextToPersonalEventProgress::Progress(int32_t current, int32_t goal) {
    // Widened to 64 bits before subtracting, so no pair of 32-bit values overflows. With 3 of 5, d
    // is 2 and the text says "2 more friends"; with 4 of 5 it says "1 more friend". Reached or
    // passed goals give d of 0 or less and a single space.
    const int64_t d = static_cast<int64_t>(goal) - current;
    if (d <= 0)
        return " ";
    return FormatIndexed("Next reward: Invite {0} more {1}!",
                         {std::to_string(d), d == 1 ? "friend" : "friends"});
}

void SetTextToPersonalEventProgress::OnEnable() {
    auto* provider = goalProvider.Get();
    if (!provider)
        return;
    Platform::Engine::Ref<SetTextToPersonalEventProgress> self(this);
    updated_ = provider->PersonalGoalUpdated().Add([self](int32_t current, int32_t goal) {
        if (self)
            SetOwnText(*self, Progress(current, goal));
    });
}

void SetTextToPersonalEventProgress::OnDisable() {
    updated_.Reset();
}

// The authored text has to be read here, before a code replaces it. Read at a later enable, it
// could be an old code, which an empty one would then bring back.
void SetTextToVoucher::Awake() {
    if (auto* t = GetComponent<EngineUI::Text>())
        defaultText_ = t->GetText();
}

void SetTextToVoucher::OnEnable() {
    auto* source = generator.Get();
    if (!source)
        return;
    Platform::Engine::Ref<SetTextToVoucher> self(this);
    generated_ = source->VoucherGenerated().Add([self](const std::string& code) {
        if (self)
            SetOwnText(*self, code.empty() ? self->defaultText_ : code);
    });
}

void SetTextToVoucher::OnDisable() {
    generated_.Reset();
}

// --- community completion ---

void CommunityCompletionWidget::InjectDependencies(Platform::DI::Optional<GameManager> gameManager) {
    gameManager_ = gameManager;
}

// RewardClaimed belongs to the button class and not to one button, so claims of other modes arrive
// too and are filtered out. Check reads the stored record and not the event, so a claim must be
// stored before it is announced.
void CommunityCompletionWidget::OnEnable() {
    Platform::Engine::Ref<CommunityCompletionWidget> self(this);
    claimed_ = KindClippingsRewardButton::RewardClaimed().Add([self](RewardMode mode) {
        if (self && mode == RewardMode::Community)
            self->Check();
    });
    Check();
}

void CommunityCompletionWidget::OnDisable() {
    claimed_.Reset();
}

void CommunityCompletionWidget::Check() {
    // The entry has to be at least 5: at 4 the event still counts as open.
    Apply(KindClippingsEntry(gameManager_.get(), static_cast<size_t>(RewardMode::Community)) > 4);
}

void HideIfCommunityEventCompleted::Apply(bool completed) {
    if (completed)
        GetGameObject().SetActive(false);
}

void ShowTextIfCommunityEventCompleted::OnEnable() {
    // The text must go off before the base runs, because the base checks at once and may turn it
    // on. In the other order a completed event would end up hidden.
    if (auto* t = GetComponent<EngineUI::Text>())
        t->SetEnabled(false);
    CommunityCompletionWidget::OnEnable();
}

void ShowTextIfCommunityEventCompleted::Apply(bool completed) {
    // Nothing is done for false, since OnEnable has already turned the text off.
    if (completed)
        if (auto* t = GetComponent<EngineUI::Text>())
            t->SetEnabled(true);
}

// --- the alert ---

void FadeSpriteRendererInIfRewardsAvailable::Awake() {
    if (auto* sprite = GetComponent<Platform::Render::SpriteRenderer>()) {
        // The alpha is cleared as well as the renderer disabled, so that once enabled the sprite
        // starts its fade from transparent and does not flash at full strength.
        sprite->SetEnabled(false);
        sprite->SetColor(sprite->Color().WithAlpha(0));
    }
}

// The alert is not asked for its present result, so one raised while this widget is disabled is
// not shown later.
void FadeSpriteRendererInIfRewardsAvailable::OnEnable() {
    Platform::Engine::Ref<FadeSpriteRendererInIfRewardsAvailable> self(this);
    found_ = KindClippingsAlertChecker::RewardsFound().Add([self] {
        auto* sprite = self ? self->GetComponent<Platform::Render::SpriteRenderer>() : nullptr;
        if (!sprite)
            return;
        // Enabled before the fade starts, as a disabled renderer would draw none of it.
        sprite->SetEnabled(true);
        Platform::Media::FadeSpriteAlpha(self->App().Tweens(), *sprite, 1.0f, self->fadeDuration)
            .SetEase(Platform::Tween::Ease::InOutCubic);
    });
}

void FadeSpriteRendererInIfRewardsAvailable::OnDisable() {
    // Ends only the listening. A sprite already faded in is not hidden again, here or at the next
    // enable.
    found_.Reset();
}

#if TESSARY_DEV_TOOLS
void Debug_SetTextToHoyaKerriiVariables::Awake() {
    // The authored text is the format. It is kept because Show overwrites the text, and the
    // placeholders would be lost after the first call.
    if (auto* t = GetComponent<EngineUI::Text>())
        format_ = t->GetText();
}

void Debug_SetTextToHoyaKerriiVariables::OnEnable() {
    Platform::Engine::Ref<Debug_SetTextToHoyaKerriiVariables> self(this);
    // One callback serves both values, as Show writes the two together. Either value may be unset
    // and is then not listened to.
    auto show = [self] {
        if (self)
            self->Show();
    };
    if (rareLeafChance)
        chanceChanged_ = rareLeafChance->ValueChanged.Add(show);
    if (rareLeafVariants)
        variantsChanged_ = rareLeafVariants->ValueChanged.Add(show);
    Show();
}

void Debug_SetTextToHoyaKerriiVariables::OnDisable() {
    chanceChanged_.Reset();
    variantsChanged_.Reset();
}

// {0} is the chance and {1} the variant count, with "-" for an unset one: the format "{0} / {1}"
// with only a count of 3 gives "- / 3".
void Debug_SetTextToHoyaKerriiVariables::Show() {
    SetOwnText(*this,
               FormatIndexed(format_, {rareLeafChance ? rareLeafChance->ToString() : std::string("-"),
                                       rareLeafVariants ? rareLeafVariants->ToString() : std::string("-")}));
}
#endif

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
