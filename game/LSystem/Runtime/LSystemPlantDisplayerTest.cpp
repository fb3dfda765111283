/*
 * Tests what the displayer draws, on a scene with a reference renderer for sorting. Most tests
 * build a small component list by hand and show it as PlantData, which bypasses the species
 * lookup; those about a null plant and about the overview go through the plant overload. They
 * cover parentage and sorting, replacement of old parts, leaf movement, and plants without
 * configuration. A last test checks the shipped overview itself.
 */
#include "game/LSystem/Runtime/LSystemPlantDisplayer.h"

#include "game/LSystem/HangingLeaf.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/Runtime/LoadPlantFromTextAssetReference.h"
#include "game/LSystem/Runtime/RuntimePlantTestSupport.h"
#include "game/LSystem/StraightBranch.h"
#include "platform/Core/Console.h"

#include <gtest/gtest.h>

namespace Orvane::Tessary::Runtime::LSystem {
namespace {

using Platform::Core::Console;
using Platform::Core::Vector3;
using Platform::Render::LineRenderer;
using RuntimePlantTestSupport::ReferenceOrder;

class RuntimeDisplay : public RuntimePlantTestSupport::RuntimePlantScene {
protected:
    // The state decides whether the part is animated when drawn. The sorting order of 3 is the
    // branch's own, to which the reference's order is added.
    std::shared_ptr<LSystemStraightBranch> Branch(PlantComponentChangeState state) {
        auto branch = std::make_shared<LSystemStraightBranch>(1.0f, 0.0f, PlantPoint{0, 1});
        branch->StraightBranchType = TypeOfStraightBranch::Vine;
        branch->SortingOrder = 3;
        branch->SetState(state);
        return branch;
    }
    // Takes the configuration straight from the overview, since the PlantData overload does not
    // look it up and draws nothing without one.
    PlantData Monstera(PlantComponentList components) {
        PlantData data;
        data.Config = displayer->plantOverview->GetPlantConfig(PlantType::Monstera);
        data.PlantComponents = std::move(components);
        return data;
    }
    std::shared_ptr<::LSystemPlant> PlantOf(PlantType type) {
        auto plant =
            LoadPlantFromTextAssetReference::ReadPlant(RuntimePlantTestSupport::TutorialPlantText(), clock);
        // The type is overwritten after reading, so the components stay those of the tutorial text
        // while the species lookup uses the given type.
        plant->TypeOfPlant = type;
        return plant;
    }
};

TEST_F(RuntimeDisplay, PartsStandUnderTheDisplayerSortedAgainstTheReference) {
    auto leaf = std::make_shared<LSystemHangingLeaf>();
    auto rare = std::make_shared<LSystemHangingLeaf>();
    rare->RareLeafIndex = 1;
    // A component of no drawn kind is passed over.
    displayer->ShowPlant(Monstera(
        {Branch(PlantComponentChangeState::Unchanged), std::make_shared<StraightBranch>(), leaf, rare}));
    auto parts = DrawnParts();
    // Four components give three parts: the plain StraightBranch is not an LSystemStraightBranch,
    // so both casts fail and it leaves no gap in the order. Index 0 is the branch, 1 the plain
    // leaf and 2 the rare one.
    ASSERT_EQ(parts.size(), 3u);
    for (auto* part : parts)
        EXPECT_EQ(part->Parent(), &PlantObject());

    auto* line = parts[0]->GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetPosition(0), (Vector3{0, 0.1f, 0}));
    EXPECT_EQ(line->GetPosition(1), (Vector3{0, 1.2f, 0}));
    EXPECT_EQ(line->SortingLayerName(), "Tutorial");
    // The branch's own order is 3, so it lands two above the reference: 3 - 1 = 2.
    EXPECT_EQ(line->SortingOrder(), 3 + ReferenceOrder - 1);
    EXPECT_FALSE(IsAnimated(*parts[0]));

