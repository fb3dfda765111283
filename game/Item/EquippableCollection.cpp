/*
 * Keeps the pots and pets a player owns as records in memory and mirrors each collection to its
 * own JSON list. A collection is built from its catalogue data, Load then appends the stored
 * records, and the grant and wearer methods of the derived classes edit playerUnlockedItems and
 * end in Save. The base class works on EquippableItemSave pointers; each derived class puts in
 * only its own record type, so it can cast them back. While reading, damage travels back as text
 * until LoadFile turns it into a log line and a report.
 */
#include "game/Item/EquippableCollection.h"

#include "game/SaveSystem/Classic/ClassicJson.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/Util/Log.h"
#include "platform/Core/JsonInput.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The wearers of one record: at most this many (a plant collection holds far fewer plants).
constexpr size_t MaxWearers = 10000;

// The fields every record holds; false with `damage` set when one is missing or out of range.
bool ReadRecord(const json& node, const char* idName, const char* wearersName, EquippableItemSave& record,
                std::string& damage) {
    if (!node.is_object()) {
        damage = "a record is not an object";
        return false;
    }
    // An id such as 3000000000, too large for int32_t, comes back empty and is refused, not cut
    // down to some other id.
    auto id = Platform::JsonInput::WholeNumberField<int32_t>(node, idName);
    auto amount = Platform::JsonInput::WholeNumberField<int32_t>(node, "Amount");
    if (!id || *id < 0) {
        damage = std::string("a record has no \"") + idName + "\" of 0 or more";
        return false;
    }
    if (!amount || *amount < 1) {
        damage = "a record has no \"Amount\" of 1 or more";
        return false;
    }
    record.ItemID = *id;
    record.Amount = *amount;
    // A missing or null list means no wearers and is not damage. The size is tested before the
    // loop, so an overlong list is refused before an id is copied.
    if (auto wearers = node.find(wearersName); wearers != node.end() && !wearers->is_null()) {
        if (!wearers->is_array() || wearers->size() > MaxWearers) {
            damage = std::string("\"") + wearersName + "\" is not a list of ids";
            return false;
        }
        for (const auto& wearer : *wearers) {
            if (!wearer.is_string()) {
                damage = std::string("\"") + wearersName + "\" holds a value that is not text";
                return false;
            }
            record.EquippedItemIDs.push_back(wearer.get<std::string>());
        }
    }
    return true;
}

// Stops at the first bad record and keeps those before it. `extra` reads the fields that only one
// record type has. It runs after ReadRecord succeeded, so it can count on an object, and it must
// set the damage text when it returns false, or the shortened list would pass for a complete one.
template <class Record, class Extra>
std::vector<std::shared_ptr<Record>> ReadRecords(const json& stored, const char* idName,
                                                 const char* wearersName, std::string& damage, Extra extra) {
    std::vector<std::shared_ptr<Record>> records;
    // Empty text is the sign of success, so a message from an earlier call has to go first.
    damage.clear();
    if (!stored.is_array()) {
        damage = "the file does not hold a list";
        return records;
    }
    for (const auto& node : stored) {
        auto record = std::make_shared<Record>();
        // Leaves before push_back, so a half-filled record is dropped: with the second of three
        // damaged, one is returned.
        if (!ReadRecord(node, idName, wearersName, *record, damage) || !extra(node, *record, damage))
            break;
        records.push_back(std::move(record));
    }
    return records;
}

// Starts from an explicit array because a default json value is null; a record without wearers is
// thus written as [].
ordered_json Wearers(const std::vector<std::string>& ids) {
    ordered_json list = ordered_json::array();
    for (const auto& id : ids)
        list.push_back(id);
    return list;
}

void Write(const char* fileName, const ordered_json& list) {
    SaveAndLoadData::SaveAndEncryptFileString(SaveAndLoadData::GetPathForFile(fileName),
                                              Orvane::Tessary::SaveSystem::Classic::ClassicJson::Print(list));
}

