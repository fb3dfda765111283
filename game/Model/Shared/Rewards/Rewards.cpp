/*
 * Makes the empty reward record for a type number; TypeEnumConverter::ReadJson calls it and then
 * has the new record read its own members.
 */
#include "game/Model/Shared/Rewards/Rewards.h"

namespace Orvane::Tessary::Model::Shared::Rewards {

std::shared_ptr<IReward> RewardConverter::NewInstanceForType(RewardType type) const {
    switch (type) {
    case RewardType::Items:
        return std::make_shared<ItemsReward>();
    case RewardType::ItemPack:
        return std::make_shared<ItemPackReward>();
    case RewardType::Pots:
        return std::make_shared<PotsReward>();
    case RewardType::DecorationBuilding:
        return std::make_shared<DecorationBuildingReward>();
    case RewardType::DecorationRoom:
        return std::make_shared<DecorationRoomReward>();
    case RewardType::StorylineEntitlement:
        return std::make_shared<StorylineEntitlement>();
    case RewardType::WoodlandsExploration:
        return std::make_shared<WoodlandsExplorationReward>();
    case RewardType::Unknown:
        break;
    }
    // Unknown, and numbers without an enumerator such as 7 or 99, give null instead of throwing,
    // so one new kind of reward does not fail the whole reply.
    return nullptr;
}

} // namespace Orvane::Tessary::Model::Shared::Rewards
