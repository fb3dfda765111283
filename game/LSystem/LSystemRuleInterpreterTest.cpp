/*
 * Loads small rules from text and checks the parsed ranges, which characters they match, how
 * replacement text splits, which data is refused and how rules print. Ranges are read straight
 * from the matcher, while matching goes through complete rules from LoadRule. The tests share no
 * fixture, but one of them switches global console state and has to put it back.
 */
#include "game/LSystem/LSystemRuleInterpreter.h"

#include "platform/Core/Console.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// No chances and one replacement text give a deterministic rule; its "X" plays no part in the
// matching tests.
RuleConfiguration Conditional(const std::string& character, const std::string& condition) {
    return RuleConfiguration{character, condition, {}, {"X"}};
}

struct RangeCase {
    const char* condition;
    int min;
    int max;
};

// Strict signs widen the range: "n>3" starts at 3-1=2 and "2<n<5" becomes 1..6. "n==7" works
// because only its second character and its last piece count.
TEST(LSystemRuleInterpreter, ConditionRangesKeepTheirAuthoredQuirks) {
    const RangeCase cases[] = {
        {"n<=4", 0, 4}, {"n<4", 0, 5},  {"n>=3", 3, INT_MAX}, {"n>3", 2, INT_MAX}, {"n=2", 2, 2},
        {"n==7", 7, 7}, {"nx5", 0, 0},  {"2<=n<=5", 2, 5},    {"2<n<5", 1, 6},     {"2<n<=5", 1, 5},
        {"n<2", 0, 3},  {"n< 4", 0, 5}, {"n <= 4", 0, 0},     {"0<=n<=0", 0, 0},
    };
    for (const auto& c : cases) {
        auto m = LSystemRuleInterpreter::ExtractConditionalMatchingChar("L", c.condition);
        EXPECT_EQ(m->SubscriptMin, c.min) << c.condition;
        EXPECT_EQ(m->SubscriptMax, c.max) << c.condition;
    }
}

// "n<2" becomes 0..3, so 3 matches below2 while 4 does not; "n<=2" stays 0..2. Empty, absent and
// "x" subscripts read as INT_MIN and fall under the lower bound.
TEST(LSystemRuleInterpreter, ConditionalMatchingReadsTheSubscriptAsANumber) {
    const Rule below2 = LSystemRuleInterpreter::LoadRule(Conditional("L", "n<2"));
    const Rule upTo2 = LSystemRuleInterpreter::LoadRule(Conditional("L", "n<=2"));
    struct Case {
        SubscriptText subscript;
        bool below2;
        bool upTo2;
    };
    const Case cases[] = {
        {SubscriptText("0"), true, true},   {SubscriptText("2"), true, true},
        {SubscriptText("3"), true, false},  {SubscriptText("4"), false, false},
        {SubscriptText(""), false, false},  {SubscriptText::Absent(), false, false},
        {SubscriptText("x"), false, false},
    };
    for (const auto& c : cases) {
        const auto ch = RuleCharacter::Make('L', c.subscript);
        EXPECT_EQ(below2.Matches(*ch), c.below2) << c.subscript.View();
        EXPECT_EQ(upTo2.Matches(*ch), c.upTo2) << c.subscript.View();
    }
    // The subscript 1 is in range, so the symbol alone makes this fail.
    EXPECT_FALSE(upTo2.Matches(*RuleCharacter::Make('S', SubscriptText("1"))));
    // With a condition, the subscript written after the rule's symbol plays no part in matching.
    const Rule written5 = LSystemRuleInterpreter::LoadRule(Conditional("L5", "n<=2"));
    EXPECT_TRUE(written5.Matches(*RuleCharacter::Make('L', SubscriptText("1"))));
    EXPECT_FALSE(written5.Matches(*RuleCharacter::Make('L', SubscriptText("5"))));
}

// "F" wants an empty subscript, "Fn" takes whatever is there, even none, and "F2" compares the
// full text, so "20" does not match it.
TEST(LSystemRuleInterpreter, SingleMatchingTellsAbsentFromEmptySubscripts) {
    const Rule plain = LSystemRuleInterpreter::LoadRule({"F", "", {}, {"F"}});
    const Rule any = LSystemRuleInterpreter::LoadRule({"Fn", "", {}, {"F"}});
    const Rule two = LSystemRuleInterpreter::LoadRule({"F2", "", {}, {"F"}});
    const auto absent = RuleCharacter::Make('F');
    const auto empty = RuleCharacter::Make('F', SubscriptText(""));
    const auto f2 = RuleCharacter::Make('F', SubscriptText("2"));
    EXPECT_FALSE(plain.Matches(*absent));
    EXPECT_TRUE(plain.Matches(*empty));
    EXPECT_FALSE(plain.Matches(*f2));
    EXPECT_TRUE(any.Matches(*absent));
    EXPECT_TRUE(any.Matches(*f2));
    EXPECT_TRUE(two.Matches(*f2));
    EXPECT_FALSE(two.Matches(*RuleCharacter::Make('F', SubscriptText("20"))));
}

