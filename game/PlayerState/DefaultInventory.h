#pragma once
// PlayerState::DefaultInventory: the inventory facade over the classic inventory and pot collection.
// A pot added through it enters the pot collection once per copy; with tallying on, each add counts
// its Amount onto its definition's tally (in the order definitions were first added).

#include "game/Item/Database.h"
#include "game/Item/EquippableCollection.h"
#include "game/Item/Inventory.h"
#include "game/PlayerState/IInventory.h"

#include <memory>

namespace Orvane::Tessary::PlayerState {

class DefaultInventory final : public IInventory {
public:
    DefaultInventory(std::shared_ptr<::Inventory> inventory, std::shared_ptr<PotCollection> potCollection,
                     std::shared_ptr<Item::IDatabase> database);

    Platform::Event<>& OnReady() override { return onReady_; }
    const RecentItems& RecentlyAddedItems() const override { return recentlyAddedItems; }
    bool Ready() const override { return database && database->Ready(); }
    void EnableRecentlyAdded() override;
    void DisableRecentlyAdded() override { enableRecentlyAdded = false; }
    using IInventory::AddItem;
    void AddItem(int32_t itemID, uint32_t quantity) override;
    void AddItem(std::shared_ptr<::Item> item) override;
    void AddItem(std::shared_ptr<const ItemSO> item, uint32_t quantity) override;

private:
    std::shared_ptr<::Inventory> inventory;
    std::shared_ptr<PotCollection> potCollection;
    std::shared_ptr<Item::IDatabase> database;
    RecentItems recentlyAddedItems;
    bool enableRecentlyAdded = false;
    Platform::Event<> onReady_;
    Platform::Subscription databaseReady_;
};

} // namespace Orvane::Tessary::PlayerState
