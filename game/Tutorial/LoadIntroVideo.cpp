#include "game/Tutorial/LoadIntroVideo.h"

#include "game/Hub/GameManager.h"
#include "game/Navigation/ISceneTransition.h"
#include "game/PlayerState/IExperiments.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/Telemetry/IBackend.h"
#include "game/Tutorial/TutorialMainRoomManager.h"
#include "game/Tutorial/TutorialSteps.h"
#include "game/Util/Log.h"
#include "game/Util/MetricsLog.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Media/PlayableDirector.h"
#include "platform/Media/VideoPlayer.h"

#include <stdexcept>
#include <string>

void LeaveIntroForTutorial(GameManager* gameManager,
                           Orvane::Tessary::Navigation::ISceneTransition* transition) {
    if (gameManager && gameManager->GameStateData)
        gameManager->GameStateData->SetGameStateValue("CurrentTutorialState",
                                                      TutorialState::TutorialIntroPlayed);
    if (transition)
        transition->LoadScene(LoadIntroVideo::TutorialSceneName);
    else
        Platform::Engine::Application::Current().Scenes().LoadScene(LoadIntroVideo::TutorialSceneName);
}

void LoadIntroVideo::InjectDependencies(
    Platform::DI::Optional<GameManager> gameManager,
    Platform::DI::Optional<Orvane::Tessary::PlayerState::IExperiments> experiments,
    Platform::DI::Optional<Orvane::Tessary::Navigation::ISceneTransition> transition,
    Platform::DI::Optional<Orvane::Tessary::Telemetry::IBackend> telemetry) {
    gameManager_ = std::move(gameManager);
    experiments_ = std::move(experiments);
    transition_ = std::move(transition);
    telemetry_ = std::move(telemetry);
}

void LoadIntroVideo::Start() {
    if (auto* skip = skipButton.Get())
        skip->SetActive(false);
    PlayIntroduction(experiments_ ? experiments_->GroupForVariable(ExperimentName) : 0);
}

void LoadIntroVideo::PlayIntroduction(uint32_t group) {
    if (group == 1) {
        if (auto* container = introVideoContainer.Get())
            container->SetActive(true);
        auto* player = introVideoPlayer.Get();
        if (player)
            player->Play();
        Platform::Engine::Ref<Platform::Engine::GameObject> transition = introCompleteTransition;
        videoWait_ = TutorialDelayedCall(App().Tweens(), player ? player->Length() : 0, [transition] {
            if (auto* o = transition.Get())
                o->SetActive(true);
        });
    } else if (group == 0) {
        if (auto* timeline = introAnimationHandler.Get())
            timeline->Play();
        if (auto* container = introVideoContainer.Get())
            container->SetActive(false);
    } else {
        const std::string message =
            "Unknown " + std::string(ExperimentShortName) + " experiment group: " + std::to_string(group);
        if (telemetry_)
            telemetry_->AddBreadCrumb(message, std::nullopt, Orvane::Tessary::Telemetry::LogLevel::Info);
        throw std::out_of_range(message);
    }
}

void LoadIntroVideo::OnPointerClick(Platform::Engine::UI::PointerEventData&) {
    ShowSkipButton();
}

void LoadIntroVideo::ShowSkipButton() {
    if (auto* skip = skipButton.Get())
        skip->SetActive(true);
}

void LoadIntroVideo::Skip() {
    if (left_)
        return;
    left_ = true;
    videoWait_.Kill();
    if (auto* timeline = introAnimationHandler.Get())
        timeline->Pause();
    LeaveIntroForTutorial(gameManager_.get(), transition_.get());
}

void TransitionFromIntroVideoToTutorial::InjectDependencies(
    Platform::DI::Optional<GameManager> gameManager,
    Platform::DI::Optional<Orvane::Tessary::Navigation::ISceneTransition> transition) {
    gameManager_ = std::move(gameManager);
    transition_ = std::move(transition);
}

void TransitionFromIntroVideoToTutorial::OnEnable() {
    if (done_)
        return;
    done_ = true;
    if (gameManager_ && gameManager_->GameStateData)
        gameManager_->GameStateData->SetGameStateValue("CurrentTutorialState",
                                                       TutorialState::TutorialIntroPlayed);
    MetricsLog::Event(Tutorial::StepReachedEvent, {{Tutorial::StepNameKey, std::string("IntroVideoPlayed")}});
    if (transition_)
        transition_->LoadScene(LoadIntroVideo::TutorialSceneName);
    else
        App().Scenes().LoadScene(LoadIntroVideo::TutorialSceneName);
}
