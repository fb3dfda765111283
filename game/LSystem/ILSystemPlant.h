#pragma once
// ILSystemPlant: what a plant component asks of the plant it belongs to: the species' leaf skeleton,
// skins and animations, and the draw of a leaf's skin index.

#include "game/LSystem/IPlantComponent.h"
#include "game/LSystem/LeafAnimations.h"

#include <string>
#include <vector>

namespace Orvane::Tessary::LSystem {

class ILSystemPlant {
public:
    virtual ~ILSystemPlant() = default;
    virtual std::string GetSkeleton() const = 0;
    virtual Runtime::LSystem::Animation::LeafAnimations GetAnimations(GrowthStages stage) const = 0;
    virtual std::vector<std::string> GetLeafSkins(bool isRare) const = 0;
    virtual int GetRandomLeafIndex(bool isRare) const = 0;
};

} // namespace Orvane::Tessary::LSystem
