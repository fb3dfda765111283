/*
 * Runs one spot of the garden: it draws whoever occupies the plot, opens the matching screen when
 * the plot is focused, and plays the watering cinematic. Initialize fills a plot at rest, while a
 * focused plot changes through TransitionToState, driven by the events that Focus subscribes to.
 * The plot and its waterable half share the flower's animation track 0: once-off animations
 * replace what plays there and idles queue behind them, and the order of many calls depends on
 * that. Awake links the two components, so a watering can look up the friend code and return the
 * flower to its idle. Injected services must be in place before a plot is focused or watered.
 */
#include "game/Multiplayer/FriendshipGarden/FriendshipPlot.h"

#include "game/Analytics/Events/Experiments.h"
#include "game/Analytics/IService.h"
#include "game/CameraService/CameraTarget.h"
#include "game/CameraService/ICameraService.h"
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/Controller.h"
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/SaveData.h"
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/StickerContainer.h"
#include "game/Multiplayer/FriendshipGarden/Controller.h"
#include "game/PlayerState/SimpleData.h"
#include "game/Social/IManager.h"
#include "game/Social/Signals.h"
#include "game/Util/DateTimeText.h"
#include "game/Util/SkeletonExtensions.h"
#include "platform/Async/Scheduler.h"
#include "platform/Audio/AudioSource.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"
#include "platform/DI/SignalBus.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Media/Skeleton.h"
#include "platform/Render/SpriteRenderer.h"
#include "platform/Tween/Runner.h"

#include <stdexcept>

