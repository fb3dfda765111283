#include "game/Tutorial/TutorialUIController.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/Tutorial/ITutorialView.h"
#include "game/Tutorial/TutorialSteps.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

// The view as the tutorial scene behaves towards the step machine: step 12 saves the watering state,
// step 20 the finished state; the steps in `tapsInside` advance while they are displayed, as a
// dialogue node that runs through at once does. `shown` lists each step when its display returns
// (where the scene sends the step's analytics).
class RecordingView final : public ITutorialView {
public:
    explicit RecordingView(GameStateNew& state) : state_(state) {}
    void DisplayTutorialStepElement(int step) override {
        entered.push_back(step);
        if (step == Tutorial::WateringFinishedStep)
            state_.CurrentTutorialState = TutorialState::TutorialWateringFinished;
        if (step == Tutorial::LastStep)
            state_.CurrentTutorialState = TutorialState::TutorialFinished;
        if (tapsInside.count(step) && controller)
            controller->TutorialObjectTapped();
        shown.push_back(step);
    }
    void DisplayTutorialInitialView() override {}

    TutorialUIController* controller = nullptr;
    std::set<int> tapsInside;
    std::vector<int> entered;
    std::vector<int> shown;

private:
    GameStateNew& state_;
};

struct Machine {
    explicit Machine(TutorialState start) {
        state->CurrentTutorialState = start;
        view.controller = &controller;
    }
    std::shared_ptr<GameStateNew> state = std::make_shared<GameStateNew>();
    RecordingView view{*state};
    TutorialUIController controller{view, state};
};

std::vector<int> Steps(int from, int to) {
    std::vector<int> steps;
    for (int s = from; s <= to; ++s)
        steps.push_back(s);
    return steps;
}

TEST(TutorialUIController, AfterTheIntroTheTutorialStartsAtStepTwoWithTheFirstStepsMarked) {
    Machine m(TutorialState::TutorialIntroPlayed);
    m.controller.Initialise();
    EXPECT_EQ(m.controller.CurrentTutorialStep(), 2);
    EXPECT_EQ(m.view.shown, std::vector<int>{2});
    EXPECT_TRUE(m.controller.StepDone(0));
    EXPECT_TRUE(m.controller.StepDone(1));
    EXPECT_FALSE(m.controller.StepDone(2));
}

TEST(TutorialUIController, AWateringFinishedStateStartsAtTheCardStep) {
    Machine m(TutorialState::TutorialWateringFinished);
    m.controller.Initialise();
    EXPECT_EQ(m.controller.CurrentTutorialStep(), 12);
    EXPECT_TRUE(m.controller.StepDone(11));
    EXPECT_EQ(m.view.shown, std::vector<int>{12});
}

TEST(TutorialUIController, AStateOutsideTheSceneStatesIsOutOfRange) {
    for (TutorialState state : {TutorialState::TutorialStart, TutorialState::TutorialFinished}) {
        Machine m(state);
        EXPECT_THROW(m.controller.Initialise(), std::out_of_range) << static_cast<int>(state);
        EXPECT_TRUE(m.view.shown.empty());
    }
}

TEST(TutorialUIController, EachTapShowsTheNextStepUntilTheEndAndNothingAfter) {
    Machine m(TutorialState::TutorialIntroPlayed);
    m.controller.Initialise();
    for (int i = 0; i < 18; ++i)
        m.controller.TutorialObjectTapped();
    EXPECT_EQ(m.view.shown, Steps(2, 20));
    EXPECT_EQ(m.state->CurrentTutorialState, TutorialState::TutorialFinished);

    for (int i = 0; i < 3; ++i)
        m.controller.TutorialObjectTapped();
    EXPECT_EQ(m.controller.CurrentTutorialStep(), 20);
    EXPECT_EQ(m.view.shown, Steps(2, 20));
    m.controller.AdvanceTutorialStep();
    EXPECT_EQ(m.controller.CurrentTutorialStep(), 20);
}

