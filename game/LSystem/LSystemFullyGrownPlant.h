#pragma once
// LSystemFullyGrownPlant: the snapshot of a fully grown plant kept in the greenhouse.

#include "game/LSystem/IPlantComponent.h"
#include "game/LSystem/PlantType.h"

#include <optional>
#include <string>

struct LSystemFullyGrownPlant {
    std::optional<std::string> Id;
    std::string Name;
    PlantType TypeOfPlant = PlantType::Monstera;
    std::optional<PlantComponentList> PlantComponents;
    int GreenhouseDisplayIndex = -1;
    std::string PotSpritePath = "Sprites/Pot_Selection_0";
    int EquippedPotID = -1;
};
