/*
 * Checks the placement rules for walls, floors, benches and wall or floor coverings, then the
 * depth steps, the surface sparkles and the collider made from a picture. The fixture builds a
 * fresh application for each test, and its helpers put tagged surfaces and items into it. Most
 * legality tests run a table of cases, handing the surface's collider straight to the rule, so
 * surfaces left over from earlier rows do not influence the result. The depth tests call the steps
 * directly and read layer, order and position back at once.
 */
#include "game/Decoration/DecorationDisplayManager.h"
#include "game/Decoration/DecorationItem.h"
#include "game/Decoration/ItemTypes/BenchItemType.h"
#include "game/Decoration/ItemTypes/FloorItemType.h"
#include "game/Decoration/ItemTypes/SurfaceSparkles.h"
#include "game/Decoration/ItemTypes/WallItemType.h"
#include "game/Decoration/ItemTypes/WallpaperType.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Layers.h"
#include "platform/Engine/Physics2D.h"
#include "platform/Engine/Rigidbody2D.h"
#include "platform/Render/Image.h"
#include "platform/Render/ParticleSystem.h"
#include "platform/Render/Sprite.h"
#include "platform/Render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::Core::Vector2;
using Platform::Engine::BoxCollider2D;
using Platform::Engine::Collider2D;
using Platform::Engine::GameObject;
using Platform::Engine::Ref;

// Tagged surfaces and 1 x 1 items, each with a box collider, in an application of their own.
class PlacementRules : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory carries the test's name, so tests with different names do not share files.
        dir_ = std::filesystem::temp_directory_path() /
               ("tessary-placement-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        app_ = std::make_unique<Platform::Engine::Application>(Platform::Engine::ApplicationOptions{dir_, 1});
    }
    void TearDown() override {
        // The application goes first, so that it is gone before its directory is deleted. The
        // error code keeps a failed removal from throwing and failing the test.
        app_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // The tag serves as the object's name too, and it is what the rules compare. The application
    // keeps the object; the reference is good only until TearDown.
    Collider2D& Surface(const std::string& tag, Vector2 centre, Vector2 size) {
        GameObject& o = app_->CreateGameObject(tag);
        o.SetTag(tag);
        o.GetTransform().SetPosition({centre.x, centre.y, 0});
        auto& box = o.AddComponent<BoxCollider2D>();
        box.size = size;
        return box;
    }
    // Makes an item with a trigger box around the given centre, then adds the rule under test. The
    // box keeps its default size, so an item at (0, 0) spans -0.5 to 0.5 both ways. Tests that
    // need a sprite, a body or a DecorationItem add them to the rule's object afterwards.
    template <typename Rule>
    Rule& Item(Vector2 centre) {
        GameObject& o = app_->CreateGameObject("Item");
        o.GetTransform().SetPosition({centre.x, centre.y, 0});
        o.AddComponent<BoxCollider2D>().isTrigger = true;
        return o.AddComponent<Rule>();
    }

    std::filesystem::path dir_;
    std::unique_ptr<Platform::Engine::Application> app_;
};

// One row of a legality table: the item is put at itemCentre, the surface stays at the origin, and
// legal is the expected answer.
struct OneColliderCase {
    const char* name;
    const char* surfaceTag;
    Vector2 itemCentre;
    bool legal;
};

