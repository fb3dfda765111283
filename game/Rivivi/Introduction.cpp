/*
 * Drives the first visit to the letters scene. Start reads the saved flag and, if it is not set,
 * puts the scene in its dormant look; the start button then leads to StartIntroduction, which
 * opens the dialogue and wakes the mailbox and desk, and MarkDone stores the flag at the end.
 * Services and scene references are checked before use, so a missing one skips only its own step.
 * The share button's component stands apart and has no state in common with the controller.
 */
#include "game/Rivivi/Introduction.h"

#include "game/Analytics/Events/GameInteractions.h"
#include "game/Analytics/IService.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/Rivivi/ISaveData.h"
#include "game/Rivivi/ReadReceivedLetter.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Media/Skeleton.h"
#include "platform/Render/ParticleSystem.h"
#include "platform/Tween/ColorTweens.h"
#include "platform/Tween/Runner.h"

namespace Orvane::Tessary::Rivivi {

using Platform::Engine::Ref;

void RiviviIntroductionController::InstallBindings(Platform::DI::Container& container) {
    // The container gets a pointer that does not own this component, so nothing resolved from it
    // may be used after the component is gone.
    container.Bind<RiviviIntroductionController, IIntroduction>().FromInstance(
        Platform::Engine::NonOwning(*this));
}

void RiviviIntroductionController::InjectDependencies(std::shared_ptr<Dialogue::IDialogueManager> dialogue,
                                                      std::shared_ptr<ISaveData> saveData) {
    dialogue_ = std::move(dialogue);
    saveData_ = std::move(saveData);
}

void RiviviIntroductionController::Start() {
    // Without save data the introduction counts as not played and is offered.
    const bool played = saveData_ && saveData_->IntroductionPlayed();
    if (auto* button = startButton.Get())
        button->SetActive(!played);
    // After the introduction the mailbox, desk and sparkles keep the look they were set up with in
    // the scene.
    if (played)
        return;
    if (auto* box = mailbox.Get())
        box->State().SetAnimation(0, mailboxDisabled, true);
    if (auto* look = desk.Get())
        look->SetColor(disabledColor);
    AllowSparkles(false);
}

void RiviviIntroductionController::StartIntroduction() {
    // Hidden before the dialogue starts, so that another tap cannot start the node again.
    if (auto* button = startButton.Get())
        button->SetActive(false);
    if (dialogue_)
        dialogue_->StartDialogue(ftueDialogNode);
    // Uses track 0 like the disabled animation, so it replaces that one instead of playing on top
    // of it.
    if (auto* box = mailbox.Get())
        box->State().SetAnimation(0, mailboxIdle, true);
    if (auto* look = desk.Get()) {
        // The tween runs on after this method returns, so its lambdas hold a Ref and test it at
        // each use, where a raw pointer could dangle.
        Ref<Platform::Engine::UI::Graphic> target(look);
        Platform::Tween::ColorTo<Platform::Core::Color>(
            App().Tweens(), [target] { return target ? target->Color() : Platform::Core::Color::White(); },
            [target](Platform::Core::Color c) {
                if (auto* g = target.Get())
                    g->SetColor(c);
            },
            Platform::Core::Color{1, 1, 1, 1}, deskFadeTime)
            .SetEase(deskEase)
            .SetTarget(look);
    }
}

void RiviviIntroductionController::MarkDone() {
    // The flag is set here and not when the button is pressed, so a player who leaves midway is
    // offered the introduction again.
    if (saveData_)
        saveData_->SetIntroductionPlayed(true);
    AllowSparkles(true);
}

void RiviviIntroductionController::AllowSparkles(bool allowed) {
    for (auto& sparkle : sparkles)
        if (auto* renderer = sparkle.Get())
            renderer->SetEnabled(allowed);
}

void StartRiviviIntroductionOnButton::InjectDependencies(
    std::shared_ptr<RiviviIntroductionController> introduction) {
    introduction_ = std::move(introduction);
}

void StartRiviviIntroductionOnButton::OnPressed() {
    if (introduction_)
        introduction_->StartIntroduction();
}

void RiviviShareReceivingAnalytics::InjectDependencies(std::shared_ptr<ReadReceivedLetterManager> letter,
                                                       std::shared_ptr<Analytics::IService> analytics) {
    letter_ = std::move(letter);
    analytics_ = std::move(analytics);
}

void RiviviShareReceivingAnalytics::OnPressed() {
    // The letter is read at the tap, so the event carries the one held at that moment.
    if (letter_ && analytics_)
        analytics_->Record(Analytics::Events::GameInteractions::ShareInitiated(
            Analytics::Events::GameInteractions::ShareInitiated::InitiatorType::RiviviReceiver,
            letter_->Message()));
}

} // namespace Orvane::Tessary::Rivivi
