#pragma once
// The new-plant flow's two small components:
//   NewPlantDialogueButtons  the new-plant dialogue: it pops in over its black panel; New Plant and
//                            Not yet each record "NewPlantTriggered" ("SendToGreenhouse" true or false)
//                            and hand over to the close-up's PlantSelectionManager
//   PlantSelectionButton     the New Plant icon's button: opens that dialogue

#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
}
} // namespace Platform::Engine

class NewPlantDialogueButtons final : public Platform::Engine::Component {
public:
    static constexpr const char* EventName = "NewPlantTriggered";

    Platform::Engine::Ref<Platform::Engine::GameObject> BlackPanel;
    Platform::Engine::Ref<Platform::Engine::GameObject> DialogueObject;
    Platform::Engine::Ref<Platform::Engine::UI::Button> NewPlantButton;
    Platform::Engine::Ref<Platform::Engine::UI::Button> NotYetButton;

    void NewPlantButtonPressed();
    void NotYetButtonPressed();

protected:
    void Start() override;

private:
    Platform::Subscription newPlantTap_;
    Platform::Subscription notYetTap_;
};

class PlantSelectionButton final : public Platform::Engine::Component {
public:
    void SelectionButtonPressed();

protected:
    void Start() override;

private:
    Platform::Subscription tap_;
};
