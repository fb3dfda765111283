/*
 * Checks transform tweens on real GameObjects made by an Application, with a separate Runner that
 * each test ticks by hand. The two clocks are independent: ticking the runner moves tweens, while
 * ticking the application is needed only where a deferred destroy has to take effect. Expected
 * values are plain half-way or quarter-way points, compared with a small tolerance.
 */
#include "platform/Tween/TransformTweens.h"

#include "platform/Engine/Application.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

using namespace Platform::Tween;
using Platform::Core::Vector3;
using Platform::Engine::Application;
using Platform::Engine::ApplicationOptions;
using Platform::Engine::GameObject;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTweensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time from sharing a
        // directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("tessary-tween-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        app_ = std::make_unique<Application>(ApplicationOptions{dir_, 1});
    }
    void TearDown() override {
        // The application goes first, so it is no longer using the directory when that is deleted.
        // The error code form keeps a failed delete from throwing out of the teardown.
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Tick(double dt) { runner_.Tick(dt, dt); }

    std::filesystem::path dir_;
    std::unique_ptr<Application> app_;
    Runner runner_;
};

} // namespace

TEST_F(TransformTweensTest, PositionsFollowTheirOwnSpace) {
    GameObject& parent = app_->CreateGameObject("parent");
    GameObject& child = parent.CreateChild("child");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    auto& t = child.GetTransform();

    LocalMoveTo(runner_, t, {4, 8, 0}, 1.0);
    Tick(0.5);
    ExpectNear(t.LocalPosition(), {2, 4, 0});
    runner_.KillAll();

    t.SetLocalPosition({0, 0, 0}); // world (10, 0, 0)
    // The parent sits at x = 10, so the child starts at world x 10 and is at 15 half way to 20.
    // Its local x is then 15 - 10 = 5, which would differ if the end were taken as a local
    // position.
    MoveTo(runner_, t, {20, 10, 0}, 1.0);
    Tick(0.5);
    ExpectNear(t.Position(), {15, 5, 0});
    ExpectNear(t.LocalPosition(), {5, 5, 0});
}

TEST_F(TransformTweensTest, ScaleAndPunchScale) {
    auto& t = app_->CreateGameObject("o").GetTransform();
    t.SetLocalScale({0.8f, 0.8f, 0.8f});
    // InOutCirc is symmetric and gives exactly one half at mid-time: 0.8 + 0.2 * 0.5 = 0.9.
    auto grow = ScaleTo(runner_, t, 1.0f, 0.3).SetEase(Ease::InOutCirc);
    Tick(0.15);
    ExpectNear(t.LocalScale(), {0.9f, 0.9f, 0.9f});
    Tick(0.15);
    ExpectNear(t.LocalScale(), {1, 1, 1});
    EXPECT_TRUE(grow.IsCompleted());

    auto punch = ScaleTo(runner_, t, 1.3f, 0.5).SetEase(Ease::Punch);
    float highest = 1;
    // Twelve steps make 0.6 s, a little past the 0.5 s duration, so the punch has surely ended and
    // settled back at 1.
    for (int i = 0; i < 12; ++i) {
        Tick(0.05);
        highest = std::max(highest, t.LocalScale().x);
    }
    EXPECT_GT(highest, 1.2f);
    ExpectNear(t.LocalScale(), {1, 1, 1});
    EXPECT_TRUE(punch.IsCompleted());
}

TEST_F(TransformTweensTest, ARelativeTurnSpinsRoundWithoutEnd) {
    auto& t = app_->CreateGameObject("spinner").GetTransform();
    // Relative to a start of 0 the turn ends at 360, so the angle is 90 after 0.25 s and 270 after
    // 0.75 s. At 1.25 s the second round is a quarter done and the angle is 90 again.
    LocalRotateTo(runner_, t, {0, 0, 360}, 1.0).SetRelative().SetLoops(-1);
    Tick(0.25);
    EXPECT_NEAR(t.LocalEulerAngles().z, 90, 1e-3f);
    Tick(0.5);
    EXPECT_NEAR(t.LocalEulerAngles().z, 270, 1e-3f);
    Tick(0.5);
    EXPECT_NEAR(t.LocalEulerAngles().z, 90, 1e-3f);

    auto& w = app_->CreateGameObject("world").GetTransform();
    RotateTo(runner_, w, {0, 0, 90}, 1.0);
    Tick(0.5);
    EXPECT_NEAR(w.EulerAngles().z, 45, 1e-3f);
}

TEST_F(TransformTweensTest, KillAllOnAnObjectStopsOnlyItsTweens) {
    GameObject& a = app_->CreateGameObject("a");
    GameObject& b = app_->CreateGameObject("b");
    LocalMoveTo(runner_, a.GetTransform(), {1, 0, 0}, 1.0);
    ScaleTo(runner_, a.GetTransform(), 2.0f, 1.0);
    LocalMoveTo(runner_, b.GetTransform(), {1, 0, 0}, 1.0);
    EXPECT_TRUE(runner_.IsTweening(&a));
    // Killed before the first tick, so a must still be at its origin afterwards, while b has gone
    // half way. The count of 2 shows that different properties of one object share its target.
    EXPECT_EQ(runner_.KillAll(&a), 2);
    Tick(0.5);
    ExpectNear(a.GetTransform().LocalPosition(), {0, 0, 0});
    ExpectNear(b.GetTransform().LocalPosition(), {0.5f, 0, 0});
}

TEST_F(TransformTweensTest, ADestroyedObjectsTweensAreKilledWithoutTouchingIt) {
    GameObject& o = app_->CreateGameObject("doomed");
    int completions = 0;
    auto move = LocalMoveTo(runner_, o.GetTransform(), {1, 0, 0}, 1.0).OnComplete([&] { ++completions; });
    // At the last tick only 1.5 s of the 2 s delay have passed, so this tween has not begun; the
    // link must be checked during the delay too.
    auto delayed = ScaleTo(runner_, o.GetTransform(), 2.0f, 1.0).SetDelay(2);
    Tick(0.5);
    o.Destroy();
    app_->Tick(0.016); // the destroy happens at the end of the frame
    // Brings the move to 1.5 s, past its one second. Without the link it would complete here and
    // call back, so zero completions shows that the kill came first.
    Tick(1.0);
    EXPECT_TRUE(move.IsKilled());
    EXPECT_TRUE(delayed.IsKilled());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(runner_.ActiveCount(), 0u);
}
