#pragma once
// LSystemRuleInterpreter: turns the authored rule texts of a species into rule objects.
// Rule data that cannot be used throws std::invalid_argument naming the rule and the fault.

#include "game/LSystem/PlantRules.h"
#include "game/LSystem/Rule.h"

#include <memory>
#include <string_view>
#include <vector>

class LSystemRuleInterpreter {
public:
    static std::vector<Rule> LoadRules(const PlantRules& rules);
    static Rule LoadRule(const RuleConfiguration& config);

    static std::shared_ptr<SingleMatchingChar> ExtractSingleMatchingChar(std::string_view ruleCharacter);
    static std::shared_ptr<ConditionalMatchingChar>
    ExtractConditionalMatchingChar(std::string_view ruleCharacter, std::string_view condition);
    static std::shared_ptr<StochasticReplacementRule>
    ExtractStochasticReplacementData(const RuleConfiguration& config);
    static std::shared_ptr<SingleReplacementRule> ExtractSingleReplacementRule(std::string_view text);
    static LSystemText ExtractReplaceString(std::string_view text);

    static constexpr const char* SubscriptBeforeCharacterError =
        "Should have a character string first before the subscript string";
};