// The stored records through the reader, up to any damage, which is logged and reported.
template <class Records>
Records LoadFile(const char* fileName, const char* errorPrefix, Records (*read)(const json&, std::string&)) {
    Records records;
    try {
        auto stored = SaveAndLoadData::ReadJsonFileAndLoadData(SaveAndLoadData::GetPathForFile(fileName));
        if (!stored)
            return records;
        std::string damage;
        // Assigned before the damage is tested, so the records read ahead of it outlive the throw
        // and are still returned.
        records = read(*stored, damage);
        if (!damage.empty())
            throw std::runtime_error(damage);
    } catch (const std::exception& e) {
        Log::Error(std::string(errorPrefix) + e.what());
        SaveAndLoadData::ReportDamagedFile(fileName);
    }
    return records;
}

} // namespace

namespace Orvane::Tessary::Item {

std::vector<std::shared_ptr<PotSaveData>> ReadPotRecords(const json& stored, std::string& damage) {
    return ReadRecords<PotSaveData>(stored, "PotID", "EquippedGreenhousePlantIDs", damage,
                                    [](const json& node, PotSaveData& pot, std::string& why) {
                                        // Optional, unlike the id and the amount: missing or null
                                        // leaves the default false, while a number such as 1 is
                                        // damage.
                                        auto current = node.find("CurrentPlantEquipped");
                                        if (current == node.end() || current->is_null())
                                            return true;
                                        if (!current->is_boolean()) {
                                            why = "\"CurrentPlantEquipped\" is not true or false";
                                            return false;
                                        }
                                        pot.CurrentPlantEquipped = current->get<bool>();
                                        return true;
                                    });
}

std::vector<std::shared_ptr<PetSaveData>> ReadPetRecords(const json& stored, std::string& damage) {
    return ReadRecords<PetSaveData>(stored, "ItemID", "EquippedItemIDs", damage,
                                    [](const json&, PetSaveData&, std::string&) { return true; });
}

} // namespace Orvane::Tessary::Item

// --- the shared base ---

void EquippableCollection::ConstructAllItems(const EquippableCollectionSO* collectionData) {
    if (!collectionData)
        return;
    // emplace keeps an entry that is already there, so of two definitions with the same ID the
    // first one wins.
    for (const auto& definition : collectionData->AllItemData)
        if (definition)
            allItems.emplace(definition->ID, std::make_shared<::Item>(definition));
}

std::shared_ptr<::Item> EquippableCollection::GetItemFromCollectionByID(int32_t itemID) const {
    auto it = allItems.find(itemID);
    return it == allItems.end() ? nullptr : it->second;
}

// Hands out the shared record itself: a change made through the pointer changes the collection,
// but reaches the file only at the next Save.
std::shared_ptr<EquippableItemSave> EquippableCollection::FindItemSaveDataByID(int32_t id) const {
    for (const auto& record : playerUnlockedItems)
        if (record->ItemID == id)
            return record;
    return nullptr;
}

void EquippableCollection::AddItemToCollectionByID(int32_t itemID,
                                                   std::shared_ptr<EquippableItemSave> saveData) {
    if (!allItems.count(itemID)) {
        Log::Error("Could not find item ID " + std::to_string(itemID));
        return;
    }
    // saveData is used for the first copy only and brings its own Amount, 1 by default, so two
    // grants give 1, then 2, in one record. Its concrete type must be the one the derived class
    // casts to.
    if (auto owned = FindItemSaveDataByID(itemID))
        ++owned->Amount;
    else
        playerUnlockedItems.push_back(std::move(saveData));
}

std::shared_ptr<EquippableItemSave>
EquippableCollection::OwnedForWearer(int32_t itemID, const std::string& equippedObjectID) const {
    // Tested before the lookup, so an empty wearer id is passed over without a log line, even for
    // an item not owned.
    if (equippedObjectID.empty())
        return nullptr;
    auto record = FindItemSaveDataByID(itemID);
    if (!record)
        Log::Error("Item cannot be found in the item collection with ID: " + std::to_string(itemID));
    return record;
}

void EquippableCollection::EquipItem(int32_t itemID, const std::string& equippedObjectID) {
    auto record = OwnedForWearer(itemID, equippedObjectID);
    if (!record)
        return;
    auto& ids = record->EquippedItemIDs;
    // FreeCopies subtracts the length of this list, so a second entry for the same wearer would
    // use up another copy.
    if (std::find(ids.begin(), ids.end(), equippedObjectID) == ids.end())
        ids.push_back(equippedObjectID);
}

