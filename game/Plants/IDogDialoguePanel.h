#pragma once
// IDogDialoguePanel: the dog's dialogue panel of the close-up, as its follow-ups drive it (the dog's
// first-card-star tutorial). The panel's component implements it; its lines are indexed from 0.
//   SetDialogueTexts     the lines to play
//   DisplayDialogueStep  shows line stepNo (typed when animateText), one more line per tap, until
//                        endDialogueStepNo; then the end callback and, with destroyDialogue, the
//                        panel goes. An added sprite shows in the panel's item icon.

#include "platform/Render/Sprite.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class IDogDialoguePanel {
public:
    virtual ~IDogDialoguePanel() = default;
    virtual void SetDialogueTexts(std::vector<std::string> texts) = 0;
    virtual void DisplayDialogueStep(int stepNo, int endDialogueStepNo,
                                     std::function<void()> endDialogueCallback, bool animateText,
                                     bool destroyDialogue,
                                     std::optional<Platform::Render::Sprite> addedSprite) = 0;
};
