#pragma once
// RewardService::Types::RewardFactory: makes rewards through the container (so their services are
// injected) from ids, or from item definitions (the shop's store items).
//   NewReward    a room gives a room reward in the room's building, a pot a pots reward, any other item
//                an items reward; no item gives none
//   NewRewards   NewReward of each item in order, leaving out the items that give none

#include "game/RewardService/Types/Rewards.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Platform::DI {
class Container;
}

namespace Orvane::Tessary::RewardService::Types {

class RewardFactory {
public:
    using Dependencies = Platform::DI::Deps<Platform::DI::Container>;
    explicit RewardFactory(std::shared_ptr<Platform::DI::Container> container);

    std::shared_ptr<DecorationBuildingReward> NewDecorationBuildingReward(int32_t buildingId) const;
    std::shared_ptr<DecorationRoomReward> NewDecorationRoomReward(int32_t buildingId, int32_t roomId) const;
    std::shared_ptr<ItemPackReward> NewItemPackReward(int32_t itemPackId) const;
    std::shared_ptr<ItemsReward> NewItemsReward(std::span<const int32_t> itemIds) const;
    std::shared_ptr<PotsReward> NewPotsReward(std::span<const int32_t> potIds) const;
    std::shared_ptr<StorylineEntitlement> NewStorylineEntitlement(const std::string& storyline) const;
    std::shared_ptr<WoodlandsExplorationReward> NewWoodlandsExplorationReward(int32_t sectionId) const;

    std::shared_ptr<IReward> NewReward(const std::shared_ptr<const ItemSO>& item) const;
    RewardList NewRewards(const std::vector<std::shared_ptr<const ItemSO>>& items) const;

private:
    Platform::DI::Container& Container() const;
    // Weak: the factory is a single of that container.
    std::weak_ptr<Platform::DI::Container> container_;
};

} // namespace Orvane::Tessary::RewardService::Types
