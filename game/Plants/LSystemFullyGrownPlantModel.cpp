#include "game/Plants/LSystemFullyGrownPlantModel.h"

#include "game/Hub/UIManagementModel.h"
#include "game/Util/Log.h"

LSystemFullyGrownPlantModel::LSystemFullyGrownPlantModel(
    PlantType type, const std::string& name, std::shared_ptr<const PlantConfig> config,
    std::shared_ptr<const PlantRules> rules, PlantComponentList components, int potID,
    std::string fullyGrownPlantID, IPlantGameManager* gameManager, UIManagementModel* uiModel,
    LSystemPlant::Services services)
    : plant_(std::make_unique<LSystemPlant>(type, std::move(config), std::move(rules), std::move(components),
                                            gameManager, std::move(services))),
      fullyGrownPlantID_(std::move(fullyGrownPlantID)), uiModel_(uiModel) {
    plant_->Name = name;
    plant_->EquippedPotID = potID;
}

void LSystemFullyGrownPlantModel::SetPotID(int potID) {
    plant_->EquippedPotID = potID;
    if (fullyGrownPlantID_.empty())
        return;
    if (!uiModel_) {
        Log::Error("No state aggregate to equip pot " + std::to_string(potID));
        return;
    }
    uiModel_->EquipPot(potID, fullyGrownPlantID_, false);
}
