#pragma once
// Inventory: the items the player owns and has not placed or equipped, saved whole to "Inventory.dat"
// (the classic encrypted JSON) on every change: one {"TypeOfItem", "InventoryItemID", "Amount"} per
// entry. Only ids and counts are stored; definitions load by the key "Data/Inventory/Item" + id.
//   InventoryData   one saved record
//   Inventory       the entries in order (GetAllItems) and grouped by kind (GetItemsByType)
//
// Records whose definition is still loading, or failed to load, are kept as (id, stored kind, amount)
// and every save writes them, so a save during start-up or after a lost definition drops nothing. An
// add by id of an item not yet held makes such a pending record at once: a second add joins it (one
// load, the copies stacked when it resolves), a remove takes a pending copy, and a save writes it.
// InventoryLoaded turns true when the last start-up load completes. A damaged file is reported through
// SaveAndLoadData::ReportDamagedFile (set aside, the account marked) and the records read before the
// damage are kept.

#include "game/Item/Item.h"
#include "game/SaveSystem/Classic/ISavable.h"
#include "platform/Assets/Loader.h"
#include "platform/Async/Task.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct InventoryData {
    ItemType TypeOfItem = ItemType::DecorationItem;
    int32_t InventoryItemID = 0;
    int32_t Amount = 0;
    bool operator==(const InventoryData&) const = default;
};

class Inventory : public ISavable {
public:
    using ItemPtr = std::shared_ptr<::Item>;
    using ItemList = std::vector<ItemPtr>;

    static constexpr const char* FileName = "Inventory.dat";
    static constexpr const char* DefinitionKeyPrefix = "Data/Inventory/Item";

    explicit Inventory(Platform::Assets::Loader& loader);
    ~Inventory() override;
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

    // The definition key of an id, or none for an id below 0.
    static std::optional<std::string> DefinitionKey(int32_t itemID);
    // The records of a stored file's JSON, in order, up to the first damaged one; `damage` names it
    // (empty when none was met).
    static std::vector<InventoryData> ReadRecords(const nlohmann::json& stored, std::string& damage);

    // Start-up: reads the file and starts one definition load per record.
    void Load() override;
    void Save() override;
    virtual bool InventoryLoaded() const { return inventoryLoaded_; }

    // Adds the object: one more copy when it is held already (stackable only), the object's Amount onto
    // an entry of its id (stackable only; a unique one is dropped unsaved), else a new entry. Saves
    // unless dropped.
    void AddItem(const ItemPtr& itemToAdd);
    // One copy by id. True once the copy is held; false for an id without a definition (logged).
    Platform::Async::Task<bool> AddItemByID(int32_t itemID);
    // One copy away from the first entry of that id in the kind's group (or a pending record); saves.
    void RemoveItemByID(int32_t itemID, ItemType itemType);

    // The group, or null when no item of the kind was ever added.
    const ItemList* GetItemsByType(ItemType type) const;
    ItemPtr GetItemByID(int32_t itemID, ItemType type) const;
    static ItemPtr GetItemFromListByID(int32_t itemID, const ItemList* list);
    const ItemList& GetAllItems() const { return itemList; }
    // What the next save writes.
    std::vector<InventoryData> Records() const;
    // Records not yet (or never) resolved to a definition.
    size_t UnresolvedCount() const { return unresolved_.size(); }

private:
    struct Unresolved {
        uint64_t serial = 0;
        InventoryData record;
        bool loading = false;
        bool fromStart = false; // a stored record (kept when its definition fails), else an add
        Platform::Assets::Handle handle;
        std::vector<Platform::Async::CompletionSource<bool>> waiting;
    };

    void Append(const ItemPtr& item);
    void StartLoad(Unresolved& record);
    void Resolved(uint64_t serial);
    Unresolved* FindLoading(int32_t id);

    Platform::Assets::Loader& loader_;
    ItemList itemList;
    std::map<ItemType, ItemList> itemListByType;
    std::vector<Unresolved> unresolved_;
    uint64_t nextSerial_ = 0;
    size_t startLoads_ = 0;
    size_t itemLoaded = 0;
    bool inventoryLoaded_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
