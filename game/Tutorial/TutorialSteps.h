#pragma once
// The first-time tutorial's step table, as data the step machine and its pieces read.
//   FirstStep, LastStep          the steps the tutorial scene shows (2 to 20)
//   WateringFinishedStep         reaching it saves TutorialWateringFinished (the card step)
//   TutorialStepAnalyticsName    the "StepName" of "NewTutorialStepReached"; none outside 2 to 19
//   TutorialStepHasDialogueNode  the bottom panel starts a dialogue node at this step
//   TutorialStepNodeStartsAtOnce the node starts inside the step's own display (step 11 starts its
//                                node behind a black fade, a few frames later)
//   TutorialStepAdvancesByNextButton  the bottom panel's next button moves this step on (the steps
//                                shown on the panel without a node of their own, but for the naming
//                                step 17, which its naming screen's OK moves on)
//   TutorialStepHasPrompt        the bottom panel shows a prompt of its own (the next-button steps and
//                                the naming step)
//   TutorialDialogueNodePrefix   the node prefix for the "E23_12_ScrollableHistoryDialogue" group
//   TutorialDialogueNode         prefix + "Step_N"

#include <cstdint>
#include <optional>
#include <string>

namespace Tutorial {

inline constexpr int FirstStep = 2;
inline constexpr int LastStep = 20;
inline constexpr int WateringFinishedStep = 12;
inline constexpr const char* StepReachedEvent = "NewTutorialStepReached";
inline constexpr const char* StepNameKey = "StepName";
inline constexpr const char* ScrollableHistoryExperiment = "E23_12_ScrollableHistoryDialogue";
inline constexpr const char* DefaultDialoguePrefix = "FTUE_Control_";

std::optional<std::string> TutorialStepAnalyticsName(int step);
bool TutorialStepHasDialogueNode(int step);
bool TutorialStepNodeStartsAtOnce(int step);
bool TutorialStepAdvancesByNextButton(int step);
bool TutorialStepHasPrompt(int step);
std::string TutorialDialogueNodePrefix(uint32_t group);
std::string TutorialDialogueNode(const std::string& prefix, int step);

} // namespace Tutorial
