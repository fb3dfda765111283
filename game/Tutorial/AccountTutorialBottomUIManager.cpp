#include "game/Tutorial/AccountTutorialBottomUIManager.h"

#include "game/Tutorial/TutorialPulse.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneManager.h"

void AccountTutorialBottomUIManager::Start() {
    if (App().Scenes().ActiveSceneName() == DecorationScene)
        CurrentStep = DecorationStartStep;
}

void AccountTutorialBottomUIManager::AdvanceToNextStep() {
    if (auto* panel = DialoguePanel.Get())
        PulseOnce(*panel);
    ++CurrentStep;
}

void AccountTutorialBottomUIManager::DisplayStep(int) {}
