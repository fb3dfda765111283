#pragma once
// RoomSceneUIManager: the home room ("RoomScene"), the hub every scene returns to. The first one of a
// run of the scene is the static `instance`. It binds itself in the scene context as the room's
// interface controller (IRoomSceneUIManager) and postcards (Notification::IRoomPostcards).
//
// Its start, in this order: become the instance; follow the experiments (first session only:
// "E23_6_LinearProgression" group 2 shows the progression dialogue, any other non-zero group not);
// the scene-entered game event; the social login's initialisation; the save sync of the component on
// its object; the interface (fade-in, plant, postcard glow, badges, counter, locked menus); the
// windowsill reward; the snapshot peg; at most one tutorial step or else one of HandleOthers; last
// the letters' manager.
//
// The tutorial chain, one rule per visit, the first that holds:
//   emotional naming   armed and the plant thirsty: Vuzu's steps 0-3, then the kindness activity's
//                      popup; arms the reminder rule
//   reminder           armed and the plant content: steps 3-5, then the reminder dialogue, whose
//                      answer arms the room rule and shows steps 5-6
//   decoration room    armed and the room tutorial started: steps 6-8, then the room button unlocks
//                      and the room tutorial is finished
// HandleOthers: the progression dialogue (when set), then the announcement once per version, else
// Fern's introduction from the third session, else an expedition popup that is due.

#include "game/Dialogue/NPCDialogueSO.h"
#include "game/Notification/ActionDot.h"
#include "game/UI/IRoomSceneUIManager.h"
#include "platform/Assets/Loader.h"
#include "platform/Async/Task.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <functional>
#include <memory>
#include <string>

class DecorationRoomButton;
class GameManager;
class LSystemPlantDisplayManager;
class OpenPolaroid;
namespace Platform::Engine {
class GameObject;
namespace UI {
class Image;
class Text;
} // namespace UI
} // namespace Platform::Engine
namespace Platform::Core {
class IClock;
}
namespace Orvane::Tessary::Config {
class IContainer;
}
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Orvane::Tessary::Dialogue {
class IDialogueManager;
}
namespace Orvane::Tessary::FacebookLogin {
class IProvider;
}
namespace Orvane::Tessary::Navigation {
class ISceneTransition;
}
namespace Orvane::Tessary::PlayerState {
class IExperiments;
}
namespace Orvane::Tessary::Rivivi {
class Manager;
}
namespace Orvane::Tessary::UI::Modal {
class IManager;
}
namespace Orvane::Tessary::Woodlands {
class IEventProgressSource;
class IResources;
class ISaveData;
} // namespace Orvane::Tessary::Woodlands

