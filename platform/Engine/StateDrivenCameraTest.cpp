/*
 * Checks that the animator's state decides which child camera the brain shows. The fixture puts a
 * camera with its brain on one object, and an animator, the group and two child cameras on
 * another; Play then switches state and runs a frame, so the change passes from the group to the
 * brain.
 */
#include "platform/Engine/StateDrivenCamera.h"

#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/SceneTestSupport.h"
#include "platform/Engine/VirtualCamera.h"
#include "platform/Media/Animator.h"

#include <gtest/gtest.h>

namespace Platform::Engine {
namespace {

class StateDrivenCameraTest : public Testing::SceneTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since app_ is used right after it.
        SceneTest::SetUp();
        GameObject& main = app_->CreateGameObject("Main Camera");
        camera_ = &main.AddComponent<Camera>();
        brain_ = &main.AddComponent<CameraBrain>();
        // With no blend time the brain shows the new camera's values within the one tick that Play
        // runs.
        brain_->defaultBlend.seconds = 0;
        GameObject& rig = app_->CreateGameObject("Rig");
        animator_ = &rig.AddComponent<Media::Animator>();
        group_ = &rig.AddComponent<StateDrivenCamera>();
        // The two children differ in height and size, so the main camera's y and orthographic size
        // tell which one is shown.
        overall_ = &Child(rig, "Overall", {0, 0, -10}, 5);
        sill_ = &Child(rig, "Sill", {0, -1, -10}, 2);
        group_->AddInstruction("OverallCamera", *overall_);
        group_->AddInstruction("WindowsillCamera", *sill_);
        group_->AddInstruction("Windowsill", *sill_);
    }
    VirtualCamera& Child(GameObject& rig, const char* name, Core::Vector3 at, float size) {
        GameObject& o = rig.CreateChild(name);
        o.GetTransform().SetPosition(at);
        auto& v = o.AddComponent<VirtualCamera>();
        v.orthographicSize = size;
        return v;
    }
    void Play(const char* state) {
        animator_->Play(state);
        app_->Tick(0.1);
    }

    Camera* camera_ = nullptr;
    CameraBrain* brain_ = nullptr;
    Media::Animator* animator_ = nullptr;
    StateDrivenCamera* group_ = nullptr;
    VirtualCamera* overall_ = nullptr;
    VirtualCamera* sill_ = nullptr;
};

TEST_F(StateDrivenCameraTest, TheAnimatorsStatePicksTheLiveChild) {
    Play("WindowsillCamera");
    EXPECT_EQ(brain_->ActiveVirtualCamera(), sill_);
    EXPECT_FLOAT_EQ(camera_->orthographicSize, 2);
    Play("OverallCamera");
    EXPECT_EQ(brain_->ActiveVirtualCamera(), overall_);
    EXPECT_EQ(group_->LiveChild(), overall_);
    Play("Windowsill");
    EXPECT_EQ(brain_->ActiveVirtualCamera(), sill_) << "two states may frame the same child";
    EXPECT_FLOAT_EQ(camera_->GetTransform().Position().y, -1);
}

TEST_F(StateDrivenCameraTest, AnUnknownStateKeepsTheViewAndIsLoggedOnce) {
    Play("WindowsillCamera");
    Core::Console::StartRecording();
    Play("NoSuchCamera");
    // Going back to a known state, followed with Refresh instead of a tick, makes the second
    // NoSuchCamera a real change. Without it the group would return early and the single log line
    // would prove nothing.
    animator_->Play("WindowsillCamera");
    group_->Refresh();
    Play("NoSuchCamera");
    const auto lines = Core::Console::StopRecording();
    EXPECT_EQ(brain_->ActiveVirtualCamera(), sill_);
    int logged = 0;
    // The comparison adds 1 for each line that contains the name and 0 for the others.
    for (const auto& line : lines)
        logged += line.text.find("NoSuchCamera") != std::string::npos;
    EXPECT_EQ(logged, 1);
}

} // namespace
} // namespace Platform::Engine
