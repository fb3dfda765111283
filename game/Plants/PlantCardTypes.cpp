#include "game/Plants/PlantCardTypes.h"

namespace PlantStageUnlockConditionTypes {

std::string_view Name(PlantStageUnlockConditionType type) {
    for (const auto& [value, name] : ClassicEnumTable(type))
        if (value == type)
            return name;
    return {};
}

std::optional<PlantStageUnlockConditionType> FromName(std::string_view name) {
    for (const auto& [value, text] : ClassicEnumTable(PlantStageUnlockConditionType{}))
        if (name == text)
            return value;
    return std::nullopt;
}

bool HasMeasure(PlantStageUnlockConditionType type) {
    return type != PlantStageUnlockConditionType::TotalNumberOfRareLeaves &&
           type != PlantStageUnlockConditionType::TotalNumberOfGrownPersonalities && !Name(type).empty();
}

} // namespace PlantStageUnlockConditionTypes
