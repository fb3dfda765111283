/*
 * Tests growth on a scene that holds a displayer and a grower, with a plant read from the tutorial
 * text. One test compares the animated parts with what a twin plant, grown from the same random
 * seed, reports as touched. The others check the timing of the two events, the two ways growth is
 * refused, and a grower destroyed in mid-wait. Time passes only through Run, so each wait is exact
 * to a frame.
 */
#include "game/LSystem/Runtime/LSystemGrower.h"

#include "game/LSystem/HangingLeaf.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/Runtime/LoadPlantFromTextAssetReference.h"
#include "game/LSystem/Runtime/RuntimePlantTestSupport.h"
#include "game/LSystem/StraightBranch.h"
#include "platform/Core/Console.h"
#include "platform/Core/Random.h"

#include <gtest/gtest.h>

namespace Orvane::Tessary::Runtime::LSystem {
namespace {

using Platform::Core::Console;
using RuntimePlantTestSupport::Frame;

class TutorialPlantGrowth : public RuntimePlantTestSupport::RuntimePlantScene {
protected:
    void BuildMore(Platform::Engine::GameObject& object) override {
        grower = &object.AddComponent<LSystemGrower>();
    }
    // Each call parses the text anew, so two plants read this way share no components and can be
    // grown separately.
    std::shared_ptr<::LSystemPlant> ReadTutorialPlant() {
        return LoadPlantFromTextAssetReference::ReadPlant(RuntimePlantTestSupport::TutorialPlantText(),
                                                          clock);
    }
    // Grows the plant one generation from the seed and tells, per component in list order, whether
    // that generation made or changed it; the marks are then cleared, as a drawing clears them.
    static std::vector<bool> GrowAndMark(::LSystemPlant& plant, uint64_t seed) {
        // Growth draws from the global random state. Seeding right before it makes the result
        // depend on the seed and the plant alone.
        Platform::Core::Random::InitState(seed);
        plant.ForceGrowPlant();
        std::vector<bool> touched;
        for (const auto& component : plant.GetPlantComponents()) {
            if (auto* branch = dynamic_cast<StraightBranch*>(component.get())) {
                touched.push_back(branch->State() != PlantComponentChangeState::Unchanged);
                // Without this reset, a part touched in the first generation would still count as
                // touched in the second, although the displayed plant's marks were cleared by its
                // drawing.
                branch->SetState(PlantComponentChangeState::Unchanged);
            } else if (auto* leaf = dynamic_cast<HangingLeaf*>(component.get())) {
                touched.push_back(leaf->State() != PlantComponentChangeState::Unchanged);
                leaf->SetState(PlantComponentChangeState::Unchanged);
            }
        }
        return touched;
    }

