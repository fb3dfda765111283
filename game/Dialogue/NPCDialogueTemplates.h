#pragma once
// The step dialogue box's templates, built here with their values from assets/ui/Dialogue.json
// (sections "NPCDialogue" and "DogDialogue"; a missing or damaged value keeps the builder's own).
//   "Dialogue/NPCDialogue"  the card screens' box over a tap-catching shade: Vuzu's picture, the header,
//                           the text, Next and the choice list above the box. Objects "NPCDialogue" (the
//                           root), "DialoguePanel", "DialogueLine", "NextButton", and the choices
//                           "DialogueChoice1", "DialogueChoice2", ...
//   "Dialogue/QuilliamDialogue"  the same box with Quilliam's picture and name
//   "Dialogue/DogDialogue"  the close-up's panel along the bottom of the screen ("DogDialogue"), with its
//                           "ItemIcon"
// RegisterNPCDialogueTemplates puts both in the application's templates (once).

#include "platform/Engine/Template.h"

namespace Platform::Engine {
class Application;
}

inline constexpr const char* NPCDialogueTemplateName = "Dialogue/NPCDialogue";
inline constexpr const char* DogDialogueTemplateName = "Dialogue/DogDialogue";
inline constexpr const char* QuilliamDialogueTemplateName = "Dialogue/QuilliamDialogue";

Platform::Engine::Template NPCDialogueTemplate();
Platform::Engine::Template QuilliamDialogueTemplate();
Platform::Engine::Template DogDialogueTemplate();
void RegisterNPCDialogueTemplates(Platform::Engine::Application& app);
