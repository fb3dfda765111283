#include "game/LSystem/PlantPart.h"

#include <algorithm>

namespace {
std::vector<std::shared_ptr<IPlantComponent>>* ListFor(PlantPart& part, PlantPartType type) {
    switch (type) {
    case PlantPartType::Leaf:
        return &part.Leaves;
    case PlantPartType::Stem:
        return &part.Stems;
    }
    return nullptr;
}
} // namespace

void PlantPart::AddComponent(std::shared_ptr<IPlantComponent> component, PlantPartType type) {
    if (auto* list = ListFor(*this, type))
        list->push_back(std::move(component));
}

void PlantPart::RemoveComponent(const std::shared_ptr<IPlantComponent>& component, PlantPartType type) {
    auto* list = ListFor(*this, type);
    if (!list)
        return;
    auto it = std::find(list->begin(), list->end(), component);
    if (it != list->end())
        list->erase(it);
}

void PlantPart::Generate(const Orvane::Tessary::LSystem::ILSystemPlant& plant) {
    for (auto& leaf : Leaves)
        if (leaf)
            leaf->Generate(plant);
    for (auto& stem : Stems)
        if (stem)
            stem->Generate(plant);
}
