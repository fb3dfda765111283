/*
 * Checks collider geometry, the physics queries, camera conversions and layer settings against an
 * Application built afresh for each test. The tests place objects and ask at once, without running
 * a frame, so answers must follow transforms, flags and tags as they stand at the call. Calls that
 * take no application, such as Physics2D::OverlapPoint and Camera::Main, answer for the running
 * one, which here is the fixture's. Many probe points lie just inside or outside an edge, so that
 * a wrong scale, rotation or offset flips the result.
 */
#include "platform/Engine/Physics2D.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/Layers.h"
#include "platform/Engine/UI/Screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace Platform::Engine;
using Platform::Core::Vector2;
using Platform::Core::Vector3;

namespace {

class Physics2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the running test's name, so tests run side by side do not share
        // files.
        dir_ = std::filesystem::temp_directory_path() /
               ("tessary-physics-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        app_ = std::make_unique<Application>(ApplicationOptions{dir_, 1});
    }
    void TearDown() override {
        // The application goes before its folder, so nothing of it is left to use the folder
        // during removal. The error code keeps a failed removal from throwing out of the teardown.
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
    std::unique_ptr<Application> app_;
};

TEST_F(Physics2DTest, ShapesFollowTheirTransform) {
    GameObject& box = app_->CreateGameObject("Box");
    box.GetTransform().SetPosition({10, 0, 0});
    box.GetTransform().SetLocalScale({2, 1, 1});
    box.GetTransform().SetLocalEulerAngles({0, 0, 90});
    auto& b = box.AddComponent<BoxCollider2D>();
    b.size = {2, 1}; // 4 x 1 after scaling, turned upright: 1 wide, 4 high
    // Unturned, the box would span x 8 to 12 and y -0.5 to 0.5, giving the opposite answer for
    // both points.
    EXPECT_TRUE(b.OverlapPoint({10, 1.9f}));
    EXPECT_FALSE(b.OverlapPoint({11, 0}));
    EXPECT_NEAR(b.Bounds().height, 4, 1e-4f);

    GameObject& circle = app_->CreateGameObject("Circle");
    circle.GetTransform().SetLocalScale({1, 3, 1});
    auto& c = circle.AddComponent<CircleCollider2D>();
    // The x scale is 1, so the centre lies at (1, 0), while the y scale of 3 sets the radius.
    c.offset = {1, 0};
    EXPECT_TRUE(c.OverlapPoint({1, 1.4f})); // radius 0.5 x 3
    EXPECT_FALSE(c.OverlapPoint({1, 1.6f}));

    GameObject& tri = app_->CreateGameObject("Triangle");
    auto& p = tri.AddComponent<PolygonCollider2D>();
    p.points = {{0, 0}, {4, 0}, {0, 4}};
    EXPECT_TRUE(p.OverlapPoint({1, 1}));
    // The point is within the 4 x 4 bounds but beyond the slanted edge, where x + y = 4.
    EXPECT_FALSE(p.OverlapPoint({3, 3}));
}

TEST_F(Physics2DTest, QueriesTakeEnabledCollidersOnTheMasksLayers) {
    GameObject& a = app_->CreateGameObject("A");
    a.AddComponent<BoxCollider2D>();
    GameObject& b = app_->CreateGameObject("B");
    b.SetLayer(Layers::NameToLayer("UI"));
    auto& bc = b.AddComponent<CircleCollider2D>();
    GameObject& far = app_->CreateGameObject("Far");
    far.GetTransform().SetPosition({5, 5, 0});
    far.AddComponent<BoxCollider2D>();

    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 2u);
    // A was enabled first and also holds the point, so only the mask can make B's circle the
    // answer.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, Layers::GetMask({"UI"})), &bc);
    bc.SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 1u);
    // The box covers 0 to 5 on both axes, A reaches up to 0.5 and Far starts at 4.5. The disabled
    // circle no longer counts.
    EXPECT_EQ(Physics2D::OverlapBoxAll({2.5f, 2.5f}, {5, 5}).size(), 2u); // A's corner and Far's corner
    EXPECT_EQ(Physics2D::OverlapBox({9, 9}, {1, 1}), nullptr);
    // Far's collider stays enabled itself; its inactive object is enough to leave it out.
    far.SetActive(false);
    EXPECT_EQ(Physics2D::OverlapBoxAll({2.5f, 2.5f}, {5, 5}).size(), 1u);
}

