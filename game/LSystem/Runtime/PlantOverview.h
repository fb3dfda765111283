#pragma once
// PlantOverview: the species configuration and rules the runtime plant displayer gives a plant, by
// species. The shipped overview maps every species of assets/plants/.
//   PlantMapper   one species with its configuration and rules

#include "game/LSystem/PlantConfig.h"
#include "game/LSystem/PlantRules.h"
#include "game/LSystem/PlantType.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace Orvane::Tessary::Runtime::LSystem {

struct PlantMapper {
    PlantType type = PlantType::Monstera;
    std::shared_ptr<const PlantConfig> config;
    std::shared_ptr<const PlantRules> rules;
};

class PlantOverview {
public:
    std::vector<PlantMapper> plantMappers;

    // Every species' data file of the assets folder, in species order. Throws std::runtime_error when
    // one cannot be read.
    static PlantOverview Load(const std::filesystem::path& assetsFolder);
    // The shipped species, read once.
    static std::shared_ptr<const PlantOverview> Shipped();

    // The first mapper of the species; none when it has none.
    const PlantMapper* GetMapper(PlantType type) const;
    std::shared_ptr<const PlantConfig> GetPlantConfig(PlantType type) const;
    std::shared_ptr<const PlantRules> GetPlantRules(PlantType type) const;
};

} // namespace Orvane::Tessary::Runtime::LSystem
