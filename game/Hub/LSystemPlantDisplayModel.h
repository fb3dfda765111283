#pragma once
// LSystemPlantDisplayModel: owner of the player's current plant and of its growth observers. It reads
// the saved plant when made (a new Monstera when there is none), keeps its own list of observers and
// replays them onto a plant that replaces the current one. Drawing is the plant display's.
//   ILSystemPlantDisplayModel   what a plant display reads: the plant, equipping a pot on it, and
//                               saving the plant where it is kept

#include "game/LSystem/LSystemPlant.h"

#include <memory>
#include <vector>

class IPlantCardRepository;
class UIManagementModel;

class ILSystemPlantDisplayModel {
public:
    virtual ~ILSystemPlantDisplayModel() = default;
    virtual LSystemPlant* CurrentPlant() const = 0;
    virtual void SetPotID(int potID) = 0;
    virtual void SavePlant() = 0;
};

class LSystemPlantDisplayModel final : public ILSystemPlantDisplayModel {
public:
    // The plant's clock and save file; "PlantSave.dat" and the device clock when empty. A damaged plant
    // file is logged and reported for the start-up check, and the player gets a new Monstera.
    LSystemPlantDisplayModel(IPlantCardRepository* repository, IPlantGameManager* gameManager,
                             UIManagementModel* uiModel, LSystemPlant::Services services = {});

    LSystemPlant* CurrentPlant() const override { return currentPlant_.get(); }
    const std::shared_ptr<LSystemPlant>& SharedCurrentPlant() const { return currentPlant_; }

    // A new plant of that species becomes the current plant, takes every observer of the list in list
    // order, and is saved.
    void ResetCurrentPlant(PlantType type, std::shared_ptr<const PlantConfig> config,
                           std::shared_ptr<const PlantRules> rules);
    void AddGrowthObservers(std::shared_ptr<IPlantGrowthObserver> observer);
    void RemoveGrowthObservers(const std::shared_ptr<IPlantGrowthObserver>& observer);
    const std::vector<std::shared_ptr<IPlantGrowthObserver>>& GrowthObservers() const {
        return growthObservers_;
    }
    bool GrowPlant();
    void SavePlant() override;
    // Equips the pot on the current plant through the state aggregate, which saves the plant.
    void SetPotID(int potID) override;

private:
    IPlantGameManager* gameManager_;
    UIManagementModel* uiModel_;
    LSystemPlant::Services services_;
    std::shared_ptr<LSystemPlant> currentPlant_;
    std::vector<std::shared_ptr<IPlantGrowthObserver>> growthObservers_;
};
