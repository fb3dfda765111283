/*
 * Carries out the woodlands' triggers: entering the scene or showing a popup in its place,
 * recording the visit, opening a decoration room and marking a popup as seen. Services are
 * injected first and kept in members, and OnAction then decides from them what can be done. The
 * room action works in two stages: RefreshValidity looks the room up and stores it, and OnAction
 * uses what was stored.
 */
#include "game/Woodlands/Actions.h"

#include "game/Analytics/Events/Woodlands.h"
#include "game/Analytics/IService.h"
#include "game/Buildings/BuildingCollection.h"
#include "game/Buildings/RoomArea.h"
#include "game/Config/IContainer.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/UIManagementModel.h"
#include "game/Navigation/ISceneTransition.h"
#include "game/Telemetry/IBackend.h"
#include "game/UI/Modal/IManager.h"
#include "game/Woodlands/IResources.h"
#include "game/Woodlands/ISaveData.h"
#include "game/Woodlands/SceneValues.h"
#include "platform/Core/Clock.h"
#include "platform/Engine/GameObject.h"

namespace Orvane::Tessary::Woodlands {

namespace {
using Screen = UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>;
}

void WoodlandsAccessPointAction::InjectDependencies(std::shared_ptr<UI::Modal::IManager> modals,
                                                    std::shared_ptr<IResources> resources,
                                                    std::shared_ptr<Telemetry::IBackend> telemetry,
                                                    std::shared_ptr<Config::IContainer> config,
                                                    std::shared_ptr<Navigation::ISceneTransition> transition,
                                                    Platform::DI::Optional<Platform::Core::IClock> clock) {
    modals_ = std::move(modals);
    resources_ = std::move(resources);
    telemetry_ = std::move(telemetry);
    config_ = std::move(config);
    transition_ = std::move(transition);
    // Without a bound clock the system clock is used, so clock_ is set after every injection.
    // Binding another clock lets a context choose the time that the opening check sees.
    clock_ = clock ? std::shared_ptr<Platform::Core::IClock>(std::move(clock))
                   : std::make_shared<Platform::Core::SystemClock>();
}

void WoodlandsAccessPointAction::OnAction() {
    // clock_ needs no test here: injection sets it, and before injection config_ is null, so the
    // method has already returned.
    if (!config_ || !transition_ || !resources_)
        return;
    if (config_->Config().Woodlands.IsWoodlandsOpen(clock_->Now())) {
        transition_->LoadScene(WoodlandsSceneName);
        return;
    }
    const auto& popup = resources_->PreEventPopup();
    // The breadcrumb is written before the popup is checked, so it records the attempt even when
    // no modal manager or valid popup is there to show.
    if (telemetry_)
        telemetry_->AddBreadCrumb("Action: Show screen: " + popup.Name(), "Action Trigger System",
                                  Telemetry::LogLevel::Info);
    if (modals_ && popup.IsValid())
        modals_->PushModal(Screen(popup));
}

void SendOpenedWoodlandsAnalyticsAction::InjectDependencies(
    std::shared_ptr<Analytics::IService> analytics, std::shared_ptr<Navigation::ISceneTransition> transition,
    Platform::DI::Optional<OpenedFromClue> openedFromClue) {
    analytics_ = std::move(analytics);
    transition_ = std::move(transition);
    // When nothing is bound, the component's own value stands, which is false unless it was set
    // elsewhere.
    if (openedFromClue)
        this->openedFromClue = openedFromClue->value;
}

void SendOpenedWoodlandsAnalyticsAction::OnAction() {
    if (!analytics_)
        return;
    // A missing transition service and a missing previous scene both end up as an empty optional,
    // and so as "Unknown" in the event.
    const auto previous = transition_ ? transition_->PreviousSceneName() : std::nullopt;
    analytics_->Record(
        Analytics::Events::Woodlands::WoodlandMapOpen(previous.value_or("Unknown"), openedFromClue));
}

void LoadDecorationRoomAction::InjectDependencies(Platform::DI::Optional<::GameManager> gameManager,
                                                  std::shared_ptr<Navigation::ISceneTransition> transition,
                                                  Platform::DI::Optional<UI::Modal::IManager> modals) {
    gameManager_ = std::move(gameManager);
    transition_ = std::move(transition);
    modals_ = std::move(modals);
}

void LoadDecorationRoomAction::RefreshValidity() {
    // Starts from locked and forgets the earlier room, so a missing game manager, model or room
    // list, or an id that is not found, leaves the room locked. With rooms 3 and 7 in the
    // building, roomId 7 unlocks and roomId 5 does not.
    roomIdIsLocked_ = true;
    roomData_.reset();
    const auto* model = gameManager_ ? gameManager_->UIModel.get() : nullptr;
    if (const auto& rooms = model ? model->Rooms() : nullptr) {
        for (const auto& room : rooms->GetAllRoomsInBuildingByID(WoodlandsBuildingId))
            if (room && room->RoomID == roomId) {
                roomData_ = room;
                roomIdIsLocked_ = false;
                break;
            }
    }
    if (auto* indicator = lockedIndicator.Get())
        indicator->SetActive(roomIdIsLocked_);
}

void LoadDecorationRoomAction::OnAction() {
    // Relies on the last refresh and does not search again, so a room gained since then opens only
    // after RefreshValidity has run.
    roomIdIsLocked_ = !roomData_;
    if (roomData_) {
        // Set before the load starts, so the id already names this room when the decoration scene
        // comes up.
        BuildingCollection::CurrentRoomID = roomData_->RoomID;
        if (transition_)
            transition_->LoadScene("Decoration");
        return;
    }
    if (modals_ && lockedPopup.IsValid())
        modals_->PushModal(Screen(lockedPopup));
}

void SetSawExpeditionClosingPopup::OnAction() {
    if (saveData_)
        saveData_->SetSawExpeditionClosingPopup(true);
}

} // namespace Orvane::Tessary::Woodlands