class RoomSceneUIManager final : public Platform::Engine::ComponentInstaller,
                                 public IRoomSceneUIManager,
                                 public Orvane::Tessary::Notification::IRoomPostcards {
public:
    static constexpr const char* SceneName = "RoomScene";
    static constexpr const char* HouseSceneName = "HouseExterior";
    static constexpr const char* InventorySceneName = "Inventory";
    static constexpr const char* PlantCollectionSceneName = "PlantCollectionScene";
    static constexpr const char* CollectionSceneName = "CollectionScene";
    static constexpr const char* GreenhouseSceneName = "GreenhouseScene";
    static constexpr const char* SettingsSceneName = "SettingsScene";
    static constexpr const char* ShopSceneName = "Shop";
    static constexpr const char* LinearProgressionExperiment = "E23_6_LinearProgression";
    static constexpr const char* LinearProgressionDialogue = "LinearProgressionDialogue_FTUE";
    static constexpr const char* TutorialEvent = "OnDemandTutorialTriggered";
    static constexpr float BadgePulse = 1.2f;
    static constexpr float BadgePulseSeconds = 0.8f;

    // The room of the open scene; empty when none is open.
    static Platform::Engine::Ref<RoomSceneUIManager> instance;

    // Scene references.
    Platform::Engine::Ref<Platform::Engine::GameObject> UICanvas;
    Platform::Engine::Ref<Platform::Engine::GameObject> WindowSill;
    Platform::Engine::Ref<Platform::Engine::GameObject> EmptyPeg;
    Platform::Engine::Ref<Platform::Engine::GameObject> FilledPeg;
    Platform::Engine::Ref<Platform::Engine::GameObject> PostCardGlow;
    Platform::Engine::Ref<Platform::Engine::GameObject> PlantCollectionButton;
    Platform::Engine::Ref<Platform::Engine::GameObject> RoomMenuIcon;
    Platform::Engine::Ref<Platform::Engine::GameObject> GreenhouseMenuIcon;
    Platform::Engine::Ref<Platform::Engine::UI::Text> DogTreatText; // its parent is the counter
    Platform::Engine::Ref<LSystemPlantDisplayManager> PlantDisplay;
    Platform::Assets::AssetReference shopSignPressedReference;
    NPCDialogueSO TutorialDialogueData;
    std::string introduceFernNode;
    std::string currentVersionNumber;
    bool showLinearProgressionFTUE = false;

    // Templates of what the room shows over itself, made on UICanvas.
    Platform::Engine::Template VuzuDialogueTemplate;
    Platform::Engine::Template SupportPanelTemplate;
    Platform::Engine::Template NotNowInformationTemplate;
    Platform::Engine::Template AlertIconTemplate;
    Platform::Engine::Template FirstSnapDialogueTemplate;
    Platform::Engine::Template unlockedKindnessActivityPopup;
    Platform::Engine::Template ReminderDialogueTemplate;
    Platform::Engine::Template AnnouncementTemplate;
    Platform::Engine::Template SecretVuzuPostcardPopupTemplate;
    Platform::Engine::Template LNYRewardTemplate;

    // Raised once the start's tutorial-or-others step has ended (tests and play scripts wait on it).
    Platform::Event<> TutorialAndAnnouncementDone;

    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(
        std::shared_ptr<GameManager> gameManager,
        std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
        Platform::DI::Optional<Orvane::Tessary::Config::IContainer> config,
        Platform::DI::Optional<Orvane::Tessary::Rivivi::Manager> letters,
        Platform::DI::Optional<Orvane::Tessary::Dialogue::IDialogueManager> dialogue,
        Platform::DI::Optional<Orvane::Tessary::UI::Modal::IManager> modals,
        Platform::DI::Optional<Orvane::Tessary::PlayerState::IExperiments> experiments,
        Platform::DI::Optional<Orvane::Tessary::Navigation::ISceneTransition> transition,
        Platform::DI::Optional<Orvane::Tessary::FacebookLogin::IProvider> facebook,
        Platform::DI::Optional<Orvane::Tessary::Woodlands::ISaveData> woodlandsSave,
        Platform::DI::Optional<Orvane::Tessary::Woodlands::IEventProgressSource> woodlandsProgress,
        Platform::DI::Optional<Orvane::Tessary::Woodlands::IResources> woodlandsResources,
        Platform::DI::Optional<Platform::Core::IClock> clock,
        Platform::DI::Optional<Platform::Assets::Loader> loader);

    // Menu.
    void SwitchToDecorationScene();
    void SwitchToInventoryScene();
    void PlantCollectionButtonPressed();
    void CollectionButtonPressed();
    void GreenhouseButtonPressed();
    void SwitchToSettingsScene() override;
    void ShopButtonPressed(Platform::Engine::UI::Image& shopButton);
    void LoadSceneAnimation(const std::string& sceneToLoad);

    // Popups.
    void DisplaySupportPostCard();
    void DisplaySecretVuzuPostcardPopup();
    void DisplayNotNowInformationDialogue() override;
    void CloseAllPopUps() override;
    void DisplayPegStatus() override;
    void DisplayFirstSnapDialogue() override;

    // IRoomPostcards
    void ShowSupportPostcard() override { DisplaySupportPostCard(); }
    void ShowSecretVuzuPostcardPopup() override { DisplaySecretVuzuPostcardPopup(); }

    // "Version" + currentVersionNumber + "Announcement".
    std::string CurrentAnnouncement() const;
    void ExperimentsReady();
    // The chosen tutorial step or HandleOthers; ends with TutorialAndAnnouncementDone.
    Platform::Async::Task<void> InitialiseTutorialAndAnnouncement();
    Platform::Async::Task<void> HandleOthers();
    void PostReminderDialogueCallback();
    void UnlockDecorationIcon();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void InitialiseUI();
    void InitialiseReward();
    void CheckMenuAlertStatus();
    void DisableMenuButtonsBasedOnUnlockStatus();
    void AddAlertIcon(Platform::Engine::GameObject& under);
    void DisplayEmotionalNamingTutorial();
    void DisplayReminderTutorial();
    void DisplayDecorationRoomTutorial();
    // A Vuzu dialogue of TutorialDialogueData from step `first` up to `end`; then `done`.
    void ShowDogDialogue(int first, int end, std::function<void()> done);
    // A popup made on UICanvas and scaled in; its first button runs `pressed`, then destroys it.
    Platform::Engine::GameObject* ShowPopup(const Platform::Engine::Template& popup,
                                            std::function<void()> pressed);
    Platform::Engine::GameObject* Make(const Platform::Engine::Template& popup);
    void RecordTutorial(const char* name);
    void Load(const char* sceneName);

    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    std::shared_ptr<Orvane::Tessary::Config::IContainer> config_;
    std::shared_ptr<Orvane::Tessary::Rivivi::Manager> letters_;
    std::shared_ptr<Orvane::Tessary::Dialogue::IDialogueManager> dialogue_;
    std::shared_ptr<Orvane::Tessary::UI::Modal::IManager> modals_;
    std::shared_ptr<Orvane::Tessary::PlayerState::IExperiments> experiments_;
    std::shared_ptr<Orvane::Tessary::Navigation::ISceneTransition> transition_;
    std::shared_ptr<Orvane::Tessary::FacebookLogin::IProvider> facebook_;
    std::shared_ptr<Orvane::Tessary::Woodlands::ISaveData> woodlandsSave_;
    std::shared_ptr<Orvane::Tessary::Woodlands::IEventProgressSource> woodlandsProgress_;
    std::shared_ptr<Orvane::Tessary::Woodlands::IResources> woodlandsResources_;
    std::shared_ptr<Platform::Core::IClock> clock_;
    std::shared_ptr<Platform::Assets::Loader> loader_;
    Platform::Subscription experimentsReady_;
    Platform::Assets::Handle shopSignLoad_;
    bool shopSignLoading_ = false;
};
