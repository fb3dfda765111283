#pragma once
// How the tutorial's pieces move the first-time tutorial on: through the open tutorial scene's step
// machine (TutorialUIManager::instance and its controller).
//   TutorialManagerExists  a tutorial scene is open
//   AdvanceTutorial        its controller's TutorialObjectTapped; nothing without one
//   CurrentTutorialStep    the step its controller shows; -1 without one

bool TutorialManagerExists();
void AdvanceTutorial();
int CurrentTutorialStep();
