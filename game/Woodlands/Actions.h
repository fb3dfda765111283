/*
 * Declares components that a trigger fires through OnAction. Each gets what it needs beforehand,
 * as injected services or as references set on the component, and OnAction skips the work whose
 * service or reference is missing. Only the decoration room action carries a result from one call
 * to the next: it looks its room up at Start, and RefreshDecorationRoomValidity lets a trigger
 * repeat that lookup when ownership may have changed.
 */
#pragma once
// The woodlands' actions (each fires from a trigger of the action system).
//   WoodlandsAccessPointAction         opens "Woodlands" once the woodlands are open (device local
//                                      time), else shows the pre-event popup
//   SendOpenedWoodlandsAnalyticsAction records "WoodlandMapOpen": the scene before ("Unknown" without
//                                      one) and whether a clue's pathword opened it
//   LoadDecorationRoomAction           opens a decoration room of the woodlands' building (id 1) once
//                                      the player owns it, else its locked popup
//   RefreshDecorationRoomValidity      refreshes whether that room is owned
//   SetSawExpeditionClosingPopup       marks the expedition's closing popup seen

#include "game/Actions/IActionHandler.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform::Core {
// Forward declarations are enough here because the header only names these types as template
// arguments; the source file that calls them includes their full definitions.
class IClock;
}
class GameManager;
class RoomArea;
namespace Orvane::Tessary::UI::Modal {
class IManager;
}
namespace Orvane::Tessary::Telemetry {
class IBackend;
}
namespace Orvane::Tessary::Config {
class IContainer;
}
namespace Orvane::Tessary::Navigation {
class ISceneTransition;
}
namespace Orvane::Tessary::Analytics {
class IService;
}

namespace Orvane::Tessary::Woodlands {

class IResources;
class ISaveData;
struct OpenedFromClue;

// Chooses between the scene and the popup at the moment of the trigger, so the same access point
// changes its behaviour when the opening time passes, without being refreshed.
class WoodlandsAccessPointAction final : public Platform::Engine::Component,
                                         public Orvane::Tessary::Actions::IActionHandler<> {
public:
    static constexpr const char* WoodlandsSceneName = "Woodlands";

    void InjectDependencies(std::shared_ptr<UI::Modal::IManager> modals,
                            std::shared_ptr<IResources> resources,
                            std::shared_ptr<Telemetry::IBackend> telemetry,
                            std::shared_ptr<Config::IContainer> config,
                            std::shared_ptr<Navigation::ISceneTransition> transition,
                            Platform::DI::Optional<Platform::Core::IClock> clock);
    void OnAction() override;

private:
    std::shared_ptr<UI::Modal::IManager> modals_;
    std::shared_ptr<IResources> resources_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<Config::IContainer> config_;
    std::shared_ptr<Navigation::ISceneTransition> transition_;
    // Optional at injection, but not null afterwards, because a system clock fills the gap.
    std::shared_ptr<Platform::Core::IClock> clock_;
};

class SendOpenedWoodlandsAnalyticsAction final : public Platform::Engine::Component,
                                                 public Orvane::Tessary::Actions::IActionHandler<> {
public:
    // Can be set on the component; a bound OpenedFromClue replaces it at injection.
    bool openedFromClue = false;

    void InjectDependencies(std::shared_ptr<Analytics::IService> analytics,
                            std::shared_ptr<Navigation::ISceneTransition> transition,
                            Platform::DI::Optional<OpenedFromClue> openedFromClue);
    void OnAction() override;

private:
    std::shared_ptr<Analytics::IService> analytics_;
    std::shared_ptr<Navigation::ISceneTransition> transition_;
};

// Keeps roomData_, roomIdIsLocked_ and the locked indicator in step. Call RefreshValidity after
// anything that may change the owned rooms, or the action goes on using the earlier answer.
class LoadDecorationRoomAction final : public Platform::Engine::Component,
                                       public Orvane::Tessary::Actions::IActionHandler<> {
public:
    static constexpr int32_t WoodlandsBuildingId = 1;

    // The id of the room to open (its RoomSO's).
    int32_t roomId = 0;
    // Pushed when the trigger fires on a locked room; with no valid template, that trigger shows
    // nothing.
    Platform::Engine::Template lockedPopup;
    // Active while the room is locked. It may be left unset, and it changes only in
    // RefreshValidity.
    Platform::Engine::Ref<Platform::Engine::GameObject> lockedIndicator;

    void InjectDependencies(Platform::DI::Optional<::GameManager> gameManager,
                            std::shared_ptr<Navigation::ISceneTransition> transition,
                            Platform::DI::Optional<UI::Modal::IManager> modals);
    void RefreshValidity();
    bool RoomIdIsLocked() const { return roomIdIsLocked_; }
    void OnAction() override;

protected:
    // The first lookup waits for Start, so the room list must be available by then for the room to
    // count as owned without a later refresh.
    void Start() override { RefreshValidity(); }

private:
    std::shared_ptr<::GameManager> gameManager_;
    std::shared_ptr<Navigation::ISceneTransition> transition_;
    std::shared_ptr<UI::Modal::IManager> modals_;
    // The owned room found by the last refresh, or null. This pointer, not the flag below, decides
    // what OnAction does.
    std::shared_ptr<::RoomArea> roomData_;
    // True until a lookup succeeds, so a reader asking before Start is told that the room is
    // locked.
    bool roomIdIsLocked_ = true;
};

// Separate from the room action so that another trigger can renew the lookup without opening the
// room.
class RefreshDecorationRoomValidity final : public Platform::Engine::Component,
                                            public Orvane::Tessary::Actions::IActionHandler<> {
public:
    // The action to refresh; if it is unset or its target is gone, the trigger does nothing.
    Platform::Engine::Ref<LoadDecorationRoomAction> room;
    void OnAction() override {
        if (auto* action = room.Get())
            action->RefreshValidity();
    }
};

// Only ever sets the mark to true; nothing here clears it. Without save data the trigger has no
// effect.
class SetSawExpeditionClosingPopup final : public Platform::Engine::Component,
                                           public Orvane::Tessary::Actions::IActionHandler<> {
public:
    void InjectDependencies(std::shared_ptr<ISaveData> saveData) { saveData_ = std::move(saveData); }
    void OnAction() override;

private:
    std::shared_ptr<ISaveData> saveData_;
};

} // namespace Orvane::Tessary::Woodlands
