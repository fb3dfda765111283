#pragma once
// INPCDialogueManager: the step dialogue box as the screens drive it (NPCDialogueManager implements
// it): the caller creates the box from its template, gives it its dialogue and shows a range of steps.
//   SetDialogueData      the dialogue to play; its texts are indexed by step number from 0
//   DisplayStartDialogue a one-text dialogue without the character and the header: a tap on Next or
//                        on the panel bumps the panel and then runs endDialogueCallback
//   DisplayDialogueStep  while stepNo < endDialogueStepNo shows text stepNo (typed when animateText),
//                        one step per tap, with the choices where the dialogue has them; at the end
//                        step runs endDialogueCallback and, with destroyDialogue, destroys the box. An
//                        added sprite shows in the box's item icon with that step
//   ShowNPCAndHeader     the character's picture and the header again

#include "game/Dialogue/NPCDialogueSO.h"
#include "platform/Render/Sprite.h"

#include <functional>
#include <optional>
#include <string>

class INPCDialogueManager {
public:
    virtual ~INPCDialogueManager() = default;

    virtual void SetDialogueData(const NPCDialogueSO& data) = 0;
    virtual void DisplayStartDialogue(const std::string& startText,
                                      std::function<void()> endDialogueCallback) = 0;
    virtual void DisplayDialogueStep(int stepNo, int endDialogueStepNo,
                                     std::function<void()> endDialogueCallback, bool animateText,
                                     bool destroyDialogue,
                                     std::optional<Platform::Render::Sprite> addedSprite) = 0;
    virtual void ShowNPCAndHeader() = 0;
};
