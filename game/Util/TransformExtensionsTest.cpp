// Transform helpers and the hierarchy path.
#include "game/Util/TransformExtensions.h"
#include "game/Util/DisableOnCreate.h"
#include "game/Util/Transform.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/UI/Input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary {
namespace {

namespace Engine = Platform::Engine;
using Platform::Core::Vector3;

// Writes its object's name to a log when disabled (so the order of deactivation shows).
class DisableRecorder : public Engine::Component {
public:
    explicit DisableRecorder(std::vector<std::string>* log) : log_(log) {}

protected:
    void OnDisable() override { log_->push_back(GetGameObject().Name()); }

private:
    std::vector<std::string>* log_;
};

class TransformHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / "tessary-transform-helpers";
        app_ = std::make_unique<Engine::Application>(Engine::ApplicationOptions{dir_, 1});
    }
    void TearDown() override {
        app_.reset();
        std::filesystem::remove_all(dir_);
    }
    Engine::GameObject& ParentWithChildren() {
        Engine::GameObject& parent = app_->CreateGameObject("Parent");
        for (const char* name : {"A", "B", "C"})
            parent.CreateChild(name).AddComponent<DisableRecorder>(&log_);
        return parent;
    }
    // Outlives the application (members go after TearDown), which disables what is left.
    std::vector<std::string> log_;
    std::filesystem::path dir_;
    std::unique_ptr<Engine::Application> app_;
};

TEST_F(TransformHelpers, SetChildrenActiveGoesLastChildFirst) {
    Engine::GameObject& parent = ParentWithChildren();
    TransformExtensions::SetChildrenActive(parent.GetTransform(), false);
    EXPECT_EQ(log_, (std::vector<std::string>{"C", "B", "A"}));
    for (auto* child : parent.GetTransform().Children())
        EXPECT_FALSE(child->GetGameObject().ActiveSelf());
    TransformExtensions::SetChildrenActive(parent.GetTransform(), true);
    for (auto* child : parent.GetTransform().Children())
        EXPECT_TRUE(child->GetGameObject().ActiveSelf());
    EXPECT_TRUE(parent.ActiveSelf());
}

TEST_F(TransformHelpers, DestroyChildrenGoesLastChildFirstAtTheEndOfTheFrame) {
    Engine::GameObject& parent = ParentWithChildren();
    TransformExtensions::DestroyChildren(parent.GetTransform());
    EXPECT_EQ(parent.GetTransform().ChildCount(), 3u) << "destroy is deferred";
    app_->Tick(1.0 / 60);
    EXPECT_EQ(log_, (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(parent.GetTransform().ChildCount(), 0u);
}

TEST_F(TransformHelpers, WithoutChildrenNothingHappens) {
    Engine::GameObject& lone = app_->CreateGameObject("Lone");
    TransformExtensions::SetChildrenActive(lone.GetTransform(), false);
    TransformExtensions::DestroyChildren(lone.GetTransform());
    app_->Tick(1.0 / 60);
    EXPECT_TRUE(lone.ActiveSelf());
    EXPECT_FALSE(lone.IsDestroyPending());
}

TEST_F(TransformHelpers, ResetClearsLocalValuesOnly) {
    Engine::GameObject& parent = app_->CreateGameObject("Parent");
    parent.GetTransform().SetPosition({5, 0, 0});
    Engine::GameObject& child = parent.CreateChild("Child");
    auto& t = child.GetTransform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalEulerAngles({0, 0, 45});
    t.SetLocalScale({2, 2, 2});
    TransformExtensions::Reset(t);
    EXPECT_EQ(t.LocalPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(t.LocalScale(), (Vector3{1, 1, 1}));
    EXPECT_NEAR(t.LocalEulerAngles().z, 0, 1e-4);
    EXPECT_EQ(t.Position(), (Vector3{5, 0, 0}));
}

TEST_F(TransformHelpers, PlaceAtMouseFollowsThePointerAtZeroZ) {
    Engine::GameObject& camObject = app_->CreateGameObject("Camera");
    camObject.SetTag(Engine::Camera::MainCameraTag);
    camObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = camObject.AddComponent<Engine::Camera>();
    Engine::GameObject& thing = app_->CreateGameObject("Thing");
    thing.GetTransform().SetPosition({3, 3, 0});
    // The headless screen is 1080 x 2340; its centre is the camera's centre.
    auto& input = Engine::UI::Input::Of(*app_);
    input.FeedMousePosition({1080, 1170});
    app_->Tick(1.0 / 60);
    Vector3 p = TransformExtensions::PlaceAtMouse(thing.GetTransform());
    EXPECT_NEAR(p.x, camera.orthographicSize * camera.Aspect(), 1e-3) << "the right edge of the view";
    EXPECT_NEAR(p.y, 0, 1e-3);
    EXPECT_EQ(p.z, 0);
    EXPECT_EQ(thing.GetTransform().Position(), (Vector3{3, 3, 0})) << "not moved";
}

TEST_F(TransformHelpers, FullHierarchyIsThePathFromTheRoot) {
    Engine::GameObject& root = app_->CreateGameObject("Root");
    Engine::GameObject& button = root.CreateChild("Panel").CreateChild("Button");
    EXPECT_EQ(Util::Transform::FullHierarchy(root), "/Root");
    EXPECT_EQ(Util::Transform::FullHierarchy(button.GetTransform()), "/Root/Panel/Button");
    auto& component = button.AddComponent<DisableRecorder>(&log_);
    // Every call has its own text: the first result is not changed by the second call.
    std::string first = Util::Transform::FullHierarchy(component);
    std::string second = Util::Transform::FullHierarchy(root);
    EXPECT_EQ(first, "/Root/Panel/Button");
    EXPECT_EQ(second, "/Root");
}

TEST_F(TransformHelpers, DisableOnCreateHidesItsObjectAtOnce) {
    Engine::GameObject& o = app_->CreateGameObject("Hint");
    o.AddComponent<DisableOnCreate>();
    EXPECT_FALSE(o.ActiveSelf());
    o.SetActive(true); // shown by code afterwards, it stays shown
    app_->Tick(1.0 / 60);
    EXPECT_TRUE(o.ActiveSelf());
}

} // namespace
} // namespace Orvane::Tessary
