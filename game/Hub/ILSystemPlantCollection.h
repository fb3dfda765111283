#pragma once
// ILSystemPlantCollection: the greenhouse collection of grown plants ("PlantCollection.dat"), as the
// classic load order and the pot equipping need it until the collection lands.

#include "game/LSystem/PlantType.h"
#include "game/SaveSystem/Classic/ISavable.h"

#include <string>

class ILSystemPlantCollection : public ISavable {
public:
    // Records the pot on the stored plant with that `Id` and saves the collection.
    virtual void EquipPotOnStoredPlant(const std::string& plantId, int potID) = 0;
    // The pot the stored plant with that `Id` wears; -1 (the default pot) when there is no such plant.
    virtual int StoredPlantPotID(const std::string& plantId) const = 0;
    // Whether a fully grown plant of that species is kept (none in a collection that keeps no plants).
    virtual bool DoesFullyGrownplantExistByType(PlantType) const { return false; }
};
