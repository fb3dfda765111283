#pragma once
// FriendshipGarden::Controller: the friendship garden scene's coordinator, an installer of the scene
// context that binds itself as the single Controller there.
//
// When enabled it opens the garden: a modal chain of its own (also the social façade's chain for
// errors), the status fetch, the non-player friend Vuzu when an experiment offers it and the watering
// record allows it, the three report commands of the garden's scripts, the plots' assignment, the
// player's plot, the first-time flow for a player without a nickname, the account repair, and then
// whatever waited for the plots (OnPotsPopulatedOrNow). When disabled it closes all of that again;
// callbacks still waiting are dropped unrun, and an opening still waiting for the fetch resumes into
// nothing.
//
// Plot assignment: friends, then outgoing requests, then the non-player friends; an entry whose spot
// is free takes it, the others take the lowest free spots in order; what is left stays empty.

#include "game/Model/Social/FriendInfo.h"
#include "game/Multiplayer/FriendshipGarden/FriendshipFlower.h"
#include "game/UI/DisplayableScreen/IDisplayableScreen.h"
#include "game/UI/Modal/IManager.h"
#include "platform/Async/Task.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"
#include "platform/Yarn/Registration.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::DI {
class SignalBus;
}
namespace Platform::Yarn {
class DialogueRunner;
}

namespace Orvane::Tessary {
namespace Social {
class IManager;
}
namespace Dialogue {
class IDialogueManager;
}
namespace CameraService {
class ICameraService;
}
namespace Telemetry {
class IBackend;
}
namespace PlayerState {
class IExperiments;
}
namespace BlossomBoosts {
class SaveData;
}
} // namespace Orvane::Tessary

namespace Orvane::Tessary::FriendshipGarden {

class FriendshipPlot;
class CurrentPlayerPlot;

class Controller final : public Platform::Engine::ComponentInstaller {
public:
    using FriendInfo = Model::Social::FriendInfo;
    using FlowerPtr = std::shared_ptr<const FriendshipFlower>;

    static constexpr const char* TelemetryCategory = "FriendshipGardenController";
    static constexpr const char* ReportStartFtueCommand = "reportFtueStartAnalytic";
    static constexpr const char* ReportStepFtueCommand = "reportFtueStepAnalytic";
    static constexpr const char* ReportEndFtueCommand = "reportFtueEndAnalytic";
    static constexpr const char* FriendableNpcsExperiment = "E23_7_FriendableNPCs";
    static constexpr const char* ReducedFtueExperiment = "E23_11_ReducedFriendshipGardenFtue";
    static constexpr const char* ReducedFtueNode = "ReducedFTUE_Start";
    static constexpr const char* NpcFriendCode = "Vuzu";
    static constexpr const char* NpcClippingType = "sunflower";
    static constexpr const char* TooManyFriendsError = "More unassigned friends then open garden spots";
    static constexpr const char* NoSuchSpotError = "Tried to update a garden spot that doesn't exist.";
    static constexpr const char* AccountRestoredError =
        "Friendship Garden account was broken - tried to restore.";

    // Scene values.
    std::vector<Platform::Engine::Ref<FriendshipPlot>> plots;
    std::vector<FlowerPtr> flowerTypes;
    Platform::Engine::Ref<CurrentPlayerPlot> currentPlayerPlot;
    UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen> acceptRequestModal;
    std::string ftueDialogNode;
    // Picks an index below the count (the random flowers); a seeded engine unless the scene sets one.
    std::function<size_t(size_t)> randomIndex;

    Controller();

    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(std::shared_ptr<Social::IManager> social,
                            std::shared_ptr<Dialogue::IDialogueManager> dialogueManager,
                            std::shared_ptr<Platform::Yarn::DialogueRunner> dialogueRunner,
                            std::shared_ptr<UI::Modal::IManager> modalManager,
                            std::shared_ptr<CameraService::ICameraService> cameraService,
                            std::shared_ptr<Telemetry::IBackend> telemetry,
                            std::shared_ptr<PlayerState::IExperiments> experiments,
                            std::shared_ptr<BlossomBoosts::SaveData> saveData,
                            std::shared_ptr<Platform::DI::SignalBus> signalBus,
                            Platform::DI::Optional<PlantingModeInstructions> plantingModeInstructions);

