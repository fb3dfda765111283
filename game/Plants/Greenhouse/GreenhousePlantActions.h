#pragma once
// A greenhouse plant's actions and the goodbye ritual:
//   PlantActionUIManager              the action panel of a tapped plant: close-up, pot change, send away
//   GoodbyeDialogueUIManager          asks before a plant is sent away; confirmed, it opens the plant's
//                                     close-up with the goodbye script (or, from the greenhouse-full
//                                     choice, hands over to the new-plant flow's own goodbye)
//   PastPlantCloseupUIManager         a stored plant in its pot, with the goodbye script; while enabled
//                                     the script's command "goodbyeRitualComplete" ends the ritual
//   GreenhouseFullDialogueUIManager   the new-plant flow's choice when all nine slots are taken: manage
//                                     the greenhouse, or let the grown plant go
// A goodbye script that does not start (refused while another dialogue runs, or marked seen), or that
// ends inside its start before the ritual (a node the scripts lack), keeps the plant: it is logged and
// the view returns to the greenhouse. "Change pot" hides the greenhouse only once a pot screen has
// opened; without one the greenhouse stays shown.

#include "game/LSystem/LSystemFullyGrownPlant.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Yarn/Registration.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameManager;
class LSystemFullyGrownPlantModel;
namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class Text;
} // namespace UI
} // namespace Platform::Engine
namespace Platform::Yarn {
class DialogueRunner;
}
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Orvane::Tessary::Dialogue {
class IDialogueManager;
}

class PlantActionUIManager final : public Platform::Engine::Component {
public:
    std::shared_ptr<LSystemFullyGrownPlant> PlantData;
    LSystemFullyGrownPlantModel* plantDisplayModel = nullptr;
    Platform::Engine::Ref<Platform::Engine::UI::Text> TitleText;
    Platform::Engine::Ref<Platform::Engine::UI::Button> UpcloseButton;
    Platform::Engine::Ref<Platform::Engine::UI::Button> ChangePotButton;
    Platform::Engine::Ref<Platform::Engine::UI::Button> SendawayButton;
    Platform::Engine::Ref<Platform::Engine::UI::Button> CloseButton;
    Platform::Engine::Template BlackPanelTemplate;
    Platform::Engine::Template PastPlantCloseupTemplate;
    Platform::Engine::Template GoodbyeDialogueTemplate;
    Platform::Engine::Template PotSelectionScreenTemplate;

    std::function<void()> DisplayCloseupCallback;
    std::function<void()> ClosePlantCloseupCallback;
    std::function<void()> ClosePanelCallback;
    std::function<void()> SendawayPlantCallback;
    std::function<void()> DisplayPotSelectionSceneCallback;
    std::function<void()> ClosePotSelectionSceneCallback;

    void
    InjectDependencies(std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);

    void DisplayPlantName();
    void UpcloseButtonPressed();
    void DisplayUpcloseScene();
    void ClosePlantCloseup(Platform::Engine::GameObject& closeUp);
    void ChangePotButtonPressed();
    void FadeCloseupSceneBackIn(Platform::Engine::GameObject& potScreen,
                                Platform::Engine::GameObject* blackPanel);
    void SendawayButtonPressed();
    void CloseButtonPressed();
    void DestroyThisPanelAndPlantCloseupCallback();

protected:
    void Start() override;

private:
    Platform::Engine::GameObject& Parent() const;
    Platform::Engine::GameObject* NewBlackPanel(Platform::Engine::GameObject& parent);

    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    Platform::Engine::Ref<Platform::Engine::GameObject> blackPanel_;
    std::vector<Platform::Subscription> taps_;
};

class GoodbyeDialogueUIManager final : public Platform::Engine::Component {
public:
    std::shared_ptr<LSystemFullyGrownPlant> PlantData;
    Platform::Engine::Ref<Platform::Engine::GameObject> DialogueBox;
    Platform::Engine::Ref<Platform::Engine::GameObject> DimPanel;
    Platform::Engine::Ref<Platform::Engine::UI::Button> SendawayButton;
    Platform::Engine::Ref<Platform::Engine::UI::Button> CloseButton;
    Platform::Engine::Template BlackPanelTemplate;
    Platform::Engine::Template PastPlantCloseupTemplate;

