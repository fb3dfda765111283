/*
 * Checks the visitor draws and the JSON reader that feeds them. The draw tests seed the shared
 * generator before building each SnapGeneration and check rules that must hold for each seed, not
 * exact results. The refusal rows are small JSON texts that FromJson must answer with a throw. The
 * last test loads the shipped polaroid and checks that its spots have places and its sprites exist
 * in the sheet.
 */
#include "game/Snapshot/SnapGeneration.h"

#include "game/Snapshot/PolaroidTemplates.h"
#include "platform/Core/Random.h"
#include "platform/Render/Sprite.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <ostream>
#include <set>

namespace {

using Platform::Core::Random;

// The order of the pairs becomes the order of AllSprites, from which a drawn position picks.
SpriteLocationConfiguration SpritesOf(std::initializer_list<std::pair<int, LocationType>> sprites) {
    SpriteLocationConfiguration c;
    for (auto [index, type] : sprites)
        c.AllSprites.push_back({index, type});
    return c;
}

const SnapLocationConfiguration ThreeSpots{{{"GroundLeft", LocationType::Ground},
                                            {"GroundRight", LocationType::Ground},
                                            {"Sky", LocationType::Air}}};

// Every seed: one to three visitors, each at its own spot, each sprite once and of its spot's type,
// offsets within the variation (on the ground only sideways). Over the seeds every count occurs.
TEST(SnapGeneration, ThreeSpotsGetOneToThreeVisitorsAtDistinctSpotsWithDistinctFittingSprites) {
    // Each type has one sprite more than it has spots: three for two on the ground, two for one in
    // the air. A checked draw therefore fits with a chance of at least 2 in 5, and 100 misses in a
    // row, which would bring in the unchecked draw, are rarer than 1 in 10^22.
    const auto sprites = SpritesOf({{0, LocationType::Ground},
                                    {1, LocationType::Ground},
                                    {2, LocationType::Ground},
                                    {8, LocationType::Air},
                                    {9, LocationType::Air}});
    std::map<int, LocationType> typeOf{{0, LocationType::Ground},
                                       {1, LocationType::Ground},
                                       {2, LocationType::Ground},
                                       {8, LocationType::Air},
                                       {9, LocationType::Air}};
    std::map<std::string, LocationType> spotType{{"GroundLeft", LocationType::Ground},
                                                 {"GroundRight", LocationType::Ground},
                                                 {"Sky", LocationType::Air}};
    std::set<size_t> counts;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        // Seeding inside the loop makes each pass independent of the ones before, so a seed named
        // in a failure message can be run alone.
        Random::InitState(seed);
        SnapGeneration generation(ThreeSpots, sprites);
        const auto visitors = generation.GenerateVisitorSpots();
        ASSERT_GE(visitors.size(), 1u) << "seed " << seed;
        ASSERT_LE(visitors.size(), 3u) << "seed " << seed;
        counts.insert(visitors.size());
        std::set<std::string> names;
        std::set<int> indexes;
        for (const auto& v : visitors) {
            EXPECT_TRUE(names.insert(v.LocationName).second)
                << "seed " << seed << ": spot " << v.LocationName;
            EXPECT_TRUE(indexes.insert(v.SpriteIndex).second)
                << "seed " << seed << ": sprite " << v.SpriteIndex;
            // The at() lookups throw for a sprite or spot missing from the tables, so an unknown
            // one fails the test as well.
            EXPECT_EQ(typeOf.at(v.SpriteIndex), spotType.at(v.LocationName)) << "seed " << seed;
            EXPECT_LE(std::abs(v.LocationVariation.x), SnapGeneration::Variation);
            EXPECT_LE(std::abs(v.LocationVariation.y), SnapGeneration::Variation);
            if (spotType.at(v.LocationName) == LocationType::Ground) {
                EXPECT_EQ(v.LocationVariation.y, 0) << "ground visitors only stray sideways";
            }
            EXPECT_EQ(v.LocationVariation.z, 0);
        }
        EXPECT_EQ(generation.Result().size(), visitors.size());
    }
    // The end of the drawn range is excluded, so without the + 1 in GenerateNumberOfLocations a
    // count of 3 would not occur and this check would fail.
    EXPECT_EQ(counts, (std::set<size_t>{1, 2, 3}));
}

// Two spots of one name count as one: the draws end with at most one visitor per name.
TEST(SnapGeneration, SpotsSharingANameEndWithOneVisitorPerName) {
    const SnapLocationConfiguration shared{
        {{"Twin", LocationType::Ground}, {"Twin", LocationType::Ground}, {"Twin", LocationType::Ground}}};
    const auto sprites = SpritesOf({{0, LocationType::Ground}, {1, LocationType::Ground}});
    for (uint64_t seed = 1; seed <= 100; ++seed) {
        Random::InitState(seed);
        SnapGeneration generation(shared, sprites);
        const auto visitors = generation.GenerateVisitorSpots();
        // The drawn count may be 1 to 3, but the first visitor uses up "Twin". The next
        // FindVisitorLocation finds no free index and ends the loop at one.
        ASSERT_EQ(visitors.size(), 1u) << "seed " << seed;
        EXPECT_EQ(visitors[0].LocationName, "Twin");
        // The used names stay marked after GenerateVisitorSpots returns; only the start of the
        // next run clears them.
        EXPECT_FALSE(generation.FindVisitorLocation()) << "every name is used";
    }
}