// In "Ln+1V0" the n-subscript takes the rest of the text, V0 included, while in "V1[+S1L1]" each
// digit run ends at the next symbol.
TEST(LSystemRuleInterpreter, ReplacementTextsReadPositionByPosition) {
    struct Case {
        const char* text;
        const char* characters; // symbol and subscript of each, joined by '|'
    };
    const Case cases[] = {
        {"V1[+S1L1]", "V1|[|+|S1|L1|]"},
        {"Sn+1", "Sn+1"},
        {"Ln+1V0", "Ln+1V0"},
        {"V0[+Vn]S1", "V0|[|+|Vn]S1"},
        {" V1 [ + S12 ] ", "V1|[|+|S12|]"},
        {"A.B,C", "A|B|C"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& ch : LSystemRuleInterpreter::ExtractReplaceString(c.text)) {
            if (!joined.empty())
                joined += "|";
            joined += ch->ToString();
        }
        EXPECT_EQ(joined, c.characters) << c.text;
    }
    // Index 1 is the bracket; no digits follow it, so its subscript stays absent rather than
    // empty.
    const auto spaced = LSystemRuleInterpreter::ExtractReplaceString(" V1 [ + S12 ] ");
    EXPECT_TRUE(spaced[1]->Subscript().IsAbsent());
}

TEST(LSystemRuleInterpreter, ASubscriptBeforeAnyCharacterMakesTheRuleUnusable) {
    // Recording has to be on before the load that logs the error. Quiet mode is switched off again
    // at the end so that it does not carry over into later tests.
    Platform::Core::Console::SetQuiet(true);
    Platform::Core::Console::StartRecording();
    EXPECT_THROW(LSystemRuleInterpreter::LoadRules({{{"V1", "", {}, {"1V"}}}}), std::invalid_argument);
    EXPECT_TRUE(Platform::Core::Console::Contains(LSystemRuleInterpreter::SubscriptBeforeCharacterError));
    Platform::Core::Console::StopRecording();
    Platform::Core::Console::SetQuiet(false);
}

// In turn: one chance for two texts, a bound that is not a number, no symbol, and no replacement
// text.
TEST(LSystemRuleInterpreter, RuleDataErrorsAreReported) {
    EXPECT_THROW(LSystemRuleInterpreter::LoadRule({"V1", "", {0.5f}, {"V2", "V3"}}), std::invalid_argument);
    EXPECT_THROW(LSystemRuleInterpreter::LoadRule({"V", "n<x", {}, {"V2"}}), std::invalid_argument);
    EXPECT_THROW(LSystemRuleInterpreter::LoadRule({"", "", {}, {"V2"}}), std::invalid_argument);
    EXPECT_THROW(LSystemRuleInterpreter::LoadRule({"V", "", {}, {}}), std::invalid_argument);
}

TEST(LSystemRuleInterpreter, RulesPrintTheirTextForms) {
    const auto rules = LSystemRuleInterpreter::LoadRules({{
        {"L2", "", {}, {"L3"}},
        {"S", "2<=n<=5", {}, {"Sn+1"}},
        {"S", "n<4", {}, {"S1"}},
        {"V1", "", {0.25f, 0.75f}, {"V1L1", "V2"}},
    }});
    // Ends the test on a wrong count, so the indexing below stays in range.
    ASSERT_EQ(rules.size(), 4u);
    EXPECT_EQ(rules[0].ToString(), "L2 -> L3");
    EXPECT_EQ(rules[1].ToString(), "S: 2<=<=5 -> Sn+1");
    // "n<4" is stored as 0..5, and the lower bound of 0 is not printed.
    EXPECT_EQ(rules[2].ToString(), "S: <=5 -> S1");
    EXPECT_EQ(rules[3].ToString(), "V1 (0.25) -> V1L1; (0.75) -> V2");
    StochasticReplacementRule none;
    EXPECT_EQ(none.ToString(), "");
}

} // namespace
