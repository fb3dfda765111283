/*
 * Turns ids or item definitions into rewards, creating each one through the container and then
 * setting its ids. The methods that take ids do the building; `NewReward` picks one of them by the
 * item's dynamic type, and `NewRewards` applies that to a list. They all reach the container
 * through `Container()`, so making a reward after the container is gone throws.
 */
#include "game/RewardService/Types/RewardFactory.h"

#include "game/Item/ItemSO.h"
#include "platform/DI/Container.h"

#include <stdexcept>

namespace Orvane::Tessary::RewardService::Types {

// Keeping a strong pointer here would form a cycle, since the container holds this factory, and
// neither would be freed.
RewardFactory::RewardFactory(std::shared_ptr<Platform::DI::Container> container) : container_(container) {}

Platform::DI::Container& RewardFactory::Container() const {
    auto container = container_.lock();
    if (!container)
        throw std::logic_error("RewardFactory used after its container was destroyed");
    return *container; // the container outlives this call: it holds the factory
}

std::shared_ptr<DecorationBuildingReward>
RewardFactory::NewDecorationBuildingReward(int32_t buildingId) const {
    // `Instantiate` supplies the services only. The id is plain data set afterwards, so a new
    // reward is not ready for use until the method returns.
    auto reward = Container().Instantiate<DecorationBuildingReward>();
    reward->BuildingId = buildingId;
    return reward;
}

std::shared_ptr<DecorationRoomReward> RewardFactory::NewDecorationRoomReward(int32_t buildingId,
                                                                             int32_t roomId) const {
    auto reward = Container().Instantiate<DecorationRoomReward>();
    reward->SetIds(buildingId, roomId);
    return reward;
}

std::shared_ptr<ItemPackReward> RewardFactory::NewItemPackReward(int32_t itemPackId) const {
    auto reward = Container().Instantiate<ItemPackReward>();
    reward->ItemPackId = itemPackId;
    return reward;
}

std::shared_ptr<ItemsReward> RewardFactory::NewItemsReward(std::span<const int32_t> itemIds) const {
    auto reward = Container().Instantiate<ItemsReward>();
    // The span is copied into a vector, so the caller's array has to live only as long as this
    // call.
    reward->SetItemIds({itemIds.begin(), itemIds.end()});
    return reward;
}

std::shared_ptr<PotsReward> RewardFactory::NewPotsReward(std::span<const int32_t> potIds) const {
    auto reward = Container().Instantiate<PotsReward>();
    reward->SetPotIds({potIds.begin(), potIds.end()});
    return reward;
}

std::shared_ptr<StorylineEntitlement>
RewardFactory::NewStorylineEntitlement(const std::string& storyline) const {
    auto reward = Container().Instantiate<StorylineEntitlement>();
    reward->Storyline = storyline;
    return reward;
}

std::shared_ptr<WoodlandsExplorationReward>
RewardFactory::NewWoodlandsExplorationReward(int32_t sectionId) const {
    auto reward = Container().Instantiate<WoodlandsExplorationReward>();
    reward->SectionId = sectionId;
    return reward;
}

std::shared_ptr<IReward> RewardFactory::NewReward(const std::shared_ptr<const ItemSO>& item) const {
    if (!item)
        return nullptr;
    const int32_t id = item->ID;
    // The room's own id becomes the room id, and its building comes from the definition: room
    // 41001 of building 1 gives the pair (1, 41001).
    if (auto* room = dynamic_cast<const RoomSO*>(item.get()))
        return NewDecorationRoomReward(room->BuildingId(), id);
    // This test must come before the fallback below, which would take a pot as an ordinary item.
    if (dynamic_cast<const PotItemSO*>(item.get()))
        return NewPotsReward(std::span<const int32_t>(&id, 1));
    // The span points at the local `id`, which is fine because the ids are copied before the call
    // returns.
    return NewItemsReward(std::span<const int32_t>(&id, 1));
}

// Null results are dropped, so positions need not match the input: room, null, pot, lamp gives
// three rewards, with the pot at index 1.
RewardList RewardFactory::NewRewards(const std::vector<std::shared_ptr<const ItemSO>>& items) const {
    RewardList rewards;
    for (const auto& item : items)
        if (auto reward = NewReward(item))
            rewards.push_back(std::move(reward));
    return rewards;
}

} // namespace Orvane::Tessary::RewardService::Types
