#include "game/Bootstrap/Runner.h"

#include "game/Analytics/Events/FTUE.h"
#include "game/Analytics/IService.h"
#include "game/Bootstrap/LetterFromDevsController.h"
#include "game/Bootstrap/PrivacyPolicyController.h"
#include "game/Bootstrap/Tasks.h"
#include "game/Config/IContainer.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameManager.h"
#include "game/Navigation/ISceneTransition.h"
#include "game/PlayerState/IExperiments.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/ISaveSystem.h"
#include "game/Telemetry/IBackend.h"
#include "game/Util/ITimeSource.h"
#include "platform/Assets/AssetSystem.h"
#include "platform/Async/Scheduler.h"
#include "platform/DI/Container.h"
#include "platform/Engine/UI/Selectable.h"

namespace Orvane::Tessary::Bootstrap {

using LoadState = SaveSystem::ISaveSystem::LoadState;

void Runner::InjectDependencies(std::shared_ptr<Telemetry::IBackend> telemetry,
                                std::shared_ptr<Analytics::IService> analytics,
                                std::shared_ptr<SaveSystem::ISaveSystem> saveSystem,
                                std::shared_ptr<Navigation::ISceneTransition> sceneTransition,
                                std::shared_ptr<GameManager> gameManager,
                                std::shared_ptr<Platform::DI::Container> container) {
    telemetry_ = std::move(telemetry);
    analytics_ = std::move(analytics);
    saveSystem_ = std::move(saveSystem);
    sceneTransition_ = std::move(sceneTransition);
    gameManager_ = std::move(gameManager);
    gameManagerAlive_ = gameManager_.get();
    container_ = container;
}

void Runner::Start() {
    sceneTransition_->StartFadeIn();
    RunSequence().Forget();
}

std::optional<std::string> Runner::WaitingForPlayer() const {
    if (LetterScreen())
        return std::string(LetterWait);
    if (PrivacyScreen())
        return std::string(PrivacyWait);
    return std::nullopt;
}

LetterFromDevsController* Runner::LetterScreen() const {
    auto* task = static_cast<Task::LetterFromDevs*>(letterTask_.get());
    return task && task->Progress() < 1 ? task->Screen() : nullptr;
}

PrivacyPolicyController* Runner::PrivacyScreen() const {
    auto* task = static_cast<Task::PrivacyPolicy*>(privacyTask_.get());
    return task && task->Progress() < 1 ? task->Screen() : nullptr;
}

template <typename T, typename... A>
std::shared_ptr<T> Runner::StartTask(A&&... args) {
    auto container = container_.lock();
    if (!container)
        throw std::logic_error("Bootstrap.Runner: its container is gone");
    auto task = container->Instantiate<T>(std::forward<A>(args)...);
    tasks_.push_back(task);
    currentlyAwaiting_.push_back(task->Run());
    return task;
}

void Runner::ShowBar(float value) {
    if (loadingBar)
        loadingBar->SetValue(value);
}

Platform::Async::Task<void> Runner::WaitForGroup() {
    Platform::Engine::Ref<Runner> self(this);
    // The list keeps the group while it runs: CurrentlyAwaiting tells what is being waited for.
    auto group = currentlyAwaiting_;
    const auto count = static_cast<uint32_t>(group.size());
    co_await Platform::Async::WhenAll(std::move(group));
    if (!self)
        co_return;
    doneTasks_ += count;
    if (static_cast<float>(doneTasks_) > TotalTasks) {
        telemetry_->AddBreadCrumb("more done tasks than total tasks " + std::to_string(doneTasks_) + "!",
                                  std::string(TelemetryCategory), Telemetry::LogLevel::Warning);
        ShowBar(1);
    } else {
        ShowBar(static_cast<float>(doneTasks_) / TotalTasks);
    }
    currentlyAwaiting_.clear();
}

Platform::Async::Task<void> Runner::RunSequence() {
    // Every wait may outlive the scene: after each, the runner may be gone.
    Platform::Engine::Ref<Runner> self(this);
    currentlyAwaiting_.clear();
    doneTasks_ = 0;
    ShowBar(0);

    // Group 1: the save system's load. One that has failed, at once or later (the save of migrated
    // data), leaves the screen to the save system's error display.
    StartTask<Task::SaveSystemLoad>();
    if (saveSystem_->LocalLoadState() == LoadState::Failed) {
        stopped_ = true;
        co_return;
    }
    auto stopsHere = [&] { return !self; };
    try {
        co_await WaitForGroup();
    } catch (...) {
        if (self)
            stopped_ = true;
        throw;
    }
    if (stopsHere())
        co_return;
    if (saveSystem_->LocalLoadState() == LoadState::Failed) {
        stopped_ = true;
        co_return;
    }

    // Groups 2 to 5; a task's exception ends the sequence here.
    try {
        letterTask_ = StartTask<Task::LetterFromDevs>(letterFromDevsController);
        co_await WaitForGroup();
        if (stopsHere())
            co_return;
        privacyTask_ = StartTask<Task::PrivacyPolicy>(privacyPolicyController);
        co_await WaitForGroup();
        if (stopsHere())
            co_return;
        StartTask<Task::AccountLogin>();
        StartTask<Task::AssetCatalogueLoad>();
        co_await WaitForGroup();
        if (stopsHere())
            co_return;
        StartTask<Task::ExperimentsLoad>(experimentTimeout);
        auto container = container_.lock();
        if (!container)
            co_return;
        currentlyAwaiting_.push_back(container->Resolve<Config::IContainer>()->Initialize());
        container.reset();
        co_await WaitForGroup();
        if (stopsHere())
            co_return;
    } catch (...) {
        if (self)
            stopped_ = true;
        throw;
    }

    ShowBar(1);
    if (!gameManagerAlive_)
        co_return;
    finished_ = true;
    auto& state = gameManager_->GameState();
    // A start-up quicker than the cover's first uncovering would have its load dropped (a request made
    // while the cover fades is ignored) and stay on this scene for good: the load takes the cover over.
    sceneTransition_->CancelExistingFade();
    if (state.CurrentTutorialState == TutorialState::TutorialFinished) {
        sceneTransition_->LoadScene(existingPlayerNextScene);
    } else {
        analytics_->Record(Analytics::Events::FTUE::NewTutorialStarted(state.SaveFileUpgraded));
        sceneTransition_->LoadScene(newPlayerNextScene);
    }
}

} // namespace Orvane::Tessary::Bootstrap
