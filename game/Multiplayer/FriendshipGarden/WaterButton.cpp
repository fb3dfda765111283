/*
 * Serves as two buttons in one: outside the sticker picker a tap opens the picker, and inside it a
 * tap waters the flower with the chosen sticker. The first button hands its friend data to the
 * second through the modal's simple data, which Start reads. Watering then splits: an NPC friend
 * is handled by a signal at once, another player by an asynchronous call to the social manager,
 * with a loading screen over both.
 */
#include "game/Multiplayer/FriendshipGarden/WaterButton.h"

#include "game/Analytics/Events/FriendshipGarden.h"
#include "game/Analytics/IService.h"
#include "game/Multiplayer/FriendshipGarden/Controller.h"
#include "game/Multiplayer/FriendshipGarden/StickerPicker.h"
#include "game/PlayerState/SimpleData.h"
#include "game/Social/IManager.h"
#include "game/Social/Signals.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"
#include "platform/DI/SignalBus.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Selectable.h"

namespace Orvane::Tessary::FriendshipGarden {

namespace Engine = Platform::Engine;

void WaterButton::InjectDependencies(
    std::shared_ptr<Social::IManager> social, std::shared_ptr<Controller> garden,
    std::shared_ptr<PlayerState::SimpleData> data, std::shared_ptr<Platform::DI::SignalBus> signalBus,
    std::shared_ptr<Analytics::IService> analytics, std::shared_ptr<UI::Modal::IScreenTemplates> templates,
    std::shared_ptr<Platform::Core::IClock> clock, Platform::DI::Optional<IStickerPickerController> picker) {
    social_ = std::move(social);
    garden_ = Engine::Ref<Controller>(garden.get());
    data_ = std::move(data);
    signalBus_ = std::move(signalBus);
    analytics_ = std::move(analytics);
    templates_ = std::move(templates);
    clock_ = std::move(clock);
    // Null when no picker is bound in this context, which is how Start tells the two uses apart.
    picker_ = picker.Ptr();
}

void WaterButton::Awake() {
    button_ = Engine::Ref<Engine::UI::Button>(GetComponent<Engine::UI::Button>());
    if (auto* b = button_.Get())
        click_ = b->OnClick.Add([this] { OnTap(); });
}

void WaterButton::Start() {
    auto* b = button_.Get();
    if (!b || !data_)
        return;
    const auto canWater = data_->TryGetOther<bool>("CanWater");
    const auto code = data_->TryGetString("FriendCode");
    const auto effect = data_->TryGetString("GardenEffectId");
    const auto npc = data_->TryGetOther<bool>("IsNPC");
    friendCode_ = code.value;
    gardenEffectId_ = effect.value;
    isNpc_ = npc.found && npc.value;
    // The presence of IsNPC is enough, whatever its value; without it all three other entries are
    // needed. CanWater true with a FriendCode but no GardenEffectId logs the error and disables
    // the button, while IsNPC without CanWater disables it with no error.
    if (npc.found || (canWater.found && code.found && effect.found)) {
        b->SetInteractable(canWater.found && canWater.value);
        inStickerPicker_ = picker_ != nullptr;
        if (auto* icon = stickerIcon.Get())
            icon->SetActive(true);
    } else {
        Platform::Core::Console::Error(MissingDataError);
        b->SetInteractable(false);
    }
}

void WaterButton::ShowStickerPicker() {
    auto* garden = garden_.Get();
    if (!garden || !garden->ModalChain())
        return;
    auto shown = garden->ModalChain()->SetModalWithSimpleData(stickerPickerTemplate);
    if (auto* data = shown.Data.Get()) {
        // True without a check, because OnTap gets here only while this button is interactable.
        // The four entries have to be in place before the picker's own button runs Start.
        data->Other.Set("CanWater", true);
        data->Other.Set("IsNPC", isNpc_);
        data->Strings.Set("FriendCode", friendCode_);
        data->Strings.Set("GardenEffectId", gardenEffectId_);
    }
}

void WaterButton::OnTap() {
    auto* b = button_.Get();
    if (!b || !b->Interactable())
        return;
    if (!inStickerPicker_) {
        ShowStickerPicker();
        return;
    }
    auto* garden = garden_.Get();
    if (!garden || !garden->ModalChain())
        return;
    // Shown before the watering begins, and each branch below closes it again.
    auto loading = garden->ModalChain()->SetModal(templates_->LoadingTemplate());
    const std::optional<int32_t> stickerId =
        picker_ ? std::optional<int32_t>(picker_->StickerId()) : std::nullopt;
    if (isNpc_) {
        // No call to the social manager is made for an NPC. The signal carries the effect id and
        // the sticker, and the analytics event is recorded here, with its time block taken from
        // the clock's current hour.
        signalBus_->Fire(Social::Signals::OnNPCFriendWatered{gardenEffectId_, stickerId});
        if (auto* screen = loading.Get())
            screen->HideAndDestroy();
        namespace Garden = Analytics::Events::FriendshipGarden;
        analytics_->Record(Garden::SocialWateredFriendsFlower(
            Garden::SocialWateredFriendsFlower::TimeBlockFor(clock_->Now().Hour()), gardenEffectId_,
            stickerId));
        return;
    }
    // Not awaited, so the tap returns while the call is still running.
    WaterFriend(social_, friendCode_, gardenEffectId_, stickerId, loading).Forget();
}

// Takes everything by value and touches no member, because the coroutine's frame then owns what it
// needs even if the button is destroyed during the wait. The loading screen is held as a Ref and
// looked up again afterwards.
Platform::Async::Task<void>
WaterButton::WaterFriend(std::shared_ptr<Social::IManager> social, std::string friendCode,
                         std::string effectId, std::optional<int32_t> stickerId,
                         Engine::Ref<UI::DisplayableScreen::IDisplayableScreen> loading) {
    co_await social->WaterFriend(std::move(friendCode), std::move(effectId), stickerId);
    // A failure's error screen has replaced the loading screen in the chain; this closes nothing then.
    if (auto* screen = loading.Get())
        screen->HideAndDestroy();
}

} // namespace Orvane::Tessary::FriendshipGarden
