#include "game/LSystem/ClassicPlantSaveFile.h"

#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/LSystemPlantJson.h"
#include "game/SaveSystem/Classic/ClassicJson.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"

std::string ClassicPlantSaveFile::ToClassicText(const nlohmann::json& json) {
    return Orvane::Tessary::SaveSystem::Classic::ClassicJson::Print(json);
}

void ClassicPlantSaveFile::SaveLSystemPlant(const LSystemPlant& plant) {
    SaveAndLoadData::SaveLSystemPlantJson(LSystemPlantJson::ToJson(plant));
}

std::unique_ptr<LSystemPlant> ClassicPlantSaveFile::LoadLSystemPlant() {
    const auto json = SaveAndLoadData::LoadLSystemPlantJson();
    if (!json)
        return nullptr;
    auto plant = LSystemPlantJson::FromJson(*json);
    if (plant->EquippedPotID == 0)
        plant->EquippedPotID = -1;
    return plant;
}
