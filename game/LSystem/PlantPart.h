#pragma once
// PlantPart: a hand-assembled group of leaves and stems with a depth and side. No generation step
// makes one; it is kept for plants put together by hand.

#include "game/LSystem/IPlantComponent.h"

#include <memory>
#include <vector>

enum class PlantDepthPosition { Back = 0, Middle = 1, Front = 2 };
enum class PlantLeftRightPosition { Left = 0, Centre = 1, Right = 2 };
enum class PlantPartType { Leaf = 0, Stem = 1 };

class PlantPart {
public:
    PlantDepthPosition DepthPosition = PlantDepthPosition::Back;
    PlantLeftRightPosition LeftOrRightPosition = PlantLeftRightPosition::Left;
    std::vector<std::shared_ptr<IPlantComponent>> Leaves;
    std::vector<std::shared_ptr<IPlantComponent>> Stems;

    void AddComponent(std::shared_ptr<IPlantComponent> component, PlantPartType type);
    void RemoveComponent(const std::shared_ptr<IPlantComponent>& component, PlantPartType type);
    // Every leaf, then every stem.
    void Generate(const Orvane::Tessary::LSystem::ILSystemPlant& plant);
};
