#include "game/LSystem/LSystemString.h"

#include "game/LSystem/LSystemRuleInterpreter.h"
#include "game/LSystem/StraightBranch.h"
#include "platform/Core/Random.h"

#include <gtest/gtest.h>

namespace {

LSystemText Text(std::string_view text) {
    return LSystemRuleInterpreter::ExtractReplaceString(text);
}

std::vector<Rule> Rules(std::vector<RuleConfiguration> configs) {
    return LSystemRuleInterpreter::LoadRules(PlantRules{std::move(configs)});
}

TEST(LSystemString, RulesApplyInOrderWithinOneGeneration) {
    const auto forward = Rules({{"L1", "", {}, {"L2"}}, {"L2", "", {}, {"L3"}}});
    const auto backward = Rules({{"L2", "", {}, {"L3"}}, {"L1", "", {}, {"L2"}}});
    EXPECT_EQ(LSystemTexts::ToString(LSystemString::GenerateReplacementString(Text("L1"), forward)), "L3");
    EXPECT_EQ(LSystemTexts::ToString(LSystemString::GenerateReplacementString(Text("L1"), backward)), "L2");
}

TEST(LSystemString, ASingleCharacterWithANewSubscriptIsChangedInPlace) {
    const auto rules = Rules({{"Sn", "", {}, {"Sn+1"}}});
    const LSystemText before = Text("[S3]");
    auto stem = std::make_shared<LSystemStraightBranch>();
    before[1]->SetAssociatedComponent(stem);
    before[1]->SetPreviousSubScript(SubscriptText("3"));

    const LSystemText after = LSystemString::GenerateReplacementString(before, rules);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[1], before[1]); // the same object, which the previous string sees changed
    EXPECT_EQ(before[1]->Subscript(), std::string_view("4"));
    EXPECT_EQ(after[1]->AssociatedComponent(), stem);
    EXPECT_EQ(after[1]->PreviousSubScript(), std::string_view("3"));
    EXPECT_EQ(after[0], before[0]); // unmatched characters are carried over as they are
}

TEST(LSystemString, AnExactNSubscriptPutsAFreshCopyOfTheMatchedCharacter) {
    const auto rules = Rules({{"Vn", "", {}, {"V0[+S1]Vn"}}});
    const LSystemText before = Text("V2");
    auto vine = std::make_shared<LSystemStraightBranch>();
    before[0]->SetAssociatedComponent(vine);
    before[0]->SetPreviousSubScript(SubscriptText("2"));

    const LSystemText after = LSystemString::GenerateReplacementString(before, rules);
    EXPECT_EQ(LSystemTexts::ToString(after), "V0[+S1]V2");
    const auto& v2 = after.back();
    EXPECT_NE(v2, before[0]);
    EXPECT_EQ(v2->AssociatedComponent(), vine);
    EXPECT_TRUE(v2->PreviousSubScript().IsAbsent());
    EXPECT_EQ(after[0]->AssociatedComponent(), nullptr);

    // Written with the n-character in the middle, the run swallows the rest and nothing is put in.
    const auto swallowed = Rules({{"Vn", "", {}, {"V0[+Vn]S1"}}});
    EXPECT_EQ(LSystemTexts::ToString(LSystemString::GenerateReplacementString(Text("V2"), swallowed)),
              "V0[+Vn]S1");
}

TEST(LSystemString, NSubscriptArithmeticAndItsLimits) {
    struct Case {
        const char* rule;
        const char* replacement;
        const char* input;
        const char* output;
    };
    const Case cases[] = {
        {"Ln", "Ln+1", "L1", "L2"},       {"Ln", "Ln+10", "L5", "L15"},   {"Ln", "S1Ln+1", "L1", "S1L2"},
        {"Ln", "Sn+1L1", "L4", "Sn+1L1"}, {"Ln", "Ln+1", "L", "Ln+1"},    {"Ln", "Ln-1", "L3", "Ln-1"},
        {"Ln", "Ln+1+1", "L3", "Ln+1+1"}, {"Ln", "L1Ln+2", "L1", "L1L3"},
    };
    for (const auto& c : cases) {
        const auto rules = Rules({{c.rule, "", {}, {c.replacement}}});
        EXPECT_EQ(LSystemTexts::ToString(LSystemString::GenerateReplacementString(Text(c.input), rules)),
                  c.output)
            << c.rule << " -> " << c.replacement << " on " << c.input;
    }
}