    std::function<void()> DisplayCloseupCallback;
    std::function<void()> SendawayPlantCallback;
    std::function<void()> SendawayPlantFinishedCallback;
    std::function<void()> DisplaySendawayProcessCallback;

    void
    InjectDependencies(std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);

    void SendawayButtonPressed();
    void DisplayUpcloseScene();
    void FinishupWithSendaway();
    void CloseButtonPressed();
    Platform::Engine::GameObject* CloseUp() const { return closeUp_.Get(); }

protected:
    void Start() override;

private:
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    Platform::Engine::Ref<Platform::Engine::GameObject> closeUp_;
    Platform::Engine::Ref<Platform::Engine::GameObject> blackPanel_;
    std::vector<Platform::Subscription> taps_;
    bool pressed_ = false;
};

class PastPlantCloseupUIManager final : public Platform::Engine::Component {
public:
    static constexpr const char* CommandName = "goodbyeRitualComplete";
    static constexpr double WhiteFadeSeconds = 1.5;
    static constexpr double BlackWaitSeconds = 0.5;

    Platform::Engine::Ref<Platform::Engine::GameObject> PotObject;
    Platform::Engine::Ref<Platform::Engine::GameObject> InterfaceCanvas;
    Platform::Engine::Template BlackPanelTemplate;
    Platform::Engine::Template WhitePanelTemplate;
    std::string GoodbyeDialogueNode = "Greenhouse_Goodbye";
    std::function<void()> SendawayPlantCallback;
    std::function<void()> SendawayPlantFinishedCallback;
    // When the goodbye script does not start: the view goes back to the greenhouse with the plant kept.
    std::function<void()> GoodbyeRefusedCallback;

    void InjectDependencies(std::shared_ptr<Platform::DI::Container> container,
                            Platform::DI::Optional<Orvane::Tessary::Dialogue::IDialogueManager> dialogue,
                            Platform::DI::Optional<Platform::Yarn::DialogueRunner> runner);

    void DisplayScene(const LSystemFullyGrownPlant& plant);
    // Starts the goodbye script; false (logged) when it does not start.
    bool StartGoodbyeFlow();
    void SayGoodbyeToPlant();
    LSystemFullyGrownPlantModel* Model() const { return model_.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Orvane::Tessary::Dialogue::IDialogueManager> dialogue_;
    std::shared_ptr<Platform::Yarn::DialogueRunner> runner_;
    std::shared_ptr<LSystemFullyGrownPlantModel> model_;
    Platform::Yarn::Registration command_; // held while enabled
    bool sayingGoodbye_ = false;
};

class GreenhouseFullDialogueUIManager final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> DialogueObject;
    Platform::Engine::Ref<Platform::Engine::GameObject> DimPanel;
    Platform::Engine::Ref<Platform::Engine::UI::Button> ManageGreenhouseButton;
    Platform::Engine::Ref<Platform::Engine::UI::Button> SendAwayButton;
    Platform::Engine::Template BlackPanelTemplate;
    Platform::Engine::Template GoodbyeDialogueTemplate;
    Platform::Engine::Template VuzuDialogueTemplate;

    void
    InjectDependencies(std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);

    void ManageGreenhouseButtonPressed();
    void SendAwayButtonPressed();
    void StartSendawayProcess();
    Platform::Engine::GameObject* GoodbyeDialogue() const { return goodbyeDialogue_.Get(); }

protected:
    void Start() override;

private:
    Platform::Engine::GameObject& Parent() const;

    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    Platform::Engine::Ref<Platform::Engine::GameObject> goodbyeDialogue_;
    std::vector<Platform::Subscription> taps_;
};

// A stored plant's display model, drawn as content through a plant display on `host`: `pot`'s sprite is
// the pot and its first child holds the plant; `afterDrawing` (when given) runs after each drawing.
// Null (logged) without a game manager or a clock.
std::shared_ptr<LSystemFullyGrownPlantModel> DrawStoredPlant(Platform::Engine::GameObject& host,
                                                             Platform::Engine::GameObject& pot,
                                                             const LSystemFullyGrownPlant& plant,
                                                             GameManager* gameManager,
                                                             std::function<void()> afterDrawing = {});
