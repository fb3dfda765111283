#pragma once
// IRewardInventory: how rewards reach the player's inventory, until the rooms' inventory lands.
//   HoldsItem             the inventory holds at least one copy of the item (by its title)
//   AddRewardToInventory  one more copy of the item
//   RecordingRewardInventory  keeps the added items in memory, in order (the program's stand-in)

#include "game/Hub/ItemSO.h"

#include <algorithm>
#include <string>
#include <vector>

class IRewardInventory {
public:
    virtual ~IRewardInventory() = default;
    virtual bool HoldsItem(const ItemSO& item) const = 0;
    virtual void AddRewardToInventory(const ItemSO& item) = 0;
};

class RecordingRewardInventory final : public IRewardInventory {
public:
    bool HoldsItem(const ItemSO& item) const override {
        return std::find(added_.begin(), added_.end(), item.Title) != added_.end();
    }
    void AddRewardToInventory(const ItemSO& item) override { added_.push_back(item.Title); }
    const std::vector<std::string>& AddedTitles() const { return added_; }

private:
    std::vector<std::string> added_;
};
