#pragma once
// RuleConfiguration: one authored rule: the character it rewrites, an optional subscript condition,
// optional chances and the replacement texts.
// PlantRules: the ordered rules of one species.

#include <string>
#include <vector>

struct RuleConfiguration {
    std::string RuleCharacter;
    std::string RuleCondition;
    std::vector<float> RuleChances;
    std::vector<std::string> RuleReplacementStrings;
};

struct PlantRules {
    std::vector<RuleConfiguration> Rules;
};
