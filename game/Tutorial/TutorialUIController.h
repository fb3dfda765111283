#pragma once
// TutorialUIController: the first-time tutorial's step machine. The step counter runs from 2 to 20;
// TutorialObjectTapped is the only way forward.
//   Factory                 makes one from the view and the classic model (whose game state holds
//                           `CurrentTutorialState`)
//   Initialise              marks the steps the saved state has finished and shows the next one;
//                           a state other than TutorialIntroPlayed or TutorialWateringFinished throws
//                           std::out_of_range
//   AdvanceTutorialStep     marks the current step and moves to the next; nothing once finished
//   TutorialObjectTapped    one advance and the new step's display (none once finished). A tap that
//                           arrives while a step is being displayed (a dialogue node that runs
//                           through inside the display and advances at its end) is carried out
//                           after that display returns, so steps show and report in order, once each.

#include <cstdint>

#include <array>
#include <memory>

class GameStateNew;
class ITutorialView;
class UIManagementModel;
enum class TutorialState : int32_t;
namespace Platform::DI {
template <typename Product, typename... Args>
class Factory;
}

class TutorialUIController {
public:
    static constexpr int StepCount = 21;
    using Factory =
        Platform::DI::Factory<TutorialUIController, ITutorialView*, std::shared_ptr<UIManagementModel>>;

    TutorialUIController(ITutorialView& view, std::shared_ptr<GameStateNew> state);

    void Initialise();
    void AdvanceTutorialStep();
    void TutorialObjectTapped();

    int CurrentTutorialStep() const { return currentTutorialStep_; }
    bool StepDone(int step) const;
    TutorialState GetCurrentTutorialState() const;

private:
    bool Finished() const;

    ITutorialView& tutorialView_;
    std::shared_ptr<GameStateNew> state_;
    std::array<bool, StepCount> tutorialSteps_{};
    int currentTutorialStep_ = 0;
    bool displaying_ = false;
    int pendingTaps_ = 0;
};
