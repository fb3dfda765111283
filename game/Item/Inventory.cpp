/*
 * Keeps the player's item stacks in memory and rewrites the whole save file when they change. Load
 * turns stored records into pending ones in unresolved_, and AddItemByID does the same for an id
 * not yet held; StartLoad requests the definition, and Resolved later makes the record an Item,
 * merges it into a held stack or deals with the failure. itemList and itemListByType share the
 * same Item objects, so an entry has to enter and leave both together. Records joins held and
 * pending entries into the list that Save writes.
 */
#include "game/Item/Inventory.h"

#include "game/SaveSystem/Classic/ClassicJson.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/Util/Log.h"
#include "platform/Core/JsonInput.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

// The kind a record of an id without its definition is saved under (reading ignores it).
ItemType KindByRange(int32_t id) {
    if (id >= 20000 && id <= 29999)
        return ItemType::Pot;
    if (id >= 30000 && id <= 30999)
        return ItemType::Pet;
    if (id >= 40000)
        return ItemType::Room;
    // Ids below 20000 and those from 31000 to 39999 end here: 31001 is past the pet range and
    // below the room range, so it counts as a decoration.
    return ItemType::DecorationItem;
}

} // namespace

Inventory::Inventory(Platform::Assets::Loader& loader) : loader_(loader) {}

Inventory::~Inventory() {
    *alive_ = false;
    for (auto& record : unresolved_)
        record.handle.Release();
}

std::optional<std::string> Inventory::DefinitionKey(int32_t itemID) {
    if (itemID < 0)
        return std::nullopt;
    return std::string(DefinitionKeyPrefix) + std::to_string(itemID);
}

std::vector<InventoryData> Inventory::ReadRecords(const nlohmann::json& stored, std::string& damage) {
    std::vector<InventoryData> records;
    damage.clear();
    if (!stored.is_array()) {
        damage = "the file does not hold a list";
        return records;
    }
    for (const auto& node : stored) {
        // Each earlier node was pushed or ended the loop, so the size of records is also the index
        // of this node.
        const std::string where = "record " + std::to_string(records.size());
        if (!node.is_object()) {
            damage = where + " is not an object";
            break;
        }
        auto id = Platform::JsonInput::WholeNumberField<int32_t>(node, "InventoryItemID");
        auto amount = Platform::JsonInput::WholeNumberField<int32_t>(node, "Amount");
        // A missing, fractional or out-of-range number comes back empty and is treated like a
        // negative id: reading stops, and the records already collected are returned.
        if (!id || *id < 0) {
            damage = where + " has no item id of 0 or more";
            break;
        }
        if (!amount || *amount < 1) {
            damage = where + " has no amount of 1 or more";
            break;
        }
        // The kind starts as the guess from the id and is replaced only when the stored name is a
        // known one, so a missing or unknown name is not damage.
        InventoryData record{KindByRange(*id), *id, *amount};
        if (auto kind = node.find("TypeOfItem"); kind != node.end() && kind->is_string())
            if (auto named = ItemKindFromName<ItemType>(kind->get<std::string>()))
                record.TypeOfItem = *named;
        records.push_back(record);
    }
    return records;
}

void Inventory::Load() {
    std::vector<InventoryData> records;
    try {
        auto stored = SaveAndLoadData::ReadJsonFileAndLoadData(SaveAndLoadData::GetPathForFile(FileName));
        if (stored) {
            std::string damage;
            // Assigned before the throw below, so the catch block still leaves the good records in
            // place for loading.
            records = ReadRecords(*stored, damage);
            if (!damage.empty())
                throw std::runtime_error(damage);
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("Inventory save file loading error: ") + e.what());
        SaveAndLoadData::ReportDamagedFile(FileName);
    }
    // The total is set before the first StartLoad, because Resolved compares its running count
    // with it. With no records no completion would ever come, so the loaded flag is set right
    // here.
    startLoads_ = records.size();
    itemLoaded = 0;
    inventoryLoaded_ = records.empty();
    for (const auto& record : records) {
        Unresolved& entry = unresolved_.emplace_back();
        entry.serial = ++nextSerial_;
        entry.record = record;
        entry.fromStart = true;
        StartLoad(entry);
    }
}

