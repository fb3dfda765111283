#pragma once
// PlayerState::IInventory: the newer code's inventory facade. It adds by item id through the item
// database, keeps pots in step with the pot collection, and can tally what was added for a screen of
// received items.
//   OnReady              raised each time the item database turns ready
//   RecentlyAddedItems   the definitions added since tallying was enabled, each with how many were
//                        added, in the order they were first added
//   AddItem              by id (the database's definition; throws Item::DataNotReadyException before
//                        the database is ready, ItemNotFoundException for an unknown id), by owned
//                        item, or by definition

#include "platform/Core/Event.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

class ItemSO;
class Item;

namespace Orvane::Tessary::PlayerState {

// No definition has the id asked for.
class ItemNotFoundException : public std::exception {};

class IInventory {
public:
    using RecentItems = std::vector<std::pair<std::shared_ptr<const ItemSO>, uint32_t>>;

    virtual ~IInventory() = default;
    virtual Platform::Event<>& OnReady() = 0;
    virtual const RecentItems& RecentlyAddedItems() const = 0;
    virtual bool Ready() const = 0;
    // Clears the tally and starts tallying.
    virtual void EnableRecentlyAdded() = 0;
    // Stops tallying; the tally stays readable.
    virtual void DisableRecentlyAdded() = 0;
    void AddItem(int32_t itemID) { AddItem(itemID, 1u); }
    virtual void AddItem(int32_t itemID, uint32_t quantity) = 0;
    virtual void AddItem(std::shared_ptr<::Item> item) = 0;
    void AddItem(std::shared_ptr<const ItemSO> item) { AddItem(std::move(item), 1u); }
    virtual void AddItem(std::shared_ptr<const ItemSO> item, uint32_t quantity) = 0;
};

} // namespace Orvane::Tessary::PlayerState
