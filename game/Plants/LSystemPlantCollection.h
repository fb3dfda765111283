#pragma once
// LSystemPlantCollection: every fully grown plant the player kept, and the nine greenhouse slots they
// stand in. The whole list is "PlantCollection.dat" (classic encrypted JSON, one object per plant in
// list order, components as in "PlantSave.dat"), rewritten on every change.
//
// A plant stands in slot k of the slot map exactly when its `GreenhouseDisplayIndex` is k; a plant lent
// to a room has -1 and is in the list only. A free slot is the lowest empty one of 0 to 8.

#include "game/Hub/ILSystemPlantCollection.h"
#include "game/LSystem/LSystemFullyGrownPlant.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

class IPlantPotTransfer;
class LSystemPlant;

class LSystemPlantCollection final : public ILSystemPlantCollection {
public:
    using Plant = std::shared_ptr<LSystemFullyGrownPlant>;
    static constexpr int SlotCount = 9;
    static constexpr const char* FileName = "PlantCollection.dat";

    // The pot records a newly kept plant takes its pot from; without them the pot record stays.
    explicit LSystemPlantCollection(std::shared_ptr<IPlantPotTransfer> pots = nullptr);

    bool IsGreenhouseFull() const { return FreeSlot() < 0; }
    int GetGreenhouseCollectionCount() const { return SlotCount; }
    // Keeps a snapshot of the plant in the lowest free slot, moves its pot record and saves. False, with
    // nothing kept or saved, when the greenhouse is full or the plant is not fully grown.
    bool AddFullyGrownPlant(const LSystemPlant& plantToAdd);
    // The plant named by PlantToMoveGuid leaves its slot but stays kept (saved); the name is cleared.
    void RemoveGreenhousePlantForDecoration();
    // A kept plant without a slot returns to the lowest free slot; saves.
    void AddExistingPlantToGreenhouse(const std::string& plantId);
    // The plant dragged from oldIndex dropped on newIndex: swap, or move into the empty one; saves.
    void SwapGreenhousePlantPosition(int oldIndex, int newIndex);
    // Forgets the plant for good; saves. Nothing for a plant not in the list.
    void RemovePlant(const Plant& plantToRemove);
    bool DoesFullyGrownplantExistByType(PlantType typeOfPlant) const override;
    // Null for an empty slot or an index outside 0 to 8.
    Plant GetGreenhousePlantByIndex(int index) const;
    Plant GetGreenhousePlantById(const std::string& id) const;
    Plant GetGreenhousePlantByName(const std::string& name) const;
    // Nothing when no plant has that `Id`.
    void SetEquippedPotToId(int potID, const std::string& plantID);

    // ISavable
    void Save() override;
    // A damaged file is reported for the start-up check (which marks the account record); the plants
    // read before the damage are kept. Plants sharing a slot, or standing in a slot outside 0 to 8, keep
    // the first claim; the others take the lowest free slot, else -1.
    void Load() override;
    // The plants of a stored list, read as Load reads them, appended to `into` one by one; raises
    // std::runtime_error at the first that cannot be read (the ones before it stay in `into`).
    static void ReadPlants(const nlohmann::json& stored, std::vector<Plant>& into);
    // ILSystemPlantCollection
    void EquipPotOnStoredPlant(const std::string& plantId, int potID) override {
        SetEquippedPotToId(potID, plantId);
    }
    int StoredPlantPotID(const std::string& plantId) const override;

    const std::vector<Plant>& Plants() const { return plants_; }
    const std::map<int, Plant>& Slots() const { return slots_; }

    // `Id` of the greenhouse plant picked to stand in a room; read and cleared by the room decoration.
    std::string PlantToMoveGuid;

private:
    int FreeSlot() const;
    void RebuildSlots();

    std::shared_ptr<IPlantPotTransfer> pots_;
    std::vector<Plant> plants_;
    std::map<int, Plant> slots_;
};
