#pragma once
// The shipped pieces of the new-plant flow, as templates for the close-up scene:
//   VuzuDialogue          the bottom dialogue (a VuzuBottomDialogueManager): dog head, text, Next
//   PlantSelectionIcon    the New Plant icon panel; its first child is the button (PlantSelectionButton)
//   NewPlantDialogue      "New Plant" or "Not yet" over a black panel (NewPlantDialogueButtons)
//   WhitePanel            a full-screen white image, for the goodbye's flash
//   GreenhouseButton      made under the close-up's canvas: the greenhouse the grown plant's pot flies
//                         to, below the screen and clear until SendToGreenhouse raises it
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
inline constexpr const char* GreenhouseButtonName = "GreenhouseButton";

Platform::Engine::Template VuzuDialogue();
Platform::Engine::Template PlantSelectionIcon();
Platform::Engine::Template NewPlantDialogue();
Platform::Engine::Template WhitePanel();
Platform::Engine::GameObject& GreenhouseButton(Platform::Engine::GameObject& canvas);

void ConfigureNewPlantFlow(PlantSelectionManager& manager, Platform::Engine::GameObject& canvas);

} // namespace NewPlantTemplates
