#pragma once
// LSystemPlantJson: the plant's record in the classic JSON layout of "PlantSave.dat".
// Every object is written once with a "$id"; later occurrences are {"$ref": id}, so a character shared by
// the current and previous strings, and a component shared by a character and the component list, are
// one object again after reading. Components carry "$type", since the list holds any component kind.
// Members are written in the order the JSON object prints them (by name), so the "$id" of an object is
// always on its first occurrence in the text.
// Reading accepts references in any order and raises std::runtime_error for a record it cannot read.

#include "game/LSystem/IPlantComponent.h"
#include "game/LSystem/RuleCharacter.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

class LSystemPlant;

namespace LSystemPlantJson {

nlohmann::json ToJson(const LSystemPlant& plant);
// A plant without configuration, rules or engine: the owner sets those after loading.
std::unique_ptr<LSystemPlant> FromJson(const nlohmann::json& json);

// Component lists in the same layout, for other records that keep a plant's components.
nlohmann::json ComponentListToJson(const PlantComponentList& components);
PlantComponentList ComponentListFromJson(const nlohmann::json& json);

// The type names written in "$type".
inline constexpr const char* StraightBranchTypeName = "LSystemStraightBranch";
inline constexpr const char* HangingLeafTypeName = "LSystemHangingLeaf";

} // namespace LSystemPlantJson