TEST(LSystemString, AnEmptyRuleSetRewritesToNothing) {
    EXPECT_TRUE(LSystemString::GenerateReplacementString(Text("A0V0"), {}).empty());
}

TEST(LSystemString, StochasticChoiceAtTheBoundaries) {
    StochasticReplacementRule rule;
    rule.AddStochasticAndReplacement(0.25f, 0, std::make_shared<SingleReplacementRule>(Text("X1")));
    rule.AddStochasticAndReplacement(0.75f, 1, std::make_shared<SingleReplacementRule>(Text("Y1")));
    EXPECT_EQ(rule.SelectIndex(0.0f), 0);
    EXPECT_EQ(rule.SelectIndex(0.25f), 0);
    EXPECT_EQ(rule.SelectIndex(0.26f), 1);
    EXPECT_EQ(rule.SelectIndex(1.0f), 1);

    StochasticReplacementRule shortOfOne;
    shortOfOne.AddStochasticAndReplacement(0.5f, 0, std::make_shared<SingleReplacementRule>(Text("X1")));
    shortOfOne.AddStochasticAndReplacement(0.4f, 1, std::make_shared<SingleReplacementRule>(Text("Y1")));
    EXPECT_EQ(shortOfOne.SelectIndex(0.95f), 1); // a draw beyond the sum takes the last replacement
}

TEST(LSystemString, EachMatchedCharacterTakesOneDrawFromTheSeededSource) {
    // The rule draws once per matched character, left to right, and takes the first replacement for a
    // draw up to its chance; replaying the seeded draws predicts every choice.
    const auto rules = Rules({{"Fn", "", {0.25f, 0.75f}, {"X", "Y"}}});
    const LSystemText input = Text("FAFAFAFAFAFAFAFA");
    for (uint64_t seed = 0; seed < 16; ++seed) {
        Platform::Core::Random::InitState(seed);
        std::string expected;
        for (const auto& c : input)
            expected += c->Character() == 'F'
                            ? (Platform::Core::Random::Range(0.0f, 1.0f) <= 0.25f ? 'X' : 'Y')
                            : 'A';
        Platform::Core::Random::InitState(seed);
        EXPECT_EQ(LSystemTexts::ToString(LSystemString::GenerateReplacementString(input, rules)), expected)
            << "seed " << seed;
    }
}

TEST(LSystemString, SeededStochasticRewritingRepeatsAndUsesBothReplacements) {
    const auto rules = Rules({{"Fn", "", {0.5f, 0.5f}, {"X", "Y"}}});
    const LSystemText input = Text("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF");
    Platform::Core::Random::InitState(7);
    const auto first = LSystemTexts::ToString(LSystemString::GenerateReplacementString(input, rules));
    Platform::Core::Random::InitState(7);
    const auto again = LSystemTexts::ToString(LSystemString::GenerateReplacementString(input, rules));
    EXPECT_EQ(first, again);
    EXPECT_NE(first.find('X'), std::string::npos);
    EXPECT_NE(first.find('Y'), std::string::npos);
}

TEST(LSystemString, LongSubscriptsSurviveCopies) {
    const std::string longText(40, '7');
    const auto c = RuleCharacter::Make('L', SubscriptText(longText));
    const auto copy = RuleCharacter::DeepCopy(*c);
    EXPECT_EQ(copy->Subscript().View(), longText);
    SubscriptText copied = copy->Subscript();
    SubscriptText moved = std::move(copied);
    EXPECT_EQ(moved.View(), longText);
    EXPECT_TRUE(SubscriptText::Absent() == SubscriptText::Absent());
    EXPECT_FALSE(SubscriptText("") == SubscriptText::Absent());
}

} // namespace