    LSystemGrower* grower = nullptr;
};

TEST_F(TutorialPlantGrowth, EachGrowthAnimatesOnlyThePartsItsGenerationMadeOrChanged) {
    auto shown = ReadTutorialPlant();
    // The same plant grown beside it from the same draws tells what each generation touches.
    auto twin = ReadTutorialPlant();
    // The twin is never shown, so it does not get its configuration and rules from ShowPlant and
    // must be given the same ones by hand before it can grow.
    twin->SetPlantConfigAndRuleData(displayer->plantOverview->GetPlantConfig(twin->TypeOfPlant),
                                    displayer->plantOverview->GetPlantRules(twin->TypeOfPlant));
    displayer->ShowPlant(shown);
    auto parts = DrawnParts();
    ASSERT_EQ(parts.size(), shown->GetPlantComponents().size());
    for (auto* part : parts)
        EXPECT_FALSE(IsAnimated(*part)) << "the plant from its text stands as it is: " << part->Name();

    // The second seed grows the result of the first, which checks that marks do not carry over
    // from one generation to the next.
    for (uint64_t seed : {31u, 32u}) {
        SCOPED_TRACE("growth from seed " + std::to_string(seed));
        const auto touched = GrowAndMark(*twin, seed);
        // Growing the twin has used up random draws, so the state is set back to the same seed
        // before the shown plant grows.
        Platform::Core::Random::InitState(seed);
        grower->Grow();
        parts = DrawnParts();
        // Parts and marks are paired by index below. That works because the displayer draws in
        // list order and both plants hold the same components in the same order.
        ASSERT_EQ(parts.size(), touched.size());
        size_t animated = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(IsAnimated(*parts[i]), touched[i]) << "part " << i << " (" << parts[i]->Name() << ")";
            animated += IsAnimated(*parts[i]);
        }
        EXPECT_GT(animated, 0u) << "the generation grows something";
        EXPECT_LT(animated, parts.size()) << "and leaves some parts as they were";
        // 2.5 seconds outlast the 2 second animation time. The redraw that follows finds the marks
        // cleared by the previous drawing, so nothing may move.
        Run(2.5);
        displayer->ShowPlant(shown);
        for (auto* part : DrawnParts())
            EXPECT_FALSE(IsAnimated(*part))
                << "a growth is shown once; redrawn, " << part->Name() << " stands";
    }
    // Equal counts confirm that both plants went through the same number of generations, so the
    // comparison above was between like and like.
    EXPECT_EQ(shown->numberOfGrowthCount, twin->numberOfGrowthCount);
}

TEST_F(TutorialPlantGrowth, FinishedAnimationComesTwoSecondsAfterFinishedData) {
    displayer->ShowPlant(ReadTutorialPlant());
    std::vector<std::string> events;
    auto data = grower->FinishedData.Add([&] { events.push_back("data"); });
    auto animation = grower->FinishedAnimation.Add([&] { events.push_back("animation"); });
    grower->Grow();
    EXPECT_EQ(events, (std::vector<std::string>{"data"})) << "the new generation is drawn at once";
    // Stops at 1.9 seconds, just short of the delay, where only "data" may have arrived.
    Run(LSystemGrower::AnimationSeconds - 0.1);
    EXPECT_EQ(events.size(), 1u);
    // Brings the total to 2 seconds plus one frame, since the delay can only be noticed as done on
    // a frame.
    Run(0.1 + Frame);
    EXPECT_EQ(events, (std::vector<std::string>{"data", "animation"}));
    Run(3);
    EXPECT_EQ(events.size(), 2u) << "once per growth";
}

TEST_F(TutorialPlantGrowth, GrowingWhatCannotGrowIsLoggedAndFinishesNothing) {
    struct Row {
        const char* name;
        std::shared_ptr<const PlantOverview> overview; // the plant shown first; none: no plant
        const char* logged;
    };
    // The order of the rows matters: the displayer keeps its plant, so the row without one has to
    // run before any plant is shown.
    const Row rows[] = {
        {"NoPlantShown", nullptr, "Could not grow the plant because none is shown"},
        {"SpeciesMissingFromTheOverview", std::make_shared<const PlantOverview>(),
         "Could not grow the plant: "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.overview) {
            displayer->plantOverview = row.overview;
            // With an empty overview nothing is drawn, yet the displayer still keeps the plant.
            // Grow therefore passes its null check and fails in ForceGrowPlant instead, which
            // gives the other message.
            displayer->ShowPlant(ReadTutorialPlant());
        }
        int finished = 0;
        auto data = grower->FinishedData.Add([&] { ++finished; });
        auto animation = grower->FinishedAnimation.Add([&] { ++finished; });
        Console::StartRecording();
        grower->Grow();
        // Runs past the 2 second delay, so that a FinishedAnimation scheduled in spite of the
        // failure would be counted too.
        Run(2.5);
        EXPECT_TRUE(Console::Contains(row.logged));
        Console::StopRecording();
        EXPECT_EQ(finished, 0);
    }
}

TEST_F(TutorialPlantGrowth, AGrowerDestroyedBeforeTheAnimationEndsRaisesNothingMore) {
    displayer->ShowPlant(ReadTutorialPlant());
    int animations = 0;
    auto animation = grower->FinishedAnimation.Add([&] { ++animations; });
    grower->Grow();
    // Destroyed after the growth was drawn but while the delay is still pending, so the waiting
    // task must end without raising the event.
    PlantObject().Destroy();
    Run(2.5);
    EXPECT_EQ(animations, 0);
}

} // namespace
} // namespace Orvane::Tessary::Runtime::LSystem
