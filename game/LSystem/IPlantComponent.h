#pragma once
// IPlantComponent: one part of a plant's shape made by the L-system walk (a branch or a leaf).
// PlantComponentChangeState: what the last walk did to a component, for the display's animations.
// GrowthStages: the stage of a leaf.
// TypeOfStraightBranch: which drawing template a branch uses.

#include <memory>
#include <vector>

namespace Orvane::Tessary::LSystem {
class ILSystemPlant;
}

enum class PlantComponentChangeState { Unchanged = 0, New = 1, Changed = 2 };

enum class GrowthStages { YoungLeaf = 0, MiddleLeaf = 1, GrownLeaf = 2 };

enum class TypeOfStraightBranch { RootVine = 0, Vine = 1, Stem = 2 };

class IPlantComponent {
public:
    virtual ~IPlantComponent() = default;
    virtual void Generate(const Orvane::Tessary::LSystem::ILSystemPlant& plant) = 0;

    // A copy of this component's whole state, and putting such a copy's state back. A watering whose
    // attempt fails puts every component back as it was before the attempt.
    virtual std::shared_ptr<IPlantComponent> CloneState() const = 0;
    virtual void RestoreState(const IPlantComponent& saved) = 0;
};

struct PlantPoint {
    float x = 0;
    float y = 0;
    friend bool operator==(const PlantPoint&, const PlantPoint&) = default;
};

using PlantComponentList = std::vector<std::shared_ptr<IPlantComponent>>;
