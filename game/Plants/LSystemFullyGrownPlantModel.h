#pragma once
// LSystemFullyGrownPlantModel: a stored greenhouse plant shown through the plant display. It wraps the
// stored components in a plant of that species; equipping a pot records it on the stored plant.

#include "game/Hub/LSystemPlantDisplayModel.h"

#include <memory>
#include <string>

class LSystemFullyGrownPlantModel final : public ILSystemPlantDisplayModel {
public:
    LSystemFullyGrownPlantModel(PlantType type, const std::string& name,
                                std::shared_ptr<const PlantConfig> config,
                                std::shared_ptr<const PlantRules> rules, PlantComponentList components,
                                int potID, std::string fullyGrownPlantID, IPlantGameManager* gameManager,
                                UIManagementModel* uiModel, LSystemPlant::Services services);

    LSystemPlant* CurrentPlant() const override { return plant_.get(); }
    const std::string& FullyGrownPlantID() const { return fullyGrownPlantID_; }
    // Sets the wrapped plant's pot and, for a stored plant, records it there.
    void SetPotID(int potID) override;
    // The greenhouse keeps stored plants: this never writes the current plant's file.
    void SavePlant() override {}

private:
    std::unique_ptr<LSystemPlant> plant_;
    std::string fullyGrownPlantID_;
    UIManagementModel* uiModel_;
};
