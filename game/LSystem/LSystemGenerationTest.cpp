/*
 * Checks the generation engine by growing short strings and comparing the branches, leaves, angles
 * and flags that come out. The tests build an Engine from a configuration with fixed lengths and
 * angles, under rules that leave the string as it is, so a string's characters map straight to
 * components. Some attach a component and an earlier subscript to a character by hand before
 * growing, to reach the paths that update a part already made. The last group only constructs
 * engines, to see which rule data is refused.
 */
#include "game/LSystem/LSystemGeneration.h"

#include "game/LSystem/HangingLeaf.h"
#include "game/LSystem/PlantTestSupport.h"
#include "game/LSystem/StraightBranch.h"
#include "platform/Core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

using PlantTestSupport::ConfigPlant;
using PlantTestSupport::Text;

// Fixed lengths and angles, so the geometry can be checked exactly.
PlantConfig ExactConfig() {
    // Integer ranges leave out their upper bound, so 30 to 31 gives every stem 30 degrees and 50
    // to 51 gives every leaf 50. The vine angles keep a real range of 30, which the root vine
    // tests need.
    PlantConfig c;
    c.TotalNumberOfVines = 3;
    c.MinimumVineAngle = 10;
    c.MaximumVineAngle = 40;
    c.MinimumStemAngle = 30;
    c.MaximuStemAngle = 31;
    c.LeafMinRotationAngle = 50;
    c.LeafMaxRotationAngle = 51;
    c.VineGrowthLength = 1;
    c.StemGrowthLength = 0.5f;
    c.defaultSkins = {"leaf"};
    return c;
}

// The member order matters: the plant is built from the configuration, and the engine keeps a
// reference to the plant, so both must be made before it and destroyed after it.
struct Engine {
    explicit Engine(PlantConfig c, std::vector<float> angles = {},
                    std::shared_ptr<const PlantRules> rules = PlantTestSupport::KeepEverything())
        : config(std::make_shared<const PlantConfig>(std::move(c))), plant(*config),
          engine(plant, config, std::move(rules), std::move(angles), 0, false) {}
    bool Grow(const LSystemText& previous) { return engine.GeneratePlantParts(previous, string, components); }

    std::shared_ptr<const PlantConfig> config;
    ConfigPlant plant;
    LSystemGeneration engine;
    LSystemText string;
    PlantComponentList components;
};

// A wrong index or a component of another type throws, which fails the test instead of reading a
// wrong object.
LSystemStraightBranch& Branch(const PlantComponentList& list, size_t i) {
    return dynamic_cast<LSystemStraightBranch&>(*list.at(i));
}

TEST(LSystemGeneration, ABranchAndItsLeafFollowTheTurtle) {
    Engine e(ExactConfig());
    // The vine has no turn and goes straight up to (0, 1). The first bracket turns the stem to 30
    // and the leaf, having no turn, takes that heading over. The closing bracket brings back (0,
    // 1) and heading 0, so the second stem stands at -30.
    ASSERT_TRUE(e.Grow(Text("V1[+S1L1][-S1+L1]")));
    ASSERT_EQ(e.components.size(), 5u);
    const auto& vine = Branch(e.components, 0);
    EXPECT_EQ(vine.StraightBranchType, TypeOfStraightBranch::Vine);
    EXPECT_NEAR(vine.EndPositionY, 1, 1e-5);
    const auto& right = Branch(e.components, 1);
    EXPECT_EQ(right.StraightBranchType, TypeOfStraightBranch::Stem);
    EXPECT_FLOAT_EQ(right.Angle, 30);
    EXPECT_EQ(right.GetStartPosition(), vine.GetEndPosition());
    // The vine ends at x = 0, so the stem's end is 0.5 * sin(30 degrees) = 0.25; the factor turns
    // degrees into radians.
    EXPECT_NEAR(right.EndPositionX, 0.5f * std::sin(30 * 0.017453292f), 1e-5);
    const auto& leaf = dynamic_cast<LSystemHangingLeaf&>(*e.components[2]);
    EXPECT_EQ(leaf.GetLeafPosition(), right.GetEndPosition());
    EXPECT_FLOAT_EQ(leaf.Angle, 30);
    EXPECT_EQ(leaf.State(), PlantComponentChangeState::New);
    EXPECT_FLOAT_EQ(Branch(e.components, 3).Angle, -30);
    // A leaf's turn replaces the heading: 50, not -30 + 50 = 20.
    EXPECT_FLOAT_EQ(dynamic_cast<LSystemHangingLeaf&>(*e.components[4]).Angle, 50);
    // Every drawn character carries its component; the string holds new objects for them.
    EXPECT_EQ(e.string[0]->AssociatedComponent(), e.components[0]);
    EXPECT_EQ(e.string[0]->PreviousSubScript(), std::string_view("1"));
}

