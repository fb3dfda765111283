#include "game/CameraService/CameraService.h"

#include "game/CameraService/CameraTarget.h"
#include "game/Dialogue/Commands/CameraController.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/SceneTestSupport.h"
#include "platform/Engine/Template.h"
#include "platform/Engine/VirtualCamera.h"
#include "platform/Yarn/Compiler.h"
#include "platform/Yarn/DialogueRunner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::CameraService {
namespace {

namespace Engine = Platform::Engine;
using Platform::Core::Console;

constexpr double Frame = 0.1;

// A scene with the main camera and its brain, the primary virtual camera and targets "plot" and "shop".
class CameraFocus : public Engine::Testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        LoadScene(
            [](Engine::Scene& s) {
                auto& main = s.CreateGameObject("Main Camera");
                main.SetTag(Engine::Camera::MainCameraTag);
                main.AddComponent<Engine::Camera>();
                main.AddComponent<Engine::CameraBrain>();
                auto& primary = s.CreateGameObject("Primary").AddComponent<Engine::VirtualCamera>();
                primary.SetPriority(CameraService::Focused);
                std::vector<Engine::Ref<CameraTarget>> targets;
                float x = 10;
                for (const char* key : {"plot", "shop"}) {
                    auto& o = s.CreateGameObject(key);
                    o.GetTransform().SetPosition({x, 0, -10});
                    x += 10;
                    o.AddComponent<Engine::VirtualCamera>().SetPriority(CameraService::Unfocused);
                    auto& target = o.AddComponent<CameraTarget>();
                    target.key = key;
                    targets.emplace_back(&target);
                }
                auto& context = s.CreateGameObject("SceneContext").AddComponent<Engine::SceneContext>();
                auto& service = context.AddInstaller<CameraService>();
                service.primaryVirtualCamera = &primary;
                service.secondaryVirtualCameras = targets;
            },
            Frame);
        service_ = app_->Scenes().ActiveScene()->Container()->Resolve<ICameraService>();
        subs_ += service_->StartedFocus().Add([this] { events_.push_back("focus"); });
        subs_ += service_->StartedResetToPrimary().Add([this] { events_.push_back("reset"); });
        subs_ +=
            service_->StartedBlend().Add([this](const std::string& k) { events_.push_back("blend " + k); });
        subs_ += service_->FinishedBlend().Add([this](const std::string& k) {
            events_.push_back("finished " + k);
            brainBlendingAtFinish_ = Brain().IsBlending();
        });
    }
    void TearDown() override {
        subs_.Clear();
        service_.reset();
        SceneTest::TearDown();
    }
    Engine::VirtualCamera& Camera(const std::string& name) {
        return *Object(name).GetComponent<Engine::VirtualCamera>();
    }
    Engine::CameraBrain& Brain() { return *Object("Main Camera").GetComponent<Engine::CameraBrain>(); }
    // Frames until the blend has finished (at most `limit`); how many it took.
    int FramesUntilFinished(int limit = 100) {
        for (int i = 1; i <= limit; ++i) {
            app_->Tick(Frame);
            if (!events_.empty() && events_.back().starts_with("finished"))
                return i;
        }
        return -1;
    }

    std::shared_ptr<ICameraService> service_;
    Platform::SubscriptionBag subs_;
    std::vector<std::string> events_;
    bool brainBlendingAtFinish_ = true;
};

TEST_F(CameraFocus, FocusRaisesTheKeysCameraAndFinishesAfterTheBrainsBlend) {
    service_->FocusOnVirtualCamera("plot");
    EXPECT_EQ(events_, (std::vector<std::string>{"focus", "blend plot"}));
    EXPECT_EQ(Camera("Primary").Priority(), CameraService::Unfocused);
    EXPECT_EQ(Camera("plot").Priority(), CameraService::Focused);
    EXPECT_EQ(Camera("shop").Priority(), CameraService::Unfocused);

    int frames = FramesUntilFinished();
    EXPECT_EQ(events_.back(), "finished plot");
    EXPECT_FALSE(brainBlendingAtFinish_);
    EXPECT_GE(frames, 20) << "the brain blends for its default 2 s";
    EXPECT_LE(frames, 23);
    EXPECT_EQ(Brain().ActiveVirtualCamera(), &Camera("plot"));
    EXPECT_FALSE(static_cast<CameraService&>(*service_).IsWatchingBlend());
}

