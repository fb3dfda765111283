#pragma once
// The close-up scene "PlantCloseup": the plant in its pot, the watering can and the watering steps.
//   WaterCanState          what a touch on the can does: open the watering panel, pour, or nothing
//   CloseUpHandOff         what the close-up opens into after the screen the player came from
//   HandOffForScreen       that choice, from the previous screen's name
//   IPostWateringSteps     the results a watering can show, opened one at a time
//   ITutorialWateringSteps what the first-time tutorial does when the bar is full and at the finish
//   PlantCloseUpUIManager  the scene controller; other components reach the open close-up through
//                          `instance`

#include "game/Kindness/CloseUpScene.h"
#include "platform/Core/Color.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Tween/Runner.h"

#include <functional>
#include <memory>
#include <string>

class GameManager;
class IDogTreatRewardController;
class NPCLetterUnlockController;
class IPlantCardUnlockController;
class LSystemPlantDisplayManager;
class MoveWatercan;
class PreviousScreenTracker;
class FinishWatering;
class UpdateWateringProgressBar;
namespace Platform::DI {
class Container;
}
namespace Platform::Engine {
class GameObject;
}
namespace Platform::Engine::UI {
class Image;
class Text;
} // namespace Platform::Engine::UI
namespace Platform::Render {
class SpriteRenderer;
}
namespace Platform::Localization {
class StringTables;
}
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}

enum class WaterCanState { Pressable = 0, Draggable = 1, NotInteractable = 2 };

enum class CloseUpHandOff {
    Nothing,         // an ordinary visit
    PouringStep,     // an enriching activity just finished: pour enriched water at once
    KindnessChooser, // the player backed out of an activity: choose again
};

CloseUpHandOff HandOffForScreen(const std::string& previousScreen);

class IPostWateringSteps {
public:
    virtual ~IPostWateringSteps() = default;
    // Each popup continues the chain (CloseAndTriggerNextUnlock) when it closes.
    virtual void ShowStarPopup() = 0;
    virtual void ShowStoryPopup() = 0;
    // The Vor Adivi gain flies to its button; the chain goes on at once.
    virtual void UpdateDogTreat(int amount) = 0;
    // A fully grown plant: choose the next one.
    virtual void PlantSelectionFlowStart() = 0;
};

class ITutorialWateringSteps {
public:
    virtual ~ITutorialWateringSteps() = default;
    // During the first-time tutorial: the bar filled (in place of showing the watering pot).
    virtual void WateringBarFilled() = 0;
    // During the first-time tutorial: the finish button (in place of the growth).
    virtual void FinishPressed() = 0;
};

class PlantCloseUpUIManager final : public Platform::Engine::Component {
public:
    using SceneObjectFactory = Orvane::Tessary::DependencyInjection::SceneObjectFactory;

    static constexpr const char* SceneName = Orvane::Tessary::Kindness::CloseUpSceneName;
    static constexpr const char* RoomSceneName = "RoomScene";
    static constexpr const char* StringTable = "PlantCloseup";
    static constexpr const char* WateringTextKey = "PlantCloseupWatering";
    static constexpr const char* WateringFinishedTextKey = "PlantCloseupWateringFinished";
    // The bottom panel rises into view and sinks away.
    static constexpr double BottomPanelSlideSeconds = 0.35;
    // The first-time tutorial's hand: to x = -1 and back, three times.
    static constexpr float TutorialHandX = -1;
    static constexpr double TutorialHandLegSeconds = 1.5;
    static constexpr int TutorialHandSwings = 3;
    static constexpr double EnrichFadeSeconds = 0.5;
    // The can standing in for the pot during the gratitude activity: this far above the pot.
    static constexpr float CanOverPotHeight = 0.73f;

    // The first close-up started whose scene is still open; empty otherwise.
    static Platform::Engine::Ref<PlantCloseUpUIManager> instance;

    // The game manager, the object factory and the string tables, each when the context has one.
    void InjectDependencies(std::shared_ptr<Platform::DI::Container> container);

