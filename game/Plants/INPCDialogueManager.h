#pragma once
// INPCDialogueManager: the character dialogue on a dialogue template, as the card screens drive it: a
// first line shown without the character, then the character and header, then the dialogue's lines one
// tap at a time. The dialogue subsystem's NPCDialogueManager takes this place once it lands; until
// then the shipped template carries PlaceholderNPCDialogue.

#include "game/Plants/PlantCardCollectionSO.h"

#include <functional>
#include <string>

class INPCDialogueManager {
public:
    virtual ~INPCDialogueManager() = default;

    // The dialogue to play; its lines are indexed by step number from 0.
    virtual void SetDialogueData(const NPCDialogueSO& data) = 0;
    // Hides the character and the header and shows startText; a tap on Next or on the panel pulses the
    // panel once and runs endDialogueCallback.
    virtual void DisplayStartDialogue(const std::string& startText,
                                      std::function<void()> endDialogueCallback) = 0;
    // While stepNo < endDialogueStepNo shows line stepNo (typed when animateText), one line per tap; at
    // the end runs endDialogueCallback and, with destroyDialogue, destroys the dialogue's object.
    virtual void DisplayDialogueStep(int stepNo, int endDialogueStepNo,
                                     std::function<void()> endDialogueCallback, bool animateText,
                                     bool destroyDialogue, const std::string& addedSprite) = 0;
    virtual void ShowNPCAndHeader() = 0;
};