TEST_F(Physics2DTest, CameraConversionsAndTheMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject& o = app_->CreateGameObject("Camera");
    o.GetTransform().SetPosition({1, 2, -10});
    auto& cam = o.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr); // not tagged
    o.SetTag(Camera::MainCameraTag);
    EXPECT_EQ(Camera::Main(), &cam);

    auto& screen = UI::Screen::Of(*app_);
    EXPECT_EQ(screen.Width(), 1080);
    EXPECT_EQ(screen.Height(), 2340);
    // The z given is the distance in front of the camera: -10 + 10 = 0. Half of 1080 x 2340 is the
    // screen's middle, so x and y are the camera's own.
    Vector3 centre = cam.ScreenToWorldPoint({540, 1170, 10});
    EXPECT_NEAR(centre.x, 1, 1e-4f);
    EXPECT_NEAR(centre.y, 2, 1e-4f);
    EXPECT_NEAR(centre.z, 0, 1e-4f);
    Vector3 top = cam.ScreenToWorldPoint({540, 2340, 0});
    EXPECT_NEAR(top.y, 7, 1e-4f); // orthographic size 5 above the centre
    // The screen point carries its depth in z, which the way back needs.
    Vector3 back = cam.WorldToScreenPoint({3, -1, 0});
    Vector3 again = cam.ScreenToWorldPoint(back);
    EXPECT_NEAR(again.x, 3, 1e-3f);
    EXPECT_NEAR(again.y, -1, 1e-3f);
    EXPECT_NEAR(cam.WorldToViewportPoint({1, 2, 0}).x, 0.5f, 1e-5f);
    Ray ray = cam.ScreenPointToRay({540, 1170});
    // The ray starts at z = -10 + 0.3 = -9.7, so 9.7 along it reaches 0.
    EXPECT_NEAR(ray.GetPoint(9.7f).z, 0, 1e-4f); // from the near plane at 0.3
    o.SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(Physics2DTest, LayerSettingsFromTheAssets) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_GE(Layers::NameToLayer("UI"), 0);
    EXPECT_GE(Layers::NameToLayer("HiddenScreenshot"), 0);
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
    EXPECT_EQ(Layers::LayerToName(Layers::NameToLayer("UI")), "UI");
    EXPECT_LT(Layers::SortingLayerOrder("Default"), Layers::SortingLayerOrder("Plant"));
    EXPECT_LT(Layers::SortingLayerOrder("Plant"), Layers::SortingLayerOrder("UI"));
    // An unknown sorting layer sorts as "Default", unlike an unknown object layer, which gives -1.
    EXPECT_EQ(Layers::SortingLayerOrder("Unknown"), Layers::SortingLayerOrder("Default"));
}

TEST_F(Physics2DTest, DamagedLayerSettingsAreRefused) {
    auto file = dir_ / "Layers.json";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Load reads it.
    auto write = [&](const char* text) { std::ofstream(file) << text; };
    write(R"({"objectLayers": ["Default"], "sortingLayers": ["Top"]})");
    EXPECT_THROW(Layers::Load(file), std::runtime_error); // no "Default" sorting layer
    write(R"({"objectLayers": [1], "sortingLayers": ["Default"]})");
    EXPECT_THROW(Layers::Load(file), std::runtime_error);
    // Builds 33 names, L0 to L32, one more than the bits of a 32-bit layer mask.
    std::string many = R"({"sortingLayers": ["Default"], "objectLayers": [)";
    for (int i = 0; i < 33; ++i)
        many += std::string(i ? "," : "") + "\"L" + std::to_string(i) + "\"";
    write((many + "]}").c_str());
    EXPECT_THROW(Layers::Load(file), std::runtime_error);
    EXPECT_EQ(Layers::NameToLayer("UI"), 1); // the settings in use are unchanged
}

} // namespace
