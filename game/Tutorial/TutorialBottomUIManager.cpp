#include "game/Tutorial/TutorialBottomUIManager.h"

#include "game/Dialogue/IDialogueManager.h"
#include "game/PlayerState/IExperiments.h"
#include "game/Tutorial/TutorialProgress.h"
#include "game/Tutorial/TutorialRelays.h"
#include "game/Tutorial/TutorialSteps.h"
#include "game/Util/Log.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Yarn/DialogueRunner.h"

namespace {

// The panel whose commands the runner holds: a panel destroyed after a newer one was made (a step
// that replaces the panel) leaves the newer one's commands in place.
Platform::Engine::Ref<TutorialBottomUIManager> commandOwner;

} // namespace

void TutorialBottomUIManager::InjectDependencies(
    Platform::DI::Optional<Orvane::Tessary::Dialogue::IDialogueManager> dialogue,
    Platform::DI::Optional<Platform::Yarn::DialogueRunner> runner,
    Platform::DI::Optional<Orvane::Tessary::PlayerState::IExperiments> experiments) {
    dialogue_ = std::move(dialogue);
    runner_ = std::move(runner);
    experiments_ = std::move(experiments);
}

void TutorialBottomUIManager::Awake() {
    if (runner_) {
        runner_->RemoveCommandHandler(tutorialObjectTappedCommand);
        runner_->RemoveCommandHandler(HidePreviewImageCommand);
        runner_->AddCommandHandler(tutorialObjectTappedCommand, [] { AdvanceTutorial(); });
        Platform::Engine::Ref<TutorialBottomUIManager> self = this;
        runner_->AddCommandHandler(HidePreviewImageCommand, [self] {
            if (auto* panel = self.Get())
                panel->HidePreviewImage();
        });
        commandOwner = this;
    }
    if (auto* preview = previewImage.Get())
        preview->GetGameObject().SetActive(false);
}

void TutorialBottomUIManager::OnDestroy() {
    if (runner_ && commandOwner.Get() == this) {
        runner_->RemoveCommandHandler(tutorialObjectTappedCommand);
        runner_->RemoveCommandHandler(HidePreviewImageCommand);
        commandOwner = nullptr;
    }
}

std::string TutorialBottomUIManager::DialogueNodePrefix() const {
    if (!experiments_)
        return DefaultDialoguePrefix;
    return Tutorial::TutorialDialogueNodePrefix(
        experiments_->GroupForVariable(Tutorial::ScrollableHistoryExperiment));
}

void TutorialBottomUIManager::DisplayStep(int step) {
    // The steps that wait for the player say what to do; the others speak through their node.
    if (auto* text = TutorialText.Get()) {
        auto* localized = text->GetGameObject().GetComponent<Platform::Engine::UI::LocalizedText>();
        if (localized && Tutorial::TutorialStepHasPrompt(step))
            localized->SetReference(StringTable, "TutorialStep" + std::to_string(step));
        else if (!Tutorial::TutorialStepHasDialogueNode(step))
            text->SetText("");
    }
    if (auto* next = NextButton.Get()) {
        const bool byButton = Tutorial::TutorialStepAdvancesByNextButton(step);
        next->SetActive(byButton);
        if (auto* relay = next->GetComponent<TutorialButtonPressed>(); relay && byButton)
            relay->Arm();
    }
    if (Tutorial::TutorialStepHasDialogueNode(step)) {
        if (!dialogue_) {
            Log::Error("The tutorial's bottom panel has no dialogue manager");
            return;
        }
        // A node that ends inside its start without moving the tutorial on (one the scripts lack ends
        // at once) would leave the player at this step for good: the next button takes over.
        const int stepBefore = CurrentTutorialStep();
        bool ended = false;
        Platform::Subscription watch = dialogue_->OnCurrentDialogueComplete([&ended] { ended = true; });
        dialogue_->StartDialogue(Tutorial::TutorialDialogueNode(DialogueNodePrefix(), step));
        watch.Reset();
        if (ended && CurrentTutorialStep() == stepBefore)
            if (auto* next = NextButton.Get()) {
                next->SetActive(true);
                if (auto* relay = next->GetComponent<TutorialButtonPressed>())
                    relay->Arm();
            }
    } else if (step == PreviewImageStep) {
        ShowPreviewImage();
    }
}

void TutorialBottomUIManager::ShowPreviewImage() {
    auto* preview = previewImage.Get();
    if (!preview)
        return;
    preview->GetGameObject().SetActive(true);
    auto colour = preview->Color();
    colour.a = 0;
    preview->SetColor(colour);
    Platform::Engine::UI::FadeGraphic(App().Tweens(), *preview, 1, PreviewFadeSeconds);
}

void TutorialBottomUIManager::HidePreviewImage() {
    if (auto* preview = previewImage.Get())
        Platform::Engine::UI::FadeGraphic(App().Tweens(), *preview, 0, PreviewFadeSeconds);
}
