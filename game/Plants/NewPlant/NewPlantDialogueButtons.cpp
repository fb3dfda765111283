#include "game/Plants/NewPlant/NewPlantDialogueButtons.h"

#include "game/Plants/PlantSelectionManager.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/Util/Log.h"
#include "game/Util/MetricsLog.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Selectable.h"

namespace {
PlantSelectionManager* Flow() {
    PlantSelectionManager* manager = PlantSelectionManager::instance.Get();
    if (!manager)
        Log::Error("New plant dialogue: no new-plant flow in this scene");
    return manager;
}
} // namespace

void NewPlantDialogueButtons::Start() {
    if (AnimationHelper* helper = AnimationHelper::instance.Get(); helper && DialogueObject && BlackPanel)
        helper->ObjectScaleAndGreyBackgroundFadeIn(*DialogueObject, *BlackPanel);
    if (NewPlantButton)
        newPlantTap_ = NewPlantButton->OnClick.Add([this] { NewPlantButtonPressed(); });
    if (NotYetButton)
        notYetTap_ = NotYetButton->OnClick.Add([this] { NotYetButtonPressed(); });
}

void NewPlantDialogueButtons::NewPlantButtonPressed() {
    MetricsLog::Event(EventName, {{"SendToGreenhouse", true}});
    if (PlantSelectionManager* manager = Flow())
        manager->NewPlantSelectionFlow();
}

void NewPlantDialogueButtons::NotYetButtonPressed() {
    MetricsLog::Event(EventName, {{"SendToGreenhouse", false}});
    if (PlantSelectionManager* manager = Flow())
        manager->GoBackToPlantSelection();
}

void PlantSelectionButton::Start() {
    if (auto* button = GetGameObject().GetComponent<Platform::Engine::UI::Button>())
        tap_ = button->OnClick.Add([this] { SelectionButtonPressed(); });
}

void PlantSelectionButton::SelectionButtonPressed() {
    if (PlantSelectionManager* manager = Flow())
        manager->DisplaySelectNewPlantDialogue();
}