    bool IsWatering = false;
    bool IsEnrichedWater = false;
    WaterCanState TrackWaterCanStatus = WaterCanState::Pressable;
    float WaterCanYPosition = 6.6f;
    float WaterCanOriginalYPosition = 0;
    bool DebugState = true;
    // Until the game manager says otherwise (its game state's tutorial progress), the first-time
    // tutorial is finished.
    bool TutorialFinished = true;

    // --- scene references ---
    Platform::Engine::Ref<MoveWatercan> Watercan;
    Platform::Engine::Ref<LSystemPlantDisplayManager> PlantDisplay;
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> PotSprite;
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> PlantStatusIcon;
    Platform::Engine::Ref<Platform::Engine::UI::Image> PlantNameTextImage;
    Platform::Engine::Ref<Platform::Engine::UI::Image> PlantStatusTextImage;
    Platform::Engine::Ref<Platform::Engine::GameObject> UICanvas;
    Platform::Engine::Ref<Platform::Engine::GameObject> GameElements;
    Platform::Engine::Ref<Platform::Engine::GameObject> BackButton;
    Platform::Engine::Ref<Platform::Engine::GameObject> BackToKindnessButton;
    // The pots button: hidden while the bottom panel is up (it would lie under it, and a pot cannot
    // change while the plant is being watered), shown again when the panel closes.
    Platform::Engine::Ref<Platform::Engine::GameObject> PotButton;
    Platform::Engine::Ref<Platform::Engine::GameObject> DraggingHand;
    Platform::Engine::Ref<Platform::Engine::GameObject> DebugButton;

    // --- templates ---
    Platform::Engine::Template BottomPanelTemplate;
    Platform::Engine::Template FirstWateringPanelTemplate;
    Platform::Engine::Template SecondWateringPanelTemplate;
    Platform::Engine::Template EnrichedCanEffectTemplate;
    Platform::Engine::Template EnrichedPlantEffectTemplate;
    Platform::Engine::Template BlackPanelTemplate;
    Platform::Engine::Template KindnessActivityScreenTemplate;
    Platform::Engine::Template DogDialoguePanelTemplate;
    Platform::Engine::Template PotSelectionScreenTemplate;

    // What a growth may have unlocked (each flag is cleared when asked) and what shows it. Unset ones
    // are the game manager's.
    std::shared_ptr<IPlantCardUnlockController> CardUnlocks;
    std::shared_ptr<NPCLetterUnlockController> LetterUnlocks;
    std::shared_ptr<IDogTreatRewardController> TreatRewards;
    std::shared_ptr<IPostWateringSteps> FollowUps;
    // The first-time tutorial's steps; none outside the tutorial.
    std::shared_ptr<ITutorialWateringSteps> TutorialSteps;
    // The game manager's stack of screens; the close-up takes the last one when it starts.
    std::shared_ptr<PreviousScreenTracker> PreviousScreens;

    void Start() override;
    void OnDestroy() override;
    // The plant shows its own status, then the close-up opens into what the previous screen asks.
    void InitialiseUI();

    // The finish button's growth: the plant grows and is redrawn content, "WaterPlant" is recorded
    // (after the tutorial) and the follow-ups start. Returns whether the plant grew.
    bool GrowPlant();
    // One step of the follow-ups: the first of a new card stage, a new letter, new Vor Adivis and a
    // fully grown plant; nothing when there is none. Asks each flag at most until one is true.
    void TriggerUnlockIfAvailable();
    // A popup closed: the next step.
    void CloseAndTriggerNextUnlock();

#if TESSARY_DEV_TOOLS
    // The debug button: the plant turns thirsty (saved) and shows it.
    void Debug_SetStatusButtonPressed();
#endif

    // The start of the close-up after `previousScreen`: enriched pouring, the chooser, or nothing.
    CloseUpHandOff ApplyHandOff(const std::string& previousScreen);

    // --- the watering steps ---
    // A tap on the resting can: the bottom panel rises with the choice of water.
    void DisplayBottomUIPanel();
    void DisplayWateringButtonUI();
    // Normal water: the can is lifted and may be dragged to pour.
    void DisplaySecondWateringUI();
    void MoveWaterCanPositionToWatering();
    // Enriched water: the screen darkens and the kindness-activity chooser opens.
    void ShowEnrichWaterScreen();
    // The pouring panel's callbacks: a full bar shows the watering pot, the finish button grows.
    void ConnectPouringPanel(UpdateWateringProgressBar& bar, FinishWatering& finish);
    // The watering panel closes: the can rests and may be tapped again.
    void CloseBottomUIPanel();
    // Hides the plant's name, status and status icon (and the new-plant icon).
    void SetSceneReadyForWatering();
    // A new bottom panel on the interface canvas, rising into view (none when one is open).
    Platform::Engine::GameObject* CreateBottomPanel();

