#include "game/LSystem/Runtime/PlantData.h"

#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/PlantConfig.h"

namespace Orvane::Tessary::Runtime::LSystem {

PlantData::PlantData(const LSystemPlant& plant)
    : Config(plant.PlantConfig()), PlantComponents(plant.GetPlantComponents()) {}

std::string PlantData::GetSkeleton() const {
    return Config ? Config->Skeleton() : std::string();
}

Animation::LeafAnimations PlantData::GetAnimations(GrowthStages stage) const {
    return Config ? Config->AnimationsFor(stage) : Animation::LeafAnimations{};
}

std::vector<std::string> PlantData::GetLeafSkins(bool isRare) const {
    return Config ? Config->SkinsFor(isRare) : std::vector<std::string>{};
}

int PlantData::GetRandomLeafIndex(bool isRare) const {
    return Config ? Config->RandomLeafIndex(isRare) : 0;
}

} // namespace Orvane::Tessary::Runtime::LSystem