    // Events.
    Platform::Event<>& OnPlotSelectedForFriendAcceptChanged() {
        return onPlotSelectedForFriendAcceptChanged_;
    }
    Platform::Event<bool>& InCinematicChanged() { return inCinematicChanged_; }
    Platform::Event<bool>& ExperimentalFtueStateChanged() { return experimentalFtueStateChanged_; }

    // Properties.
    const std::vector<Platform::Engine::Ref<FriendshipPlot>>& Plots() const { return plots; }
    const std::vector<FlowerPtr>& FlowerTypes() const { return flowerTypes; }
    bool PlotsClickable() const { return plotsClickable_; }
    const std::vector<FriendInfo>& NpcFriends() const { return npcFriends_; }
    bool PlantingMode() const { return plantingMode_; }
    int PlantModeIndex() const { return plantModeIndex_; }
    bool ExperimentalInFtue() const { return experimentalInFtue_; }
    void SetExperimentalInFtue(bool value) { experimentalInFtue_ = value; }
    const std::string& PlayerClippingType() const { return playerClippingType_; }
    void SetPlayerClippingType(std::string value) { playerClippingType_ = std::move(value); }
    const std::shared_ptr<UI::Modal::IModalChain>& ModalChain() const { return modalChain_; }
    bool PotsPopulated() const { return potsPopulated_; }

    // Runs the callback now when the plots are populated for this visit, else when they are.
    void OnPotsPopulatedOrNow(std::function<void()> callback);
    void EnterPlantingMode(const PlantingModeInstructions& instructions);
    void HighlightPlot(int index);
    Platform::Async::Task<void> AcceptPlantModeTargetInPlot();
    void ExitPlantingMode();
    void TriggerCinematicMode(bool on) { inCinematicChanged_.Invoke(on); }
    void AnimateNickname(const std::string& nickname);
    void InitializePlayerPlot();
    void EndFtue();
    FlowerPtr GetRandomFlower();
    FlowerPtr GetFlower(const std::string& clippingType) const;
    void FixAccountIfNecessary();
    // The plot assignment (also run once more on the first FriendsListUpdated).
    void InitializeFriendshipPlots();

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    static Platform::Async::Task<void> Open(Platform::Engine::Ref<Controller> self, uint64_t visit);
    static Platform::Async::Task<void> FixAccount(Platform::Engine::Ref<Controller> self);
    static Platform::Async::Task<void> Accept(Platform::Engine::Ref<Controller> self, std::string friendCode,
                                              int spot);
    bool StillVisiting(uint64_t visit) const { return visit == visit_ && IsActiveAndEnabled(); }
    void RunFtueIfRequired();
    void OnFriendRequestUpdated(const std::optional<FriendInfo>& info, int gardenSpot);
    FriendshipPlot* PlotAt(size_t spot) const;

    std::shared_ptr<Social::IManager> social_;
    std::shared_ptr<Dialogue::IDialogueManager> dialogueManager_;
    std::shared_ptr<Platform::Yarn::DialogueRunner> dialogueRunner_;
    std::shared_ptr<UI::Modal::IManager> modalManager_;
    std::shared_ptr<CameraService::ICameraService> cameraService_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<PlayerState::IExperiments> experiments_;
    std::shared_ptr<BlossomBoosts::SaveData> saveData_;
    std::shared_ptr<Platform::DI::SignalBus> signalBus_;
    std::shared_ptr<PlantingModeInstructions> suppliedInstructions_;

    bool plantingMode_ = false;
    int plantModeIndex_ = -1;
    std::optional<FriendInfo> plantModeFriend_;
    std::string playerClippingType_;
    std::shared_ptr<UI::Modal::IModalChain> modalChain_;
    std::vector<FriendInfo> npcFriends_;
    bool experimentalInFtue_ = false;
    bool initialized_ = false;
    bool plotsClickable_ = false;
    bool potsPopulated_ = false;
    std::deque<std::function<void()>> onPotsPopulatedQueue_;
    uint64_t visit_ = 0;
    bool showAcceptOnStart_ = false;

    Platform::SubscriptionBag subscriptions_;
    Platform::Subscription friendsListUpdated_;
    std::vector<Platform::Yarn::Registration> commands_;

    Platform::Event<> onPlotSelectedForFriendAcceptChanged_;
    Platform::Event<bool> inCinematicChanged_;
    Platform::Event<bool> experimentalFtueStateChanged_;
};

} // namespace Orvane::Tessary::FriendshipGarden
