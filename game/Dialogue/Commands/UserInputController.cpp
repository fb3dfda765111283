/*
 * Runs the command that asks the player for text and stores the answer in a dialogue variable. The
 * handler shows the input screen, made on first use and then reused, and a coroutine checks once
 * per frame until Submit clears busy_. Disabling the component or completing the dialogue ends the
 * wait through waits_, and then nothing is stored.
 */
#include "game/Dialogue/Commands/UserInputController.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/Commands/DialogueScreens.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Yarn/DialogueRunner.h"

#include <stdexcept>

namespace Orvane::Tessary::Dialogue::Commands {

void UserInputController::SetSources(std::shared_ptr<Platform::Yarn::DialogueRunner> runner,
                                     FactorySource factory) {
    const bool enabled = IsActiveAndEnabled();
    // The old wait and the subscription to the old runner must end before runner_ changes. The
    // command is reset as well, because OnEnable keeps an active registration and would leave it
    // on the old runner.
    if (enabled)
        OnDisable();
    command_.Reset();
    runner_ = std::move(runner);
    factory_ = std::move(factory);
    if (enabled)
        OnEnable();
}

void UserInputController::OnEnable() {
    if (!runner_)
        return;
    dialogueEnds_ = runner_->OnDialogueComplete.Add([this] { waits_.EndAll(); });
    if (command_.IsActive())
        return; // kept while disabled
    command_ = runner_->AddCommandHandler(
        "getUserInput",
        [this](std::string variable, std::string, std::string prompt,
               std::string placeholder) -> Platform::Async::Task<void> {
            // This lambda is no coroutine, so a bad name throws at once, before any screen is
            // shown.
            if (!variable.starts_with("$"))
                throw std::invalid_argument("<<getUserInput>>: the variable \"" + variable +
                                            "\" does not start with \"$\"");
            return GetUserInput(std::move(variable), std::move(prompt), std::move(placeholder));
        });
}

void UserInputController::OnDisable() {
    dialogueEnds_.Reset();
    waits_.EndAll();
    HideInput();
}

void UserInputController::OnDestroy() {
    command_.Reset();
}

UserInputModalController* UserInputController::ShowInput() {
    // The screen is made only once. If it has been destroyed since, this returns null and the
    // command ends without setting the variable.
    if (inputInstanceMade_) {
        if (auto* input = inputInstance_.Get())
            input->ResetAndShow();
        return inputInstance_.Get();
    }
    auto* parent = dialogueCanvas.Get();
    auto factory = factory_ ? factory_() : nullptr;
    if (!parent || !factory || !inputTemplate.IsValid())
        throw std::runtime_error("<<getUserInput>>: the input screen cannot be made here");
    inputInstance_ = &factory->Instantiate<UserInputModalController>(inputTemplate, parent->GetTransform());
    inputInstanceMade_ = true;
    return inputInstance_.Get();
}

void UserInputController::HideInput() {
    confirmed_.Reset();
    busy_ = false;
    if (auto* input = inputInstance_.Get())
        input->Hide();
}

Platform::Async::Task<void> UserInputController::GetUserInput(std::string variable, std::string prompt,
                                                              std::string placeholder) {
    UserInputModalController* input = ShowInput();
    if (!input)
        co_return;
    confirmed_ = input->OnInputConfirmed.Add([this] { busy_ = false; });
    input->SetPrompt(prompt);
    input->SetPlaceholder(placeholder);
    busy_ = true;
    Platform::Engine::Ref<UserInputController> self = this;
    // The ticket is the current generation: a wait begun at 0 no longer holds once EndAll has
    // raised it to 1.
    const uint64_t ticket = waits_.Begin();
    while (true) {
        co_await Platform::Async::NextFrame();
        UserInputController* controller = self.Get();
        if (!controller)
            co_return; // destroyed: its OnDisable hid the screen
        if (!controller->waits_.Holds(ticket)) {
            controller->HideInput();
            co_return;
        }
        if (!controller->busy_)
            break;
    }
    // Nothing is awaited since the check in the loop, so the reference is still valid here.
    UserInputController& controller = *self.Get();
    // The answer is read before the screen is hidden; if the screen is gone, the variable keeps
    // its old value.
    if (auto* shown = controller.inputInstance_.Get())
        controller.runner_->VariableStorage().SetValue(variable, shown->StringValue());
    controller.HideInput();
}

} // namespace Orvane::Tessary::Dialogue::Commands
