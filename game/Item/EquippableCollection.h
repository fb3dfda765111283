#pragma once
// The owned pots and pets: copies the player owns, and the ids of what wears them.
//   EquippableItemSave     one owned record: item id, copies, ids of the objects that wear a copy
//   PotSaveData            a pot's record, also telling whether the current plant wears it
//   PetSaveData            a pet's record
//   EquippableCollection   the catalogue (one Item per definition) and the owned records in the order
//                          they were first owned or loaded
//   PotCollection          "PotCollection.dat": owned pots, the shop's pots, the pots shown before
//                          they are owned; free copies = Amount - wearers - the current plant
//   PetCollection          "PetCollection.dat": a pet is owned once
//
// Both files are classic encrypted JSON lists, rewritten whole on every change (also when the change
// was refused with an error line). A damaged file is reported through SaveAndLoadData, and the records
// read before the damage are kept. Pot ids below 0 are the default pot, which no catalogue holds.

#include "game/Item/Catalogs.h"
#include "game/Item/Item.h"
#include "game/SaveSystem/Classic/ISavable.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

class EquippableItemSave {
public:
    virtual ~EquippableItemSave() = default;
    int32_t ItemID = 0;
    int32_t Amount = 1;
    std::vector<std::string> EquippedItemIDs;
};

class PotSaveData : public EquippableItemSave {
public:
    bool CurrentPlantEquipped = false;
    // Copies neither a stored plant nor the current plant wears.
    int32_t FreeCopies() const {
        return Amount - static_cast<int32_t>(EquippedItemIDs.size()) - (CurrentPlantEquipped ? 1 : 0);
    }
};

class PetSaveData : public EquippableItemSave {};

class EquippableCollection {
public:
    virtual ~EquippableCollection() = default;

    // The catalogue Item of an id, or null.
    std::shared_ptr<::Item> GetItemFromCollectionByID(int32_t itemID) const;
    // The first owned record of an id, or null.
    std::shared_ptr<EquippableItemSave> FindItemSaveDataByID(int32_t id) const;
    // The object id joins the record's wearers (once); an empty object id does nothing.
    void EquipItem(int32_t itemID, const std::string& equippedObjectID);
    void UnequipItem(int32_t itemID, const std::string& equippedObjectID);

protected:
    void ConstructAllItems(const EquippableCollectionSO* collectionData);
    // One more copy of a catalogue item: the owned record's Amount + 1, else saveData is appended.
    void AddItemToCollectionByID(int32_t itemID, std::shared_ptr<EquippableItemSave> saveData);
    // The owned record a wearer is fastened to or loosened from; null for an empty wearer id, and
    // logged for an id not owned.
    std::shared_ptr<EquippableItemSave> OwnedForWearer(int32_t itemID,
                                                       const std::string& equippedObjectID) const;

    std::map<int32_t, std::shared_ptr<::Item>> allItems;
    std::vector<std::shared_ptr<EquippableItemSave>> playerUnlockedItems;
};

class PotCollection : public EquippableCollection, public ISavable {
public:
    static constexpr const char* FileName = "PotCollection.dat";

    explicit PotCollection(std::shared_ptr<const PotCollectionSO> collectionData = nullptr);

    // The owned records themselves, in a new list.
    std::vector<std::shared_ptr<PotSaveData>> GetPlayerPots() const;
    std::shared_ptr<PotSaveData> FindPot(int32_t potID) const;
    const std::vector<std::shared_ptr<::Item>>& GetPotsToShowPlayer() const { return potsToShowPlayers; }
    const std::vector<std::shared_ptr<::Item>>& GetPotsInShop() const { return shopPots; }
    std::shared_ptr<::Item> FindPotItemByIDFromPotToShowPlayerList(int32_t potID) const;

    // One more copy of a pot; saves.
    void AddItemToCollectionByID(int32_t itemID);
    static std::shared_ptr<PotSaveData> ConstructNewSaveItem(int32_t itemID);
    // On a stored plant (non-empty plantID) or the current plant; both save.
    void SaveEquipPotToPlant(int32_t potID, const std::string& plantID, bool currentPlant);
    void SaveUnequipPotToPlant(int32_t potID, const std::string& plantID, bool currentPlant);

    void Save() override;
    void Load() override;

private:
    void NoLongerToShow(int32_t potID);

    std::vector<std::shared_ptr<::Item>> potsToShowPlayers;
    std::vector<std::shared_ptr<::Item>> shopPots;
};

class PetCollection : public EquippableCollection, public ISavable {
public:
    static constexpr const char* FileName = "PetCollection.dat";

    explicit PetCollection(std::shared_ptr<const PetCollectionSO> collectionData = nullptr);

    std::vector<std::shared_ptr<PetSaveData>> GetPlayerPets() const;
    bool HasPet(int32_t id) const;
    // A pet not owned yet gets a record; an owned pet stays as it is. Saves.
    void AddPetItemToCollectionByID(int32_t itemID);
    static std::shared_ptr<PetSaveData> ConstructNewSaveItem(int32_t itemID);
    void SaveAttachPetToPetbed(int32_t petID, const std::string& petBedID);
    void SaveUnattachPetToPetbed(int32_t petID, const std::string& petBedID);

    void Save() override;
    void Load() override;
};

namespace Orvane::Tessary::Item {
// The records of a stored pot or pet file, in order, up to the first damaged one; `damage` names it
// (empty when none was met).
std::vector<std::shared_ptr<PotSaveData>> ReadPotRecords(const nlohmann::json& stored, std::string& damage);
std::vector<std::shared_ptr<PetSaveData>> ReadPetRecords(const nlohmann::json& stored, std::string& damage);
} // namespace Orvane::Tessary::Item
