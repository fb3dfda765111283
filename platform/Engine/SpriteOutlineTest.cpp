// A polygon collider made from a sprite's picture: the outline of its opaque pixels, simplified.
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Render/Image.h"
#include "platform/Render/Sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::Core::Vector2;
using Platform::Engine::PolygonCollider2D;

// A 100 x 100 picture at 50 pixels a unit (2 x 2 units, centred pivot), opaque where `solid` says.
Platform::Render::Sprite OutlinePicture(const std::function<bool(int, int)>& solid) {
    // Starts from a new image and writes only the pixels `solid` accepts; the others stay as the
    // Image constructor left them.
    auto image = std::make_shared<Platform::Render::Image>(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (solid(x, y))
                image->At(x, y) = {200, 100, 50, 255};
    return Platform::Render::Sprite::FromImage(image, {0.5f, 0.5f}, 50);
}

// Gives every test its own Application over a temporary directory, and a shortcut that builds a
// collider from a sprite.
class SpriteOutlines : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / "tessary-sprite-outline";
        app_ = std::make_unique<Platform::Engine::Application>(Platform::Engine::ApplicationOptions{dir_, 1});
    }
    void TearDown() override {
        // The application was given dir_, so it is destroyed before that directory is deleted.
        app_.reset();
        std::error_code ec;
        // The error_code overload reports a failed removal through `ec` instead of throwing out of
        // TearDown; the result is ignored.
        std::filesystem::remove_all(dir_, ec);
    }
    // Each call adds another object, and the returned collider belongs to app_, so the reference
    // must not be used after TearDown.
    PolygonCollider2D& Collider(const Platform::Render::Sprite& sprite) {
        auto& c = app_->CreateGameObject("Item").AddComponent<PolygonCollider2D>();
        c.FromSprite(sprite);
        return c;
    }
    std::filesystem::path dir_;
    std::unique_ptr<Platform::Engine::Application> app_;
};

TEST_F(SpriteOutlines, TheOutlineFollowsTheOpaquePixelsAndFallsBackToTheRectangle) {
    // Points are in world units: pixel (x, y) lies at ((x - 50) / 50, (50 - y) / 50). The L's
    // outside point (0.6, 0.6) is thus pixel (80, 20), in the empty quarter. In the last case
    // (0.5, -0.5) is pixel (75, 75), in the 60 x 60 patch, and (-0.7, 0.7) is pixel (15, 15), in
    // the 30 x 30 one.
    struct Case {
        const char* name;
        std::function<bool(int, int)> solid;
        std::vector<Vector2> inside, outside;
    };
    // Image rows go down: y < 50 is the upper half (world y > 0).
    const Case cases[] = {
        {"fully opaque: the rectangle",
         [](int, int) { return true; },
         {{0.9f, 0.9f}, {-0.9f, -0.9f}},
         {{1.1f, 0}}},
        {"nothing opaque: the rectangle", [](int, int) { return false; }, {{0.9f, 0.9f}}, {}},
        {"an L: its upper right quarter empty",
         [](int x, int y) { return !(x >= 50 && y < 50); },
         {{-0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}},
         {{0.6f, 0.6f}}},
        {"a small disc in the middle",
         [](int x, int y) { return (x - 50) * (x - 50) + (y - 50) * (y - 50) < 30 * 30; },
         {{0, 0}, {0.4f, 0}},
         {{0.9f, 0.9f}, {-0.9f, -0.9f}}},
        {"the larger of two patches",
         [](int x, int y) { return (x < 30 && y < 30) || (x >= 40 && y >= 40); },
         {{0.5f, -0.5f}},
         {{-0.7f, 0.7f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PolygonCollider2D& collider = Collider(OutlinePicture(c.solid));
        // Fewer than three points would enclose no area.
        EXPECT_GE(collider.points.size(), 3u);
        for (Vector2 p : c.inside)
            EXPECT_TRUE(collider.OverlapPoint(p)) << p.x << ", " << p.y;
        for (Vector2 p : c.outside)
            EXPECT_FALSE(collider.OverlapPoint(p)) << p.x << ", " << p.y;
    }
}

TEST_F(SpriteOutlines, ASpriteWithoutPixelsIsItsRectangleAboutItsPivotAndTheToleranceDropsPoints) {
    Platform::Render::Sprite plain;
    plain.pixelWidth = 200;
    plain.pixelHeight = 100;
    plain.pixelsPerUnit = 100;
    plain.pivot = {0.5f, 0};
    // 200 x 100 pixels at 100 a unit make 2 x 1 units. With the pivot halfway across the bottom
    // edge, x runs from -1 to 1 and y from 0 to 1, so box[0] is the lower left corner and box[2]
    // the one opposite.
    const auto box = PolygonCollider2D::SpriteOutline(plain);
    // ASSERT ends the test here on a wrong size, before the indexing below could run past the end.
    ASSERT_EQ(box.size(), 4u);
    EXPECT_EQ(box[0], (Vector2{-1, 0}));
    EXPECT_EQ(box[2], (Vector2{1, 1}));

    const auto disc =
        OutlinePicture([](int x, int y) { return (x - 50) * (x - 50) + (y - 50) * (y - 50) < 45 * 45; });
    // The disc's radius is 45 pixels, 0.9 units, so a tolerance of 0.01 has to follow the curve
    // with many more corners than the default does.
    const size_t fine = PolygonCollider2D::SpriteOutline(disc, 0.01f).size();
    const size_t coarse = PolygonCollider2D::SpriteOutline(disc).size();
    EXPECT_LT(coarse, fine) << "0.3 units of tolerance keeps fewer corners";
    EXPECT_GE(coarse, 3u);
}

} // namespace
