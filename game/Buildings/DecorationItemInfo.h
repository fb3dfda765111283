#pragma once
// The record of one piece or decoration in a room, also used for menu cells and items being dragged.
//   ItemPosition        a record's local position, stored as {"x", "y", "z"}
//   DecorationItemInfo  the record: 17 stored members (Amount is not stored)
//   DecorationItemList  the decoration menu's cells, made from the inventory's items
//
// Stored records come from the player's files: SpritePath and PrefabPath are catalogue keys, looked
// up as such and never used as file paths. ParentItem is a shared record: the classic writer's
// "$id"/"$ref" keep a parent that several records share one record on reading.

#include "game/Item/ItemType.h"
#include "platform/Async/Task.h"
#include "platform/Core/Vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Item;
class ScenePieceSO;

namespace Platform::Assets {
class Loader;
}

struct ItemPosition : Platform::Core::Vector3 {
    using Vector3::Vector3;
    ItemPosition() = default;
    ItemPosition(Platform::Core::Vector3 v) : Vector3(v) {} // NOLINT: a position is a vector
    template <class Self, class V>
    static void ClassicMembers(Self& self, V& v) {
        v("x", self.x);
        v("y", self.y);
        v("z", self.z);
    }
};

class DecorationItemInfo {
public:
    // The greenhouse plant type (8) and the two replaceable surface kinds.
    static constexpr DecorationItemType GreenhousePlant = DecorationItemType::GreenhousePlantBenchItem;
    // The deepest ParentItem chain a stored record may have.
    static constexpr int MaxParentDepth = 8;

    int32_t ItemID = 0;
    DecorationItemType Type = DecorationItemType::SceneItem;
    std::string PrefabPath;
    std::string SpritePath;
    std::string ItemName;
    std::string ItemDesc;
    std::string PlayerName;
    bool NeedPolygonCollider = false;
    bool IsPlant = false;
    ItemPosition Position;
    int32_t Depth = 0;
    std::shared_ptr<DecorationItemInfo> ParentItem;
    bool Flipped = false;
    bool Unlocked = false;
    std::string UnlockedTag;
    std::string GreenhousePlantId;
    bool SceneItem = false;
    int32_t Amount = 0; // not stored

    // Defaults; the parent when given.
    explicit DecorationItemInfo(std::shared_ptr<DecorationItemInfo> parentItem = nullptr);
    // A fixed piece of a room layout.
    explicit DecorationItemInfo(const ScenePieceSO& piece);
    // A decoration of the inventory.
    explicit DecorationItemInfo(const ::Item& item);
    // A greenhouse plant placed on a bench (type 8), named after the plant.
    static DecorationItemInfo ForGreenhousePlant(std::string plantName);

    void LoadInfoFromItem(const ::Item& item);
    // Empties the display texts of a placed decoration (not a piece, not a greenhouse plant).
    void ReduceDataRecorded();
    // Refills them from the definition "Data/Inventory/Item{ItemID}", awaited; a piece or greenhouse
    // plant keeps its own. A definition that cannot be loaded leaves the record as it is (logged).
    Platform::Async::Task<void> EnrichDataRecord(Platform::Assets::Loader& loader);
    // Whether the record is one whose texts are kept on saving.
    bool KeepsTextsOnSave() const { return SceneItem || Type == GreenhousePlant; }

    // Every member but Amount; the parent is shared.
    std::shared_ptr<DecorationItemInfo> Clone() const;
    // Every member but ItemID and Amount.
    void Copy(const DecorationItemInfo& itemToCopy);
    // ItemID, SpritePath, ItemName, ItemDesc.
    void CopyNameAndSprite(const DecorationItemInfo& itemToCopy);

    template <class Self, class V>
    static void ClassicMembers(Self& self, V& v) {
        v("ItemID", self.ItemID);
        v("Type", self.Type);
        v("PrefabPath", self.PrefabPath);
        v("SpritePath", self.SpritePath);
        v("ItemName", self.ItemName);
        v("ItemDesc", self.ItemDesc);
        v("PlayerName", self.PlayerName);
        v("NeedPolygonCollider", self.NeedPolygonCollider);
        v("IsPlant", self.IsPlant);
        v("Position", self.Position);
        v("Depth", self.Depth);
        v("ParentItem", self.ParentItem);
        v("Flipped", self.Flipped);
        v("Unlocked", self.Unlocked);
        v("UnlockedTag", self.UnlockedTag);
        v("GreenhousePlantId", self.GreenhousePlantId);
        v("SceneItem", self.SceneItem);
    }

private:
    void CopyStoredMembers(const DecorationItemInfo& other);
};

using DecorationItemPtr = std::shared_ptr<DecorationItemInfo>;

// Checks the ParentItem chains of stored records: none deeper than MaxParentDepth, none passing the
// same record twice (a "$ref" can point back at an ancestor). Throws std::runtime_error naming the
// fault; a chain that loops is cut first, so the records can be released.
void CheckParentChains(const std::vector<DecorationItemPtr>& records);

class DecorationItemList {
public:
    using ItemList = std::vector<std::shared_ptr<::Item>>;
    std::vector<DecorationItemPtr> MenuItems;

    DecorationItemList() = default;
    // isPet is accepted and not used.
    DecorationItemList(DecorationItemType typeOfDecoration, const ItemList* itemList, bool isAll,
                       bool isPlayerRequestedItem, bool isPlant, bool isPet);
    // Grows the cell of the same id by one and returns it, else appends itemToAdd and returns it.
    DecorationItemPtr AddMenuItem(DecorationItemPtr itemToAdd);
    DecorationItemPtr GetMenuItemByID(int32_t itemID) const;
};
