#include "game/Tutorial/TutorialSteps.h"

#include <array>

namespace Tutorial {

namespace {

// Steps 2 to 16; 17 to 19 are "Step" and the step plus 7.
constexpr std::array<const char*, 15> FixedNames = {"Step6",  "Step7",
                                                    "Step8",  "Step9",
                                                    "Step10", "Step11",
                                                    "Step12", "Step13",
                                                    "Step16", "WateringTutorialFinished",
                                                    "Step18", "PlantCardTutorialFinished",
                                                    "Step21", "Step22",
                                                    "Step23"};

} // namespace

std::optional<std::string> TutorialStepAnalyticsName(int step) {
    if (step >= FirstStep && step <= 16)
        return FixedNames[static_cast<size_t>(step - FirstStep)];
    if (step >= 17 && step <= 19)
        return "Step" + std::to_string(step + 7);
    return std::nullopt;
}

bool TutorialStepHasDialogueNode(int step) {
    switch (step) {
    case 2:
    case 6:
    case 10:
    case 11:
    case 13:
    case 16:
        return true;
    default:
        return false;
    }
}

bool TutorialStepNodeStartsAtOnce(int step) {
    return TutorialStepHasDialogueNode(step) && step != 11;
}

bool TutorialStepAdvancesByNextButton(int step) {
    switch (step) {
    case 3:
    case 7:
    case 8:
    case 14:
    case 18:
    case 19:
        return true;
    default:
        return false;
    }
}

bool TutorialStepHasPrompt(int step) {
    return TutorialStepAdvancesByNextButton(step) || step == 17;
}

std::string TutorialDialogueNodePrefix(uint32_t group) {
    switch (group) {
    case 1:
        return "FTUE_A_";
    case 2:
        return "FTUE_B_";
    default:
        return DefaultDialoguePrefix;
    }
}

std::string TutorialDialogueNode(const std::string& prefix, int step) {
    return prefix + "Step_" + std::to_string(step);
}

} // namespace Tutorial
