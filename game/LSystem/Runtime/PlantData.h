#pragma once
// PlantData: what the runtime plant displayer draws: a plant's species configuration and its
// components, taken from the plant when made. It answers the leaves' questions about the plant from
// that configuration.

#include "game/LSystem/ILSystemPlant.h"
#include "game/LSystem/IPlantComponent.h"

#include <memory>

class LSystemPlant;
class PlantConfig;

namespace Orvane::Tessary::Runtime::LSystem {

class PlantData final : public Orvane::Tessary::LSystem::ILSystemPlant {
public:
    PlantData() = default;
    explicit PlantData(const LSystemPlant& plant);

    std::shared_ptr<const ::PlantConfig> Config;
    PlantComponentList PlantComponents;

    std::string GetSkeleton() const override;
    Animation::LeafAnimations GetAnimations(GrowthStages stage) const override;
    std::vector<std::string> GetLeafSkins(bool isRare) const override;
    int GetRandomLeafIndex(bool isRare) const override;
};

} // namespace Orvane::Tessary::Runtime::LSystem
