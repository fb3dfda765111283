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

    // Stems grow by their subscript read as a number: refuses (std::invalid_argument naming the rule)
    // rule data that can give a stem a subscript that is not one, i.e. a stem written with an
    // n-subscript that stays as written (another rule's symbol, a form other than "n" or "n+j", or a
    // matched stem without a number) or with digits beyond the integer range. `rules` are `data` loaded.
    static void CheckStemSubscripts(const PlantRules& data, const std::vector<Rule>& rules);

    static constexpr const char* SubscriptBeforeCharacterError =
        "Should have a character string first before the subscript string";
};
