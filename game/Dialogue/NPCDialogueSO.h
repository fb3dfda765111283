#pragma once
// NPCDialogueSO: what a character says in the step dialogue box at a moment of the content (a card
// completed, a room started or finished): the texts of the steps and, at some steps, choices with
// their replies. Read with that content and never written.
//   DialogueTexts   the steps' texts; step n shows entry n
//   Branch          the choice points in the order they occur (empty: no choices); a point's
//                   DialogueIndex is the step whose text leads to its choices

#include <string>
#include <vector>

struct NPCDialogueNodeSO {
    std::string QuestionText; // the choice's button
    std::string AnswerText;   // the reply shown once it is chosen
};

struct NPCDialogueBranchSO {
    int DialogueIndex = 0;
    std::vector<NPCDialogueNodeSO> BranchData;
};

struct NPCDialogueSO {
    std::vector<std::string> DialogueTexts;
    std::vector<NPCDialogueBranchSO> Branch;
};
