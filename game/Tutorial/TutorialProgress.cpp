/*
 * Reaches the tutorial's controller through the manager's static instance, looked up afresh on
 * each call, so callers hold no pointer and may call when no tutorial is open.
 */
#include "game/Tutorial/TutorialProgress.h"

#include "game/Tutorial/TutorialUIController.h"
#include "game/Tutorial/TutorialUIManager.h"

bool TutorialManagerExists() {
    return static_cast<bool>(TutorialUIManager::instance);
}

void AdvanceTutorial() {
    auto* manager = TutorialUIManager::instance.Get();
    if (manager && manager->UIController)
        manager->UIController->TutorialObjectTapped();
}

int CurrentTutorialStep() {
    auto* manager = TutorialUIManager::instance.Get();
    return manager && manager->UIController ? manager->UIController->CurrentTutorialStep() : -1;
}
