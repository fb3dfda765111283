/*
 * Tests draw order, sorting groups and layer lookup, then sprite and line geometry, material
 * values and sprite sheets. The fixture installs a small media catalogue and a fresh application,
 * and takes both away afterwards, because the catalogue and the sprite source are process-wide
 * state. The ordering tests build sprites with MakeSprite and pass them to DrawOrder, which sorts
 * them by their draw keys and returns object names to compare.
 */
#include "platform/Render/Renderer.h"
#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Media/MediaCatalogue.h"
#include "platform/Render/LineRenderer.h"
#include "platform/Render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Platform;
using namespace Platform::Render;
using Core::Vector3;
using Engine::GameObject;

namespace {

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The values here are what later tests expect: a fade of 0.35 for the sand material, and
        // three cells of 64 x 32 in the visitors sheet, so valid indices are 0 to 2.
        Media::MediaCatalogue::SetDefaultForTesting(Media::MediaCatalogue::Parse(R"({
            "materials": {"Materials/SandLayer": {"_FadeAmount": 0.35}},
            "sheets": {"visitors_spritesheet": {"count": 3, "width": 64, "height": 32}}
        })"));
        dir_ = std::filesystem::temp_directory_path() / "tessary-renderer-test";
        app_ = std::make_unique<Engine::Application>(Engine::ApplicationOptions{dir_, 1});
    }
    void TearDown() override {
        // The application was given dir_, so it is destroyed before that directory is deleted.
        app_.reset();
        std::filesystem::remove_all(dir_);
        Media::MediaCatalogue::SetDefaultForTesting(std::nullopt);
        // Also covers a test that stopped before restoring the default source itself, so no later
        // test sees a replaced one.
        SetSpriteSource(nullptr);
    }

    // Makes a named object, under parent when one is given, and puts a sprite on it. The name
    // serves as the sprite key as well, and it is what DrawOrder returns.
    SpriteRenderer& MakeSprite(const std::string& name, const std::string& layer, int order, float z = 0,
                               GameObject* parent = nullptr) {
        GameObject& o = parent ? parent->CreateChild(name) : app_->CreateGameObject(name);
        o.GetTransform().SetPosition({0, 0, z});
        auto& s = o.AddComponent<SpriteRenderer>();
        s.SetSprite(Sprite::FromKey(name));
        s.SetSortingLayerName(layer);
        s.SetSortingOrder(order);
        return s;
    }

    // Names in draw order (first drawn first).
    std::vector<std::string> DrawOrder(std::vector<Sortable*> renderers, const SortingLayerTable& layers) {
        // The lookup captures a pointer to layers, so the table must outlive it; here both last
        // for the whole call.
        auto lookup = layers.Lookup();
        // Keys are rebuilt at every comparison, so the sort sees the components' present layer,
        // order, z and groups.
        std::stable_sort(renderers.begin(), renderers.end(), [&](Sortable* a, Sortable* b) {
            return DrawsBefore(DrawKeyOf(*a, lookup), DrawKeyOf(*b, lookup));
        });
        std::vector<std::string> names;
        for (auto* r : renderers)
            names.push_back(r->GetGameObject().Name());
        return names;
    }

    // Declared before app_, so that even without TearDown the application would be destroyed
    // first.
    std::filesystem::path dir_;
    std::unique_ptr<Engine::Application> app_;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(RendererTest, DrawOrderIsLayerThenOrderThenFartherZThenCreation) {
    SortingLayerTable layers({"Background", "Default", "Plant", "UI"});
    // A braced list is evaluated from left to right, so "first" is created before "second". They
    // share layer, order and z, which leaves creation to decide between them.
    std::vector<Sortable*> all = {
        &MakeSprite("ui", "UI", -5),          &MakeSprite("plantFront", "Plant", 2),
        &MakeSprite("plantBack", "Plant", 1), &MakeSprite("near", "Default", 0, -1),
        &MakeSprite("far", "Default", 0, 5),  &MakeSprite("sky", "Background", 100),
        &MakeSprite("first", "Default", 3),   &MakeSprite("second", "Default", 3),
    };
    // The layer outranks everything: "sky" has order 100 but layer index 0, and "ui" has order -5
    // but index 3. Within Default, "far" (z 5) precedes "near" (z -1) at order 0, and both precede
    // the pair at order 3.
    EXPECT_EQ(DrawOrder(all, layers),
              (Names{"sky", "far", "near", "first", "second", "plantBack", "plantFront", "ui"}));
}

