#pragma once
// The intro scene "IntroVideo".
//   LoadIntroVideo  when it first runs, the player's group of "E23_5_MP4ForIntroVideo" picks the
//                   introduction: 1 the film (after the clip's length the transition object is
//                   switched on), 0 the timeline (whose end marker switches it on); any other group
//                   leaves a breadcrumb and throws std::out_of_range. A tap on the screen shows the
//                   skip button; skipping saves TutorialIntroPlayed and loads "TutorialScene".
//   TransitionFromIntroVideoToTutorial  switched on: saves TutorialIntroPlayed, sends
//                   "NewTutorialStepReached" ("StepName" "IntroVideoPlayed") and loads
//                   "TutorialScene"; once

#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/UI/EventSystem.h"
#include "platform/Tween/Runner.h"

#include <cstdint>
#include <memory>

class GameManager;
namespace Platform::Engine {
class GameObject;
}
namespace Platform::Media {
class PlayableDirector;
class VideoPlayer;
} // namespace Platform::Media
namespace Orvane::Tessary::PlayerState {
class IExperiments;
}
namespace Orvane::Tessary::Navigation {
class ISceneTransition;
}
namespace Orvane::Tessary::Telemetry {
class IBackend;
}

class TransitionFromIntroVideoToTutorial;

// Saves TutorialIntroPlayed in the game manager's state and moves to the tutorial scene.
void LeaveIntroForTutorial(GameManager* gameManager,
                           Orvane::Tessary::Navigation::ISceneTransition* transition);

class LoadIntroVideo final : public Platform::Engine::Component,
                             public Platform::Engine::UI::IPointerClickHandler {
public:
    static constexpr const char* ExperimentName = "E23_5_MP4ForIntroVideo";
    static constexpr const char* ExperimentShortName = "MP4ForIntroVideo";
    static constexpr const char* TutorialSceneName = "TutorialScene";

    Platform::Engine::Ref<Platform::Media::PlayableDirector> introAnimationHandler;
    Platform::Engine::Ref<Platform::Engine::GameObject> introVideoContainer;
    Platform::Engine::Ref<Platform::Media::VideoPlayer> introVideoPlayer;
    Platform::Engine::Ref<Platform::Engine::GameObject> skipButton;
    Platform::Engine::Ref<Platform::Engine::GameObject> introCompleteTransition;

    void InjectDependencies(Platform::DI::Optional<GameManager> gameManager,
                            Platform::DI::Optional<Orvane::Tessary::PlayerState::IExperiments> experiments,
                            Platform::DI::Optional<Orvane::Tessary::Navigation::ISceneTransition> transition,
                            Platform::DI::Optional<Orvane::Tessary::Telemetry::IBackend> telemetry);

    // The introduction of the group (Start plays the player's): 1 the film, 0 the timeline; any other
    // leaves the breadcrumb and throws std::out_of_range.
    void PlayIntroduction(uint32_t group);
    // A tap on the video screen.
    void OnPointerClick(Platform::Engine::UI::PointerEventData& e) override;
    void ShowSkipButton();
    void Skip();

protected:
    void Start() override;
    void OnDestroy() override { videoWait_.Kill(); }

private:
    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Orvane::Tessary::PlayerState::IExperiments> experiments_;
    std::shared_ptr<Orvane::Tessary::Navigation::ISceneTransition> transition_;
    std::shared_ptr<Orvane::Tessary::Telemetry::IBackend> telemetry_;
    Platform::Tween::TweenHandle videoWait_;
    bool left_ = false;
};

class TransitionFromIntroVideoToTutorial final : public Platform::Engine::Component {
public:
    void InjectDependencies(Platform::DI::Optional<GameManager> gameManager,
                            Platform::DI::Optional<Orvane::Tessary::Navigation::ISceneTransition> transition);

protected:
    void OnEnable() override;

private:
    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Orvane::Tessary::Navigation::ISceneTransition> transition_;
    bool done_ = false;
};