void Inventory::StartLoad(Unresolved& record) {
    record.loading = true;
    // The key is dereferenced unchecked: ids must be 0 or more, which ReadRecords and AddItemByID
    // ensure before a record gets here.
    record.handle = loader_.LoadAssetAsync(*DefinitionKey(record.record.InventoryItemID));
    std::weak_ptr<bool> alive = alive_;
    // The callback carries the serial, not a pointer or index, because unresolved_ is a vector
    // whose elements move when it grows or loses an entry. The weak pointer can't be locked once
    // the inventory's members are gone, so a completion after that does not touch this.
    record.handle.OnCompleted([this, alive, serial = record.serial] {
        if (alive.lock())
            Resolved(serial);
    });
}

// Skips stored records whose load has failed, so a later add of that id starts a fresh load. The
// pointer holds only until unresolved_ next grows or shrinks.
Inventory::Unresolved* Inventory::FindLoading(int32_t id) {
    for (auto& record : unresolved_)
        if (record.loading && record.record.InventoryItemID == id)
            return &record;
    return nullptr;
}

// Ends one load. What is needed later is copied or moved out of the record first, because erasing
// it invalidates the iterator.
void Inventory::Resolved(uint64_t serial) {
    auto it = std::find_if(unresolved_.begin(), unresolved_.end(),
                           [&](const Unresolved& r) { return r.serial == serial; });
    if (it == unresolved_.end())
        return;
    Platform::Assets::Handle handle = it->handle;
    const bool fromStart = it->fromStart;
    std::shared_ptr<const ItemSO> definition;
    if (handle.GetStatus() == Platform::Assets::Handle::Status::Succeeded && handle.Result())
        definition = handle.Result()->As<ItemSO>();
    handle.Release();
    const InventoryData record = it->record;
    auto waiting = std::move(it->waiting);
    if (definition) {
        unresolved_.erase(it);
        // The amount can have dropped to 0 through RemoveItemByID while the load ran; then no Item
        // is made.
        if (record.Amount > 0) {
            auto item = std::make_shared<::Item>(definition, record.Amount);
            // The same id may have been added as an object during the load. An add then stacks
            // onto that entry: 2 held and 1 pending give 3, while a unique item stays as it is.
            auto held = std::find_if(itemList.begin(), itemList.end(), [&](const ItemPtr& entry) {
                return entry->GetID() == record.InventoryItemID;
            });
            if (fromStart || held == itemList.end())
                Append(item); // stored records are appended as read
            else if ((*held)->IsStackable())
                (*held)->Amount += record.Amount;
            // Stored records need no save here: the file already has them, and adds or removes
            // that touched them while pending saved on their own.
            if (!fromStart)
                Save();
        } else if (!fromStart) {
            Save();
        }
    } else {
        const std::string why =
            handle.Error() ? Platform::Async::DescribeException(handle.Error()) : "not an item";
        Log::Error("The item " + std::to_string(record.InventoryItemID) + " has no definition: " + why);
        if (fromStart)
            it->loading = false; // kept, and written by every save
        else
            unresolved_.erase(it);
    }
    for (auto& source : waiting)
        source.TrySetResult(static_cast<bool>(definition));
    // Failed loads count as well, so one lost definition can't keep the inventory from being
    // reported as loaded.
    if (fromStart && ++itemLoaded == startLoads_)
        inventoryLoaded_ = true;
}

// The group follows the definition's kind, not the one saved in the record. Both lists hold the
// same pointer, so a changed Amount shows in both.
void Inventory::Append(const ItemPtr& item) {
    itemList.push_back(item);
    itemListByType[item->GetTypeOfItem()].push_back(item);
}

void Inventory::AddItem(const ItemPtr& itemToAdd) {
    if (!itemToAdd || !itemToAdd->ItemData())
        return;
    // The same object is looked for before the same id. A held object with Amount 2 gains one copy
    // here and becomes 3; the id branch below would add its Amount to itself and give 4.
    if (std::find(itemList.begin(), itemList.end(), itemToAdd) != itemList.end()) {
        if (itemToAdd->IsStackable())
            ++itemToAdd->Amount;
        Save();
        return;
    }
    auto held = std::find_if(itemList.begin(), itemList.end(),
                             [&](const ItemPtr& entry) { return entry->GetID() == itemToAdd->GetID(); });
    if (held != itemList.end()) {
        if (!(*held)->IsStackable())
            return; // a unique item is owned once
        (*held)->Amount += itemToAdd->Amount;
        Save();
        return;
    }
    Append(itemToAdd);
    Save();
}