TEST_F(RendererTest, SortingGroupDrawsItsSubtreeAtItsOwnKey) {
    SortingLayerTable layers({"Default", "Plant"});
    GameObject& pot = app_->CreateGameObject("pot");
    auto& group = pot.AddComponent<SortingGroup>();
    group.SetSortingLayerName("Plant");
    group.SetSortingOrder(5);
    auto& inside = MakeSprite("leaf", "Default", 100, 0, &pot); // high order, but inside the group
    auto& stem = MakeSprite("stem", "Default", -100, 0, &pot);  // orders within the group still count
    auto& before = MakeSprite("before", "Plant", 4);
    auto& after = MakeSprite("after", "Plant", 6);
    // The first level decides against outsiders: 4 for "before", 5 for the group holding both
    // children, 6 for "after". The children tie on the group's level, so their own orders, -100
    // and 100, put "stem" ahead of "leaf".
    EXPECT_EQ(DrawOrder({&inside, &after, &stem, &before}, layers),
              (Names{"before", "stem", "leaf", "after"}));

    // Without the group, the children's keys shrink to their own level in Default, index 0, and so
    // come before everything in Plant, index 1.
    group.SetEnabled(false);
    EXPECT_EQ(DrawOrder({&inside, &after, &stem, &before}, layers),
              (Names{"stem", "leaf", "before", "after"}))
        << "a disabled group no longer holds its subtree together";
}

TEST_F(RendererTest, UnknownSortingLayerDrawsAsDefaultWithOneWarning) {
    SortingLayerTable layers({"Background", "Default", "UI"});
    Core::Console::StartRecording();
    // Index 1 is where "Default" stands in this list. Asking twice proves that the repeated lookup
    // adds no second warning.
    EXPECT_EQ(layers.IndexOf("FloorItem"), 1);
    EXPECT_EQ(layers.IndexOf("FloorItem"), 1);
    EXPECT_EQ(layers.IndexOf("UI"), 2);
    auto lines = Core::Console::StopRecording();
    // An assertion that stops the test, since the lines below read element 0.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, Core::ConsoleLevel::Warning);
    EXPECT_NE(lines[0].text.find("\"FloorItem\""), std::string::npos);
}

TEST_F(RendererTest, SpriteBoundsFollowPivotScaleRotationAndParents) {
    struct Case {
        const char* name;
        Core::Vector2 pivot;
        Vector3 position;
        Vector3 scale;
        float rotationZ;
        bool flipX;
        Vector3 min, max;
    };
    // A 200 x 100 pixel sprite at 100 pixels per unit: 2 x 1 units.
    const Case cases[] = {
        {"CentredPivot", {0.5f, 0.5f}, {0, 0, 0}, {1, 1, 1}, 0, false, {-1, -0.5f, 0}, {1, 0.5f, 0}},
        {"LowerLeftPivotMoved", {0, 0}, {3, 2, 0}, {1, 1, 1}, 0, false, {3, 2, 0}, {5, 3, 0}},
        {"ScaledTwice", {0.5f, 0}, {0, 0, 0}, {2, 2, 1}, 0, false, {-2, 0, 0}, {2, 2, 0}},
        {"TurnedQuarter", {0.5f, 0.5f}, {0, 0, 0}, {1, 1, 1}, 90, false, {-0.5f, -1, 0}, {0.5f, 1, 0}},
        {"FlippedAboutPivot", {0, 0}, {0, 0, 0}, {1, 1, 1}, 0, true, {-2, 0, 0}, {0, 1, 0}},
    };
    // Worked example for "ScaledTwice": the 2 x 1 sprite becomes 4 x 2, and its bottom-centre
    // pivot at the origin gives x from -2 to 2 and y from 0 to 2. A quarter turn swaps the
    // extents, and a flip about a left-edge pivot moves the sprite from 0..2 to -2..0.
    for (const Case& c : cases) {
        GameObject& parent = app_->CreateGameObject("parent");
        // The scale sits on the parent while the rotation sits on the child, so the bounds are
        // right only if the whole parent chain is applied.
        parent.GetTransform().SetLocalScale(c.scale);
        GameObject& o = parent.CreateChild(c.name);
        o.GetTransform().SetPosition(c.position);
        o.GetTransform().SetLocalEulerAngles({0, 0, c.rotationZ});
        auto& s = o.AddComponent<SpriteRenderer>();
        Sprite sprite = Sprite::FromKey("pot");
        // Size and pivot are set on the sprite itself, so the cases don't depend on what the
        // catalogue says of the key.
        sprite.pixelWidth = 200;
        sprite.pixelHeight = 100;
        sprite.pivot = c.pivot;
        s.SetSprite(sprite);
        s.SetFlipX(c.flipX);
        Core::Bounds b = s.Bounds();
        for (auto [got, want, axis] :
             {std::tuple{b.Min(), c.min, "min"}, std::tuple{b.Max(), c.max, "max"}}) {
            EXPECT_NEAR(got.x, want.x, 1e-4f) << c.name << " " << axis << ".x";
            EXPECT_NEAR(got.y, want.y, 1e-4f) << c.name << " " << axis << ".y";
        }
    }
}