TEST(LSystemGeneration, TheWalkStopsAtAnExtraRootVineAndCutsBeforeIt) {
    // The three angles agree with the turns +, -, + in the string. The fourth root vine is checked
    // against the last angle, 25, so its '+' is accepted and the walk reaches the cut instead of
    // failing.
    Engine e(ExactConfig(), {15, -20, 25});
    ASSERT_TRUE(e.Grow(Text("A0[+V0][-V0][+V0]+V0L1")));
    EXPECT_EQ(LSystemTexts::ToString(e.string), "A0[+V0][-V0][+V0]");
    EXPECT_TRUE(e.engine.AllVinesGrown());
    EXPECT_EQ(e.components.size(), 4u); // the extra root vine's branch stays in this generation's list
    // The index stays on the last of the three vines even after the fourth turn.
    EXPECT_EQ(e.engine.CurrentRootVineIndex(), 2);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Branch(e.components, i).StraightBranchType, TypeOfStraightBranch::RootVine);
        EXPECT_EQ(Branch(e.components, i).GetStartPosition(), (PlantPoint{0, 0}));
    }
    EXPECT_FLOAT_EQ(Branch(e.components, 1).Angle, -20);
    EXPECT_FALSE(e.engine.FullyGrown()); // the leaf beyond the cut is still young
}

// Angles handed to the engine are used as they are, without the shift by the minimum, so 0 and 12
// can be tried directly.
TEST(LSystemGeneration, ARootVineTurnMustAgreeWithItsAngle) {
    struct Case {
        std::vector<float> angles;
        const char* text;
        bool grows;
    };
    const Case cases[] = {
        {{0}, "+V0", true},    {{0}, "-V0", false},  {{-12}, "-V0", true},
        {{-12}, "+V0", false}, {{12}, "-V0", false},
    };
    for (const auto& c : cases) {
        PlantConfig config = ExactConfig();
        config.TotalNumberOfVines = 1;
        Engine e(config, c.angles);
        EXPECT_EQ(e.Grow(Text(c.text)), c.grows) << c.text << " " << c.angles[0];
        // With a single vine the index has nowhere to advance, so it is 0 after success and
        // failure alike.
        EXPECT_EQ(e.engine.CurrentRootVineIndex(), 0);
    }
    // A raw angle of 0 counts as positive and is shifted by the minimum.
    PlantConfig narrow = ExactConfig();
    narrow.TotalNumberOfVines = 1;
    // Equal limits give a range of 0, so the raw angle can only be 0 and the result is 0 + 5. One
    // vine needs no step, so this range is not refused.
    narrow.MinimumVineAngle = narrow.MaximumVineAngle = 5;
    Engine zero(narrow);
    EXPECT_FLOAT_EQ(zero.engine.GenerateRootVineAngle(0), 5);
    EXPECT_TRUE(zero.Grow(Text("+V0")));
}

TEST(LSystemGeneration, AFailedTurnEndsTheWalkAtOnceAndKeepsTheIndex) {
    Engine e(ExactConfig(), {15, -20, 25});
    // The first vine takes 15 and moves the index to 1. The second meets -20 with a '+' and fails,
    // which puts the index back to 1. Only the first vine's branch was made, and the third is not
    // reached.
    EXPECT_FALSE(e.Grow(Text("[+V0]+V0[+V0]")));
    EXPECT_EQ(e.engine.CurrentRootVineIndex(), 1);
    EXPECT_EQ(e.components.size(), 1u);
}

