#pragma once
// The enumerations of the plant cards and their stored forms.
//   CardStageType                   the state of one card stage
//   PlantStageUnlockConditionType   what a stage's growth condition measures
//   PlantCardConditionSave          one stored measure that spans more than one plant
// PlantType is stored by value name in "PlantCardCondition.dat", so its name table lives here too.

#include "game/LSystem/PlantType.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

enum class CardStageType : int32_t {
    Locked = 0,
    Unlocked = 1,             // claimed: reward taken
    UnlockedButUnclaimed = 2, // condition met, waiting for the player's claim
};

enum class PlantStageUnlockConditionType : int32_t {
    TotalNumberOfLeaves = 0,
    TotalNumberOfRootVines = 1,
    TotalNumberOfVines = 2,
    TotalNumberOfGrowths = 3,
    TotalNumberOfRareLeaves = 4, // no measure: never unlocks by growth
    TotalNumberOfRareLeaveTypes = 5,
    TotalNumberOfFullyGrownPlants = 6,
    TotalNumberOfGrownPersonalities = 7, // no measure: never unlocks by growth
};

constexpr auto ClassicEnumTable(PlantStageUnlockConditionType) {
    using T = PlantStageUnlockConditionType;
    return std::array<std::pair<T, const char*>, 8>{{
        {T::TotalNumberOfLeaves, "TotalNumberOfLeaves"},
        {T::TotalNumberOfRootVines, "TotalNumberOfRootVines"},
        {T::TotalNumberOfVines, "TotalNumberOfVines"},
        {T::TotalNumberOfGrowths, "TotalNumberOfGrowths"},
        {T::TotalNumberOfRareLeaves, "TotalNumberOfRareLeaves"},
        {T::TotalNumberOfRareLeaveTypes, "TotalNumberOfRareLeaveTypes"},
        {T::TotalNumberOfFullyGrownPlants, "TotalNumberOfFullyGrownPlants"},
        {T::TotalNumberOfGrownPersonalities, "TotalNumberOfGrownPersonalities"},
    }};
}

constexpr auto ClassicEnumTable(PlantType) {
    return std::array<std::pair<PlantType, const char*>, 7>{{
        {PlantType::Monstera, "Monstera"},
        {PlantType::Calathea, "Calathea"},
        {PlantType::Dragontail, "Dragontail"},
        {PlantType::PinkPrincess, "PinkPrincess"},
        {PlantType::Pilea, "Pilea"},
        {PlantType::MonsteraAdansoii, "MonsteraAdansoii"},
        {PlantType::HoyaKerrii, "HoyaKerrii"},
    }};
}

namespace PlantStageUnlockConditionTypes {
std::string_view Name(PlantStageUnlockConditionType type);
std::optional<PlantStageUnlockConditionType> FromName(std::string_view name);
// Whether growth has a measure for the kind (4 and 7 have none).
bool HasMeasure(PlantStageUnlockConditionType type);
} // namespace PlantStageUnlockConditionTypes

class PlantCardConditionSave {
public:
    PlantType TypeOfPlant = PlantType::Monstera;
    PlantStageUnlockConditionType TypeOfCondition = PlantStageUnlockConditionType::TotalNumberOfLeaves;
    // Rare-leaf types: the variant indices seen, in first-seen order, joined by "|"; fully grown
    // plants: the count in decimal.
    std::string NumberOfConditionsMet;

    template <class Self, class V>
    static void ClassicMembers(Self& self, V& v) {
        v("TypeOfPlant", self.TypeOfPlant);
        v("TypeOfCondition", self.TypeOfCondition);
        v("NumberOfConditionsMet", self.NumberOfConditionsMet);
    }
    bool operator==(const PlantCardConditionSave&) const = default;
};