    // --- what the gratitude activity, the chooser and the tutorial call ---
    void StartGratitudeFlow();
    void MoveWaterCanToReplacePot();
    void OpenGratitudeInputUI();
    void SetWatercanBackgroundGlow(bool on);
    void OpenGratitudeBottomTutorialUI();
    void OpenGratitudeCommunityMessageUI();
    void FinishEnteringGratitudeMessage(const std::string& message);
    void EnrichWater();
    void FinishWithGratitude();
    void StartEnrichWatering();
    void StartEnrichWateringDirectly();
    void FinishEnrichWateringEffect();
    void ShowBackToKindnessActivityButton();
    void BackToKindnessButtonPressed();
    void DisplayKindnessActivityScreen();
    void CloseKindnessActivityScreen();
    void ShowBackButton();
    // A black panel fades in over the close-up, then the scene loads.
    void LoadSceneAnimation(const std::string& sceneName);

    // --- pot selection ---
    void PotSelectionButtonPressed();

    // --- run-time objects, for whoever needs to look ---
    Platform::Engine::GameObject* CurrentBottomPanel() const {
        return bottomPanel_.Get();
    }
    Platform::Engine::GameObject* FirstWateringPanel() const {
        return firstWateringPanel_.Get();
    }
    Platform::Engine::GameObject* SecondWateringPanel() const {
        return secondWateringPanel_.Get();
    }
    Platform::Engine::GameObject* KindnessActivityScreen() const {
        return kindnessScreen_.Get();
    }
    Platform::Engine::GameObject* EnrichedCanEffect() const {
        return enrichedCanEffect_.Get();
    }
    Platform::Engine::GameObject* EnrichedPlantEffect() const {
        return enrichedPlantEffect_.Get();
    }
    Platform::Engine::GameObject* BlackPanel() const {
        return blackPanel_.Get();
    }
    Platform::Engine::GameObject* PotSelectionScreen() const {
        return potSelectionScreen_.Get();
    }

private:
    Platform::Engine::GameObject* Make(const Platform::Engine::Template& original,
                                       Platform::Engine::GameObject* parent);
    Platform::Engine::GameObject* MakeBlackPanel(Platform::Core::Color colour);
    void ShowPlantTexts(bool shown);
    void SlideBottomPanel(Platform::Engine::GameObject& panel, bool in);
    void SwingTutorialHand();
    void SetActive(const Platform::Engine::Ref<Platform::Engine::GameObject>& object, bool active);
    std::string Localized(const char* key, const char* fallback) const;
    void OpenPotSelectionScreen();
    void PotSelectionClosed(Platform::Engine::GameObject& screen, Platform::Engine::GameObject& blackPanel);
    void FadeInWith(Platform::Engine::GameObject* blackPanel, Platform::Engine::GameObject& over);

    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<SceneObjectFactory> factory_;
    std::shared_ptr<Platform::Localization::StringTables> strings_;
    Platform::Engine::Ref<Platform::Engine::GameObject> bottomPanel_;
    Platform::Engine::Ref<Platform::Engine::GameObject> firstWateringPanel_;
    Platform::Engine::Ref<Platform::Engine::GameObject> secondWateringPanel_;
    Platform::Engine::Ref<Platform::Engine::GameObject> enrichedCanEffect_;
    Platform::Engine::Ref<Platform::Engine::GameObject> enrichedPlantEffect_;
    Platform::Engine::Ref<Platform::Engine::GameObject> blackPanel_;
    Platform::Engine::Ref<Platform::Engine::GameObject> kindnessScreen_;
    Platform::Engine::Ref<Platform::Engine::GameObject> potSelectionScreen_;
    Platform::Tween::TweenHandle handTween_;
};
