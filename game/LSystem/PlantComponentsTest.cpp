#include "game/LSystem/HangingLeaf.h"
#include "game/LSystem/ILSystemPlant.h"
#include "game/LSystem/PlantConfig.h"
#include "game/LSystem/PlantPart.h"
#include "game/LSystem/PlantTestSupport.h"
#include "game/LSystem/StraightBranch.h"
#include "platform/Core/Random.h"

#include <gtest/gtest.h>

namespace {

using PlantTestSupport::ConfigPlant;

PlantConfig LeafConfig() {
    PlantConfig c;
    c.skeletonData = "skeleton";
    c.defaultSkins = {"d0", "d1", "d2", "d3"};
    c.rareSkins = {"r0", "r1", "r2"};
    c.babyAnimations = {"baby", "babyIn"};
    c.adultAnimations = {"adult", "adultIn"};
    return c;
}

TEST(StraightBranch, EndsAtLengthAlongItsAngleFromTheStart) {
    struct Case {
        float angle;
        float x;
        float y;
    };
    const Case cases[] = {{90, 3, 0}, {0, 1, 2}, {180, 1, -2}, {-90, -1, 0}};
    const PlantConfig config;
    const ConfigPlant plant(config);
    for (const auto& c : cases) {
        LSystemStraightBranch b(2, c.angle);
        b.SetStartPosition({1, 0});
        b.Generate(plant);
        EXPECT_NEAR(b.EndPositionX, c.x, 1e-5) << c.angle;
        EXPECT_NEAR(b.EndPositionY, c.y, 1e-5) << c.angle;
    }
    LSystemStraightBranch left(2, -45);
    left.SetStartPosition({1, 0});
    left.Generate(plant);
    EXPECT_LT(left.EndPositionX, 1);
    EXPECT_GT(left.EndPositionY, 0);
    left.Generate(plant);
    EXPECT_EQ(left.PreviousEndPosition(), left.GetEndPosition());

    StraightBranch bare(2, 90);
    bare.Generate(plant);
    EXPECT_NEAR(bare.EndPositionX, 2, 1e-5);
}

TEST(HangingLeaf, RareChanceDecidesEveryNewYoungLeaf) {
    PlantConfig config = LeafConfig();
    const ConfigPlant plant(config);
    Platform::Core::Random::InitState(3);
    for (float chance : {0.0f, 1.0f}) {
        config.RareLeafChancePercentage = chance;
        for (int i = 0; i < 50; ++i) {
            LSystemHangingLeaf leaf;
            leaf.RareLeafChance = config.RareLeafChance();
            leaf.MaxRareLeafVariants = config.MaxRareLeafVariants();
            leaf.Generate(plant);
            EXPECT_EQ(leaf.RareLeaf, chance == 1.0f);
            if (leaf.RareLeaf) {
                EXPECT_EQ(leaf.RareLeafIndex, leaf.LeafSpriteIndex);
                EXPECT_EQ(leaf.CurrentSkinName(),
                          config.rareSkins[static_cast<size_t>(leaf.LeafSpriteIndex)]);
            } else {
                EXPECT_EQ(leaf.RareLeafIndex, -1);
                EXPECT_LT(leaf.LeafSpriteIndex, 4);
            }
            EXPECT_EQ(leaf.CurrentAnimations().idle, "baby");
            EXPECT_EQ(leaf.Skeleton(), "skeleton");
        }
    }
}

TEST(HangingLeaf, ALeafFirstMadeGrownIsNeverRare) {
    PlantConfig config = LeafConfig();
    config.RareLeafChancePercentage = 1;
    const ConfigPlant plant(config);
    LSystemHangingLeaf leaf;
    leaf.SetCurrentGrowthStage(GrowthStages::GrownLeaf);
    leaf.RareLeafChance = 1;
    leaf.Generate(plant);
    EXPECT_FALSE(leaf.RareLeaf);
    EXPECT_EQ(leaf.LeafSpriteIndex, 0);
    EXPECT_EQ(leaf.CurrentSkinName(), "d0");
    EXPECT_EQ(leaf.CurrentAnimations().idle, "adult");
    EXPECT_EQ(leaf.PreviousGrowthStage(), GrowthStages::YoungLeaf);
}

TEST(PlantConfig, RunTimeOverridesOfTheRareLeafRules) {
    PlantConfig config = LeafConfig();
    config.RareLeafChancePercentage = 0.2f;
    EXPECT_FLOAT_EQ(config.RareLeafChance(), 0.2f);
    EXPECT_EQ(config.MaxRareLeafVariants(), 3);
    config.dynamicRareLeafChance = std::make_shared<Orvane::Tessary::ValueObjects::FloatObject>(0.9f);
    EXPECT_FLOAT_EQ(config.RareLeafChance(), 0.9f);

    struct Case {
        int runTime;
        int limit;
    };
    for (const auto& c : {Case{7, 3}, Case{-2, 0}, Case{2, 2}}) {
        config.dynamicMaxRareLeafIndex =
            std::make_shared<Orvane::Tessary::ValueObjects::IntObject>(c.runTime);
        EXPECT_EQ(config.MaxRareLeafVariants(), c.limit) << c.runTime;
    }
    config.dynamicMaxRareLeafIndex->SetTo(7); // read at each use, so a reward claimed later counts
    Platform::Core::Random::InitState(11);
    for (int i = 0; i < 100; ++i) {
        const int index = config.RandomLeafIndex(true);
        EXPECT_GE(index, 0);
        EXPECT_LE(index, 2);
    }
    config.dynamicMaxRareLeafIndex->SetTo(-2);
    EXPECT_EQ(config.RandomLeafIndex(true), 0);
}

TEST(HangingLeaf, ALeafReadFromAFileKeepsItsSkinOnFirstDisplay) {
    const PlantConfig config = LeafConfig();
    const ConfigPlant plant(config);
    LSystemHangingLeaf leaf; // as read: rare, skin 2, no plant yet
    leaf.RareLeaf = true;
    leaf.RareLeafIndex = 2;
    leaf.LeafSpriteIndex = 2;
    leaf.ScaleVariance = 0.4f;
    leaf.SetupOnDisplay(plant);
    EXPECT_TRUE(leaf.HasPlant());
    EXPECT_TRUE(leaf.RareLeaf);
    EXPECT_EQ(leaf.LeafSpriteIndex, 2);
    EXPECT_EQ(leaf.CurrentSkinName(), "r2");
    EXPECT_FLOAT_EQ(leaf.PreviousScaleVariance(), 0.4f);

    leaf.LeafSpriteIndex = 0; // a second display changes nothing
    leaf.SetupOnDisplay(plant);
    EXPECT_EQ(leaf.CurrentSkinName(), "r2");
}

TEST(PlantPart, AddsAndRemovesByKindAndGeneratesLeavesThenStems) {
    PlantPart part;
    auto leaf = std::make_shared<LSystemHangingLeaf>();
    auto stem = std::make_shared<LSystemStraightBranch>(1.0f, 90.0f);
    part.AddComponent(leaf, PlantPartType::Leaf);
    part.AddComponent(stem, PlantPartType::Stem);
    part.AddComponent(stem, static_cast<PlantPartType>(9));
    EXPECT_EQ(part.Leaves.size(), 1u);
    EXPECT_EQ(part.Stems.size(), 1u);
    const PlantConfig config = LeafConfig();
    part.Generate(ConfigPlant(config));
    EXPECT_TRUE(leaf->HasPlant());
    EXPECT_NEAR(stem->EndPositionX, 1.0f, 1e-5);
    part.RemoveComponent(stem, PlantPartType::Leaf);
    EXPECT_EQ(part.Stems.size(), 1u);
    part.RemoveComponent(stem, PlantPartType::Stem);
    EXPECT_TRUE(part.Stems.empty());
}

} // namespace
