#pragma once
// The shipped pieces of the new-plant flow, as templates for the close-up scene:
//   VuzuDialogue          the bottom dialogue (a VuzuBottomDialogueManager): dog head, text, Next
//   PlantSelectionIcon    the New Plant icon panel; its first child is the button (PlantSelectionButton)
//   NewPlantDialogue      "New Plant" or "Not yet" over a black panel (NewPlantDialogueButtons)
//   WhitePanel            a full-screen white image, for the goodbye's flash
// ConfigureNewPlantFlow gives a PlantSelectionManager these templates, the greenhouse-full choice and the
// canvas they go under.
// Texts come from the string table "NewPlant".

#include "platform/Engine/Template.h"

class PlantSelectionManager;
namespace Platform::Engine {
class GameObject;
}

namespace NewPlantTemplates {

inline constexpr const char* StringTable = "NewPlant";
inline constexpr const char* DogHeadName = "DogHead";
inline constexpr const char* NextButtonName = "NextButton";
inline constexpr const char* NewPlantButtonName = "NewPlantButton";
inline constexpr const char* NotYetButtonName = "NotYetButton";

Platform::Engine::Template VuzuDialogue();
Platform::Engine::Template PlantSelectionIcon();
Platform::Engine::Template NewPlantDialogue();
Platform::Engine::Template WhitePanel();

void ConfigureNewPlantFlow(PlantSelectionManager& manager, Platform::Engine::GameObject& canvas);

} // namespace NewPlantTemplates
