#pragma once
// PlantType: the species of a plant (stored by value).
// PlantStatus: whether the plant wants water.

#include <array>
#include <optional>
#include <string_view>

enum class PlantType {
    Monstera = 0,
    Calathea = 1,
    Dragontail = 2,
    PinkPrincess = 3,
    Pilea = 4,
    MonsteraAdansoii = 5,
    HoyaKerrii = 6,
};

enum class PlantStatus { Thirsty = 0, Watering = 1, Content = 2 };

namespace PlantTypes {
inline constexpr std::array<PlantType, 7> All = {
    PlantType::Monstera, PlantType::Calathea,         PlantType::Dragontail, PlantType::PinkPrincess,
    PlantType::Pilea,    PlantType::MonsteraAdansoii, PlantType::HoyaKerrii};
std::string_view Name(PlantType type);
std::optional<PlantType> FromName(std::string_view name);
} // namespace PlantTypes

namespace PlantStatuses {
std::string_view Name(PlantStatus status);
std::optional<PlantStatus> FromName(std::string_view name);
} // namespace PlantStatuses
