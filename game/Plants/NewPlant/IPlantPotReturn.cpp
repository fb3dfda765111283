#include "game/Plants/NewPlant/IPlantPotReturn.h"

#include "game/Hub/GameManager.h"
#include "game/Plants/LSystemPlantCollection.h"
#include "game/Util/Log.h"

LSystemPlantCollection* GreenhouseCollection(const GameManager* gameManager) {
    if (!gameManager || !gameManager->UIModel)
        return nullptr;
    return dynamic_cast<LSystemPlantCollection*>(gameManager->UIModel->PlantCollection().get());
}

void ReturnPot(IPlantPotReturn* pots, GameManager* gameManager, int potID, const std::string& plantId,
               bool currentPlant) {
    if (pots) {
        pots->UnequipPot(potID, plantId, currentPlant);
        return;
    }
    if (potID < 0)
        return;
    if (gameManager && gameManager->UIModel && gameManager->UIModel->Pots())
        gameManager->UIModel->UnequipPot(potID, plantId, currentPlant);
    else
        Log::Error("Pot cannot be found in the player pot collection with ID: " + std::to_string(potID));
}
