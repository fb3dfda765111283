#pragma once
// The dialogues of the plant selection scene:
//   LoadPlantNamingDialogue               the name field and the Name button (on only while the field
//                                         holds at least one character); the species being named
//   LoadNewPlantNameConfirmationDialogue  "Welcome to the family" with the name as typed; its first
//                                         button finishes the naming (wired by the scene controller)
//   LoadNewPlantUnlockDialogue            the announcement that Calathea can be grown; marks
//                                         "NewPlantNotification" and goes back to the list when closed

#include "game/LSystem/PlantType.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <memory>
#include <string>

class GameManager;
namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class InputField;
class Text;
} // namespace UI
} // namespace Platform::Engine

class LoadPlantNamingDialogue final : public Platform::Engine::Component {
public:
    // The name field's layout: at most this many characters (code points), on one line.
    static constexpr int NameCharacterLimit = 20;

    Platform::Engine::Ref<Platform::Engine::UI::InputField> NameInput;
    Platform::Engine::Ref<Platform::Engine::UI::Button> NameButton;
    PlantType TypeOfPlant = PlantType::Monstera;

    void NameInputValueChanged();
    void NameButtonPressed();

protected:
    void Start() override;

private:
    Platform::Subscription valueChanged_;
    Platform::Subscription nameTap_;
};

class LoadNewPlantNameConfirmationDialogue final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Text> DescriptionText;
    Platform::Engine::Ref<Platform::Engine::GameObject> BlackPanel;
    Platform::Engine::Ref<Platform::Engine::GameObject> DialogueObject;
    std::string PlantName;

    // The welcome text for a name as typed.
    static std::string WelcomeText(const std::string& plantName);

protected:
    void Start() override;
};

class LoadNewPlantUnlockDialogue final : public Platform::Engine::Component {
public:
    static constexpr const char* Message = "You can now grow <b>Calathea Orbifolia!</b>\n\nSelect it when "
                                           "choosing your next plant to see how it "
                                           "grows.";

    Platform::Engine::Ref<Platform::Engine::GameObject> SeedPacket;
    Platform::Engine::Ref<Platform::Engine::UI::Text> DescriptionText;
    Platform::Engine::Ref<Platform::Engine::GameObject> BlackPanel;
    Platform::Engine::Ref<Platform::Engine::GameObject> DialogueObject;
    Platform::Engine::Ref<Platform::Engine::UI::Button> CloseButton;

    void InjectDependencies(std::shared_ptr<Platform::DI::Container> container);
    void CloseButtonPressed();

protected:
    void Start() override;

private:
    std::shared_ptr<GameManager> gameManager_;
    Platform::Subscription closeTap_;
};