TEST_F(CameraFocus, ASecondFocusWithoutResetDoesNothing) {
    service_->FocusOnVirtualCamera("plot");
    events_.clear();
    service_->FocusOnVirtualCamera("shop");
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(Camera("shop").Priority(), CameraService::Unfocused);
    EXPECT_EQ(static_cast<CameraService&>(*service_).CurrentFocusedCamera(), &Camera("plot"));
}

TEST_F(CameraFocus, ResetBringsThePrimaryBackAndWatchesThatBlend) {
    service_->FocusOnVirtualCamera("plot");
    ASSERT_GT(FramesUntilFinished(), 0);
    events_.clear();
    service_->ResetToPrimary();
    EXPECT_EQ(events_, (std::vector<std::string>{"reset", "blend primary"}));
    EXPECT_EQ(Camera("Primary").Priority(), CameraService::Focused);
    EXPECT_EQ(Camera("plot").Priority(), CameraService::Unfocused);
    EXPECT_GT(FramesUntilFinished(), 0);
    EXPECT_EQ(events_.back(), "finished primary");
    service_->FocusOnVirtualCamera("shop"); // focusable again after the reset
    EXPECT_EQ(Camera("shop").Priority(), CameraService::Focused);
}

TEST_F(CameraFocus, AnUnknownKeyThrowsNamingItAndChangesNothing) {
    try {
        service_->FocusOnVirtualCamera("pond");
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("\"pond\""), std::string::npos) << e.what();
    }
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(Camera("Primary").Priority(), CameraService::Focused);
}

TEST_F(CameraFocus, ACutStillWaitsAFrameForTheBrainToSeeTheChange) {
    Brain().defaultBlend.seconds = 0;
    service_->FocusOnVirtualCamera("plot");
    EXPECT_EQ(FramesUntilFinished(), 2);
    EXPECT_EQ(Brain().ActiveVirtualCamera(), &Camera("plot"));
}

TEST_F(CameraFocus, TheBlendWatchEndsWithItsScene) {
    service_->FocusOnVirtualCamera("plot");
    app_->Tick(Frame);
    service_.reset();
    CloseScene();
    for (int i = 0; i < 40; ++i)
        app_->Tick(Frame);
    EXPECT_EQ(events_, (std::vector<std::string>{"focus", "blend plot"}));
}

// Binds the dialogue runner that the camera controller registers on.
class CameraTestRunnerInstaller final : public Platform::DI::Installer {
public:
    explicit CameraTestRunnerInstaller(std::shared_ptr<Platform::Yarn::DialogueRunner> runner)
        : runner_(std::move(runner)) {}
    void InstallBindings(Platform::DI::Container& c) override {
        c.Bind<Platform::Yarn::DialogueRunner>().FromInstance(runner_);
    }

private:
    std::shared_ptr<Platform::Yarn::DialogueRunner> runner_;
};

TEST_F(CameraFocus, DialogueCommandsFocusAndResetAndReportAnUnknownKey) {
    auto runnerOwner = std::make_shared<Platform::Yarn::DialogueRunner>();
    Platform::Yarn::DialogueRunner& runner = *runnerOwner;
    // The dialogue's camera controller in this scene, injected with its service and the runner.
    app_->Instantiate(Engine::Template("DialogueCamera", [runnerOwner](Engine::GameObject& root) {
        root.AddComponent<Engine::ObjectContext>().PlainInstallers.push_back(
            std::make_shared<CameraTestRunnerInstaller>(runnerOwner));
        root.CreateChild("Controller").AddComponent<Dialogue::Commands::CameraController>();
    }));
    app_->Tick(Frame);
    ASSERT_TRUE(runner.HasCommandHandler("focusOnCamera"));
    runner.SetProgram(Platform::Yarn::Compile(Platform::Yarn::SourceFile{"Garden.yarn", R"(title: Start
---
<<focusOnCamera pond>>
<<focusOnCamera plot>>
<<resetToPrimaryCamera>>
===
)"}));
    Console::SetQuiet(true);
    Console::StartRecording();
    runner.StartDialogue("Start");
    auto console = Console::StopRecording();
    Console::SetQuiet(false);
    EXPECT_EQ(events_, (std::vector<std::string>{"focus", "blend plot", "reset", "blend primary"}));
    ASSERT_EQ(console.size(), 1u);
    EXPECT_NE(console[0].text.find("\"pond\""), std::string::npos) << console[0].text;
    EXPECT_FALSE(runner.IsDialogueRunning());
}

} // namespace
} // namespace Orvane::Tessary::CameraService