TEST(LSystemGeneration, TwoRootVinesLeanToOppositeSides) {
    PlantConfig config = ExactConfig();
    config.TotalNumberOfVines = 2;
    // Many seeds are tried because a coin decides which vine leans right, and both outcomes should
    // come up.
    for (uint64_t seed = 0; seed < 60; ++seed) {
        Platform::Core::Random::InitState(seed);
        Engine e(config);
        const float a = e.engine.GenerateRootVineAngle(0);
        const float b = e.engine.GenerateRootVineAngle(1);
        // Before the shift one is >= 0 and the other <= 0; a raw 0 becomes +10.
        const bool aRight = a >= 10, bRight = b >= 10;
        EXPECT_TRUE((aRight && (b <= -10 || b == 10)) || (bRight && (a <= -10 || a == 10))) << a << " " << b;
        EXPECT_LE(std::abs(a), 40);
        EXPECT_LE(std::abs(b), 40);
    }
}

TEST(LSystemGeneration, ThreeOrMoreRootVinesFanOutOverDistinctSteps) {
    PlantConfig config = ExactConfig(); // R = 30, step 20 for three vines: raw -30, -10, 10, 30
    Platform::Core::Random::InitState(5);
    Engine e(config);
    // Called only for its effect: the first request fills the whole list.
    e.engine.GenerateRootVineAngle(0);
    // A copy, because the engine hands out a constant reference and the list is sorted below.
    auto angles = e.engine.RootVineAngles();
    ASSERT_EQ(angles.size(), 3u);
    std::sort(angles.begin(), angles.end());
    EXPECT_NE(angles[0], angles[1]);
    EXPECT_NE(angles[1], angles[2]);
    for (float a : angles) {
        // The raw steps pushed outward by the minimum of 10: -30 becomes -40, -10 becomes -20, 10
        // becomes 20 and 30 becomes 40.
        const bool expected = a == -40 || a == -20 || a == 20 || a == 40;
        EXPECT_TRUE(expected) << a;
    }
    PlantConfig tooNarrow = ExactConfig();
    tooNarrow.TotalNumberOfVines = 7;
    // The range is now 2, and 2 * 2 / 7 is 0 in whole numbers, so no step is left for seven vines.
    tooNarrow.MaximumVineAngle = 12;
    EXPECT_THROW(Engine{tooNarrow}, std::invalid_argument);
}

TEST(LSystemGeneration, ATurnBeforeAMadeComponentPointsUpAndUsesNoRootAngle) {
    Engine e(ExactConfig(), {});
    const LSystemText previous = Text("+V0");
    auto vine = std::make_shared<LSystemStraightBranch>(1.0f, 33.0f);
    vine->Generate(e.plant);
    // With a branch already attached, the V0 no longer asks for a root vine angle, so the empty
    // list given above must stay empty.
    previous[1]->SetAssociatedComponent(vine);
    ASSERT_TRUE(e.Grow(previous));
    EXPECT_TRUE(e.engine.RootVineAngles().empty());
    EXPECT_EQ(e.engine.CurrentRootVineIndex(), 0);
    EXPECT_EQ(e.components.front(), vine);
    // The turn set the heading to 0, and the reused vine then put its own 33 in its place.
    EXPECT_FLOAT_EQ(e.engine.LSystemEngine().CurrentState.CurrentAngle, 33);

    // Starts from 70 so that a heading left alone would show.
    LSystemState state{{0, 0}, 70};
    const auto turn = RuleCharacter::Make('+');
    EXPECT_TRUE(e.engine.TurnAngle(state, *turn, previous[1].get()));
    EXPECT_FLOAT_EQ(state.CurrentAngle, 0);
}