// A node that runs through inside its step's display and advances at its end: the next step is shown
// after the node's own step has finished showing (so its analytics come first), and once.
TEST(TutorialUIController, ATapDuringAStepsDisplayShowsTheNextStepAfterItOnce) {
    Machine m(TutorialState::TutorialIntroPlayed);
    m.view.tapsInside = {2, 6, 10, 11, 13, 16};
    m.controller.Initialise();
    EXPECT_EQ(m.view.entered, (std::vector<int>{2, 3}));
    EXPECT_EQ(m.view.shown, (std::vector<int>{2, 3}));
    m.controller.TutorialObjectTapped(); // 4
    m.controller.TutorialObjectTapped(); // 5
    m.controller.TutorialObjectTapped(); // 6, whose node moves on to 7
    EXPECT_EQ(m.view.shown, (std::vector<int>{2, 3, 4, 5, 6, 7}));
    for (int i = 0; i < 3; ++i) // 8, 9, then 10 runs on through 11 to 12
        m.controller.TutorialObjectTapped();
    EXPECT_EQ(m.view.shown, Steps(2, 12));
    EXPECT_EQ(m.view.entered, Steps(2, 12));
}

TEST(TutorialUIController, AFailingDisplayLeavesNoTapWaiting) {
    struct ThrowingView final : ITutorialView {
        void DisplayTutorialStepElement(int step) override {
            shown.push_back(step);
            if (step == 3) {
                if (controller)
                    controller->TutorialObjectTapped();
                throw std::runtime_error("step 3 failed");
            }
        }
        void DisplayTutorialInitialView() override {}
        TutorialUIController* controller = nullptr;
        std::vector<int> shown;
    } view;
    auto state = std::make_shared<GameStateNew>();
    state->CurrentTutorialState = TutorialState::TutorialIntroPlayed;
    TutorialUIController controller(view, state);
    view.controller = &controller;
    controller.Initialise();
    EXPECT_THROW(controller.TutorialObjectTapped(), std::runtime_error);
    controller.TutorialObjectTapped();
    EXPECT_EQ(view.shown, (std::vector<int>{2, 3, 4}));
}

// ------------------------------------------------------------------ the step table

struct NameRow {
    const char* name;
    int step;
    std::optional<std::string> analytics;
};
void PrintTo(const NameRow& row, std::ostream* os) {
    *os << row.name;
}

class TutorialStepNames : public testing::TestWithParam<NameRow> {};

TEST_P(TutorialStepNames, EachStepReportsItsAnalyticsName) {
    EXPECT_EQ(Tutorial::TutorialStepAnalyticsName(GetParam().step), GetParam().analytics);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TutorialStepNames,
    testing::Values(NameRow{"Before", 1, std::nullopt}, NameRow{"Step2", 2, "Step6"},
                    NameRow{"Step3", 3, "Step7"}, NameRow{"Step4", 4, "Step8"}, NameRow{"Step5", 5, "Step9"},
                    NameRow{"Step6", 6, "Step10"}, NameRow{"Step7", 7, "Step11"},
                    NameRow{"Step8", 8, "Step12"}, NameRow{"Step9", 9, "Step13"},
                    NameRow{"Step10", 10, "Step16"}, NameRow{"Step11", 11, "WateringTutorialFinished"},
                    NameRow{"Step12", 12, "Step18"}, NameRow{"Step13", 13, "PlantCardTutorialFinished"},
                    NameRow{"Step14", 14, "Step21"}, NameRow{"Step15", 15, "Step22"},
                    NameRow{"Step16", 16, "Step23"}, NameRow{"Step17", 17, "Step24"},
                    NameRow{"Step18", 18, "Step25"}, NameRow{"Step19", 19, "Step26"},
                    NameRow{"Step20", 20, std::nullopt}, NameRow{"After", 21, std::nullopt}),
    [](const testing::TestParamInfo<NameRow>& info) { return std::string(info.param.name); });

TEST(TutorialSteps, OnlyTheDialogueStepsStartANode) {
    for (int step = 0; step <= 21; ++step) {
        const bool node = step == 2 || step == 6 || step == 10 || step == 11 || step == 13 || step == 16;
        EXPECT_EQ(Tutorial::TutorialStepHasDialogueNode(step), node) << step;
    }
    for (int step : {3, 7, 8, 14, 17, 18})
        EXPECT_FALSE(Tutorial::TutorialStepHasDialogueNode(step)) << step;
}

TEST(TutorialSteps, NodeNamesFollowTheScrollableHistoryGroup) {
    const std::map<uint32_t, std::string> expected = {
        {0, "FTUE_Control_Step_2"}, {1, "FTUE_A_Step_2"}, {2, "FTUE_B_Step_2"}, {7, "FTUE_Control_Step_2"}};
    for (const auto& [group, node] : expected)
        EXPECT_EQ(Tutorial::TutorialDialogueNode(Tutorial::TutorialDialogueNodePrefix(group), 2), node)
            << group;
}

} // namespace
