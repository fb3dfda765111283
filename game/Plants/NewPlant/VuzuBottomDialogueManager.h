#pragma once
// VuzuBottomDialogueManager: the dog Vuzu's dialogue at the bottom of the screen, shown one step at a
// time. Its callers pick the entry step:
//    0  the first fully grown plant (0 -> 3: the greenhouse and the New Plant icon explained)
//    4  the grown plant is carried to the greenhouse (5 starts the carry)
//    6  the goodbye of a grown plant that is not kept (7 runs the end action)
//    8  a room's sub-scene unlocked with Vor Adivis (10 runs the end action)
// The plant's name enters the texts as typed (escaped), never as markup.

#include "platform/Core/Vector.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class GameManager;
namespace Platform::Engine {
class GameObject;
namespace UI {
class Text;
}
} // namespace Platform::Engine

class VuzuBottomDialogueManager final : public Platform::Engine::Component {
public:
    static constexpr int LastStep = 10;
    static constexpr float PulseScale = 1.1f;
    static constexpr double PulseSeconds = 0.1;

    Platform::Engine::Ref<Platform::Engine::UI::Text> TutorialText;
    Platform::Engine::Ref<Platform::Engine::GameObject> NextButton;
    Platform::Engine::Ref<Platform::Engine::GameObject> PlantSelectionIcon;
    Platform::Engine::Ref<Platform::Engine::GameObject> DogHead;
    Platform::Engine::Ref<Platform::Engine::GameObject> DialoguePanel;
    // The sprite key the panel takes for the goodbye.
    std::string GoodbyeDialogueBackground;
    // Where the panel's bottom edge rises to while the New Plant icon shows beneath it (step 2), so the
    // icon leaves the sentence about it readable; none: the panel stays.
    std::optional<float> PanelYAboveIcon;

    std::string PlantName;
    std::function<void()> DialogueEndCallback;
    int CurrentStep = 0;

    void InjectDependencies(std::shared_ptr<Platform::DI::Container> container);

    void DisplayEndSceneStepElement(int step);
    // The Next button: the following step, with a small pulse of the panel.
    void AdvanceToNextStep();

    // The text a step shows for that (raw) plant name; none for steps that change no text.
    static std::optional<std::string> StepText(int step, const std::string& plantName);

protected:
    void Start() override;

private:
    void SetBackButtonActive(bool active);
    void Close();

    std::shared_ptr<GameManager> gameManager_;
    Platform::Subscription nextTap_;
    std::optional<Platform::Core::Vector3> panelScale_;
};
