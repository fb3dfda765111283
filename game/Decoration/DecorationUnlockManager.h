#pragma once
// The sub-scene unlocks and the finishing of a room in the decoration scene.
//   DecorationUnlockManager     the scene's installer and view: the unlock button, the zoom button of
//                               each open sub-scene, the room's start dialogue, the unlock dialogue and
//                               Vuzu's clean-up, and the popups of a finished room
//   DecorationUnlockController  the rules behind it: what the unlock dialogue offers, paying for a
//                               sub-scene, and finishing the room (its plant card granted when the
//                               finish is recorded, so quitting midway never loses it)
//   LoadUnlockDialogue          the unlock dialogue: the room's picture, the balance, the stage track and
//                               one row per priced sub-scene (or the completion row, or "Completed!")
//   LoadRoomFinishPopUp         the room-finished popup: the room's picture and its finishing words

#include "game/Decoration/IDecorationScreen.h"
#include "platform/Core/Color.h"
#include "platform/DI/Container.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Tween/Runner.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DecorationDisplayModel;
class DecorationUnlockManager;
class GameManager;
class IDogTreat;
class PlantCard;
class SceneUnlockSO;
struct NPCDialogueSO;

namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Orvane::Tessary::PlayerState {
class IProgression;
}
namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class Image;
class Text;
} // namespace UI
} // namespace Platform::Engine

class LoadUnlockDialogue;

class DecorationUnlockController {
public:
    using Factory = Platform::DI::Factory<DecorationUnlockController, std::shared_ptr<DecorationDisplayModel>,
                                          std::shared_ptr<IDogTreat>, DecorationUnlockManager*>;
    static constexpr const char* CozyRoomName = "Cozy Room";
    static constexpr int NoPlantCard = -1;
    // The plant whose card also brings its character.
    static constexpr int CharacterCardPlantID = 2;
    static constexpr int CardCharacterID = 1;

    static void BindFactory(Platform::DI::Container& container);

    DecorationUnlockController(std::shared_ptr<DecorationDisplayModel> model,
                               std::shared_ptr<IDogTreat> dogTreat, DecorationUnlockManager* view,
                               std::shared_ptr<GameManager> gameManager);

    // Fills the dialogue: picture, balance, title, stage track and rows.
    void DisplayUnlockDialogueContent(LoadUnlockDialogue& dialogue);
    // Opens the sub-scene (its reveal reopens the unlock dialogue), adds its zoom button, charges the
    // price and records the unlock. False, charging nothing, when no closed piece carries the name.
    bool UnlockSubScene(const std::string& subSceneName, int dogTreatAmount);
    // Records the finishing sub-scene and, unless the finish ends at its popup, grants the room's card
    // at once (the popups then show a card already unlocked).
    void RecordFinishedRoom();
    void StartFinishRoomFlow();
    std::string GetRoomName() const;
    // "Cozy Room" while the progression display is on: its finish is the popup alone, without a card.
    bool FinishEndsAtPopUp() const;
    // The card of the room's plant unlocked and, for plant 2, character 1 unlocked and saved.
    void GrantRoomCard();
    void UnlockCardCharacter(const PlantCard& card);
    int PlayerDogTreats() const;
    const std::shared_ptr<DecorationDisplayModel>& Model() const { return decorationModel; }

private:
    std::shared_ptr<DecorationDisplayModel> decorationModel;
    std::shared_ptr<IDogTreat> dogTreatModel;
    DecorationUnlockManager* view;
    std::shared_ptr<GameManager> gameManager;
};

class DecorationUnlockManager final : public Platform::Engine::ComponentInstaller, public IUnlockDisplay {
public:
    using GameObject = Platform::Engine::GameObject;
    template <typename T>
    using Ref = Platform::Engine::Ref<T>;
    using Template = Platform::Engine::Template;

    // How many of the zoom-button group's units one unit of the room's layout spans.
    float ZoomButtonUnitsPerRoomUnit = 100;

    // Scene references.
    Ref<GameObject> ZoomButtonGroup;
    Template ZoomButtonTemplate;
    Ref<GameObject> OverlayCanvas;
    Template UnlockDialogueTemplate;
    Template VuzuBottomDialogueTemplate;
    Template VuzuCharacterDialogueTemplate;
    Template RoomFinishPopUpTemplate;
    Template QuilliamCharacterDialogueTemplate;
    Template BlackPanelTemplate;
    Template NewPlantDialogueTemplate;
    Template FullCardImageTemplate;
    Template CardConfirmationTemplate;
    Ref<GameObject> unlockButton;
    Ref<GameObject> TopZoomButton;

    std::shared_ptr<DecorationDisplayModel> displayModel;

    void InjectDependencies(std::shared_ptr<Platform::DI::Container> container,
                            std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
                            Platform::DI::Optional<Orvane::Tessary::PlayerState::IProgression> progression);
    void InstallBindings(Platform::DI::Container& container) override;

    // --- IUnlockDisplay ---
    void SetDecorationModel(std::shared_ptr<DecorationDisplayModel> model) override {
        displayModel = std::move(model);
    }
    void StartDisplay() override { StartDislay(); }