// A turn before a character that takes no angle of its own (any but V, S and L, or none at the end)
// keeps the heading on '+' and mirrors it on '-', whether the character's subscript is a number or text.
TEST(LSystemGeneration, ATurnBeforeACharacterWithoutAnAngleKeepsOrMirrorsTheHeading) {
    struct Case {
        const char* name;
        const char* text;
        const char* textSubscriptAfter; // a last character 'F' with this subscript, when not null
        float heading;
    };
    // The stem sets the heading to 30 in each case and the rest of the text acts on that: one '-'
    // gives -30, two give -30 and then 30. In the bracket case the mirrored heading is what the
    // bracket saves and restores.
    const Case cases[] = {
        {"minus before F", "+S1-F", nullptr, -30},
        {"plus before F", "+S1+F", nullptr, 30},
        {"minus before a bracket", "+S1-[F]", nullptr, -30},
        {"minus at the end", "+S1-", nullptr, -30},
        {"two minuses", "+S1-F-F", nullptr, 30},
        {"minus before F with a text subscript", "+S1-", "leafy", -30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e(ExactConfig());
        LSystemText text = Text(c.text);
        // The text subscript gives the character an extra record, so its turn goes through Turn
        // and not the walk's short branch; both must give the same heading.
        if (c.textSubscriptAfter)
            text.push_back(RuleCharacter::Make('F', SubscriptText(c.textSubscriptAfter)));
        ASSERT_TRUE(e.Grow(text));
        EXPECT_FLOAT_EQ(e.engine.LSystemEngine().CurrentState.CurrentAngle, c.heading);
    }
}

TEST(LSystemGeneration, StemsLengthenWithTheirSubscript) {
    PlantConfig config = ExactConfig();
    config.StemGrowthVariance = 0.05f;
    Engine e(config);
    // The first S3 gets a stem last drawn at subscript 2, so it must lengthen; the second has none
    // and is made new.
    const LSystemText previous = Text("S3S3");
    auto stem = std::make_shared<LSystemStraightBranch>(1.0f, 20.0f);
    stem->StraightBranchType = TypeOfStraightBranch::Stem;
    stem->SetStartPosition({2, 1});
    previous[0]->SetAssociatedComponent(stem);
    previous[0]->SetPreviousSubScript(SubscriptText("2"));
    ASSERT_TRUE(e.Grow(previous));

    EXPECT_EQ(e.components[0], stem);
    // Three steps of 0.5 make 1.5, replacing the old length of 1.
    EXPECT_NEAR(stem->Length, 1.5f, 0.05f + 1e-6);
    // The turtle begins at the origin, yet a made stem keeps its own start.
    EXPECT_EQ(stem->GetStartPosition(), (PlantPoint{2, 1}));
    EXPECT_FLOAT_EQ(stem->Angle, 20);
    EXPECT_EQ(stem->State(), PlantComponentChangeState::Changed);
    EXPECT_EQ(previous[0]->PreviousSubScript(), std::string_view("3"));
    // A stem made new is one step long whatever its subscript.
    EXPECT_NEAR(Branch(e.components, 1).Length, 0.5f, 0.05f + 1e-6);
    EXPECT_EQ(Branch(e.components, 1).GetStartPosition(), stem->GetEndPosition());

    const float length = stem->Length;
    // The variance is not zero here, so a stem drawn again would almost surely get another length;
    // an equal one shows that it was left alone.
    ASSERT_TRUE(e.Grow(e.string)); // same subscript: unchanged
    EXPECT_FLOAT_EQ(stem->Length, length);
}

TEST(LSystemGeneration, LeavesChangeStageAndSizeWithTheirSubscript) {
    struct Case {
        const char* from;
        GrowthStages fromStage;
        const char* to;
        GrowthStages stage;
        float change;
    };
    // The third case skips the middle stage and gets only the change for grown. The fourth has a
    // new subscript but the same stage, and the last has nothing new, so neither changes the size.
    const Case cases[] = {
        {"1", GrowthStages::YoungLeaf, "2", GrowthStages::MiddleLeaf, 0.3f},
        {"2", GrowthStages::MiddleLeaf, "3", GrowthStages::GrownLeaf, -0.3f},
        {"1", GrowthStages::YoungLeaf, "3", GrowthStages::GrownLeaf, -0.3f},
        {"3", GrowthStages::GrownLeaf, "4", GrowthStages::GrownLeaf, 0.0f},
        {"2", GrowthStages::MiddleLeaf, "2", GrowthStages::MiddleLeaf, 0.0f},
    };
    for (const auto& c : cases) {
        Engine e(ExactConfig());
        const LSystemText previous = Text(std::string("L") + c.to);
        auto leaf = std::make_shared<LSystemHangingLeaf>();
        leaf->SetCurrentGrowthStage(c.fromStage);
        leaf->ScaleVariance = 0.1f;
        leaf->SetLeafPosition({4, 4});
        leaf->Angle = 12;
        previous[0]->SetAssociatedComponent(leaf);
        previous[0]->SetPreviousSubScript(SubscriptText(c.from));
        ASSERT_TRUE(e.Grow(previous));
        EXPECT_EQ(leaf->CurrentGrowthStage(), c.stage) << c.from << "->" << c.to;
        EXPECT_NEAR(leaf->ScaleVariance, 0.1f + c.change, 1e-6) << c.from << "->" << c.to;
        // Holds even for the unchanged subscript, because a reused leaf is marked and moved in
        // each walk.
        EXPECT_EQ(leaf->State(), PlantComponentChangeState::Changed);
        EXPECT_EQ(leaf->PreviousLeafPosition(), (PlantPoint{4, 4}));
        // A leaf does not move the turtle, so the engine's final position is the one the leaf was
        // given.
        EXPECT_EQ(leaf->GetLeafPosition(), e.engine.LSystemEngine().CurrentState.CurrentPosition);
        EXPECT_FLOAT_EQ(leaf->Angle, 12);
    }
}

TEST(LSystemGeneration, NewLeavesTakeTheirStageFromTheSubscript) {
    Engine e(ExactConfig());
    // Subscript 7 stands for those without a stage of their own, which give a grown leaf.
    ASSERT_TRUE(e.Grow(Text("L1L2L3L7")));
    const GrowthStages expected[] = {GrowthStages::YoungLeaf, GrowthStages::MiddleLeaf,
                                     GrowthStages::GrownLeaf, GrowthStages::GrownLeaf};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(dynamic_cast<LSystemHangingLeaf&>(*e.components[i]).CurrentGrowthStage(), expected[i]);
}

TEST(LSystemGeneration, FullyGrownNeedsEveryRootVineAndEveryLeafGrown) {
    struct Case {
        int vines;
        const char* text;
        bool fullyGrown;
    };
    // Two vines with one drawn fail, as do a young leaf beside a grown one and a leaf without a
    // root vine. A plant without leaves passes once its root vines are there.
    const Case cases[] = {
        {1, "+V0L3", true}, {2, "+V0L3", false}, {1, "+V0L3L2", false}, {1, "+V0", true}, {1, "L3", false},
    };
    for (const auto& c : cases) {
        PlantConfig config = ExactConfig();
        config.TotalNumberOfVines = c.vines;
        config.MinimumVineAngle = 0;
        config.MaximumVineAngle = 10;
        // Each given angle is positive, so the '+' in the texts agrees and the walk cannot fail.
        Engine e(config, std::vector<float>(static_cast<size_t>(c.vines), 5.0f));
        ASSERT_TRUE(e.Grow(Text(c.text))) << c.text;
        EXPECT_EQ(e.engine.FullyGrown(), c.fullyGrown) << c.vines << " " << c.text;
    }
}

TEST(LSystemGeneration, TheTurtleCarriesOverBetweenWalks) {
    Engine e(ExactConfig());
    ASSERT_TRUE(e.Grow(Text("V1")));
    EXPECT_NEAR(e.engine.LSystemEngine().CurrentState.CurrentPosition.y, 1, 1e-5);
    // V2 is a new character with no branch, and not a root vine, so it starts at the turtle's
    // place, 1 up from the first walk. A V0 would start at the origin.
    ASSERT_TRUE(e.Grow(Text("V2")));
    EXPECT_NEAR(Branch(e.components, 0).StartPositionY, 1, 1e-5);
}

// Stems grow by their subscript read as a number: rule data that can give a stem any other subscript
// (which would read as the smallest integer and make a stem hundreds of millions of units long) is
// refused when the engine is made, naming the rule.
struct StemRuleCase {
    const char* name;
    std::vector<RuleConfiguration> rules;
    const char* refusedRule; // null when the rules are sound
};

// The test library finds this by argument lookup and prints the case's name in its messages in
// place of the raw bytes.
void PrintTo(const StemRuleCase& c, std::ostream* os) {
    *os << c.name;
}

class StemSubscriptCheck : public ::testing::TestWithParam<StemRuleCase> {};

TEST_P(StemSubscriptCheck, RefusesRulesThatMakeAStemSubscriptThatIsNotANumber) {
    const auto& c = GetParam();
    auto config = std::make_shared<const PlantConfig>(ExactConfig());
    ConfigPlant plant(*config);
    auto rules = std::make_shared<const PlantRules>(PlantRules{c.rules});
    if (!c.refusedRule) {
        EXPECT_NO_THROW(LSystemGeneration(plant, config, rules, {}, 0, false));
        return;
    }
    try {
        LSystemGeneration engine(plant, config, rules, {}, 0, false);
        // Reached only when nothing was thrown; it ends the test at once and is not caught by the
        // handler below.
        FAIL() << "the rules were accepted";
    } catch (const std::invalid_argument& e) {
        // The rule is looked for in quotes, so a message naming Sn does not pass for S.
        EXPECT_NE(std::string(e.what()).find("Rule \"" + std::string(c.refusedRule) + "\""),
                  std::string::npos)
            << e.what();
    }
}

// Several cases differ from an accepted one in a single point. S to Sn+1 passes under n<=2 but not
// without a condition, nor when the condition's lower end is the smallest integer. Sn to Sn+1
// passes while the other rule writes S1 and is refused once it writes a bare S; the rule named is
// then Sn, not G. The last text, 99999999999, is above 2147483647 and does not fit an integer.
INSTANTIATE_TEST_SUITE_P(
    LSystemGeneration, StemSubscriptCheck,
    ::testing::Values(
        StemRuleCase{
            "ShippedStemGrowth", {{"S", "n<=2", {}, {"Sn+1"}}, {"G", "", {}, {"[+S1L1]G"}}}, nullptr},
        StemRuleCase{
            "AnyStemWhenEveryStemHasANumber", {{"Sn", "", {}, {"Sn+1"}}, {"G", "", {}, {"S1G"}}}, nullptr},
        StemRuleCase{"StemKeptAsMatched", {{"S", "n<=2", {}, {"[S1]Sn"}}}, nullptr},
        StemRuleCase{"StemNSubscriptInAnotherSymbolsRule", {{"L", "", {}, {"L1Sn+1"}}}, "L"},
        StemRuleCase{"StemNSubscriptInOneStochasticChoice", {{"G1", "", {0.5f, 0.5f}, {"S1", "Sn"}}}, "G1"},
        StemRuleCase{
            "AnyStemWhileABareStemIsWritten", {{"Sn", "", {}, {"Sn+1"}}, {"G", "", {}, {"[+S]G"}}}, "Sn"},
        StemRuleCase{"StemWithoutSubscriptMatched", {{"S", "", {}, {"Sn+1"}}}, "S"},
        StemRuleCase{"ConditionReachingTheSmallestInteger", {{"S", "-2147483648<=n<=2", {}, {"Sn+1"}}}, "S"},
        StemRuleCase{"NPlusSomethingNotANumber", {{"S", "n<=2", {}, {"Sn+1V0"}}}, "S"},
        StemRuleCase{"DigitsBeyondTheIntegerRange", {{"G", "", {}, {"S99999999999"}}}, "G"}),
    [](const ::testing::TestParamInfo<StemRuleCase>& info) { return std::string(info.param.name); });

} // namespace
