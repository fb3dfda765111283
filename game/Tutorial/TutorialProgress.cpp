#include "game/Tutorial/TutorialProgress.h"

bool TutorialManagerExists() {
    return false;
}

void AdvanceTutorial() {}
