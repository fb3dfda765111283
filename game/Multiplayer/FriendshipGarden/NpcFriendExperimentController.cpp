/*
 * Lets a dialogue script drive the watering lesson. OnEnable registers the script's commands and
 * takes the player's experiment group, at once or when the groups arrive; until then
 * ShowWateringFtue and SetExperimentGroup only log an error. The running dialogue then calls back
 * to raise its canvas, select a plot, close a screen and end the lesson. originalCanvasSorting_
 * links start, end and OnDisable: it holds the sorting to restore.
 */
#include "game/Multiplayer/FriendshipGarden/NpcFriendExperimentController.h"

#include "game/Analytics/Events/FTUE.h"
#include "game/Analytics/IService.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/Multiplayer/FriendshipGarden/Controller.h"
#include "game/PlayerState/IExperiments.h"
#include "game/Telemetry/IBackend.h"
#include "platform/Core/Console.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Yarn/DialogueRunner.h"

namespace Orvane::Tessary::FriendshipGarden {

namespace Engine = Platform::Engine;

// Both bindings use non-owning pointers, so the container does not delete this component, and
// whoever resolves them must not use them after it is gone.
void FriendshipGardenNpcFriendExperimentController::InstallBindings(Platform::DI::Container& container) {
    container.Bind<IWateringLesson>().FromInstance(
        std::shared_ptr<IWateringLesson>(Engine::NonOwning(*this)));
    container.Bind<FriendshipGardenNpcFriendExperimentController>().FromInstance(Engine::NonOwning(*this));
}

void FriendshipGardenNpcFriendExperimentController::InjectDependencies(
    std::shared_ptr<PlayerState::IExperiments> experiments, std::shared_ptr<Telemetry::IBackend> telemetry,
    std::shared_ptr<Dialogue::IDialogueManager> dialogueManager,
    std::shared_ptr<Platform::Yarn::DialogueRunner> dialogueRunner,
    std::shared_ptr<Analytics::IService> analytics, std::shared_ptr<Controller> garden) {
    experiments_ = std::move(experiments);
    telemetry_ = std::move(telemetry);
    dialogueManager_ = std::move(dialogueManager);
    dialogueRunner_ = std::move(dialogueRunner);
    analytics_ = std::move(analytics);
    garden_ = Engine::Ref<Controller>(garden.get());
}

void FriendshipGardenNpcFriendExperimentController::OnEnable() {
    // Without a runner only the commands are left out; the experiment group is still taken.
    if (dialogueRunner_) {
        // The returned registrations are kept because their lifetime controls the handlers, which
        // capture this; OnDisable clears them.
        commands_.push_back(dialogueRunner_->AddCommandHandler(
            "setExperimentGroup", [this](std::string variable) { SetExperimentGroup(variable); }));
        commands_.push_back(
            dialogueRunner_->AddCommandHandler("startWateringFtue", [this] { StartWateringFtue(); }));
        commands_.push_back(
            dialogueRunner_->AddCommandHandler("endWateringFtue", [this] { EndWateringFtue(); }));
        commands_.push_back(dialogueRunner_->AddCommandHandler(
            "showWaterUiPlot", [this](int index) { ShowWaterUiPlot(index); }));
        commands_.push_back(
            dialogueRunner_->AddCommandHandler("closeCurrentModal", [this] { CloseCurrentModal(); }));
    }
    // Sets the flag and the group together, so assigned_ being true means group_ was read. The
    // ready handler copies this lambda because the local one ends with OnEnable.
    const auto take = [this] {
        assigned_ = true;
        group_ = experiments_->GroupForVariable(Controller::FriendableNpcsExperiment);
    };
    if (experiments_->Ready())
        take();
    else
        experimentsReady_ = experiments_->OnExperimentsReady([this, take] {
            take();
            // Comes last because dropping the subscription may destroy this very lambda and its
            // captures.
            experimentsReady_ = {};
        });
}

void FriendshipGardenNpcFriendExperimentController::OnDisable() {
    commands_.clear();
    // If the groups have not arrived yet, this keeps the waiting handler from running on a
    // disabled component.
    experimentsReady_.Reset();
    // A lesson cut short: the dialogue goes back below the screens of other scenes.
    if (originalCanvasSorting_)
        if (auto* canvas = DialogueCanvas())
            canvas->SetSortingOrder(*std::exchange(originalCanvasSorting_, std::nullopt));
}

void FriendshipGardenNpcFriendExperimentController::ShowWateringFtue() {
    if (!assigned_) {
        Platform::Core::Console::Error(NotAssignedError);
        return;
    }
    // Both must hold: group 0 of the reduced experiment, read afresh on each call, and the stored
    // group_ equal to 1. With 0 and 1 the dialogue starts; with 1 and 1, or 0 and 2, nothing
    // happens and nothing is logged.
    if (experiments_->GroupForVariable(Controller::ReducedFtueExperiment) == 0 && group_ == 1)
        dialogueManager_->StartDialogue(wateringFtueNode);
}

void FriendshipGardenNpcFriendExperimentController::SetExperimentGroup(const std::string& variable) {
    if (!assigned_) {
        Platform::Core::Console::Error("A dialogue asked for the experiment assignment of " + variable +
                                       " before the experiment was ready");
        return;
    }
    // "x" and "$x" both set "$x". The argument only names the variable to write; the value comes
    // from group_ whatever the name, and group 2 gives false just as group 0 does.
    dialogueManager_->SetVariable(variable.starts_with("$") ? variable : "$" + variable, group_ == 1);
}

// Searches only the direct children of the project object and takes the first with both the name
// and a Canvas. The find is cached, and searched for again if that canvas goes away. Callers treat
// null as nothing to raise or restore.
Engine::UI::Canvas* FriendshipGardenNpcFriendExperimentController::DialogueCanvas() {
    if (auto* canvas = dialogueCanvas.Get())
        return canvas;
    if (auto* project = App().ProjectContextObject())
        for (auto* child : project->GetTransform().Children())
            if (child->GetGameObject().Name() == "DialogueDisplay")
                if (auto* canvas = child->GetGameObject().GetComponent<Engine::UI::Canvas>()) {
                    dialogueCanvas = Engine::Ref<Engine::UI::Canvas>(canvas);
                    return canvas;
                }
    return nullptr;
}

void FriendshipGardenNpcFriendExperimentController::StartWateringFtue() {
    auto* canvas = DialogueCanvas();
    if (!canvas)
        return;
    // Saved only on the first start. With a sorting of 10, a second start would otherwise save
    // 3000 as the original, and the end would restore 3000 instead of 10.
    if (!originalCanvasSorting_)
        originalCanvasSorting_ = canvas->SortingOrder();
    canvas->SetSortingOrder(LessonSortingOrder);
}

void FriendshipGardenNpcFriendExperimentController::EndWateringFtue() {
    // The exchange empties the saved value as it hands it over, so a second end or a later
    // OnDisable leaves the canvas alone. If no canvas is found the value stays saved.
    if (originalCanvasSorting_)
        if (auto* canvas = DialogueCanvas())
            canvas->SetSortingOrder(*std::exchange(originalCanvasSorting_, std::nullopt));
    // Recorded even if no canvas was raised.
    if (analytics_)
        analytics_->Record(Analytics::Events::FTUE::SocialEndWateringFTUE());
}

// Matches on the plot's GardenSpot, not its position in Plots(), and stops at the first match. The
// breadcrumb is reached when no plot matches and also when the garden is gone.
void FriendshipGardenNpcFriendExperimentController::ShowWaterUiPlot(int index) {
    if (auto* garden = garden_.Get())
        for (const auto& ref : garden->Plots())
            if (auto* plot = ref.Get(); plot && plot->GardenSpot() == index) {
                plot->SelectPlot();
                return;
            }
    telemetry_->AddBreadCrumb("A plot in the friendship garden with a gardenSpot of " +
                              std::to_string(index) +
                              " could not be found during the reduced FTUE's watering section.");
}

// Does nothing when the garden, its chain or a current screen is absent, so a script may call it
// with no screen open.
void FriendshipGardenNpcFriendExperimentController::CloseCurrentModal() {
    if (auto* garden = garden_.Get(); garden && garden->ModalChain())
        if (auto* current = garden->ModalChain()->CurrentModal().Get())
            current->HideAndDestroy();
}

} // namespace Orvane::Tessary::FriendshipGarden
