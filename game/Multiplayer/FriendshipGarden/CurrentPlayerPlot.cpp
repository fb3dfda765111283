/*
 * Fills the local player's plot with its nickname and flower skin, and turns a tap on it into a
 * player card. SetDetails drives the look, while OnPointerClick leads to OpenPlayerCard, which
 * moves the camera, pushes the card and fills its data from the social manager and the garden.
 * InjectDependencies has to run before a card is opened, since OpenPlayerCard uses the injected
 * services directly.
 */
#include "game/Multiplayer/FriendshipGarden/CurrentPlayerPlot.h"

#include "game/CameraService/CameraTarget.h"
#include "game/CameraService/ICameraService.h"
#include "game/Multiplayer/FriendshipGarden/Controller.h"
#include "game/Social/IManager.h"
#include "game/Util/Log.h"
#include "game/Util/SkeletonExtensions.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Media/Skeleton.h"

namespace Orvane::Tessary::FriendshipGarden {

void CurrentPlayerPlot::InjectDependencies(std::shared_ptr<Controller> garden,
                                           std::shared_ptr<Social::IManager> social,
                                           std::shared_ptr<CameraService::ICameraService> cameraService,
                                           std::shared_ptr<UI::Modal::IManager> modalManager) {
    // decltype only names the type here, so a null garden is not dereferenced. The Ref is built
    // from the raw pointer and takes no share in the shared_ptr's ownership, unlike the three
    // services below.
    garden_ = Platform::Engine::Ref<std::remove_reference_t<decltype(*garden)>>(garden.get());
    social_ = std::move(social);
    cameraService_ = std::move(cameraService);
    modalManager_ = std::move(modalManager);
}

void CurrentPlayerPlot::SetDetails(const std::optional<std::string>& nickname,
                                   const std::optional<std::string>& skin) {
    // A missing nickname becomes empty text, which makes AnimateNickname hide the plate.
    AnimateNickname(nickname.value_or(""));
    SkeletonExtensions::SetSkinSafe(flowerAnimation.Get(), skin.value_or(DefaultSkin));
}

void CurrentPlayerPlot::AnimateNickname(const std::string& nickname) {
    if (auto* text = nameplateText.Get()) {
        // Turned off before the text is set, so markup typed into a nickname shows as plain
        // characters.
        text->SetRichText(false);
        text->SetText(nickname);
    }
    if (auto* plate = namePlate.Get())
        plate->SetActive(!nickname.empty());
}

void CurrentPlayerPlot::OnPointerClick(Platform::Engine::UI::PointerEventData&) {
    if (social_ && social_->HasFetchedData())
        OpenPlayerCard();
}

void CurrentPlayerPlot::OpenPlayerCard() {
    if (auto* target = playerInfoModalCameraTarget.Get())
        cameraService_->FocusOnVirtualCamera(target->key);
    if (!playerCard.IsValid())
        return;
    auto shown = modalManager_->PushModalWithSimpleData(playerCard);
    auto* data = shown.Data.Get();
    if (!data)
        return;
    data->Strings.Set("Nickname", social_->Nickname());
    data->Strings.Set("FriendCode", social_->FriendCode());
    // Each level is tested before the next is read, so a missing status, settings or clipping type
    // ends in an empty id.
    auto status = social_->ClientPlayerStatus();
    const std::string clipping =
        status && status->Settings && status->Settings->ClippingType ? *status->Settings->ClippingType : "";
    auto flower = garden_ ? garden_->GetFlower(clipping) : nullptr;
    // A flower without a name is handled like no match at all.
    if (flower && !flower->FlowerName.IsEmpty()) {
        data->LocalizedStrings.Set("FlowerName", flower->FlowerName);
    } else {
        Platform::Core::Console::Log("Clipping type: " + clipping);
        Log::Error("Could not match current player's clipping type to a configured flower type!");
        data->LocalizedStrings.Set("FlowerName", Platform::Localization::LocalizedString());
    }
    // The callback holds its own share of the camera service instead of this, so it does not reach
    // into the plot's members when the card hides.
    if (auto* screen = shown.Screen.Get())
        cardHiding_ =
            screen->OnStartHideAndDestroy().Add([camera = cameraService_] { camera->ResetToPrimary(); });
}

} // namespace Orvane::Tessary::FriendshipGarden
