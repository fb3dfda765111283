#pragma once
// The older layer's collections of rooms, items and characters, as the classic load order needs them
// until they land. Each reads its own file in Load (defaults when missing; log and the account's
// corrupt flag when damaged) and writes it in Save.
//   NPCCollectionSO, PetCollectionSO   the character and pet definitions (data assets)
//   IInventory                         "Inventory.dat": the owned items
//   INPCCollection                     "NPC.dat": the characters and their story letters
//   IPotCollection                     "PotCollection.dat": owned pots and where they are equipped
//   IPetCollection                     "PetCollection.dat"
//   IBuildingCollection                "BuildingCollection.dat": buildings and rooms
//   INPCLetterUnlockController         unlocks story letters after growth (the second growth observer)

#include "game/LSystem/IPlantGrowthObserver.h"
#include "game/SaveSystem/Classic/ISavable.h"

#include <string>

class NPCCollectionSO;
class PetCollectionSO;

class IInventory : public ISavable {
public:
    virtual bool InventoryLoaded() const = 0;
    // One copy of the item leaves the inventory (a pot being equipped).
    virtual void RemoveItemByID(int itemID) = 0;
};

class INPCCollection : public ISavable {};

class IPotCollection : public ISavable {
public:
    // Records the pot as equipped to the named stored plant, or to the current plant when the id is
    // empty and currentPlant is set; saves the collection.
    virtual void EquipPot(int potID, const std::string& plantId, bool currentPlant) = 0;
    virtual void UnequipPot(int potID, const std::string& plantId, bool currentPlant) = 0;
};

class IPetCollection : public ISavable {};

class IBuildingCollection : public ISavable {};

class INPCLetterUnlockController : public IPlantGrowthObserver {
public:
    // The new-story flag; reading clears it.
    virtual bool HasNewUnlock() = 0;
};
