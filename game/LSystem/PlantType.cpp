#include "game/LSystem/PlantType.h"

namespace PlantTypes {

std::string_view Name(PlantType type) {
    switch (type) {
    case PlantType::Monstera:
        return "Monstera";
    case PlantType::Calathea:
        return "Calathea";
    case PlantType::Dragontail:
        return "Dragontail";
    case PlantType::PinkPrincess:
        return "PinkPrincess";
    case PlantType::Pilea:
        return "Pilea";
    case PlantType::MonsteraAdansoii:
        return "MonsteraAdansoii";
    case PlantType::HoyaKerrii:
        return "HoyaKerrii";
    }
    return {};
}

std::optional<PlantType> FromName(std::string_view name) {
    for (auto t : All)
        if (Name(t) == name)
            return t;
    return std::nullopt;
}

} // namespace PlantTypes

namespace PlantStatuses {

std::string_view Name(PlantStatus status) {
    switch (status) {
    case PlantStatus::Thirsty:
        return "Thirsty";
    case PlantStatus::Watering:
        return "Watering";
    case PlantStatus::Content:
        return "Content";
    }
    return {};
}

std::optional<PlantStatus> FromName(std::string_view name) {
    for (auto s : {PlantStatus::Thirsty, PlantStatus::Watering, PlantStatus::Content})
        if (Name(s) == name)
            return s;
    return std::nullopt;
}

} // namespace PlantStatuses
