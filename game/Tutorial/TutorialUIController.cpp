#include "game/Tutorial/TutorialUIController.h"

#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/Tutorial/ITutorialView.h"

#include <stdexcept>
#include <string>

TutorialUIController::TutorialUIController(ITutorialView& view, std::shared_ptr<GameStateNew> state)
    : tutorialView_(view), state_(std::move(state)) {
    if (!state_)
        throw std::invalid_argument("The tutorial needs the classic game state");
}

TutorialState TutorialUIController::GetCurrentTutorialState() const {
    return state_->CurrentTutorialState;
}

bool TutorialUIController::Finished() const {
    return GetCurrentTutorialState() == TutorialState::TutorialFinished;
}

bool TutorialUIController::StepDone(int step) const {
    return step >= 0 && step < StepCount && tutorialSteps_[static_cast<size_t>(step)];
}

void TutorialUIController::Initialise() {
    tutorialSteps_.fill(false);
    int finishedStep = 0;
    switch (GetCurrentTutorialState()) {
    case TutorialState::TutorialIntroPlayed:
        finishedStep = 1;
        break;
    case TutorialState::TutorialWateringFinished:
        finishedStep = 11;
        break;
    default:
        throw std::out_of_range("The tutorial scene cannot start in tutorial state " +
                                std::to_string(static_cast<int>(GetCurrentTutorialState())));
    }
    currentTutorialStep_ = finishedStep;
    for (int step = 0; step <= finishedStep; ++step)
        tutorialSteps_[static_cast<size_t>(step)] = true;
    TutorialObjectTapped();
}

void TutorialUIController::AdvanceTutorialStep() {
    if (Finished())
        return;
    if (currentTutorialStep_ >= 0 && currentTutorialStep_ < StepCount)
        tutorialSteps_[static_cast<size_t>(currentTutorialStep_)] = true;
    ++currentTutorialStep_;
}

void TutorialUIController::TutorialObjectTapped() {
    ++pendingTaps_;
    if (displaying_)
        return;
    while (pendingTaps_ > 0) {
        --pendingTaps_;
        AdvanceTutorialStep();
        if (Finished()) {
            pendingTaps_ = 0;
            return;
        }
        displaying_ = true;
        try {
            tutorialView_.DisplayTutorialStepElement(currentTutorialStep_);
        } catch (...) {
            displaying_ = false;
            pendingTaps_ = 0;
            throw;
        }
        displaying_ = false;
    }
}
