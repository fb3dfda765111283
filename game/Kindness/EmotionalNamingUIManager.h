#pragma once
// EmotionalNamingUIManager: the controller of the naming screen ("EmotionalNaming"). From the chooser
// it runs the activity: a category, then a word (or one of the player's own), poured into the jar,
// then back to the close-up for enriched watering. From the room ("RoomScene" on the previous-screen
// stack) it only shows the jar with its bottom panel. A full jar on arrival offers a new jar first.
// It fills the category grid only once the jar model exists; its close button works before that.
// Inside the first-time tutorial (KeepToTheExercise) the exercise only goes forward: no close button,
// on the screen or on a panel it opens, leads out of it, so a full jar offers only its new jar.
// The first one created in a scene is `instance`.

#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <memory>
#include <optional>
#include <string>

struct EmotionWord;
class IKindnessHost;
namespace Platform::Engine::UI {
class Text;
}
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Orvane::Tessary::Telemetry {
class IBackend;
}

class EmotionalNamingUIManager final : public Platform::Engine::Component {
public:
    static constexpr const char* SceneName = "EmotionalNaming";
    static constexpr const char* RoomScene = "RoomScene";
    static constexpr const char* PouredScreen = "EmotionalNamingWordSelectionScene";
    static constexpr const char* ClosedScreen = "EmotionalNamingCategorySelectionScene";
    static constexpr const char* MissingComponentError =
        "Emotional Naming: Category button missing component";
    static constexpr double PanelSlideSeconds = 0.35;
    static constexpr double WhiteFadeSeconds = 1.5;
    static constexpr double ModelPollSeconds = 0.5;

    static Platform::Engine::Ref<EmotionalNamingUIManager> instance;

    std::string CurrentCategoryText;
    std::shared_ptr<EmotionWord> CurrentWordSelected;

    // --- what it shows and hides ---
    Platform::Engine::Ref<Platform::Engine::GameObject> InterfaceCanvas;
    Platform::Engine::Ref<Platform::Engine::GameObject> Title;
    Platform::Engine::Ref<Platform::Engine::GameObject> CategoryPanel;
    Platform::Engine::Ref<Platform::Engine::GameObject> CategoryGrid;
    Platform::Engine::Ref<Platform::Engine::GameObject> BottomDialogueTitle;
    Platform::Engine::Ref<Platform::Engine::GameObject> Bowl;
    Platform::Engine::Ref<Platform::Engine::GameObject> JarControls;
    Platform::Engine::Ref<Platform::Engine::UI::Text> WordLabel;
    // --- what it creates ---
    Platform::Engine::Template CategoryButtonTemplate;
    Platform::Engine::Template GridSpacer;
    Platform::Engine::Template RelatedWordsPanel;
    Platform::Engine::Template CustomWordDialogue;
    Platform::Engine::Template StartWateringPanel;
    Platform::Engine::Template JarViewerBottomPanel;
    Platform::Engine::Template ResetJarButtonPanel;
    Platform::Engine::Template ResetJarBottomPanel;
    Platform::Engine::Template WhitePanel;

    void InjectDependencies(std::shared_ptr<Platform::DI::Container> container,
                            std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
                            Platform::DI::Optional<Orvane::Tessary::Telemetry::IBackend> telemetry);

    bool InJarViewerMode() const { return lastScreen_ == RoomScene; }
    // From now on nothing leads out of the exercise: the close buttons shown go, later panels come
    // without theirs, and ReturnToKindnessActivities is refused.
    void KeepToTheExercise();
    bool KeepsToTheExercise() const { return keepToTheExercise_; }
    bool Opened() const { return opened_; }

    void CategoryButtonPressed(const std::string& label);
    // The related-word panel goes back to the categories: the category panel, hidden while the words
    // panel is up (it would lie live and half-drawn under it), shows again.
    void RelatedWordsClosing();
    void EmotionalWordSelected(const std::string& wordText);
    void FillJarButtonPressed();
    void FillJarBackButtonPressed();
    void CloseButtonPressed() { ReturnToKindnessActivities(); }
    void ReturnToKindnessActivities();
    void SwitchToPlantCloseUp();
    void DisplayStartWateringPanel();
    void DisplayEnterCustomWordDialogue();
    // Throws CustomWordError when the word cannot be added.
    void AddWordAndDisplayRelatedwordPanel(const std::string& wordText);
    void DisplayResetJarButton();
    void DisplayResetJarBottomPanel();
    void DisplayResetJarScreen();
    void ResetJarCloseButtonAction();

    Platform::Engine::GameObject* RelatedWords() const { return relatedWords_.Get(); }
    Platform::Engine::GameObject* CustomWordDialogueObject() const { return customWord_.Get(); }
    Platform::Engine::GameObject* StartWateringPanelObject() const { return startWatering_.Get(); }
    Platform::Engine::GameObject* ResetJarButtonObject() const { return resetButton_.Get(); }
    Platform::Engine::GameObject* ResetJarBottomPanelObject() const { return resetBottom_.Get(); }
    Platform::Engine::GameObject* JarViewerBottomPanelObject() const { return jarViewer_.Get(); }
    IKindnessHost* Host() const { return host_.get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Open();
    void FillCategoryGrid();
    void ClearCategoryGrid();
    Platform::Engine::GameObject* Create(const Platform::Engine::Template& screen);
    static void SetShown(const Platform::Engine::Ref<Platform::Engine::GameObject>& object, bool shown);
    // Hides the ways out of the exercise that are shown now.
    void HideWaysOut();

    std::shared_ptr<IKindnessHost> host_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    std::shared_ptr<Orvane::Tessary::Telemetry::IBackend> telemetry_;
    std::string lastScreen_;
    bool opened_ = false;
    bool keepToTheExercise_ = false;
    double pollIn_ = 0;
    // Seconds until the category grid comes back after a new jar; none while not waiting.
    std::optional<double> gridIn_;
    Platform::Engine::Ref<Platform::Engine::GameObject> relatedWords_, customWord_, startWatering_,
        resetButton_, resetBottom_, jarViewer_, whitePanel_;
};
