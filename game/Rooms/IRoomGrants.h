#pragma once
// IRoomGrants: what the support keys grant through the rooms and collections, until those land.
//   UnlockRoomInDefaultBuilding   unlocks the room in building 0 and saves the building collection
//   IsRoomUnlockedOrOpened        the player has the room, unlocked or opened
//   AddItemByID                   one more copy of the inventory item (loading its definition first)
//   AddPetItemToCollectionByID    the pet joins the pet collection (saved in every case)
//   RewardPotItemToPlayerByID     the pot goes to the inventory and the pot collection
// Unknown ids are logged and ignored by each grant, which then answers false (once its definition
// load has ended, for the grants that load one).

#include "platform/Async/Task.h"

class IRoomGrants {
public:
    virtual ~IRoomGrants() = default;
    virtual void UnlockRoomInDefaultBuilding(int roomId) = 0;
    virtual bool IsRoomUnlockedOrOpened(int roomId) const = 0;
    virtual Platform::Async::Task<bool> AddItemByID(int itemId) = 0;
    virtual bool AddPetItemToCollectionByID(int petId) = 0;
    virtual Platform::Async::Task<bool> RewardPotItemToPlayerByID(int potId) = 0;
};
