#pragma once
// PlantSpeciesData: the configuration and rules of each species, read from "assets/plants/<Species>.json".
// A file holds "PlantConfig" (the fields of PlantConfig by name) and "PlantRules" ({"Rules": [...]},
// each rule with "RuleCharacter", "RuleCondition", "RuleChances" and "RuleReplacementStrings").

#include "game/LSystem/PlantConfig.h"
#include "game/LSystem/PlantRules.h"
#include "game/LSystem/PlantType.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>

struct PlantSpecies {
    PlantType Type = PlantType::Monstera;
    std::shared_ptr<const PlantConfig> Config;
    std::shared_ptr<const PlantRules> Rules;
};

class PlantSpeciesData {
public:
    // Throws std::runtime_error when the file is missing or does not hold a species.
    static PlantSpecies Load(PlantType type);
    static PlantSpecies Load(PlantType type, const std::filesystem::path& assetsFolder);
    static std::filesystem::path PathFor(PlantType type, const std::filesystem::path& assetsFolder);
    static std::filesystem::path DefaultAssetsFolder();

    static PlantConfig ConfigFromJson(const nlohmann::json& json);
    static PlantRules RulesFromJson(const nlohmann::json& json);
};
