/*
 * Carries dialogue script commands to the garden, the modal manager and the social service.
 * InjectDependencies has to run before OnEnable, which registers nothing without a runner. The
 * first-time setup is a coroutine guarded by busy_: it sets the flag before its first wait and
 * clears it after success, while on failure ShowError or the closing of its screen clears it. The
 * component can vanish during a wait, so the coroutine holds it through a Ref and asks again after
 * waiting.
 */
#include "game/Multiplayer/FriendshipGarden/GardenController.h"

#include "game/Dialogue/IDialogueManager.h"
#include "game/Multiplayer/FriendshipGarden/Controller.h"
#include "game/Multiplayer/FriendshipGarden/SignpostAnimation.h"
#include "game/PlayerState/IExperiments.h"
#include "game/Social/IManager.h"
#include "game/Telemetry/IBackend.h"
#include "game/UI/Modal/ErrorDisplay/IDisplayScreen.h"
#include "platform/Async/Cancellation.h"
#include "platform/Async/Scheduler.h"
#include "platform/Core/Console.h"
#include "platform/Yarn/DialogueRunner.h"

namespace Orvane::Tessary::FriendshipGarden {

namespace Engine = Platform::Engine;

void GardenController::InjectDependencies(std::shared_ptr<Platform::Yarn::DialogueRunner> dialogueRunner,
                                          std::shared_ptr<Controller> garden,
                                          std::shared_ptr<Social::IManager> social,
                                          std::shared_ptr<UI::Modal::IManager> modalManager,
                                          std::shared_ptr<UI::Modal::IScreenTemplates> templates,
                                          std::shared_ptr<PlayerState::IExperiments> experiments,
                                          std::shared_ptr<Telemetry::IBackend> telemetry,
                                          std::shared_ptr<Dialogue::IDialogueManager> dialogueManager) {
    dialogueRunner_ = std::move(dialogueRunner);
    // Held as a Ref made from the raw pointer, so this component does not keep the garden's
    // Controller alive. That is why each use tests garden_ first.
    garden_ = Engine::Ref<Controller>(garden.get());
    social_ = std::move(social);
    modalManager_ = std::move(modalManager);
    templates_ = std::move(templates);
    experiments_ = std::move(experiments);
    telemetry_ = std::move(telemetry);
    dialogueManager_ = std::move(dialogueManager);
}

// The handlers capture a plain pointer to the garden, so the returned registrations must be
// dropped before it is destroyed. Discarding the result would remove the commands again at once.
std::vector<Platform::Yarn::Registration>
GardenController::AddCommands(Platform::Yarn::DialogueRunner& runner, GardenController& garden) {
    GardenController* self = &garden;
    std::vector<Platform::Yarn::Registration> commands;
    // This handler returns its task, which lets the runner hold the script until the setup ends;
    // the other three return nothing and finish within the call.
    commands.push_back(runner.AddCommandHandler(
        DoFirstTimeSetupCommand, [self](std::string resultVariable, std::string nickname) {
            return self->RunSocialFirstTimeSetup(std::move(resultVariable), std::move(nickname));
        }));
    commands.push_back(runner.AddCommandHandler(
        SetSignboardCommand, [self](std::string nickname) { self->SetSignboard(nickname); }));
    commands.push_back(runner.AddCommandHandler(ShowDevLetterCommand, [self] { self->ShowDevLetter(); }));
    commands.push_back(
        runner.AddCommandHandler(CinematicModeCommand, [self](bool isOn) { self->SetCinematicMode(isOn); }));
    return commands;
}

void GardenController::OnEnable() {
    if (!dialogueRunner_)
        return;
    commands_ = AddCommands(*dialogueRunner_, *this);
}

void GardenController::OnDisable() {
    // A runner outlives the garden: it must never call into a garden that is gone.
    commands_.clear();
    errorHidden_.Reset();
}

void GardenController::Breadcrumb(const std::string& message) {
    if (telemetry_)
        telemetry_->AddBreadCrumb(message, std::string(TelemetryCategory), Telemetry::LogLevel::Info);
}

void GardenController::SetSignboard(const std::string& nickname) {
    // Recorded before the garden is tested, so the breadcrumb appears even when there is no garden
    // to change.
    Breadcrumb("Setting signboard");
    if (garden_)
        garden_->AnimateNickname(nickname);
}

void GardenController::ShowDevLetter() {
    Breadcrumb("Showing multiplayer dev letter");
    if (modalManager_ && devLetter.IsValid())
        modalManager_->PushModal(devLetter);
}

void GardenController::SetCinematicMode(bool isOn) {
    Breadcrumb(std::string("Change cinematics mode to ") + (isOn ? "True" : "False"));
    if (garden_)
        garden_->TriggerCinematicMode(isOn);
}

// Passes a Ref in place of this to a static coroutine. A member coroutine would keep a bare this
// across its waits, which would dangle if the component were destroyed meanwhile. The strings go
// by value so that they live in the coroutine's frame.
Platform::Async::Task<void> GardenController::RunSocialFirstTimeSetup(std::string resultVariable,
                                                                      std::string nickname) {
    return FirstTimeSetup(Engine::Ref<GardenController>(this), std::move(resultVariable),
                          std::move(nickname));
}

// Up to the first wait self is used unchecked, so the component must exist when the body starts,
// with its social and dialogue managers injected.
Platform::Async::Task<void> GardenController::FirstTimeSetup(Engine::Ref<GardenController> self,
                                                             std::string resultVariable,
                                                             std::string nickname) {
    auto dialogue = self->dialogueManager_;
    // The refused call leaves busy_ alone, since the flag belongs to the setup already under way.
    if (self->busy_) {
        Platform::Core::Console::Error(BusyError);
        dialogue->SetVariable(resultVariable, false);
        co_return;
    }
    // Only group 1 counts as reduced; another group, or no experiments object, gives the full
    // flow. The answer is taken once, so the signpost and the nickname animation below agree.
    const bool reduced =
        self->experiments_ && self->experiments_->GroupForVariable(Controller::ReducedFtueExperiment) == 1;
    self->Breadcrumb("Trying first time setup");
    self->busy_ = true;
    // Outside the reduced flow this is an empty Ref, so each later signpost.Get() yields null and
    // the exits are skipped without testing reduced again.
    auto signpost = reduced ? self->signpostAnimation : Engine::Ref<SignpostAnimation>();
    if (auto* s = signpost.Get())
        s->StartAnimation();

    // A local shared_ptr keeps the service alive for the whole call, even if the component that
    // held it goes away.
    auto social = self->social_;
    const std::string clippingType = self->garden_ ? self->garden_->PlayerClippingType() : std::string();
    // The exception is carried out of the handler because C++ does not allow co_await inside a
    // catch block, and the failure path has to wait for the signpost and the error screen.
    std::exception_ptr failure;
    try {
        co_await social->PerformFirstTimeSetup(nickname, clippingType);
        if (!self.Get())
            co_return;
        // Set before the plot and the exit animation. If one of those throws, the failure path
        // below overwrites it with false.
        dialogue->SetVariable(resultVariable, true);
        if (auto* garden = self->garden_.Get()) {
            garden->InitializePlayerPlot();
            if (reduced)
                garden->AnimateNickname(nickname);
        }
        if (auto* s = signpost.Get())
            co_await s->EndAnimation(true);
        if (!self.Get())
            co_return;
        // Cleared only after the exit animation, so a second setup cannot restart the signpost
        // while it is still leaving.
        self->busy_ = false;
        co_return;
    } catch (const Platform::Async::OperationCanceledException&) {
        throw;
    } catch (...) {
        // Every failure ends the setup the same way, so that the command never leaves busy set.
        failure = std::current_exception();
    }
    // The exception may have arrived after a wait, so the component is checked again before it is
    // used.
    if (!self.Get())
        co_return;
    Platform::Core::Console::Error("The garden's first-time setup failed: " +
                                   Platform::Async::DescribeException(failure));
    if (auto* s = signpost.Get()) {
        co_await s->EndAnimation(false);
        if (!self.Get())
            co_return;
    }
    if (self->telemetry_)
        self->telemetry_->LogException(failure);
    dialogue->SetVariable(resultVariable, false);
    // ShowError either leaves busy_ set until the screen closes or clears it at once when no
    // screen appears; in that case the loop below ends without waiting a frame.
    self->ShowError(failure);
    // The script goes on once the player has closed the error screen.
    while (self.Get() && self->busy_)
        co_await Platform::Async::NextFrame(self->DestroyToken());
}

void GardenController::ShowError(std::exception_ptr failure) {
    auto errorTemplate = templates_ ? templates_->ErrorDisplay()
                                    : UI::Modal::ScreenTemplate<UI::Modal::ErrorDisplay::IDisplayScreen>{};
    Engine::Ref<UI::Modal::ErrorDisplay::IDisplayScreen> screen;
    if (modalManager_ && errorTemplate.IsValid())
        screen = modalManager_->PushModal(errorTemplate);
    auto* shown = screen.Get();
    // Without a screen no hide event will ever come, so busy_ is released here; otherwise the
    // waiting coroutine would never finish and later setups would be refused.
    if (!shown) {
        busy_ = false;
        return;
    }
    shown->SetError(failure);
    // The subscription is stored because it has to outlive this call. The callback holds a Ref, as
    // the screen may finish hiding after the component is gone.
    errorHidden_ = shown->OnFinishedHideAndDestroy().Add([self = Engine::Ref<GardenController>(this)] {
        if (auto* c = self.Get()) {
            c->busy_ = false;
            // Kept as the last step, since dropping the subscription may release the callback that
            // is running along with its captured self.
            c->errorHidden_.Reset();
        }
    });
}

} // namespace Orvane::Tessary::FriendshipGarden
