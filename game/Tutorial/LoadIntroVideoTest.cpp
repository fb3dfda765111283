#include "game/Tutorial/LoadIntroVideo.h"

#include "game/Hub/GameManager.h"
#include "game/Navigation/ISceneTransition.h"
#include "game/PlayerState/FixedExperimentGroups.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/Telemetry/RecordingBackend.h"
#include "game/Tutorial/TutorialScenes.h"
#include "game/Util/MetricsLog.h"
#include "game/Util/RecordingMetricsSink.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneTestSupport.h"
#include "platform/Media/PlayableDirector.h"
#include "platform/Media/VideoPlayer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Platform::Engine::GameObject;

class RecordingTransition final : public Orvane::Tessary::Navigation::ISceneTransition {
public:
    std::optional<std::string> PreviousSceneName() const override { return std::nullopt; }
    void LoadScene(const std::string& sceneName, Orvane::Tessary::Navigation::ExtraBindings) override {
        loaded.push_back(sceneName);
    }
    void LoadPreviousScene() override {}
    void StartFadeIn() override {}
    void StartFadeOut() override {}
    Platform::Async::Task<void> AsyncStartFadeIn() override { co_return; }
    Platform::Async::Task<void> AsyncStartFadeOut() override { co_return; }
    void SetScreenOpaque() override {}
    void SetScreenTransparent() override {}
    void CancelExistingFade() override {}
    std::vector<std::string> loaded;
};

// The shipped intro scene with a game manager whose state starts at `start`, a recording scene
// transition and the intro group the test picks.
class IntroScene : public Platform::Engine::Testing::SceneTest {
protected:
    void Open(uint32_t group, TutorialState start) {
        SaveAndLoadData::SetDataFolderProvider([dir = dir_] { return dir; });
        std::filesystem::create_directories(dir_);
        experiments->group = group;
        gameManager.GameStateData = std::make_shared<GameStateNew>();
        gameManager.GameStateData->CurrentTutorialState = start;
        MetricsLog::SetSink(metrics);
        MetricsLog::SetSessionCounter([]() -> std::optional<int32_t> { return 1; });
        LoadScene(
            [this](Platform::Engine::Scene& scene) {
                Tutorial::BuildIntroVideoScene(scene);
                for (GameObject* o : scene.RootObjects())
                    if (auto* context = o->GetComponent<Platform::Engine::SceneContext>())
                        context->PlainInstallers.push_back(std::make_shared<Bindings>(*this));
            },
            1.0 / 60);
        for (GameObject* o : app_->Scenes().ActiveScene()->RootObjects())
            if (auto* found = o->GetComponentInChildren<LoadIntroVideo>(true))
                intro = found;
    }
    void TearDown() override {
        MetricsLog::SetSink(nullptr);
        MetricsLog::SetSessionCounter(nullptr);
        SceneTest::TearDown();
        SaveAndLoadData::SetDataFolderProvider(nullptr);
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60)
            app_->Tick(1.0 / 60);
    }
    std::vector<std::string> IntroEvents() const {
        std::vector<std::string> names;
        for (const auto& e : metrics->events)
            if (e.name == "NewTutorialStepReached")
                names.push_back(std::get<std::string>(*e.params.Find("StepName")));
        return names;
    }

    class Bindings final : public Platform::DI::Installer {
    public:
        explicit Bindings(IntroScene& test) : test_(test) {}
        void InstallBindings(Platform::DI::Container& c) override {
            c.Bind<GameManager>().FromInstance(Platform::Engine::NonOwning(test_.gameManager));
            c.Bind<Orvane::Tessary::PlayerState::IExperiments>().FromInstance(test_.experiments);
            c.Bind<Orvane::Tessary::Navigation::ISceneTransition>().FromInstance(test_.transition);
            c.Bind<Orvane::Tessary::Telemetry::IBackend>().FromInstance(test_.telemetry);
        }

    private:
        IntroScene& test_;
    };

    GameManager gameManager;
    std::shared_ptr<Orvane::Tessary::PlayerState::Testing::FixedExperimentGroups> experiments =
        std::make_shared<Orvane::Tessary::PlayerState::Testing::FixedExperimentGroups>();
    std::shared_ptr<RecordingTransition> transition = std::make_shared<RecordingTransition>();
    std::shared_ptr<Orvane::Tessary::Telemetry::RecordingBackend> telemetry =
        std::make_shared<Orvane::Tessary::Telemetry::RecordingBackend>();
    std::shared_ptr<RecordingMetricsSink> metrics = std::make_shared<RecordingMetricsSink>();
    LoadIntroVideo* intro = nullptr;
};

TEST_F(IntroScene, TheTimelineEndsTheIntroOnceAndTheTutorialFollows) {
    Open(0, TutorialState::TutorialStart);
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->introAnimationHandler->IsPlaying());
    EXPECT_FALSE(intro->introVideoContainer->ActiveSelf());
    EXPECT_TRUE(transition->loaded.empty());
    Run(Tutorial::IntroTimelineSeconds + 0.5);
    EXPECT_EQ(transition->loaded, std::vector<std::string>{"TutorialScene"});
    EXPECT_EQ(IntroEvents(), std::vector<std::string>{"IntroVideoPlayed"});
    EXPECT_EQ(SaveAndLoadData::LoadGameState().CurrentTutorialState, TutorialState::TutorialIntroPlayed);
}

TEST_F(IntroScene, TheFilmEndsTheIntroAfterItsLength) {
    Open(1, TutorialState::TutorialStart);
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->introVideoContainer->ActiveSelf());
    const double length = intro->introVideoPlayer->Length();
    ASSERT_GT(length, 0);
    Run(length - 1);
    EXPECT_TRUE(transition->loaded.empty());
    Run(1.5);
    EXPECT_EQ(transition->loaded, std::vector<std::string>{"TutorialScene"});
}

// A player who quit after the card step sees the intro again: skipping it leaves state 1, so the
// tutorial starts over at step 2.
TEST_F(IntroScene, ATapShowsSkipAndSkippingSavesTheIntroPlayedStateWithoutTheIntrosEvent) {
    Open(0, TutorialState::TutorialWateringFinished);
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->skipButton->ActiveSelf());
    Platform::Engine::UI::PointerEventData tap;
    intro->OnPointerClick(tap);
    EXPECT_TRUE(intro->skipButton->ActiveSelf());
    intro->Skip();
    intro->Skip();
    Run(Tutorial::IntroTimelineSeconds + 0.5);
    EXPECT_EQ(transition->loaded, std::vector<std::string>{"TutorialScene"});
    EXPECT_EQ(SaveAndLoadData::LoadGameState().CurrentTutorialState, TutorialState::TutorialIntroPlayed);
    EXPECT_TRUE(IntroEvents().empty());
}

TEST_F(IntroScene, AnUnknownGroupLeavesItsBreadcrumbAndIsOutOfRange) {
    Open(0, TutorialState::TutorialStart);
    ASSERT_NE(intro, nullptr);
    EXPECT_THROW(intro->PlayIntroduction(3), std::out_of_range);
    ASSERT_FALSE(telemetry->breadCrumbs.empty());
    EXPECT_EQ(telemetry->breadCrumbs.back().message, "Unknown MP4ForIntroVideo experiment group: 3");
    EXPECT_EQ(telemetry->breadCrumbs.back().category, std::nullopt);
    EXPECT_EQ(telemetry->breadCrumbs.back().level, Orvane::Tessary::Telemetry::LogLevel::Info);
}

} // namespace
