#include "game/Tools/SpriteOverlapHandler.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/Layers.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace Orvane::Tessary::Tools {
namespace {

namespace Engine = Platform::Engine;
namespace Render = Platform::Render;

class SpriteOverlap : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / "tessary-sprite-overlap";
        app_ = std::make_unique<Engine::Application>(Engine::ApplicationOptions{dir_, 1});
    }
    void TearDown() override {
        app_.reset();
        std::filesystem::remove_all(dir_);
    }
    // A 1 x 1 unit sprite with a box collider and a handler, at x.
    SpriteOverlapHandler& Make(const char* name, float x, int layer = 0) {
        Engine::GameObject& o = app_->CreateGameObject(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition({x, 0, 0});
        auto& sprite = o.AddComponent<Render::SpriteRenderer>();
        sprite.SetSprite(Render::Sprite{}); // 100 x 100 pixels at 100 per unit
        o.AddComponent<Engine::BoxCollider2D>().size = {1, 1};
        auto& handler = o.AddComponent<SpriteOverlapHandler>();
        handler.spriteRenderer = &sprite;
        return handler;
    }
    float X(SpriteOverlapHandler& h) { return h.GetTransform().Position().x; }

    std::filesystem::path dir_;
    std::unique_ptr<Engine::Application> app_;
};

TEST_F(SpriteOverlap, OverlapOfPointFourMovesEachByPointTwo) {
    auto& a = Make("A", 0);
    auto& b = Make("B", 0.6f); // a's right edge 0.5, b's left edge 0.1: 0.4 overlap
    a.ResolveOverlap();
    EXPECT_EQ(a.otherSpriteRenderer.Get(), b.spriteRenderer.Get());
    EXPECT_NEAR(X(a), -0.2f, 1e-5);
    EXPECT_NEAR(X(b), 0.8f, 1e-5);
    EXPECT_EQ(a.GetTransform().Position().y, 0);
    // Now they only touch: another pass moves nothing.
    b.ResolveOverlap();
    EXPECT_NEAR(X(a), -0.2f, 1e-5);
    EXPECT_NEAR(X(b), 0.8f, 1e-5);
}

TEST_F(SpriteOverlap, EveryFrameResolvesOnce) {
    auto& a = Make("A", 0);
    auto& b = Make("B", 0.6f);
    app_->Tick(1.0 / 60);
    EXPECT_NEAR(X(b) - X(a), 1.0f, 1e-5) << "side by side after one frame";
}

TEST_F(SpriteOverlap, SpritesApartOrOnOtherLayersStay) {
    auto& a = Make("A", 0);
    auto& far = Make("Far", 3);
    auto& hidden = Make("Hidden", 0.5f, 2);
    a.spriteLayer = 1u << 0;
    a.ResolveOverlap();
    EXPECT_FALSE(a.otherSpriteRenderer);
    EXPECT_EQ(X(a), 0);
    EXPECT_EQ(X(far), 3);
    EXPECT_EQ(X(hidden), 0.5f);
}

} // namespace
} // namespace Orvane::Tessary::Tools
