/*
 * Coordinates a visit to the friendship garden, from the status fetch to filled plots, and the
 * planting of an accepted friend. OnEnable sets up the modal chain and subscriptions and starts
 * Open, which waits for the fetch before it fills the plots and runs the first-time flow or the
 * account repair. OnDisable undoes this and raises visit_, the counter by which a waiting Open
 * learns that its visit is over. Planting mode runs alongside: EnterPlantingMode sets the friend,
 * HighlightPlot the spot, and AcceptPlantModeTargetInPlot sends both. The dependencies must be
 * injected before OnEnable, which uses them unchecked.
 */
#include "game/Multiplayer/FriendshipGarden/Controller.h"

#include "game/CameraService/ICameraService.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/Multiplayer/FriendshipGarden/BlossomBoosts/SaveData.h"
#include "game/Multiplayer/FriendshipGarden/CurrentPlayerPlot.h"
#include "game/Multiplayer/FriendshipGarden/FriendshipPlot.h"
#include "game/PlayerState/IExperiments.h"
#include "game/Social/IManager.h"
#include "game/Social/Manager.h"
#include "game/Social/Signals.h"
#include "game/Telemetry/IBackend.h"
#include "game/Util/Log.h"
#include "platform/DI/Container.h"
#include "platform/DI/SignalBus.h"
#include "platform/Yarn/DialogueRunner.h"

#include <random>