TEST_F(RendererTest, FlippedSpriteKeepsItsTextureCornersMirrored) {
    auto& s = MakeSprite("pot", "Default", 0);
    s.SetFlipX(true);
    auto corners = s.WorldCorners();
    // The sprite is one unit wide around its centre, so corner 0 would be at x = -0.5 unflipped.
    // Corners keep their index when mirrored; only x changes sign, and y stays at -0.5.
    EXPECT_FLOAT_EQ(corners[0].x, 0.5f) << "the picture's lower-left corner is drawn on the right";
    EXPECT_FLOAT_EQ(corners[1].x, -0.5f);
    EXPECT_FLOAT_EQ(corners[0].y, -0.5f);
}

TEST_F(RendererTest, LinePointsInLocalOrWorldSpaceAndBoundsCoverTheWidth) {
    GameObject& o = app_->CreateGameObject("branch");
    o.GetTransform().SetPosition({10, 0, 0});
    auto& line = o.AddComponent<LineRenderer>();
    line.SetPositions({{0, 0, 0}, {0, 2, 0}});
    line.SetStartWidth(0.2f);
    line.SetEndWidth(0.1f);
    EXPECT_EQ(line.WorldPositions()[1], (Vector3{0, 2, 0})) << "world space by default";
    // The same stored points are now read relative to the object at x = 10, so (0, 2) becomes (10,
    // 2).
    line.SetUseWorldSpace(false);
    EXPECT_EQ(line.WorldPositions()[1], (Vector3{10, 2, 0}));
    Core::Bounds b = line.Bounds();
    // The bounds grow by half the larger width, 0.1: x starts at 10 - 0.1. The top reaches 2 +
    // 0.1, although the line is only 0.1 wide at that end.
    EXPECT_NEAR(b.Min().x, 9.9f, 1e-5f);
    EXPECT_NEAR(b.Max().y, 2.1f, 1e-5f);
    // Two points were set, so index 2 is one past the end and must throw instead of adding a
    // point.
    EXPECT_THROW(line.SetPosition(2, {}), std::out_of_range);
}

TEST_F(RendererTest, MaterialFloatsStartFromTheMaterialAndAreSetPerInstance) {
    auto& a = MakeSprite("layer0", "Default", 0);
    auto& b = MakeSprite("layer1", "Default", 0);
    a.Material().SetKey("Materials/SandLayer");
    b.Material().SetKey("Materials/SandLayer");
    EXPECT_FLOAT_EQ(a.Material().GetFloat("_FadeAmount"), 0.35f);
    a.Material().SetFloat("_FadeAmount", 0.1f);
    EXPECT_FLOAT_EQ(a.Material().GetFloat("_FadeAmount"), 0.1f);
    EXPECT_FLOAT_EQ(b.Material().GetFloat("_FadeAmount"), 0.35f) << "another instance keeps the start value";
    // A missing float reads as 0, so HasFloat is the way to tell it from one that was set to 0.
    EXPECT_FALSE(a.Material().HasFloat("_Level"));
    EXPECT_FLOAT_EQ(a.Material().GetFloat("_Level"), 0);
    // Setting the key resets the values even when the key is the same as before.
    a.Material().SetKey("Materials/SandLayer");
    EXPECT_FLOAT_EQ(a.Material().GetFloat("_FadeAmount"), 0.35f)
        << "a new material forgets the instance's values";
}

TEST_F(RendererTest, SpriteSheetCellsByIndexAndSpriteSourceDefault) {
    auto cell = SpriteSheet::Cell("visitors_spritesheet", 2);
    // Stops the test when there is no cell, because the checks below dereference it.
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->key, "visitors_spritesheet_2");
    EXPECT_EQ(cell->pixelWidth, 64);
    EXPECT_EQ(cell->sheetIndex, 2);
    EXPECT_FALSE(SpriteSheet::Cell("visitors_spritesheet", 3));
    EXPECT_FALSE(SpriteSheet::Cell("visitors_spritesheet", -1));
    EXPECT_FALSE(SpriteSheet::Cell("../../etc/passwd", 0)) << "a key is looked up, never opened";
    EXPECT_EQ(SpriteSheet::Count("visitors_spritesheet"), 3);

    // A key the catalogue lacks still gives a usable sprite: 100 x 100 pixels, which is one world
    // unit wide.
    Sprite any = Sprite::FromKey("Sprites/NotInTheCatalogue");
    EXPECT_EQ(any.pixelWidth, 100);
    EXPECT_EQ(any.pixelHeight, 100);
    EXPECT_FLOAT_EQ(any.WorldSize().x, 1);

    // Takes the default answer from the base class and changes the width alone, so a result of 300
    // can only come from this source.
    struct Wide : ISpriteSource {
        Sprite Get(const std::string& key) const override {
            Sprite s = ISpriteSource::Get(key);
            s.pixelWidth = 300;
            return s;
        }
    };
    SetSpriteSource(std::make_shared<Wide>());
    EXPECT_EQ(Sprite::FromKey("Sprites/NotInTheCatalogue").pixelWidth, 300);
    // Null brings the default source back, which the width of 100 below confirms.
    SetSpriteSource(nullptr);
    EXPECT_EQ(Sprite::FromKey("Sprites/NotInTheCatalogue").pixelWidth, 100);
}
