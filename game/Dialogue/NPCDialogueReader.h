#pragma once
// ReadNPCDialogue: an NPCDialogueSO from its JSON object ("DialogueTexts", optional "Branch" of
// {"DialogueIndex", "BranchData": [{"QuestionText", "AnswerText"}]}). Content is checked as it is read:
// a text that is not text, a DialogueIndex that is not a step of the texts, a choice point without
// choices or a choice without its question throws NPCDialogueReadError saying what is wrong; the
// content's reader adds which file and entry.

#include "game/Dialogue/NPCDialogueSO.h"

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>

class NPCDialogueReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

NPCDialogueSO ReadNPCDialogue(const nlohmann::json& object);
