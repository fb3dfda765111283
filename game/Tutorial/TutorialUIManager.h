#pragma once
// TutorialUIManager: the tutorial scene's installer and view. It binds TutorialUIController::Factory
// in the scene's context, keeps the first one started in `instance`, makes its controller when it
// starts and shows each step from the templates it holds (the room, the bottom panel, the watering
// object, the black panel, the reward dialogue and the naming screen); each step then sends
// "NewTutorialStepReached" with the step's name. Step 20 ends the tutorial and loads "RoomScene".

#include "game/Tutorial/ITutorialView.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Tween/Runner.h"

#include <functional>
#include <memory>

class GameManager;
class TutorialBottomUIManager;
class TutorialUIController;
namespace Platform::Engine {
class GameObject;
}
namespace Orvane::Tessary::Analytics {
class IService;
}
namespace Orvane::Tessary::Navigation {
class ISceneTransition;
}
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}

class TutorialUIManager final : public Platform::Engine::ComponentInstaller, public ITutorialView {
public:
    static constexpr const char* SceneName = "TutorialScene";
    static constexpr const char* RoomSceneName = "RoomScene";
    static constexpr float PulseScale = 1.1f;
    static constexpr double PulseSeconds = 0.1;

    static Platform::Engine::Ref<TutorialUIManager> instance;

    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(std::shared_ptr<Platform::DI::Container> container);

    // --- templates ---
    Platform::Engine::Template TutorialRoomTemplate;
    Platform::Engine::Template BottomPanelTemplate;
    Platform::Engine::Template WateringObjectTemplate;
    Platform::Engine::Template BlackPanelTemplate;
    Platform::Engine::Template RewardDialogueTemplate;
    Platform::Engine::Template NamingScreenTemplate;
    // --- scene references ---
    Platform::Engine::Ref<Platform::Engine::GameObject> UICanvas;
    Platform::Engine::Ref<Platform::Engine::GameObject> BackgroundPanel;
    // --- what the steps made ---
    Platform::Engine::Ref<Platform::Engine::GameObject> TutorialRoomScene;
    Platform::Engine::Ref<Platform::Engine::GameObject> TutorialBottomUIPanel;
    Platform::Engine::Ref<TutorialBottomUIManager> bottomUiManager;
    Platform::Engine::Ref<Platform::Engine::GameObject> TutorialWateringObject;
    Platform::Engine::Ref<Platform::Engine::GameObject> BlackPanelObject;
    Platform::Engine::Ref<Platform::Engine::GameObject> NamingScreen;

    std::shared_ptr<TutorialUIController> UIController;

    void DisplayTutorialStepElement(int step) override;
    void DisplayTutorialInitialView() override {}

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Engine::GameObject* Make(const Platform::Engine::Template& original,
                                       Platform::Engine::GameObject* parent);
    void RunStep(int step);
    void LogTutorialAnalytics(int step);
    void MakeRoom();
    void RoomStep(int step);
    void WateringStep(int step);
    void MakeBottomPanelUnder(Platform::Engine::GameObject* owner, bool always);
    void DestroyBottomPanel();
    void Dialogue(int step);
    void BlackFade(std::function<void()> whenBlack);
    void SetTutorialState(int state);
    void EmotionalNamingFinished();
    void ShowNewCardImage();
    void EndTutorial();

    std::shared_ptr<Platform::DI::Container> container_;
    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    std::shared_ptr<Orvane::Tessary::Analytics::IService> analytics_;
    std::shared_ptr<Orvane::Tessary::Navigation::ISceneTransition> transition_;
    Platform::Subscription namingEnd_;
    Platform::Tween::TweenHandle pulse_;
};
