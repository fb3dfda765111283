#include "game/LSystem/Runtime/PlantOverview.h"

#include "game/LSystem/PlantSpeciesData.h"

namespace Orvane::Tessary::Runtime::LSystem {

PlantOverview PlantOverview::Load(const std::filesystem::path& assetsFolder) {
    PlantOverview overview;
    for (PlantType type : PlantTypes::All) {
        PlantSpecies species = PlantSpeciesData::Load(type, assetsFolder);
        overview.plantMappers.push_back({type, std::move(species.Config), std::move(species.Rules)});
    }
    return overview;
}

std::shared_ptr<const PlantOverview> PlantOverview::Shipped() {
    static const auto shipped =
        std::make_shared<const PlantOverview>(Load(PlantSpeciesData::DefaultAssetsFolder()));
    return shipped;
}

const PlantMapper* PlantOverview::GetMapper(PlantType type) const {
    for (const auto& mapper : plantMappers)
        if (mapper.type == type)
            return &mapper;
    return nullptr;
}

std::shared_ptr<const PlantConfig> PlantOverview::GetPlantConfig(PlantType type) const {
    const auto* mapper = GetMapper(type);
    return mapper ? mapper->config : nullptr;
}

std::shared_ptr<const PlantRules> PlantOverview::GetPlantRules(PlantType type) const {
    const auto* mapper = GetMapper(type);
    return mapper ? mapper->rules : nullptr;
}

} // namespace Orvane::Tessary::Runtime::LSystem
