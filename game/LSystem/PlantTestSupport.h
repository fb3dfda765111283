#pragma once
// Helpers shared by the plant tests: a plant view over a configuration, a rule set that rewrites
// nothing, and strings written in the rule text syntax.

#include "game/LSystem/ILSystemPlant.h"
#include "game/LSystem/LSystemRuleInterpreter.h"
#include "game/LSystem/PlantConfig.h"
#include "game/LSystem/PlantRules.h"

#include <memory>
#include <string_view>

namespace PlantTestSupport {

class ConfigPlant final : public Orvane::Tessary::LSystem::ILSystemPlant {
public:
    using LeafAnimations = Orvane::Tessary::Runtime::LSystem::Animation::LeafAnimations;
    explicit ConfigPlant(const PlantConfig& c) : config(c) {}
    std::string GetSkeleton() const override { return config.Skeleton(); }
    LeafAnimations GetAnimations(GrowthStages s) const override { return config.AnimationsFor(s); }
    std::vector<std::string> GetLeafSkins(bool rare) const override { return config.SkinsFor(rare); }
    int GetRandomLeafIndex(bool rare) const override { return config.RandomLeafIndex(rare); }
    const PlantConfig& config;
};

// One rule that matches nothing, so a generation keeps the string as it is.
inline std::shared_ptr<const PlantRules> KeepEverything() {
    return std::make_shared<const PlantRules>(PlantRules{{{"Z9", "", {}, {"Z9"}}}});
}

inline LSystemText Text(std::string_view text) {
    return LSystemRuleInterpreter::ExtractReplaceString(text);
}

} // namespace PlantTestSupport