// More spots of a type than sprites of it: the unchecked draw still gives a sprite, so every spot
// drawn gets a visitor (a sprite may repeat). Nothing to draw from gives nothing.
TEST(SnapGeneration, TooFewSpritesRepeatOneAndNothingToDrawFromGivesNoVisitors) {
    const auto one = SpritesOf({{4, LocationType::Ground}});
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        Random::InitState(seed);
        SnapGeneration generation(ThreeSpots, one);
        // Sprite 4 suits the ground and can be new only once. For Sky, or for a second ground
        // spot, all 100 checked draws miss and the unchecked one can give nothing but 4.
        for (const auto& v : generation.GenerateVisitorSpots())
            EXPECT_EQ(v.SpriteIndex, 4);
    }
    // Without spots there is no free name, whatever count is drawn. Without sprites, in the line
    // below, the first visitor already ends the loop.
    EXPECT_TRUE(SnapGeneration({}, one).GenerateVisitorSpots().empty());
    EXPECT_TRUE(SnapGeneration(ThreeSpots, {}).GenerateVisitorSpots().empty());
}

struct BadConfiguration {
    const char* name;
    const char* json;
};
// GoogleTest finds this function by the argument's type and uses it to print the row; otherwise a
// failure would show the struct as raw bytes.
void PrintTo(const BadConfiguration& row, std::ostream* os) {
    *os << row.name;
}

class SnapConfigurationsRefuse : public ::testing::TestWithParam<BadConfiguration> {};

// The parse runs inside the macro too, but nlohmann's parse errors do not derive from
// std::runtime_error. A row with broken JSON therefore fails instead of passing for the wrong
// reason.
TEST_P(SnapConfigurationsRefuse, WhatCannotBeUsed) {
    EXPECT_THROW(SnapConfigurations::FromJson(nlohmann::json::parse(GetParam().json)), std::runtime_error);
}

// The JSON library reads 1e12 as a floating-point number because of its exponent, so that row,
// like 1.5, stops at the whole-number check, while -1 gets as far as the range check. The row
// names become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Rows, SnapConfigurationsRefuse,
    ::testing::Values(
        BadConfiguration{"NoLocations", R"({"Sprites": []})"},
        BadConfiguration{"LocationWithoutName",
                         R"({"Locations": [{"TypeOfLocation": "Air"}], "Sprites": []})"},
        BadConfiguration{
            "UnknownType",
            R"({"Locations": [{"LocationObjectName": "A", "TypeOfLocation": "Water"}], "Sprites": []})"},
        BadConfiguration{
            "NegativeIndex",
            R"({"Locations": [], "Sprites": [{"SpriteIndex": -1, "AllowedLocationType": "Air"}]})"},
        BadConfiguration{
            "HugeIndex",
            R"({"Locations": [], "Sprites": [{"SpriteIndex": 1e12, "AllowedLocationType": "Air"}]})"},
        BadConfiguration{
            "FractionalIndex",
            R"({"Locations": [], "Sprites": [{"SpriteIndex": 1.5, "AllowedLocationType": "Air"}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

// The shipped polaroid: spots of both types, each with a place on the polaroid, and sprites of both
// types that are all cells of the visitor sheet, enough for every spot of a type to differ.
TEST(SnapConfigurations, TheShippedPolaroidHasPlacedSpotsAndSheetSpritesOfBothTypes) {
    const PolaroidContent content = PolaroidContent::Load(PolaroidContent::DefaultFile());
    std::map<LocationType, int> spots, sprites;
    std::set<std::string> placed;
    for (const auto& [name, at] : content.Spots)
        placed.insert(name);
    for (const auto& l : content.Configurations.Locations.AllLocations) {
        ++spots[l.TypeOfLocation];
        EXPECT_TRUE(placed.contains(l.LocationObjectName)) << l.LocationObjectName;
    }
    // Cells count from 0, so an index equal to this number already lies outside the sheet.
    const int cells = Platform::Render::SpriteSheet::Count("visitors_spritesheet");
    for (const auto& s : content.Configurations.Sprites.AllSprites) {
        ++sprites[s.AllowedLocationType];
        EXPECT_LT(s.SpriteIndex, cells);
        EXPECT_TRUE(Platform::Render::SpriteSheet::Cell("visitors_spritesheet", s.SpriteIndex));
    }
    // The map's operator[] gives 0 for a type that did not occur, so a missing type fails the
    // first check instead of going unnoticed.
    for (LocationType type : {LocationType::Ground, LocationType::Air}) {
        EXPECT_GE(spots[type], 2);
        EXPECT_GE(sprites[type], spots[type]);
    }
}

} // namespace