    // Once the room's objects are shown: the unlock button, the zoom buttons, the start dialogue.
    void StartDislay();
    // The unlock button: the unlock dialogue over the scene, the bottom buttons hidden meanwhile.
    void DisplayUnlockDialogue();
    // A row paid for: the dialogue goes, Vuzu cleans up (its closing step), then the sub-scene opens.
    void UnlockSubscene(const std::string& subSceneName, int dogTreatRequired);
    void UnlockSubsceneConfirmed(const std::string& subSceneName, int dogTreatAmount);
    // The zoom button of the open sub-scene of that name (none for the finishing one or an unknown name).
    void AddZoomButtonForSubScene(const std::string& subSceneName);
    GameObject* AddZoomButtonForPosition(float position_x, float position_y,
                                         const std::string& cameraStateName);
    // The black panel over the scene, `callbackAfterAnimation` at full black.
    void FadeSceneOutAndIn(std::function<void()> callbackAfterAnimation);
    // The completion row pressed: the finish recorded, the dialogue away, the finish flow.
    void CompleteRoom();

    // --- the finish flow, each step started by the one before ---
    void ShowRoomFinishPopUp();
    void ShowFinishDialogueBeforeSeedPack();
    void ShowNewPlantDialogue();
    void ShowFullCardImage(const std::shared_ptr<PlantCard>& card);
    void ShowCardConfirmation(const std::shared_ptr<PlantCard>& card);
    void ShowFinishDialogueAfterSeedPack();

    bool ProgressionDisplayOn() const;
    void ShowBottomMenuButtons();
    void HideBottomMenuButtons();
    DecorationUnlockController* Controller() const { return controller_.get(); }
    LoadUnlockDialogue* OpenUnlockDialogue() const { return unlockDialogue_.Get(); }
    const std::shared_ptr<GameManager>& Game() const { return gameManager_; }

protected:
    void OnDestroy() override;

private:
    void CheckRoomStartDialogue();
    void AddUnlockedZoomButtons();
    // A character's step box on the overlay: every text of `data`, then `done`; it removes itself.
    void ShowCharacterDialogue(const Template& box, const NPCDialogueSO& data, std::function<void()> done);
    IDecorationScreen* Screen() const;
    GameObject& OnOverlay(const Template& t);

    std::weak_ptr<Platform::DI::Container> container_;
    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    std::shared_ptr<Orvane::Tessary::PlayerState::IProgression> progression_;
    std::shared_ptr<DecorationUnlockController::Factory> controllerFactory_;
    std::shared_ptr<DecorationUnlockController> controller_;
    Ref<LoadUnlockDialogue> unlockDialogue_;
    bool started_ = false;
};

class LoadUnlockDialogue final : public Platform::Engine::Component {
public:
    using GameObject = Platform::Engine::GameObject;
    template <typename T>
    using Ref = Platform::Engine::Ref<T>;

    static constexpr float _dialogueUpYPosition = -575;
    static constexpr float _dialogueDownYPosition = -1529;
    static constexpr double SlideUpSeconds = 0.4;
    static constexpr double SlideDownSeconds = 0.3;
    static constexpr Platform::Core::Color UnavailableTextColour{0.31f, 0.31f, 0.31f, 1};

    Ref<GameObject> DialoguePanel;
    Ref<Platform::Engine::UI::Image> RoomPreviewImage;
    Ref<Platform::Engine::UI::Text> DogTreatAmountText;
    Ref<Platform::Engine::UI::Text> TitleText;
    Ref<GameObject> StageIconGroup;
    Ref<GameObject> ProgressGroup;
    std::string FilledStageSprite;
    std::string FilledLineSprite;
    // A row: its first three texts are the title, the description and the price (on its button); its
    // buttons are the pay button (shown) and the completion button (hidden).
    Platform::Engine::Template StageRowTemplate;
    Ref<GameObject> UnlockedStagePanel;
    std::string UnavailableButtonSprite;
    Platform::Engine::Template FinishedPartTemplate;
    Ref<Platform::Engine::UI::Image> goalImage;
    std::string alternativeGoalSprite;

    std::shared_ptr<DecorationUnlockController> controller;
    std::function<void(const std::string&, int)> UnlockCallback;
    std::function<void()> CloseDialogueCallback;
    std::function<void()> CompleteRoomCallback;
    bool ShowAlternativeGoal = false;

    void DisplayDialogue();
    // The close button: the callback, then the panel slides down and the dialogue goes.
    void CloseDialogue();
    // Slides the panel down and destroys the dialogue (no callback).
    void SlideAwayAndDestroy();

    // --- the content, filled by the controller ---
    void SetRoomPreview(const std::string& spriteKey);
    void SetDogTreatAmount(int amount);
    void SetTitle(const std::string& roomName);
    void FillStageTrack(size_t openSubScenes);
    GameObject* AddStageRow(const SceneUnlockSO& subScene, int playerDogTreats);
    GameObject* AddCompletionRow(const std::string& title, const std::string& description);
    GameObject* AddFinishedPart(const std::string& roomName);
    // The rows shown, in order.
    std::vector<GameObject*> Rows() const;

protected:
    void OnDestroy() override;

private:
    void SlideTo(float y, double seconds, std::function<void()> done);
    Platform::Tween::TweenHandle slide_;
    bool closing_ = false;
};

class LoadRoomFinishPopUp final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Image> RoomPreviewImage;
    Platform::Engine::Ref<Platform::Engine::UI::Text> DescriptionText;
    Platform::Engine::Ref<Platform::Engine::UI::Button> CloseButton;

    void DisplayDialogue(const std::string& roomPreviewSprite, const std::string& roomFinishDescription);
};