    auto* plain = parts[1]->GetComponent<Platform::Media::SkeletonAnimation>();
    auto* front = parts[2]->GetComponent<Platform::Media::SkeletonAnimation>();
    ASSERT_TRUE(plain && front);
    EXPECT_EQ(plain->SortingLayerName(), "Tutorial");
    // A plain leaf sits one above the reference, and RareLeafIndex 1 lifts the other leaf to two
    // above it.
    EXPECT_EQ(plain->SortingOrder(), ReferenceOrder + 1);
    EXPECT_EQ(front->SortingOrder(), ReferenceOrder + 2) << "a rare leaf is one step in front";
    EXPECT_TRUE(leaf->HasPlant()) << "a leaf takes the displayer's plant data when drawn";
}

TEST_F(RuntimeDisplay, EachShowReplacesTheDrawnPartsAndTheData) {
    displayer->ShowPlant(Monstera(
        {Branch(PlantComponentChangeState::Unchanged), Branch(PlantComponentChangeState::Unchanged)}));
    // These pointers are used again after the next show. No frame is run in between, so the old
    // parts are only marked for destruction and can still be asked about it.
    const auto first = DrawnParts();
    ASSERT_EQ(first.size(), 2u);
    displayer->ShowPlant(Monstera({Branch(PlantComponentChangeState::Unchanged)}));
    for (auto* part : first)
        EXPECT_TRUE(part->IsDestroyPending());
    // The two old parts still await destruction here, so the count of one also shows that they no
    // longer count as drawn.
    EXPECT_EQ(DrawnParts().size(), 1u);
    EXPECT_EQ(displayer->PlantData().PlantComponents.size(), 1u);
}

TEST_F(RuntimeDisplay, ANewLeafWithoutItsAnimationsStillMovesIntoPlaceAndThePartsAfterItAreDrawn) {
    // The shipped Monstera's leaf skeleton has no animations in the test's skeleton table.
    auto leaf = std::make_shared<LSystemHangingLeaf>();
    // The leaf has to travel from (0, 0) to (0.4, 0.8), so its final x tells whether the move took
    // place.
    leaf->SetPreviousLeafPosition({0, 0});
    leaf->SetLeafPosition({0.4f, 0.8f});
    leaf->SetState(PlantComponentChangeState::New);
    Console::StartRecording();
    // The leaf comes first in the list on purpose: if its missing animations broke off the
    // drawing, the branch after it would not appear.
    displayer->ShowPlant(Monstera({leaf, Branch(PlantComponentChangeState::New)}));
    Console::StopRecording();
    const auto parts = DrawnParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_TRUE(IsAnimated(*parts[0]));
    EXPECT_TRUE(IsAnimated(*parts[1]));
    EXPECT_EQ(leaf->State(), PlantComponentChangeState::Unchanged) << "the growth is shown once";
    // The move must have ended by 1.1 seconds, with x at the new position of 0.4.
    Run(1.1);
    EXPECT_FLOAT_EQ(parts[0]->GetTransform().LocalPosition().x, 0.4f);
}

TEST_F(RuntimeDisplay, AKeptLeafMovesFromItsOldPlaceToItsNewOneAndTakesItsNewSize) {
    // Every leaf a generation keeps is changed: the stem under it may have grown, its stage too.
    auto leaf = std::make_shared<LSystemHangingLeaf>();
    // Old and new places differ in both x and y, so each axis shows the move separately.
    leaf->SetPreviousLeafPosition({0.2f, 0.5f});
    leaf->SetLeafPosition({0.3f, 0.9f});
    leaf->SetScaleVariance(0.3f);
    leaf->SetState(PlantComponentChangeState::Changed);
    displayer->ShowPlant(Monstera({leaf}));
    const auto parts = DrawnParts();
    ASSERT_EQ(parts.size(), 1u);
    auto& transform = parts[0]->GetTransform();
    // No frame has run yet, so the leaf must still stand at its old place: x 0.2 and y 0.5 plus
    // the fixed offset.
    EXPECT_FLOAT_EQ(transform.LocalPosition().x, 0.2f);
    EXPECT_FLOAT_EQ(transform.LocalPosition().y, 0.5f + LeafAnimator::LeafOffsetY);
    // The extra 0.05 seconds carry the run safely beyond the end of the move. The same y offset
    // applies at both ends, so it does not change the distance covered.
    Run(LeafAnimator::MoveDuration + 0.05);
    EXPECT_FLOAT_EQ(transform.LocalPosition().x, 0.3f);
    EXPECT_FLOAT_EQ(transform.LocalPosition().y, 0.9f + LeafAnimator::LeafOffsetY);
    // A variance of 0.3 is added to a scale of 1, which gives 1.3.
    EXPECT_FLOAT_EQ(transform.LocalScale().x, 1.3f);
}

TEST_F(RuntimeDisplay, ANullPlantIsLoggedAndDrawsNothing) {
    Console::StartRecording();
    displayer->ShowPlant(std::shared_ptr<::LSystemPlant>());
    EXPECT_TRUE(Console::Contains("Could not display plant because it is null."));
    Console::StopRecording();
    // The null check returns before the plant is stored, so the displayer still has none.
    EXPECT_EQ(displayer->LSystemPlant(), nullptr);
    EXPECT_TRUE(DrawnParts().empty());
}

TEST_F(RuntimeDisplay, APlantTakesItsSpeciesDataFromTheOverviewAndAnUnmappedOneNone) {
    // An overview that is not empty but lacks Monstera shows that the lookup goes by species and
    // does not fall back on whatever mapper is there.
    auto onlyCalathea = std::make_shared<PlantOverview>();
    onlyCalathea->plantMappers.push_back(*PlantOverview::Shipped()->GetMapper(PlantType::Calathea));
    struct Row {
        const char* name;
        std::shared_ptr<const PlantOverview> overview;
        bool mapped;
    };
    const Row rows[] = {
        {"MappedSpecies", PlantOverview::Shipped(), true},
        {"SpeciesMissingFromTheOverview", onlyCalathea, false},
        {"NoOverview", nullptr, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        displayer->plantOverview = row.overview;
        // A new plant for each row, so no configuration set by an earlier row can be mistaken for
        // this one's.
        auto plant = PlantOf(PlantType::Monstera);
        displayer->ShowPlant(plant);
        // Holds for all three rows: the plant is kept even when it has no configuration and
        // nothing is drawn.
        EXPECT_EQ(displayer->LSystemPlant(), plant.get());
        if (row.mapped) {
            // The overview must hand out the same configuration on each call for this to hold, as
            // the plant is compared with a second lookup.
            EXPECT_EQ(plant->PlantConfig(), row.overview->GetPlantConfig(PlantType::Monstera));
            EXPECT_EQ(plant->RuleConfig(), row.overview->GetPlantRules(PlantType::Monstera));
            EXPECT_EQ(DrawnParts().size(), plant->GetPlantComponents().size());
        } else {
            EXPECT_EQ(plant->PlantConfig(), nullptr);
            EXPECT_EQ(plant->RuleConfig(), nullptr);
            EXPECT_TRUE(DrawnParts().empty()) << "no templates to draw with";
        }
    }
}

TEST(PlantOverview, TheShippedOverviewMapsEverySpeciesOnce) {
    const auto overview = PlantOverview::Shipped();
    // The count and the loop together prove "once": with as many mappers as species and one found
    // for each, no room is left for a duplicate.
    ASSERT_EQ(overview->plantMappers.size(), PlantTypes::All.size());
    for (PlantType type : PlantTypes::All) {
        SCOPED_TRACE(std::string(PlantTypes::Name(type)));
        const auto* mapper = overview->GetMapper(type);
        ASSERT_NE(mapper, nullptr);
        EXPECT_EQ(mapper->type, type);
        EXPECT_TRUE(mapper->config && mapper->rules);
    }
    // An unmapped species gives null and does not throw, which the displayer relies on when it
    // passes the result on to the plant.
    EXPECT_EQ(PlantOverview().GetMapper(PlantType::Monstera), nullptr);
    EXPECT_EQ(PlantOverview().GetPlantConfig(PlantType::Monstera), nullptr);
}

} // namespace
} // namespace Orvane::Tessary::Runtime::LSystem