Platform::Async::Task<bool> Inventory::AddItemByID(int32_t itemID) {
    auto held = std::find_if(itemList.begin(), itemList.end(),
                             [&](const ItemPtr& entry) { return entry->GetID() == itemID; });
    if (held != itemList.end()) {
        // Passing the held object itself makes AddItem count exactly one more copy. A unique item
        // keeps its count, and the answer is still true.
        AddItem(*held);
        return Platform::Async::Task<bool>::FromResult(true);
    }
    auto key = DefinitionKey(itemID);
    if (!key) {
        Log::Error("The item " + std::to_string(itemID) + " has no definition: not an item id");
        return Platform::Async::Task<bool>::FromResult(false);
    }
    Platform::Async::CompletionSource<bool> source;
    // The task is taken before the source is moved into a record, which leaves the local source
    // unusable.
    auto task = source.Task();
    if (Unresolved* pending = FindLoading(itemID)) {
        ++pending->record.Amount;
        pending->waiting.push_back(std::move(source));
        Save();
        return task;
    }
    Unresolved& record = unresolved_.emplace_back();
    record.serial = ++nextSerial_;
    record.record = {KindByRange(itemID), itemID, 1};
    // The source is stored before the load starts, so Resolved finds it whenever the completion
    // comes.
    record.waiting.push_back(std::move(source));
    StartLoad(record);
    Save();
    return task;
}

void Inventory::RemoveItemByID(int32_t itemID, ItemType itemType) {
    auto group = itemListByType.find(itemType);
    // This shared pointer keeps the item alive through both erases below. A non-null entry also
    // means that group is a valid iterator.
    ItemPtr entry = group == itemListByType.end() ? nullptr : GetItemFromListByID(itemID, &group->second);
    if (!entry) {
        // A copy still on its way (an add whose definition is loading) is taken instead.
        Unresolved* pending = FindLoading(itemID);
        if (!pending || pending->record.Amount < 1)
            return;
        // The record stays even at 0, since its load is still running: Records leaves it out,
        // another add can raise it again, and Resolved drops it.
        --pending->record.Amount;
        Save();
        return;
    }
    if (entry->Amount > 1) {
        --entry->Amount;
    } else {
        itemList.erase(std::find(itemList.begin(), itemList.end(), entry));
        auto& list = group->second;
        auto inGroup = std::find(list.begin(), list.end(), entry);
        if (inGroup == list.end())
            Log::Error("Cannot find the item with ID: " + std::to_string(itemID) + " in the lookup list");
        else
            list.erase(inGroup);
    }
    Save();
}

const Inventory::ItemList* Inventory::GetItemsByType(ItemType type) const {
    auto group = itemListByType.find(type);
    return group == itemListByType.end() ? nullptr : &group->second;
}

Inventory::ItemPtr Inventory::GetItemByID(int32_t itemID, ItemType type) const {
    return GetItemFromListByID(itemID, GetItemsByType(type));
}

Inventory::ItemPtr Inventory::GetItemFromListByID(int32_t itemID, const ItemList* list) {
    if (!list)
        return nullptr;
    for (const auto& entry : *list)
        if (entry->GetID() == itemID)
            return entry;
    return nullptr;
}

// Held entries come first and pending ones after them, so the saved order can differ from the
// order read.
std::vector<InventoryData> Inventory::Records() const {
    std::vector<InventoryData> records;
    for (const auto& entry : itemList)
        records.push_back({entry->GetTypeOfItem(), entry->GetID(), entry->Amount});
    for (const auto& record : unresolved_)
        if (record.record.Amount > 0)
            records.push_back(record.record);
    return records;
}

void Inventory::Save() {
    // The ordered variant keeps the fields in the sequence written here; the plain json type would
    // sort them by name.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& record : Records())
        list.push_back({{"TypeOfItem", std::string(*NameOfItemKind(record.TypeOfItem))},
                        {"InventoryItemID", record.InventoryItemID},
                        {"Amount", record.Amount}});
    SaveAndLoadData::SaveAndEncryptFileString(SaveAndLoadData::GetPathForFile(FileName),
                                              Orvane::Tessary::SaveSystem::Classic::ClassicJson::Print(list));
}