namespace Orvane::Tessary::FriendshipGarden {

namespace Engine = Platform::Engine;

void FriendshipPlot::InjectDependencies(
    std::shared_ptr<CameraService::ICameraService> cameraService, std::shared_ptr<Controller> garden,
    std::shared_ptr<Social::IManager> social, Platform::DI::Optional<IWateringLesson> lesson,
    std::shared_ptr<Platform::DI::SignalBus> signalBus, std::shared_ptr<BlossomBoosts::SaveData> saveData,
    std::shared_ptr<Analytics::IService> analytics, std::shared_ptr<Platform::Core::IClock> clock) {
    cameraService_ = std::move(cameraService);
    // The Ref is built from the raw pointer, so the plot takes no share in the garden's shared
    // ownership.
    garden_ = Platform::Engine::Ref<std::remove_reference_t<decltype(*garden)>>(garden.get());
    social_ = std::move(social);
    lesson_ = lesson.Ptr();
    signalBus_ = std::move(signalBus);
    saveData_ = std::move(saveData);
    analytics_ = std::move(analytics);
    clock_ = std::move(clock);
}

void FriendshipPlot::Awake() {
    // Clears the alpha alone and keeps the sprite's tint, so Highlight can later fade the same
    // colour in.
    if (auto* h = highlight.Get()) {
        auto c = h->Color();
        c.a = 0;
        h->SetColor(c);
    }
    if (auto* w = waterablePlot.Get())
        w->Init(*this);
    UpdateNameplate();
}

// Subscriptions go before the modal is closed: otherwise the chain's hiding event would call
// Unfocus and move the camera while the plot is being disabled.
void FriendshipPlot::OnDisable() {
    if (!focused_)
        return;
    DropFocusSubscriptions();
    focused_ = false;
    if (garden_ && garden_->ModalChain())
        if (auto* current = garden_->ModalChain()->CurrentModal().Get())
            current->HideAndDestroy();
}

Platform::Media::SkeletonAnimation* FriendshipPlot::FlowerAnimation() const {
    return flowerAnimation.Get();
}

BlossomBoosts::StickerContainer* FriendshipPlot::StickerContainer() const {
    return stickerContainer.Get();
}

// ------------------------------------------------------------------ state

void FriendshipPlot::Initialize(const std::optional<FriendInfo>& info, int gardenSpot) {
    // A focused plot keeps its state here, because its changes come through TransitionToState,
    // which also plays the response and refreshes the open screen.
    if (focused_)
        return;
    plotInfo_ = info;
    gardenSpot_ = gardenSpot;
    SetupPlot();
}

void FriendshipPlot::SetupPlot() {
    ShowFlowerWhenOccupied();
    UpdateNameplate();
    SetSkin(plotInfo_);
    SetIdle();
}

std::string FriendshipPlot::NameplateText(const std::optional<FriendInfo>& info) {
    if (!info)
        return {};
    // An empty nickname counts as a missing one: nickname "" with code "AB12" gives "AB12".
    if (info->Nickname && !info->Nickname->empty())
        return *info->Nickname;
    return info->FriendCode;
}

void FriendshipPlot::ShowFlowerWhenOccupied() {
    // An empty bed shows its soil alone; a flower or a sprout stands for someone.
    auto* flower = flowerAnimation.Get();
    if (!flower)
        return;
    // Cancels a hide still pending from an earlier departure, so a plot that is filled again
    // meanwhile does not lose its new flower.
    hideFlowerAfterLeaving_.Reset();
    if (plotInfo_) {
        flower->SetEnabled(true);
        return;
    }
    // A leaving flower (the once-off response of its change) plays to its end first.
    auto current = flower->IsEnabled() ? flower->State().GetCurrent(0) : nullptr;
    // A looping entry is an ordinary idle rather than a departure, so there is nothing to wait
    // for. A disabled flower also lands here, since current is null for it.
    if (!current || current->loop) {
        flower->SetEnabled(false);
        return;
    }
    // Complete is raised for other entries on the track too, such as the empty idle queued behind
    // the departure, so the handler compares the animation with the name captured now. It also
    // checks plotInfo_ again, as someone may have moved in before the animation ended.
    hideFlowerAfterLeaving_ = flower->State().Complete.Add(
        [this, leaving = current->animation](const Platform::Media::TrackEntry& entry) {
            if (entry.animation != leaving || plotInfo_)
                return;
            if (auto* f = flowerAnimation.Get())
                f->SetEnabled(false);
            // Makes the handler one-shot. It stays the last statement because it releases the
            // subscription this handler belongs to.
            hideFlowerAfterLeaving_.Reset();
        });
}

void FriendshipPlot::UpdateNameplate() {
    const std::string text = NameplateText(plotInfo_);
    if (auto* t = nameplateText.Get()) {
        t->SetRichText(false);
        t->SetText(text);
    }
    // The plate follows the text, not the occupancy: an occupant with neither nickname nor code
    // also has it hidden.
    if (auto* plate = namePlate.Get())
        plate->SetActive(!text.empty());
}

std::shared_ptr<const FriendshipFlower>
FriendshipPlot::FlowerFor(const std::optional<std::string>& clippingType) const {
    if (!clippingType || !garden_)
        return nullptr;
    return garden_->GetFlower(*clippingType);
}

void FriendshipPlot::SetSkin(const std::optional<FriendInfo>& info) {
    auto flower = info ? FlowerFor(info->ClippingType) : nullptr;
    // The fallback covers four cases: an empty plot, an unset clipping type, a type the garden
    // does not know, and a flower whose skin name is empty.
    const std::string skin = flower && !flower->animationSkin.empty() ? flower->animationSkin : fallbackSkin;
    SkeletonExtensions::SetSkinSafe(flowerAnimation.Get(), skin);
}

void FriendshipPlot::SetIdle() {
    // CategoryOf maps an empty plot to Stranger, so it gets emptyIdle without a case of its own.
    switch (CategoryOf(plotInfo_)) {
    case Category::Friend:
    case Category::NPC:
        PlayIdle(flowerIdle);
        break;
    case Category::Outgoing:
        PlayIdle(pendingIdle);
        break;
    case Category::Stranger:
        PlayIdle(emptyIdle);
        break;
    default:
        break;
    }
}

// Compares the old and new categories, raises the response, and only then stores the new info, so
// a response that reads PlotInfo still sees the old occupant. Outgoing to no info, for example,
// raises pendingToEmpty, then unfocuses the plot and closes the screen. Pairs without a branch,
// such as Friend to Friend or Stranger to NPC, raise nothing but still refresh skin, idle and
// nameplate.
void FriendshipPlot::TransitionToState(const std::optional<FriendInfo>& info) {
    const Category from = CategoryOf(plotInfo_);
    const Category to = CategoryOf(info);
    SetSkin(info);
    const auto raise = [](const std::function<void()>& response) {
        if (response)
            response();
    };
    if ((from == Category::Friend || from == Category::NPC) && to == Category::Stranger) {
        // Puts back the old occupant's skin, which the SetSkin above has just replaced, since
        // flowerToEmpty still shows the flower that is leaving.
        SetSkin(plotInfo_);
        raise(flowerToEmpty);
    } else if (from == Category::Outgoing && to == Category::Friend) {
        raise(pendingToFlower);
    } else if (from == Category::Outgoing && to == Category::Stranger) {
        raise(pendingToEmpty);
    } else if (from == Category::Stranger && to == Category::Friend) {
        raise(emptyToFlower);
    } else if (from == Category::Stranger && to == Category::Outgoing) {
        raise(emptyToPending);
    }
    plotInfo_ = info;
    if (!info) {
        // Unfocusing first drops the chain subscription, so closing the modal below does not come
        // back into Unfocus.
        Unfocus();
        if (garden_ && garden_->ModalChain())
            if (auto* current = garden_->ModalChain()->CurrentModal().Get())
                current->HideAndDestroy();
    }
    // The idle queues behind whatever the response started. ShowFlowerWhenOccupied must also
    // follow the response, because it reads track 0 to decide whether a departure is still
    // playing.
    SetIdle();
    ShowFlowerWhenOccupied();
    UpdateNameplate();
    // An emptied plot was unfocused above, so this replaces the screen only for a plot that still
    // has an occupant.
    if (focused_)
        ShowFocusedScreen();
}

void FriendshipPlot::PlayBounceAnimation() {
    if (auto* a = flowerAnimation.Get();
        a && a->Skeleton().Data() && a->Skeleton().Data()->AnimationDuration(flowerBounce))
        a->State().SetAnimation(0, flowerBounce, true);
}

void FriendshipPlot::PlayStickers(const std::string& friendCode,
                                  const std::vector<std::optional<int32_t>>& stickers) {
    if (auto* container = stickerContainer.Get()) {
        container->EnqueueStickers(friendCode, stickers);
        container->BeginDisplayingStickers();
    }
}

void FriendshipPlot::PlayIdle(const std::string& animation) {
    auto* a = flowerAnimation.Get();
    if (!a || !a->Skeleton().Data() || !a->Skeleton().Data()->AnimationDuration(animation))
        return;
    // Adds to the track instead of setting it, so a once-off animation already playing reaches its
    // end before the idle begins.
    a->State().AddAnimation(0, animation, true, 0);
}

void FriendshipPlot::PlayOnceOffAnim(const std::string& animation) {
    auto* a = flowerAnimation.Get();
    if (!a || !a->Skeleton().Data() || !a->Skeleton().Data()->AnimationDuration(animation))
        return;
    // Replaces the current entry at once without looping. ShowFlowerWhenOccupied relies on that
    // missing loop flag to recognise a departure that has to finish.
    a->State().SetAnimation(0, animation, false);
}

void FriendshipPlot::Highlight(bool isEnabled) {
    highlightFadeDuration = HighlightFade;
    auto* h = highlight.Get();
    if (!h)
        return;
    // Two live fades would both write the alpha. The new one begins from the current value: a
    // highlight switched off at 0.4 fades from 0.4 to 0.
    if (highlightTween_ && highlightTween_->IsActive())
        highlightTween_->Kill();
    // The callbacks capture this Ref and not the plot, so they can test whether the sprite still
    // exists on each step.
    Engine::Ref<Platform::Render::SpriteRenderer> target(h);
    highlightTween_ = std::make_shared<Platform::Tween::TweenHandle>(
        App()
            .Tweens()
            .To<float>([target] { return target.Get() ? target->Color().a : 0.f; },
                       [target](float a) {
                           if (auto* s = target.Get()) {
                               auto c = s->Color();
                               c.a = a;
                               s->SetColor(c);
                           }
                       },
                       isEnabled ? 1.f : 0.f, highlightFadeDuration)
            .SetLink([target] { return target.Get() != nullptr; }));
}

// ------------------------------------------------------------------ focus

void FriendshipPlot::OnPointerClick(Engine::UI::PointerEventData&) {
    SelectPlot();
}

void FriendshipPlot::SelectPlot() {
    if (!garden_)
        return;
    // In planting mode a click picks a spot, so only an empty plot responds. The return also keeps
    // an occupied plot from being focused in that mode.
    if (garden_->PlantingMode()) {
        if (!plotInfo_)
            garden_->HighlightPlot(gardenSpot_);
        return;
    }
    if (garden_->PlotsClickable())
        Focus();
}

void FriendshipPlot::Focus() {
    // Subscriptions are added once per focus. Calling Focus again on a focused plot repeats just
    // the camera move, the sticker timer and the screen.
    if (!focused_) {
        if (auto& chain = garden_->ModalChain())
            focusSubscriptions_ += chain->OnLastModalHiding().Add([this] { Unfocus(); });
        // The two NPC signals are optional: a bus that does not declare one simply leaves that
        // reaction out.
        if (signalBus_ && signalBus_->IsDeclared<Social::Signals::OnNPCFriendRemoved>())
            focusSubscriptions_ +=
                signalBus_->Subscribe<Social::Signals::OnNPCFriendRemoved>([this] { OnNpcFriendRemoved(); });
        if (signalBus_ && signalBus_->IsDeclared<Social::Signals::OnNPCFriendWatered>())
            focusSubscriptions_ += signalBus_->Subscribe<Social::Signals::OnNPCFriendWatered>(
                [this](const Social::Signals::OnNPCFriendWatered& s) {
                    if (auto* w = waterablePlot.Get())
                        w->Water(s.GardenEffect, s.StickerId);
                });
        focusSubscriptions_ += social_->FocusedFriendRequestUpdated().Add(
            [this](const std::optional<FriendInfo>& info) { TransitionToState(info); });
        focusSubscriptions_ += social_->FocusedFriendWatered().Add(
            [this](const std::string& effectId, std::optional<int32_t> stickerId) {
                if (auto* w = waterablePlot.Get())
                    w->Water(effectId, stickerId);
            });
        focused_ = true;
    }
    if (auto* target = cameraTarget.Get())
        cameraService_->FocusOnVirtualCamera(target->key);
    if (auto* container = stickerContainer.Get())
        container->BeginTimer();
    ShowFocusedScreen();
}

void FriendshipPlot::DropFocusSubscriptions() {
    focusSubscriptions_.Clear();
}

void FriendshipPlot::Unfocus() {
    // Makes repeated calls harmless, since both a transition to empty and the closing of the last
    // modal can lead here.
    if (!focused_)
        return;
    DropFocusSubscriptions();
    focused_ = false;
    cameraService_->ResetToPrimary();
    if (auto* container = stickerContainer.Get())
        container->PauseTimer();
}

void FriendshipPlot::OnNpcFriendRemoved() {
    // Passing no info empties the plot by the ordinary route, which also unfocuses it and closes
    // its screen. The saved data and the analytics record follow.
    TransitionToState(std::nullopt);
    saveData_->RemoveVuzu();
    if (analytics_)
        analytics_->Record(Analytics::Events::Experiments::SocialRemovedFriend("Vuzu"));
}

void FriendshipPlot::ShowFocusedScreen() {
    if (!garden_ || !garden_->ModalChain())
        return;
    auto& chain = garden_->ModalChain();
    switch (CategoryOf(plotInfo_)) {
    case Category::Stranger:
        // Stranger stands for two cases. A plot without info offers the request screen and tells
        // it which spot to fill; a plot holding a stranger's info leaves the switch and reaches
        // the error below.
        if (!plotInfo_) {
            auto shown = chain->SetModalWithSimpleData(friendRequestTemplate);
            if (auto* data = shown.Data.Get())
                data->Other.Set("GardenSpot", gardenSpot_);
            return;
        }
        break;
    case Category::Outgoing: {
        auto shown = chain->SetModalWithSimpleData(pendingRequestTemplate);
        if (auto* data = shown.Data.Get()) {
            data->Strings.Set("FriendCode", plotInfo_->FriendCode);
            data->Strings.Set("FriendshipDuration",
                              plotInfo_->Date ? ToGeneralDateTimeString(*plotInfo_->Date) : "");
        }
        return;
    }
    case Category::Friend:
        ShowFriendDetails(false);
        return;
    case Category::NPC:
        ShowFriendDetails(true);
        return;
    default:
        break;
    }
    Platform::Core::Console::Error("Argument out of range: no focused screen for the plot's state");
}

// Needs a filled plot and a live modal chain. ShowFocusedScreen has checked the chain, and the
// Friend and NPC categories can only come from info that is set, so plotInfo_ is dereferenced
// without a test.
void FriendshipPlot::ShowFriendDetails(bool npc) {
    if (lesson_)
        lesson_->ShowWateringFtue();
    auto shown = garden_->ModalChain()->SetModalWithSimpleData(friendDetailsTemplate);
    auto* data = shown.Data.Get();
    if (!data)
        return;
    const FriendInfo& info = *plotInfo_;
    data->Strings.Set("Nickname", info.Nickname);
    // The NPC's code is blanked on the screen only; the watering lookup below still uses the real
    // one.
    data->Strings.Set("FriendCode", npc ? std::string() : info.FriendCode);
    auto* waterable = waterablePlot.Get();
    // Without a waterable component the button is disabled and the next time is empty.
    const auto [canWater, nextTime] =
        waterable ? waterable->GetNextWateringTime(info.FriendCode) : std::pair<bool, std::string>{false, ""};
    data->LocalizedStrings.Set("WaterButtonString",
                               canWater ? waterButtonDefaultText : waterButtonDisabledText);
    data->Other.Set("CanWater", canWater);
    // Clears the time left by an earlier showing. When watering is blocked, the string gets the
    // new time and is set on the screen data again, this time with its variable filled in.
    waterButtonDisabledText.ClearVariables();
    if (!canWater) {
        waterButtonDisabledText.SetVariable("NextWaterTime", nextTime);
        data->LocalizedStrings.Set("WaterButtonString", waterButtonDisabledText);
    }
    auto flower = FlowerFor(info.ClippingType);
    if (flower)
        data->LocalizedStrings.Set("FlowerName", flower->FlowerName);
    // The flower may be null here; GetCurrentEffect then logs its error and tries the fallback
    // effect.
    auto effect = waterable ? waterable->GetCurrentEffect(flower.get()) : nullptr;
    data->Strings.Set("GardenEffectId", effect ? effect->effectId : std::string());
    int days = 0;
    // Counts whole elapsed days: 2 days and 23 hours gives 2. A missing date or clock leaves 0.
    if (info.Date && clock_)
        days = static_cast<int>((clock_->Now() - *info.Date).Ticks() / Platform::Core::TimeSpan::TicksPerDay);
    data->LocalizedStringVariables.Set("FriendshipDuration", days);
    if (npc)
        data->Other.Set("IsNPC", true);
}

// ------------------------------------------------------------------ watering

void WaterablePlot::InjectDependencies(std::shared_ptr<CameraService::ICameraService> cameraService,
                                       std::shared_ptr<Controller> garden,
                                       std::shared_ptr<BlossomBoosts::Controller> boosts,
                                       std::shared_ptr<BlossomBoosts::SaveData> saveData,
                                       std::shared_ptr<Platform::Core::IClock> clock) {
    cameraService_ = std::move(cameraService);
    garden_ = Platform::Engine::Ref<std::remove_reference_t<decltype(*garden)>>(garden.get());
    boosts_ = Platform::Engine::Ref<BlossomBoosts::Controller>(boosts.get());
    saveData_ = std::move(saveData);
    clock_ = std::move(clock);
}

void WaterablePlot::Awake() {
    // Hidden until a watering that carries a sticker shows it.
    if (auto* indicator = stickerIndicator.Get())
        indicator->SetActive(false);
}

std::pair<bool, std::string> WaterablePlot::GetNextWateringTime(const std::string& friendCode) const {
    const auto last = saveData_->GetInfo(friendCode);
    // A friend with no record has not been watered yet, so watering is allowed at once.
    if (!last)
        return {true, ""};
    const auto next = BlossomBoosts::SaveData::NextWateringTime(*last);
    // The comparison is strict: if the next time is 15:00, watering is still refused at exactly
    // 15:00 and allowed from the first moment after it.
    if (next < clock_->Now())
        return {true, ""};
    return {false, BlossomBoosts::SaveData::TwelveHourText(next)};
}

std::shared_ptr<const BlossomBoosts::GardenEffect>
WaterablePlot::GetCurrentEffect(const FriendshipFlower* flowerType) const {
    // Falls through to the error and the fallback both when there is no flower and when the
    // flower's timetable has no current effect. The result can still be null if the boosts
    // controller is gone.
    if (flowerType)
        if (auto effect = flowerType->effectTimetable.GetCurrentEffect(*clock_))
            return effect;
    Platform::Core::Console::Error(NoFlowerError);
    return boosts_ ? boosts_->FallbackEffect() : nullptr;
}

void WaterablePlot::ShowStickerIndicator(std::optional<int32_t> stickerId) {
    if (auto* indicator = stickerIndicator.Get())
        indicator->SetActive(stickerId && *stickerId != -1);
}

void WaterablePlot::Water(const std::string& effectId, std::optional<int32_t> stickerId) {
    // The record is saved before the cinematic starts, so GetNextWateringTime takes this watering
    // into account while the animation is still running.
    if (auto* plot = plot_.Get(); plot && plot->PlotInfo())
        saveData_->Save(plot->PlotInfo()->FriendCode);
    Cinematic(Engine::Ref<WaterablePlot>(this), effectId, stickerId).Forget();
}

// Static, with its arguments taken by value, because the coroutine outlives the call to Water and
// may outlive the component. After each co_await it tests self before touching any member. The
// steps run in order: camera back to the primary view, watering animation with sound, garden
// effect, delay, end of cinematic mode.
Platform::Async::Task<void> WaterablePlot::Cinematic(Engine::Ref<WaterablePlot> self, std::string effectId,
                                                     std::optional<int32_t> stickerId) {
    auto garden = self->garden_;
    auto camera = self->cameraService_;
    self->watering_ = true;
    if (auto* g = garden.Get())
        g->TriggerCinematicMode(true);

    // What the cinematic waits for is the component's own: destroyed with it, the wait ends unresumed.
    auto blended = self->WaitFor();
    // The wait and its subscription exist before ResetToPrimary is called, so a blend that
    // finishes at once is not missed. The handler holds the source weakly and therefore does not
    // keep it alive after the component drops it.
    self->wait_ = camera->FinishedBlend().Add([weak = std::weak_ptr(self->waiting_)](const std::string&) {
        if (auto source = weak.lock())
            source->TrySetResult();
    });
    camera->ResetToPrimary();
    co_await blended;
    if (!self.Get())
        co_return;
    // Drops the blend listener, so later camera moves do not signal the waits that follow.
    self->wait_.Reset();

    self->ShowStickerIndicator(stickerId);
    self->FadeSound(true);
    Platform::Media::SkeletonAnimation* flower = self->plot_.Get() ? self->plot_->FlowerAnimation() : nullptr;
    if (flower && flower->Skeleton().Data() &&
        flower->Skeleton().Data()->AnimationDuration(self->wateringAnim)) {
        flower->State().SetAnimation(0, self->wateringAnim, false);
        auto started = self->WaitFor();
        // The end of the watering is detected by the start of the idle behind it. The listener is
        // therefore added after the watering animation is set and before SetIdle queues the idle.
        self->wait_ = flower->State().Start.Add(
            [weak = std::weak_ptr(self->waiting_)](const Platform::Media::TrackEntry&) {
                if (auto source = weak.lock())
                    source->TrySetResult();
            });
        self->plot_->SetIdle();
        co_await started;
        if (!self.Get())
            co_return;
        self->wait_.Reset();
    }

    self->FadeSound(false);
    auto boosts = self->boosts_;
    if (boosts)
        boosts->SpawnGardenEffect(boosts->GetGardenEffect(effectId));
    // Milliseconds to seconds, with a floating divisor to keep fractions: 2500 becomes 2.5.
    // Without a boosts controller there is no delay.
    const double delay = boosts ? boosts->MsDelayAfterWatering() / 1000.0 : 0;
    co_await Platform::Async::Delay(delay, false, self->DestroyToken());
    if (!self.Get())
        co_return;
    self->watering_ = false;
    if (auto* g = garden.Get())
        g->TriggerCinematicMode(false);
}

Platform::Async::Task<void> WaterablePlot::WaitFor() {
    // Has to run before a handler captures waiting_, otherwise that handler would hold the
    // previous source and the new wait would not be signalled.
    waiting_ = std::make_shared<Platform::Async::CompletionSource<void>>();
    return waiting_->Task();
}

void WaterablePlot::FadeSound(bool in) {
    auto* source = audioSource.Get();
    if (!source)
        return;
    // An earlier fade-out left running would compete for the volume, and its completion could stop
    // a sound that has just been started again.
    if (currentWateringVolumeTween_ && currentWateringVolumeTween_->IsActive())
        currentWateringVolumeTween_->Kill();
    if (in)
        source->Play();
    Engine::Ref<Platform::Audio::AudioSource> target(source);
    const float goal = in ? 1.f : 0.f;
    currentWateringVolumeTween_ = std::make_shared<Platform::Tween::TweenHandle>(
        App()
            .Tweens()
            .To<float>([target] { return target.Get() ? target->Volume() : 0.f; },
                       [target](float v) {
                           if (auto* s = target.Get())
                               s->SetVolume(v);
                       },
                       goal, SoundFadeSeconds)
            .SetLink([target] { return target.Get() != nullptr; })
            .OnComplete([self = Engine::Ref<WaterablePlot>(this), target, goal, in] {
                if (auto* s = target.Get()) {
                    s->SetVolume(goal);
                    if (!in)
                        s->Stop();
                }
                if (auto* w = self.Get())
                    w->currentWateringVolumeTween_.reset();
            }));
}

} // namespace Orvane::Tessary::FriendshipGarden
