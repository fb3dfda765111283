#include "game/LSystem/PlantSpeciesData.h"

#include "game/ValueObjects/ValueObjectAssets.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

using nlohmann::json;

namespace {

template <typename T>
void Read(const json& j, const char* key, T& out) {
    if (auto it = j.find(key); it != j.end() && !it->is_null())
        out = it->get<T>();
}

void ReadAnimations(const json& j, const char* key, PlantConfig::LeafAnimations& out) {
    if (auto it = j.find(key); it != j.end() && it->is_object()) {
        Read(*it, "idle", out.idle);
        Read(*it, "entryTransition", out.entryTransition);
    }
}

} // namespace

std::filesystem::path PlantSpeciesData::DefaultAssetsFolder() {
    return TESSARY_ASSETS_DIR;
}

std::filesystem::path PlantSpeciesData::PathFor(PlantType type, const std::filesystem::path& assetsFolder) {
    return assetsFolder / "plants" / (std::string(PlantTypes::Name(type)) + ".json");
}

PlantSpecies PlantSpeciesData::Load(PlantType type) {
    return Load(type, DefaultAssetsFolder());
}

PlantSpecies PlantSpeciesData::Load(PlantType type, const std::filesystem::path& assetsFolder) {
    const auto path = PathFor(type, assetsFolder);
    const auto text = Platform::Files::ReadAllText(path);
    if (!text)
        throw std::runtime_error("No plant data at " + path.string());
    try {
        const json j = json::parse(*text);
        PlantSpecies species;
        species.Type = type;
        species.Config = std::make_shared<const PlantConfig>(ConfigFromJson(j.at("PlantConfig")));
        species.Rules = std::make_shared<const PlantRules>(RulesFromJson(j.at("PlantRules")));
        return species;
    } catch (const json::exception& e) {
        throw std::runtime_error("Plant data at " + path.string() + " cannot be read: " + e.what());
    }
}

PlantConfig PlantSpeciesData::ConfigFromJson(const json& j) {
    PlantConfig c;
    Read(j, "MinimumVineAngle", c.MinimumVineAngle);
    Read(j, "MaximumVineAngle", c.MaximumVineAngle);
    Read(j, "TotalNumberOfVines", c.TotalNumberOfVines);
    Read(j, "VineAngleVariance", c.VineAngleVariance);
    Read(j, "MinimumStemAngle", c.MinimumStemAngle);
    Read(j, "MaximuStemAngle", c.MaximuStemAngle);
    Read(j, "VineGrowthLength", c.VineGrowthLength);
    Read(j, "VineGrowthVariance", c.VineGrowthVariance);
    Read(j, "StemGrowthLength", c.StemGrowthLength);
    Read(j, "StemGrowthVariance", c.StemGrowthVariance);
    Read(j, "LeafMinRotationAngle", c.LeafMinRotationAngle);
    Read(j, "LeafMaxRotationAngle", c.LeafMaxRotationAngle);
    Read(j, "LeafScaleVariant", c.LeafScaleVariant);
    Read(j, "RareLeafChancePercentage", c.RareLeafChancePercentage);
    Read(j, "skeletonData", c.skeletonData);
    Read(j, "defaultSkins", c.defaultSkins);
    Read(j, "rareSkins", c.rareSkins);
    // The run-time overrides of the rare leaves: value objects named by their data asset's key.
    if (auto key = j.find("dynamicRareLeafChance"); key != j.end() && key->is_string())
        c.dynamicRareLeafChance = Orvane::Tessary::ValueObjects::SharedFloatObject(key->get<std::string>());
    if (auto key = j.find("dynamicMaxRareLeafIndex"); key != j.end() && key->is_string())
        c.dynamicMaxRareLeafIndex = Orvane::Tessary::ValueObjects::SharedIntObject(key->get<std::string>());
    ReadAnimations(j, "babyAnimations", c.babyAnimations);
    ReadAnimations(j, "adultAnimations", c.adultAnimations);
    Read(j, "RootVineTemplate", c.RootVineTemplate);
    Read(j, "VineTemplate", c.VineTemplate);
    Read(j, "StemTemplate", c.StemTemplate);
    Read(j, "HangingLeafTemplate", c.HangingLeafTemplate);
    Read(j, "youngLeafReferences", c.youngLeafReferences);
    Read(j, "grownLeafReferences", c.grownLeafReferences);
    Read(j, "rareYoungLeafReferences", c.rareYoungLeafReferences);
    Read(j, "rareGrownLeafReferences", c.rareGrownLeafReferences);
    return c;
}

PlantRules PlantSpeciesData::RulesFromJson(const json& j) {
    PlantRules rules;
    for (const auto& r : j.at("Rules")) {
        RuleConfiguration config;
        Read(r, "RuleCharacter", config.RuleCharacter);
        Read(r, "RuleCondition", config.RuleCondition);
        Read(r, "RuleChances", config.RuleChances);
        Read(r, "RuleReplacementStrings", config.RuleReplacementStrings);
        rules.Rules.push_back(std::move(config));
    }
    return rules;
}