TEST_F(PlacementRules, AWallItemWithABoxIsLegalOnlyWithAllFourCornersOnTheWallsShape) {
    // A 4 x 4 wall with its top-right quarter-unit corner cut away (x > 1 and y > 1).
    auto wall = [&](const char* tag) -> Collider2D& {
        GameObject& o = app_->CreateGameObject("Wall");
        o.SetTag(tag);
        auto& shape = o.AddComponent<Platform::Engine::PolygonCollider2D>();
        // The outline is L-shaped, so a test of bounding boxes alone would accept an item reaching
        // into the cut. The item at (0.8, 0.8) spans 0.3 to 1.3 both ways: three corners are on
        // the wall, but (1.3, 1.3) is in the cut. The one at y -1.8 reaches down to -2.3, below
        // the wall's edge at -2.
        shape.points = {{-2, -2}, {2, -2}, {2, 1}, {1, 1}, {1, 2}, {-2, 2}};
        return shape;
    };
    const OneColliderCase cases[] = {
        {"wholly on the wall", "Wall", {-0.5f, -0.5f}, true},
        {"three corners in, the top-right one in the cut", "Wall", {0.8f, 0.8f}, false},
        {"hanging over the bottom edge", "Wall", {0, -1.8f}, false},
        {"a surface that is not a wall", "Floor", {-0.5f, -0.5f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Collider2D& w = wall(c.surfaceTag);
        EXPECT_EQ(Item<WallItemType>(c.itemCentre).CheckLegalState(w), c.legal);
    }
}

TEST_F(PlacementRules, AWallItemOfAnotherShapeNeedsItsBoundsInsideTheOthers) {
    Collider2D& wall = Surface("Wall", {0, 0}, {4, 4});
    GameObject& o = app_->CreateGameObject("Round");
    // A circle instead of a box takes the rule down its other path, where bounds are compared with
    // bounds.
    o.AddComponent<Platform::Engine::CircleCollider2D>().radius = 0.5f;
    auto& rule = o.AddComponent<WallItemType>();
    EXPECT_TRUE(rule.CheckLegalState(wall));
    // The circle now reaches x 2.3, past the wall's right edge at 2.
    o.GetTransform().SetPosition({1.8f, 0, 0});
    EXPECT_FALSE(rule.CheckLegalState(wall));
    // The item goes back to the middle, so the changed tag is the only difference from the first
    // check.
    wall.GetGameObject().SetTag("Untagged");
    o.GetTransform().SetPosition({0, 0, 0});
    EXPECT_TRUE(rule.CheckLegalState(wall)) << "the tag is not tested for other shapes";
}

// One bottom corner is enough. At x -2.3 the item spans -2.8 to -1.8, so only its right corner is
// over the floor; x 2.3 is the mirror image. At x 3 it starts at 2.5, past the floor's end, and at
// y 1.6 its bottom is at 1.1, just above the floor's top. The bench row would pass on geometry and
// fails by its tag.
TEST_F(PlacementRules, AFloorItemIsLegalWithEitherBottomCornerOverTheFloor) {
    // The floor spans x -2..2, y -1..1.
    const OneColliderCase cases[] = {
        {"only the bottom-right corner over the floor", "Floor", {-2.3f, 0}, true},
        {"only the bottom-left corner over the floor", "Floor", {2.3f, 0}, true},
        {"beside the floor", "Floor", {3, 0}, false},
        {"bottom above the floor", "Floor", {0, 1.6f}, false},
        {"on a bench", "Bench", {0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Collider2D& floor = Surface(c.surfaceTag, {0, 0}, {4, 2});
        EXPECT_EQ(Item<FloorItemType>(c.itemCentre).CheckLegalState(floor), c.legal);
    }
}

// The rows sit on either side of both limits, and the limits themselves count as legal. A centre
// of 0.05 puts the bottom at -0.45, short of the -0.425 the margin asks for, while 0.075 meets it
// exactly. A centre of 1.0 puts the bottom on the top edge at 0.5, and 1.1 lifts it to 0.6. The
// floor row has a fitting height and fails by its tag.
TEST_F(PlacementRules, ABenchItemNeedsItsBottomEdgeInTheBenchsHeightAboveTheMargin) {
    // The bench spans y -0.5..0.5; a 1 x 1 item's bottom is its centre - 0.5.
    const OneColliderCase cases[] = {
        {"bottom 0.05 above the bench's bottom", "Bench", {0, 0.05f}, false},
        {"bottom 0.075 above the bench's bottom", "Bench", {0, 0.075f}, true},
        {"bottom at the bench's top edge", "Bench", {0, 1.0f}, true},
        {"bottom above the bench", "Bench", {0, 1.1f}, false},
        {"a floor", "Floor", {0, 0.5f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Collider2D& bench = Surface(c.surfaceTag, {0, 0}, {4, 1});
        EXPECT_EQ(Item<BenchItemType>(c.itemCentre).CheckLegalState(bench), c.legal);
    }
}

// Bench items need exactly one bench among the contacts, with other bench items ignored; floor
// items need only that nothing foreign is among them. Contacts that have gone are skipped, and the
// order of the list does not matter.
TEST_F(PlacementRules, SeveralContactsAreJudgedByTheKindsOwnRule) {
    struct Case {
        const char* name;
        std::vector<const char*> tags; // "" stands for a collider that has gone
        bool bench;                    // the bench item's answer (else the floor item's)
        bool acceptable;
    };
    const Case cases[] = {
        {"bench and bench item: the bench's test", {"Bench", "BenchItem"}, true, true},
        {"bench item before the bench, and a gone one", {"BenchItem", "", "Bench"}, true, true},
        {"two benches", {"Bench", "BenchItem", "Bench"}, true, false},
        {"bench and wall", {"Bench", "Wall"}, true, false},
        {"bench items only", {"BenchItem"}, true, false},
        {"none", {}, true, false},
        {"floor and floor items", {"Floor", "FloorItem", "FloorItem"}, false, true},
        {"floor and a wall", {"Floor", "Wall"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IDecorationItemType::Contacts contacts;
        // An empty tag adds an empty reference, the state of a contact whose collider no longer
        // exists. The surfaces all share one place and size, so the tags alone make the difference
        // between rows.
        for (const char* tag : c.tags)
            if (*tag)
                contacts.emplace_back(&Surface(tag, {0, 0}, {4, 1}));
            else
                contacts.emplace_back();
        // The item stands legally on the bench (bottom 0.1 above the bench's bottom).
        IDecorationItemType& rule = c.bench
                                        ? static_cast<IDecorationItemType&>(Item<BenchItemType>({0, 0.1f}))
                                        : Item<FloorItemType>({0, 0.1f});
        EXPECT_EQ(rule.CheckCollisionState(contacts), c.acceptable);
    }
    // A bench item above the bench's height is refused through the bench's test.
    IDecorationItemType::Contacts high{&Surface("Bench", {0, 0}, {4, 1})};
    // The tags are in order here, one bench and nothing else, but the item's bottom is at 2.5 and
    // the bench ends at 0.5.
    EXPECT_FALSE(Item<BenchItemType>({0, 3}).CheckCollisionState(high));
}

// Wallpaper accepts a wall or something hanging on it, flooring a floor or something standing on
// it, so existing items do not block a new covering.
TEST_F(PlacementRules, WallpaperAndFlooringTakeTheirSurfaceOrItsItems) {
    struct Case {
        const char* tag;
        bool wallpaper, flooring;
    };
    for (const Case& c :
         {Case{"Wall", true, false}, Case{"WallItem", true, false}, Case{"Floor", false, true},
          Case{"FloorItem", false, true}, Case{"Bench", false, false}}) {
        SCOPED_TRACE(c.tag);
        Collider2D& s = Surface(c.tag, {0, 0}, {4, 4});
        EXPECT_EQ(Item<WallpaperType>({0, 0}).CheckLegalState(s), c.wallpaper);
        EXPECT_EQ(Item<FlooringType>({0, 0}).CheckLegalState(s), c.flooring);
        // The same wall is given twice, each fine by itself, to show that the number of contacts
        // decides.
        EXPECT_FALSE(Item<WallpaperType>({0, 0}).CheckCollisionState({&s, &s})) << "several never count";
    }
}

TEST_F(PlacementRules, TheDepthLayersKeepTheirStoredNumbers) {
    // A record's Depth stores these numbers: they must never change.
    EXPECT_EQ(Platform::Engine::Layers::NameToLayer("FloorItemFront"), 3);
    EXPECT_EQ(Platform::Engine::Layers::NameToLayer("FloorItemBack"), 4);
    EXPECT_EQ(Platform::Engine::Layers::NameToLayer("BenchItemFront"), 5);
    EXPECT_EQ(Platform::Engine::Layers::NameToLayer("BenchItemBack"), 6);
    EXPECT_EQ(Platform::Engine::Layers::NameToLayer("GreenhousePlantBenchItem"), 7);
}

// Floor steps are relative and add up: the order goes 4, 6, 8 and y goes 2, 1.5, 1. One step back
// gives 6 and 1.5, while x stays put.
TEST_F(PlacementRules, AFloorItemSteppedForwardTwiceGoesFourOrdersUpAndOneUnitDown) {
    auto& rule = Item<FloorItemType>({1, 2});
    GameObject& o = rule.GetGameObject();
    auto& sprite = o.AddComponent<Platform::Render::SpriteRenderer>();
    sprite.SetSortingOrder(4);
    // Move shifts the item through its body and flags it through its DecorationItem; without these
    // two components it would skip both, and the checks on position and trigger would fail.
    o.AddComponent<Platform::Engine::Rigidbody2D>();
    auto& item = o.AddComponent<DecorationItem>();
    rule.MoveForward();
    rule.MoveForward();
    EXPECT_EQ(Platform::Engine::Layers::LayerToName(o.Layer()), "FloorItemFront");
    EXPECT_EQ(sprite.SortingOrder(), 8);
    EXPECT_FLOAT_EQ(o.GetTransform().Position().y, 1.0f);
    EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 1.0f);
    EXPECT_TRUE(item.IsTriggerable()) << "contacts are tested again";
    rule.MoveBackward();
    EXPECT_EQ(Platform::Engine::Layers::LayerToName(o.Layer()), "FloorItemBack");
    EXPECT_EQ(sprite.SortingOrder(), 6);
    EXPECT_FLOAT_EQ(o.GetTransform().Position().y, 1.5f);
}

// The item's own order is set outright, 4 in front and 2 behind, unlike a floor item's. Height
// changes by 0.06 a step, from 1 to 0.94 and back.
TEST_F(PlacementRules, ABenchItemSteppedForwardTakesItsChildrenAlong) {
    auto& rule = Item<BenchItemType>({0, 1});
    GameObject& o = rule.GetGameObject();
    auto& sprite = o.AddComponent<Platform::Render::SpriteRenderer>();
    o.AddComponent<Platform::Engine::Rigidbody2D>();
    o.AddComponent<DecorationItem>();
    // The rule renumbers the children of children, so the glow and the leaf have to hang below a
    // group in between. The item has no sorting group; with one, the glow would keep its order as
    // well.
    GameObject& effects = o.CreateChild("Effects");
    GameObject& glow = effects.CreateChild("Glow");
    auto& particles = glow.AddComponent<Platform::Render::ParticleSystem>();
    particles.SetSortingOrder(1);
    GameObject& leaf = effects.CreateChild("Leaf");
    auto& leafSprite = leaf.AddComponent<Platform::Render::SpriteRenderer>();
    leafSprite.SetSortingOrder(1);

    rule.MoveForward();
    EXPECT_EQ(Platform::Engine::Layers::LayerToName(o.Layer()), "BenchItemFront");
    EXPECT_EQ(sprite.SortingOrder(), 4);
    EXPECT_EQ(glow.Layer(), o.Layer());
    EXPECT_EQ(leaf.Layer(), o.Layer());
    EXPECT_EQ(particles.SortingOrder(), 3) << "a renderer that is not a sprite or line moves 2 forward";
    EXPECT_EQ(leafSprite.SortingOrder(), 1) << "sprites below keep their order";
    EXPECT_NEAR(o.GetTransform().Position().y, 0.94f, 1e-6);

    // The step back undoes the glow's change exactly, from 3 to 1.
    rule.MoveBackward();
    EXPECT_EQ(Platform::Engine::Layers::LayerToName(o.Layer()), "BenchItemBack");
    EXPECT_EQ(sprite.SortingOrder(), 2);
    EXPECT_EQ(particles.SortingOrder(), 1);
    EXPECT_NEAR(o.GetTransform().Position().y, 1.0f, 1e-6);
}

// The two surfaces differ in place, height and width, so a sparkle that ignored its surface would
// fail on at least one row.
TEST_F(PlacementRules, SparklesSitOnTopOfEachAllowedSurfaceAsWideAsIt) {
    Collider2D& sill = Surface("Bench", {0, 0}, {4, 1});
    auto& sillSprite = sill.GetGameObject().AddComponent<Platform::Render::SpriteRenderer>();
    // Values set on purpose on the sill's sprite, so the last checks can tell that the sparkle
    // took them from the surface.
    sillSprite.SetSortingLayerName("FloorItem");
    sillSprite.SetSortingOrder(2);
    Collider2D& shelf = Surface("Bench", {3, 2}, {1.5f, 0.5f});
    auto& rule = Item<BenchItemType>({0, 5});
    rule.SparkleTemplate = SurfaceSparklesTemplate();

    // The null in the middle stands for a surface that is missing. It yields no sparkle, and the
    // others keep their order, which lets the rows below be matched by index.
    const auto sparkles =
        CreateAllowableSurfaceSparkles({&sill.GetGameObject(), nullptr, &shelf.GetGameObject()}, rule);
    // Stops the test here on a wrong count, since the loop indexes both entries.
    ASSERT_EQ(sparkles.size(), 2u);
    struct Expected {
        const char* name;
        Collider2D* surface;
        Vector2 at;
        float width;
    };
    // The top edges follow from centre plus half the height: 0 + 0.5 for the sill and 2 + 0.25 for
    // the shelf.
    const Expected rows[] = {{"the sill", &sill, {0, 0.5f}, 4}, {"the shelf", &shelf, {3, 2.25f}, 1.5f}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(rows[i].name);
        GameObject& sparkle = *sparkles[i];
        EXPECT_EQ(sparkle.Parent(), &rows[i].surface->GetGameObject());
        EXPECT_NEAR(sparkle.GetTransform().Position().x, rows[i].at.x, 1e-5) << "the middle of the top edge";
        EXPECT_NEAR(sparkle.GetTransform().Position().y, rows[i].at.y, 1e-5);
        auto* particles = sparkle.GetTransform()
                              .GetChild(1)
                              .GetGameObject()
                              .GetComponent<Platform::Render::ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        EXPECT_FLOAT_EQ(particles->ShapeScale().x, rows[i].width) << "as wide as the surface";
        EXPECT_FLOAT_EQ(particles->ShapeScale().y, 1) << "y and z kept";
    }
    auto* sillParticles = sparkles[0]->GetComponentInChildren<Platform::Render::ParticleSystem>(true);
    EXPECT_EQ(sillParticles->SortingLayerName(), "FloorItem") << "drawn with the surface";
    EXPECT_EQ(sillParticles->SortingOrder(), 2);
}

TEST_F(PlacementRules, AnItemThatNeedsAPolygonTakesTheOutlineOfItsPicture) {
    // A round picture, 2 x 2 units: its corners are outside the outline, inside the box.
    auto image = std::make_shared<Platform::Render::Image>(100, 100);
    // Paints a disc of radius 48 pixels, which is 0.96 units at 50 pixels to the unit. The pixels
    // outside it are left as the new image has them.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if ((x - 50) * (x - 50) + (y - 50) * (y - 50) < 48 * 48)
                image->At(x, y) = {90, 160, 90, 255};
    const auto picture = Platform::Render::Sprite::FromImage(image, {0.5f, 0.5f}, 50);
    for (bool polygon : {false, true}) {
        SCOPED_TRACE(polygon ? "polygon" : "box");
        GameObject& o = app_->CreateGameObject("Wreath");
        o.AddComponent<Platform::Render::SpriteRenderer>().SetSprite(picture);
        Collider2D* c = DecorationDisplayManager::AddSpriteCollider(o, true, polygon);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->isTrigger);
        EXPECT_EQ(dynamic_cast<Platform::Engine::PolygonCollider2D*>(c) != nullptr, polygon);
        EXPECT_TRUE(c->OverlapPoint({0, 0}));
        // The point (0.9, 0.9) is about 1.27 units from the middle, beyond the disc but inside the
        // box that ends at 1. It separates the two shapes, while the middle belongs to both.
        EXPECT_EQ(c->OverlapPoint({0.9f, 0.9f}), !polygon) << "the corner of the picture";
    }
}

} // namespace
