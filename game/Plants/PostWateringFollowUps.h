#pragma once
// PostWateringFollowUps: what the close-up shows of a watering's results, one at a time (the order is
// PlantCloseUpUIManager::TriggerUnlockIfAvailable's): the card-stage popup, the story-letter popup,
// the Vor Adivi flight and the new-plant flow; and the tutorial of a player's first card star.
//   FollowUpSteps           the close-up's IPostWateringSteps, forwarding to the component while its
//                           scene is open (nothing afterwards)
//   PostWateringFollowUps   the scene component
//
// Both popups open after the end of the frame, grow in over their grey background and continue the
// chain when their button closes them (CloseAndTriggerNextUnlock). The star popup's button, before
// the player's first card star was shown ("FirstCardStarDisplayed" unset):
//   upgraded save  the flag is set, "OnDemandTutorialTriggered" is recorded and the dog explains the
//                  star in its step dialogue box (steps 14 and 15, the first with the card collection
//                  icon, then 15 and 16 without); the chain ends here
//   fresh save     "PlantCloseup" goes on the previous-screen stack, the event is recorded and the scene
//                  fades out to "PlantCollectionScene", where the star is claimed

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Plants/PlantCloseUpUIManager.h"
#include "platform/Assets/Loader.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameManager;
class VorAdiviFlight;
namespace Platform::Engine {
class GameObject;
}
namespace Platform::Localization {
class StringTables;
}

class PostWateringFollowUps final : public Platform::Engine::Component {
public:
    static constexpr const char* CollectionSceneName = "PlantCollectionScene";
    static constexpr const char* TutorialFlag = "FirstCardStarDisplayed";
    static constexpr int TutorialFirstStep = 14, TutorialSecondStep = 15;
    static constexpr int TutorialIconEnd = 16, TutorialEnd = 17;

    Platform::Engine::Ref<PlantCloseUpUIManager> CloseUp;
    Platform::Engine::Ref<Platform::Engine::GameObject> UICanvas;
    Platform::Engine::Ref<VorAdiviFlight> Treats;
    Platform::Engine::Template StarPopup;
    Platform::Engine::Template LetterPopup;
    // The dog's dialogue panel (its component implements INPCDialogueManager), made through the scene
    // object factory.
    Platform::Engine::Template DogDialoguePanel;
    // The lines; when left empty, "DogTutorial01", "DogTutorial02", ... of the "PlantCloseup" table.
    std::vector<std::string> TutorialDialogueTexts;
    std::string PlantCardCollectionIcon;

    // Seams, each defaulting to the real partner when left empty: the goal text of the stage just
    // unlocked (the card unlock controller's), the new-plant flow (PlantSelectionManager::instance)
    // and the close-up's fade-out to a scene (a black panel and AnimationHelper::SceneFadeout).
    std::function<std::string()> LastUnlockedStageText;
    std::function<void()> NewPlantFlow;
    std::function<void(const std::string&)> LoadSceneAnimation;

    void InjectDependencies(std::shared_ptr<Platform::DI::Container> container,
                            std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
                            Platform::DI::Optional<Platform::Assets::Loader> loader,
                            Platform::DI::Optional<Platform::Localization::StringTables> strings);

    void ShowStarPopup();
    void ShowStoryPopup();
    void CloseAndTriggerNextUnlock(Platform::Engine::GameObject& popup);
    void StarPopupButtonPressed(Platform::Engine::GameObject& popup);
    void UpdateDogTreat(int amount);
    void PlantSelectionFlowStart();

    void DisplayCardStarTutorialDialogue();
    void LoadPlantCardSpriteCompleted();
    static void LogFirstCardStarTutorialEvent();

private:
    Platform::Engine::GameObject* OpenPopup(const Platform::Engine::Template& popup);
    void Fadeout(const std::string& sceneName);
    std::vector<std::string> DialogueTexts() const;

    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    std::shared_ptr<Platform::Assets::Loader> loader_;
    std::shared_ptr<Platform::Localization::StringTables> strings_;
    Platform::Assets::Handle icon_;
    Platform::Engine::Ref<Platform::Engine::GameObject> dialoguePanel_;
};

class FollowUpSteps final : public IPostWateringSteps {
public:
    explicit FollowUpSteps(PostWateringFollowUps& steps) : steps_(&steps) {}
    void ShowStarPopup() override;
    void ShowStoryPopup() override;
    void UpdateDogTreat(int amount) override;
    void PlantSelectionFlowStart() override;

private:
    Platform::Engine::Ref<PostWateringFollowUps> steps_;
};
