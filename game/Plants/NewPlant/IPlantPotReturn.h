#pragma once
// IPlantPotReturn: giving a plant's pot back to the player (`UIManagementModel.UnequipPot`): a pot of 0
// or more stops being equipped on the named greenhouse plant (or on the current plant when the `Id` is
// empty and currentPlant is set), the pot collection is saved and one copy returns to the inventory;
// -1 (the default pot) does nothing. Until the pot collection lands the greenhouse and the new-plant
// flow reach it through this interface; ReturnPot uses the bound one, else the state aggregate's pots.
// GreenhouseCollection is where both find the greenhouse.

#include <string>

class GameManager;
class LSystemPlantCollection;

class IPlantPotReturn {
public:
    virtual ~IPlantPotReturn() = default;
    virtual void UnequipPot(int potID, const std::string& plantId, bool currentPlant) = 0;
};

// The game manager's greenhouse collection; null without one.
LSystemPlantCollection* GreenhouseCollection(const GameManager* gameManager);

// Through `pots` when given, else through the game manager's pot collection.
void ReturnPot(IPlantPotReturn* pots, GameManager* gameManager, int potID, const std::string& plantId,
               bool currentPlant);
