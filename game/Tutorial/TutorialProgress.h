#pragma once
// How the tutorial's pieces move the first-time tutorial on: through the open tutorial scene's step
// machine (TutorialUIManager::instance and its controller).
//   TutorialManagerExists  a tutorial scene is open
//   AdvanceTutorial        its controller's TutorialObjectTapped; nothing without one

bool TutorialManagerExists();
void AdvanceTutorial();
