#include "game/LSystem/PlantConfig.h"

#include "platform/Core/Random.h"

#include <algorithm>

float PlantConfig::RareLeafChance() const {
    return dynamicRareLeafChance ? dynamicRareLeafChance->RuntimeValue() : RareLeafChancePercentage;
}

int PlantConfig::MaxRareLeafVariants() const {
    const int skins = static_cast<int>(rareSkins.size());
    if (!dynamicMaxRareLeafIndex)
        return skins;
    return std::clamp(dynamicMaxRareLeafIndex->RuntimeValue(), 0, skins);
}

const PlantConfig::LeafAnimations& PlantConfig::AnimationsFor(GrowthStages stage) const {
    return stage == GrowthStages::GrownLeaf ? adultAnimations : babyAnimations;
}

int PlantConfig::RandomLeafIndex(bool isRare) const {
    if (isRare)
        return Platform::Core::Random::Range(0, MaxRareLeafVariants());
    return Platform::Core::Random::Range(0, static_cast<int>(defaultSkins.size()));
}