namespace Orvane::Tessary::FriendshipGarden {

namespace Engine = Platform::Engine;
using Model::Social::FriendInfo;

Controller::Controller() {
    // The engine sits behind a shared pointer, so copies of the function go on with one random
    // sequence. A count of 0 is answered first because count - 1 would wrap around to the largest
    // size_t.
    randomIndex = [engine = std::make_shared<std::mt19937>(std::random_device{}())](size_t count) -> size_t {
        return count == 0 ? 0 : std::uniform_int_distribution<size_t>(0, count - 1)(*engine);
    };
}

void Controller::InstallBindings(Platform::DI::Container& container) {
    container.Bind<Controller>().FromInstance(Engine::NonOwning(*this));
    Social::Signals::Declare(container.Signals());
}

void Controller::InjectDependencies(
    std::shared_ptr<Social::IManager> social, std::shared_ptr<Dialogue::IDialogueManager> dialogueManager,
    std::shared_ptr<Platform::Yarn::DialogueRunner> dialogueRunner,
    std::shared_ptr<UI::Modal::IManager> modalManager,
    std::shared_ptr<CameraService::ICameraService> cameraService,
    std::shared_ptr<Telemetry::IBackend> telemetry, std::shared_ptr<PlayerState::IExperiments> experiments,
    std::shared_ptr<BlossomBoosts::SaveData> saveData, std::shared_ptr<Platform::DI::SignalBus> signalBus,
    Platform::DI::Optional<PlantingModeInstructions> plantingModeInstructions) {
    social_ = std::move(social);
    dialogueManager_ = std::move(dialogueManager);
    dialogueRunner_ = std::move(dialogueRunner);
    modalManager_ = std::move(modalManager);
    cameraService_ = std::move(cameraService);
    telemetry_ = std::move(telemetry);
    experiments_ = std::move(experiments);
    saveData_ = std::move(saveData);
    signalBus_ = std::move(signalBus);
    suppliedInstructions_ = plantingModeInstructions.Ptr();
    // The mode is set at once, but the modal has to wait for Start: the chain that shows it is
    // only created in OnEnable.
    if (suppliedInstructions_) {
        plantingMode_ = true;
        plantModeFriend_ = suppliedInstructions_->FriendInfo;
        showAcceptOnStart_ = true;
    }
}

// ------------------------------------------------------------------ opening and closing

void Controller::OnEnable() {
    // Raised on enabling and on disabling, so each visit has its own number. If a visit opens as 1
    // and is closed and reopened, the counter stands at 3, and the Open still holding 1 stops even
    // though the garden is enabled again.
    ++visit_;
    potsPopulated_ = false;
    modalChain_ = modalManager_->PushModalChain();
    // The error chain is set on the concrete manager, so another implementation of the interface
    // simply goes without it.
    if (auto* manager = dynamic_cast<Social::Manager*>(social_.get()))
        manager->SetModalChainForErrors(modalChain_);

    subscriptions_ += social_->FriendRequestUpdated().Add(
        [this](const std::optional<FriendInfo>& info, int spot) { OnFriendRequestUpdated(info, spot); });
    // Only the first list update lays out the plots again; the handler then ends its own
    // subscription. initialized_ is not reset on disabling, so later visits do not subscribe once
    // this has happened.
    if (!initialized_)
        friendsListUpdated_ = social_->FriendsListUpdated().Add([this] {
            initialized_ = true;
            InitializeFriendshipPlots();
            friendsListUpdated_ = {};
        });
    // Clicks are off from the start of a camera focus until a blend finishes on "primary"; blends
    // to other cameras leave them off.
    subscriptions_ += cameraService_->StartedFocus().Add([this] { plotsClickable_ = false; });
    subscriptions_ += cameraService_->FinishedBlend().Add([this](const std::string& key) {
        if (key == "primary")
            plotsClickable_ = true;
    });
    if (signalBus_ && signalBus_->IsDeclared<Social::Signals::OnNPCFriendRemoved>())
        subscriptions_ +=
            signalBus_->Subscribe<Social::Signals::OnNPCFriendRemoved>([this] { npcFriends_.clear(); });

    Open(Engine::Ref<Controller>(this), visit_).Forget();
}

void Controller::Start() {
    // The flag is cleared first so that the modal is asked for once. The braces copy the friend,
    // which EnterPlantingMode then assigns back to the same member.
    if (showAcceptOnStart_ && plantModeFriend_) {
        showAcceptOnStart_ = false;
        EnterPlantingMode(PlantingModeInstructions{*plantModeFriend_});
    }
}

Platform::Async::Task<void> Controller::Open(Engine::Ref<Controller> self, uint64_t visit) {
    // Held locally so that the manager outlives the fetch even if the controller does not.
    auto social = self->social_;
    const bool fetched = co_await social->FetchStatus(false);
    Controller* c = self.Get();
    // All three can change during the wait: the component may be gone, the visit over or the fetch
    // failed. In each case the plots stay as they are and the queued callbacks do not run here.
    if (!c || !c->StillVisiting(visit) || !fetched)
        co_return;

    const bool offered = c->experiments_->GroupForVariable(FriendableNpcsExperiment) != 0 ||
                         c->experiments_->GroupForVariable(ReducedFtueExperiment) != 0;
    if (offered && c->saveData_->ShouldShowVuzu()) {
        // Built like a real friend so that the plot assignment can treat it the same way. It asks
        // for spot 0, but friends and outgoing requests are placed earlier and may hold that spot
        // already.
        FriendInfo vuzu;
        vuzu.FriendCode = NpcFriendCode;
        vuzu.Nickname = NpcFriendCode;
        vuzu.Category = FriendInfo::SocialCategory::NPC;
        vuzu.Date = c->saveData_->GetInfo(BlossomBoosts::SaveData::FriendsWithVuzuKey);
        vuzu.GardenSpot = 0;
        vuzu.ClippingType = NpcClippingType;
        c->npcFriends_.push_back(std::move(vuzu));
    }

    if (c->dialogueRunner_) {
        // The handlers do nothing with the commands. The registrations are kept in commands_ until
        // OnDisable clears them.
        c->commands_.push_back(c->dialogueRunner_->AddCommandHandler(ReportStartFtueCommand, [] {}));
        c->commands_.push_back(c->dialogueRunner_->AddCommandHandler(ReportStepFtueCommand, [](int) {}));
        c->commands_.push_back(c->dialogueRunner_->AddCommandHandler(ReportEndFtueCommand, [] {}));
    }

    c->InitializeFriendshipPlots();
    c->InitializePlayerPlot();
    // Must follow InitializePlayerPlot, which would otherwise overwrite the random flower shown
    // here. This step acts on an empty nickname and the account repair on a filled one.
    c->RunFtueIfRequired();
    c->FixAccountIfNecessary();

    // Set before the queue is drained, so a callback that calls OnPotsPopulatedOrNow again is
    // served at once.
    c->potsPopulated_ = true;
    while (!c->onPotsPopulatedQueue_.empty() && self.Get() && c->StillVisiting(visit)) {
        // Each callback is taken out of the queue before it runs, because it may disable the
        // controller, and OnDisable clears the queue. The loop condition then ends the draining.
        auto callback = std::move(c->onPotsPopulatedQueue_.front());
        c->onPotsPopulatedQueue_.pop_front();
        callback();
    }
}

void Controller::OnDisable() {
    if (auto* manager = dynamic_cast<Social::Manager*>(social_.get()))
        if (modalChain_ && manager->ModalChainForErrors() == modalChain_)
            manager->SetModalChainForErrors(nullptr);
    // The member is emptied before the chain is destroyed, so code called from there no longer
    // finds it through ModalChain().
    if (auto chain = std::exchange(modalChain_, nullptr))
        chain->HideAndDestroy();
    subscriptions_.Clear();
    friendsListUpdated_ = {};
    if (plantingMode_)
        ExitPlantingMode();
    onPotsPopulatedQueue_.clear();
    commands_.clear();
    potsPopulated_ = false;
    ++visit_;
}

void Controller::OnPotsPopulatedOrNow(std::function<void()> callback) {
    if (potsPopulated_)
        callback();
    else
        onPotsPopulatedQueue_.push_back(std::move(callback));
}

// ------------------------------------------------------------------ plots

FriendshipPlot* Controller::PlotAt(size_t spot) const {
    // Null means either a spot beyond the list or an entry without a plot, so callers need a
    // single test.
    return spot < plots.size() ? plots[spot].Get() : nullptr;
}

void Controller::InitializeFriendshipPlots() {
    // For example, with four plots and friends asking for spots 2, 2 and none, the first gets 2,
    // the others get 0 and 1, and plot 3 is initialized empty.
    std::vector<bool> free(plots.size(), true);
    // These pointers lead into the lists given to place, which must therefore stay unchanged until
    // the second pass is done.
    std::vector<const FriendInfo*> unassigned;
    const auto place = [&](const std::vector<FriendInfo>& list) {
        for (const auto& info : list) {
            // The sign is tested before the cast, and a spot already taken counts as no spot.
            // Earlier lists therefore win over later ones.
            if (info.GardenSpot && *info.GardenSpot >= 0 &&
                static_cast<size_t>(*info.GardenSpot) < free.size() &&
                free[static_cast<size_t>(*info.GardenSpot)]) {
                const auto spot = static_cast<size_t>(*info.GardenSpot);
                // The spot is used up even if its reference holds no plot; that entry is then not
                // shown and not moved elsewhere.
                free[spot] = false;
                if (auto* plot = PlotAt(spot))
                    plot->Initialize(info, static_cast<int>(spot));
            } else {
                unassigned.push_back(&info);
            }
        }
    };
    place(social_->Friends());
    place(social_->OutgoingRequests());
    place(npcFriends_);

    for (const FriendInfo* info : unassigned) {
        size_t spot = 0;
        while (spot < free.size() && !free[spot])
            ++spot;
        // No later entry can find a spot either, so one error is logged and the rest are left out.
        if (spot == free.size()) {
            Log::Error(TooManyFriendsError);
            break;
        }
        free[spot] = false;
        if (auto* plot = PlotAt(spot))
            plot->Initialize(*info, static_cast<int>(spot));
    }
    // Free plots are initialized too, so that one whose friend is gone since an earlier run does
    // not keep showing them.
    for (size_t spot = 0; spot < free.size(); ++spot)
        if (free[spot])
            if (auto* plot = PlotAt(spot))
                plot->Initialize(std::nullopt, static_cast<int>(spot));
    plotsClickable_ = true;
}

void Controller::OnFriendRequestUpdated(const std::optional<FriendInfo>& info, int gardenSpot) {
    FriendshipPlot* plot = gardenSpot >= 0 ? PlotAt(static_cast<size_t>(gardenSpot)) : nullptr;
    if (!plot) {
        Log::Error(NoSuchSpotError);
        return;
    }
    // Changes one plot without a new assignment. An empty info is passed on for the plot to
    // handle.
    plot->TransitionToState(info);
}

// ------------------------------------------------------------------ the player's plot and first visit

void Controller::InitializePlayerPlot() {
    auto status = social_->ClientPlayerStatus();
    // The conditional yields a temporary, and the const reference keeps it alive to the end of the
    // method. It is a copy of the settings, empty when there is no status.
    const auto& settings = status ? status->Settings : std::nullopt;
    playerClippingType_ = settings && settings->ClippingType ? *settings->ClippingType : std::string();
    // A missing or unknown type finds no flower, and the plot is then given no skin.
    auto flower = GetFlower(playerClippingType_);
    if (auto* plot = currentPlayerPlot.Get())
        plot->SetDetails(settings ? settings->Nickname : std::nullopt,
                         flower ? std::optional<std::string>(flower->animationSkin) : std::nullopt);
}

void Controller::RunFtueIfRequired() {
    if (!social_->Nickname().empty())
        return;
    auto flower = GetRandomFlower();
    // With no flower types the plot and the clipping type keep what InitializePlayerPlot gave
    // them; the dialogue starts all the same.
    if (flower) {
        if (auto* plot = currentPlayerPlot.Get())
            plot->SetDetails(std::nullopt, flower->animationSkin);
        playerClippingType_ = flower->Id;
    }
    const bool reduced = experiments_->GroupForVariable(ReducedFtueExperiment) != 0;
    dialogueManager_->StartDialogue(reduced ? std::string(ReducedFtueNode) : ftueDialogNode);
    experimentalFtueStateChanged_.Invoke(true);
    experimentalInFtue_ = true;
}

void Controller::AnimateNickname(const std::string& nickname) {
    if (auto* plot = currentPlayerPlot.Get())
        plot->AnimateNickname(nickname);
}

void Controller::EndFtue() {
    // Listeners such as the breadcrumbs take the new state from the argument, because the member
    // changes only after they have run.
    experimentalFtueStateChanged_.Invoke(false);
    experimentalInFtue_ = false;
}

Controller::FlowerPtr Controller::GetRandomFlower() {
    if (flowerTypes.empty())
        return nullptr;
    // The scene may set its own randomIndex, so the result is brought into range: 5 with three
    // flowers picks index 2.
    return flowerTypes[randomIndex(flowerTypes.size()) % flowerTypes.size()];
}

Controller::FlowerPtr Controller::GetFlower(const std::string& clippingType) const {
    for (const auto& flower : flowerTypes)
        if (flower && flower->Id == clippingType)
            return flower;
    // Null also covers an empty type that no flower carries; FixAccount relies on this to spot a
    // type it has to replace.
    return nullptr;
}

// ------------------------------------------------------------------ account repair

void Controller::FixAccountIfNecessary() {
    if (social_->Nickname().empty())
        return;
    FixAccount(Engine::Ref<Controller>(this)).Forget();
}

Platform::Async::Task<void> Controller::FixAccount(Engine::Ref<Controller> self) {
    // The controller is used only before the wait further down; after it, the coroutine works on
    // the local manager alone.
    Controller* c = self.Get();
    auto social = c->social_;
    auto status = social->ClientPlayerStatus();
    // A missing status or missing settings become empty settings, so the permission counts as
    // broken and the flower as not stored.
    const Social::IManager::Settings settings =
        status && status->Settings ? *status->Settings : Social::IManager::Settings{};
    const bool permissionBroken = !settings.AllowReceiveFriendRequests.value_or(false);
    if (permissionBroken)
        c->telemetry_->AddBreadCrumb("Allow friend requests was false", std::string(TelemetryCategory),
                                     Telemetry::LogLevel::Info);
    const std::string stored = settings.ClippingType.value_or("");
    auto flower = c->GetFlower(stored);
    // An unknown type gets a random flower. A known one is kept and sent again if only the
    // permission was broken, and with both in order there is nothing to repair.
    if (!flower) {
        c->telemetry_->AddBreadCrumb("Clipping type '" + stored + "' matches no flower type",
                                     std::string(TelemetryCategory), Telemetry::LogLevel::Info);
        flower = c->GetRandomFlower();
    } else if (!permissionBroken) {
        co_return;
    }
    // Reached without a flower only when none could be drawn; nothing is then sent, not even the
    // permission.
    if (!flower)
        co_return;

    Social::IManager::Settings repaired;
    repaired.ClippingType = flower->Id;
    repaired.AllowReceiveFriendRequests = true;
    c->telemetry_->LogMessage(AccountRestoredError, Telemetry::LogLevel::Error);
    // The plot shows the repaired flower at once, without waiting for the answer.
    if (auto* plot = c->currentPlayerPlot.Get())
        plot->SetDetails(settings.Nickname, flower->animationSkin);

    auto answer = co_await social->SetSettings(repaired);
    if (answer)
        if (auto held = social->ClientPlayerStatus())
            held->Settings = *answer;
}

// ------------------------------------------------------------------ planting mode

void Controller::EnterPlantingMode(const PlantingModeInstructions& instructions) {
    // The mode and friend are set before the modal is considered, so planting works even when no
    // chain or template is there to show one.
    plantingMode_ = true;
    plantModeFriend_ = instructions.FriendInfo;
    if (!modalChain_ || !acceptRequestModal.IsValid())
        return;
    auto shown = modalChain_->SetModalWithSimpleData(acceptRequestModal);
    if (auto* data = shown.Data.Get()) {
        const auto& info = instructions.FriendInfo;
        // The friend code stands in when there is no nickname.
        data->Strings.Set("FriendName", info.Nickname ? *info.Nickname : info.FriendCode);
    }
}

void Controller::HighlightPlot(int index) {
    for (const auto& ref : plots)
        if (auto* plot = ref.Get())
            plot->Highlight(plot->GardenSpot() == index);
    plantModeIndex_ = index;
    // Comes after the index is stored, so listeners read the new choice from PlantModeIndex().
    onPlotSelectedForFriendAcceptChanged_.Invoke();
}

Platform::Async::Task<void> Controller::AcceptPlantModeTargetInPlot() {
    if (!plantingMode_ || !plantModeFriend_) {
        Log::Error("Not in planting mode, cannot accept friend in spot " + std::to_string(plantModeIndex_));
        return Platform::Async::Task<void>::CompletedTask();
    }
    // The code and spot are passed by value, so leaving planting mode or picking another plot
    // during the request does not change what was sent.
    return Accept(Engine::Ref<Controller>(this), plantModeFriend_->FriendCode, plantModeIndex_);
}

Platform::Async::Task<void> Controller::Accept(Engine::Ref<Controller> self, std::string friendCode,
                                               int spot) {
    auto social = self->social_;
    co_await social->AcceptFriendRequest(std::move(friendCode), spot);
    // The mode ends once the request returns, whatever its result, provided the controller still
    // exists.
    if (auto* c = self.Get())
        c->ExitPlantingMode();
}

void Controller::ExitPlantingMode() {
    // The highlight goes first, while the index still tells which plot carries it. An index of -1
    // means none was chosen.
    if (plantModeIndex_ >= 0)
        if (auto* plot = PlotAt(static_cast<size_t>(plantModeIndex_)))
            plot->Highlight(false);
    plantModeFriend_.reset();
    plantingMode_ = false;
    plantModeIndex_ = -1;
}

} // namespace Orvane::Tessary::FriendshipGarden