void EquippableCollection::UnequipItem(int32_t itemID, const std::string& equippedObjectID) {
    auto record = OwnedForWearer(itemID, equippedObjectID);
    if (!record)
        return;
    auto& ids = record->EquippedItemIDs;
    auto it = std::find(ids.begin(), ids.end(), equippedObjectID);
    // Has to return here, since erasing end() is undefined behaviour.
    if (it == ids.end()) {
        Log::Error("Cannot find the equippable object ID " + equippedObjectID +
                   " for this pot with ID: " + std::to_string(itemID));
        return;
    }
    ids.erase(it);
}

// --- pots ---

PotCollection::PotCollection(std::shared_ptr<const PotCollectionSO> collectionData) {
    ConstructAllItems(collectionData.get());
    if (!collectionData)
        return;
    const auto listed = [](const std::vector<int32_t>& ids, int32_t id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    // Walks the definitions and not the id lists, so shopPots and potsToShowPlayers follow the
    // order of AllItemData, and an id without a definition is left out. A pot can be in both, with
    // a separate Item in each. Stored pots leave potsToShowPlayers later, in Load.
    for (const auto& definition : collectionData->AllItemData) {
        if (!definition)
            continue;
        if (listed(collectionData->ShopPotIDs, definition->ID))
            shopPots.push_back(std::make_shared<::Item>(definition));
        if (listed(collectionData->PotsToShowPlayer, definition->ID) && !FindItemSaveDataByID(definition->ID))
            potsToShowPlayers.push_back(std::make_shared<::Item>(definition));
    }
}

// The unchecked cast holds because records come only from ConstructNewSaveItem and ReadPotRecords,
// which both make PotSaveData. A new way to add records must do the same.
std::vector<std::shared_ptr<PotSaveData>> PotCollection::GetPlayerPots() const {
    std::vector<std::shared_ptr<PotSaveData>> pots;
    for (const auto& record : playerUnlockedItems)
        pots.push_back(std::static_pointer_cast<PotSaveData>(record));
    return pots;
}

std::shared_ptr<PotSaveData> PotCollection::FindPot(int32_t potID) const {
    return std::static_pointer_cast<PotSaveData>(FindItemSaveDataByID(potID));
}

std::shared_ptr<::Item> PotCollection::FindPotItemByIDFromPotToShowPlayerList(int32_t potID) const {
    for (const auto& item : potsToShowPlayers)
        if (item->GetID() == potID)
            return item;
    return nullptr;
}

std::shared_ptr<PotSaveData> PotCollection::ConstructNewSaveItem(int32_t itemID) {
    auto record = std::make_shared<PotSaveData>();
    record->ItemID = itemID;
    return record;
}

void PotCollection::NoLongerToShow(int32_t potID) {
    std::erase_if(potsToShowPlayers, [&](const auto& item) { return item->GetID() == potID; });
}

void PotCollection::AddItemToCollectionByID(int32_t itemID) {
    EquippableCollection::AddItemToCollectionByID(itemID, ConstructNewSaveItem(itemID));
    // The base call returns nothing, so success is read from the state: a catalogued id is owned
    // by now, while an unknown one leaves the list as it was.
    if (allItems.count(itemID) && FindItemSaveDataByID(itemID))
        NoLongerToShow(itemID);
    Save();
}

// Ownership is tested first, so a pot not owned is logged once, here, and EquipItem is not
// reached. currentPlant counts only when plantID is empty, so one call changes one kind of wearer.
void PotCollection::SaveEquipPotToPlant(int32_t potID, const std::string& plantID, bool currentPlant) {
    auto pot = FindPot(potID);
    if (!pot)
        Log::Error("Pot cannot be found in the player pot collection with ID: " + std::to_string(potID));
    else if (!plantID.empty())
        EquipItem(potID, plantID);
    else if (currentPlant)
        pot->CurrentPlantEquipped = true;
    else
        Log::Error("Equipped pot needs to have a non-empty plantID or currentPlant = true");
    Save();
}

// Tests in the same order as equipping. Taking the pot off the current plant twice clears the flag
// the first time and logs an error the second time.
void PotCollection::SaveUnequipPotToPlant(int32_t potID, const std::string& plantID, bool currentPlant) {
    auto pot = FindPot(potID);
    if (!pot)
        Log::Error("Pot cannot be found in the player pot collection with ID: " + std::to_string(potID));
    else if (!plantID.empty())
        UnequipItem(potID, plantID);
    else if (!currentPlant)
        Log::Error("Equipped pot needs to have a non-empty plantID or currentPlant = true");
    else if (pot->CurrentPlantEquipped)
        pot->CurrentPlantEquipped = false;
    else
        Log::Error("Pot " + std::to_string(potID) + " was not equipped with the current plant.");
    Save();
}

void PotCollection::Save() {
    // The keys must match those ReadPotRecords looks up, or the next Load would report damage or
    // miss wearers. The braces become one object per pot because each inner pair starts with text.
    ordered_json list = ordered_json::array();
    for (const auto& pot : GetPlayerPots())
        list.push_back({{"PotID", pot->ItemID},
                        {"Amount", pot->Amount},
                        {"CurrentPlantEquipped", pot->CurrentPlantEquipped},
                        {"EquippedGreenhousePlantIDs", Wearers(pot->EquippedItemIDs)}});
    Write(FileName, list);
}

void PotCollection::Load() {
    for (auto& record :
         LoadFile(FileName, "Pot save file loading error: ", &Orvane::Tessary::Item::ReadPotRecords)) {
        // Must come before the move, which leaves `record` null. The constructor listed this pot
        // without knowing the stored records.
        NoLongerToShow(record->ItemID);
        playerUnlockedItems.push_back(std::move(record));
    }
}

// --- pets ---

PetCollection::PetCollection(std::shared_ptr<const PetCollectionSO> collectionData) {
    ConstructAllItems(collectionData.get());
}

std::vector<std::shared_ptr<PetSaveData>> PetCollection::GetPlayerPets() const {
    std::vector<std::shared_ptr<PetSaveData>> pets;
    for (const auto& record : playerUnlockedItems)
        pets.push_back(std::static_pointer_cast<PetSaveData>(record));
    return pets;
}

bool PetCollection::HasPet(int32_t id) const {
    return FindItemSaveDataByID(id) != nullptr;
}

std::shared_ptr<PetSaveData> PetCollection::ConstructNewSaveItem(int32_t itemID) {
    auto record = std::make_shared<PetSaveData>();
    record->ItemID = itemID;
    return record;
}

// Does not use the base's AddItemToCollectionByID, which would raise Amount for a pet already
// owned. A repeated grant changes no record and logs nothing.
void PetCollection::AddPetItemToCollectionByID(int32_t itemID) {
    if (!allItems.count(itemID))
        Log::Error("Could not find item ID " + std::to_string(itemID));
    else if (!HasPet(itemID))
        playerUnlockedItems.push_back(ConstructNewSaveItem(itemID));
    Save();
}

// EquipItem returns nothing, so a refusal shows only in its log line and the file is rewritten
// either way.
void PetCollection::SaveAttachPetToPetbed(int32_t petID, const std::string& petBedID) {
    EquipItem(petID, petBedID);
    Save();
}

void PetCollection::SaveUnattachPetToPetbed(int32_t petID, const std::string& petBedID) {
    UnequipItem(petID, petBedID);
    Save();
}

void PetCollection::Save() {
    // With no pets this is written as [], which ReadRecords takes as an empty list; null would
    // count as damage.
    ordered_json list = ordered_json::array();
    for (const auto& pet : GetPlayerPets())
        list.push_back({{"ItemID", pet->ItemID},
                        {"Amount", pet->Amount},
                        {"EquippedItemIDs", Wearers(pet->EquippedItemIDs)}});
    Write(FileName, list);
}

void PetCollection::Load() {
    for (auto& record :
         LoadFile(FileName, "Pet save file loading error: ", &Orvane::Tessary::Item::ReadPetRecords))
        playerUnlockedItems.push_back(std::move(record));
}
