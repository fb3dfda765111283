/*
 * Both directions go straight to the factory's Convert, where the argument's reward type picks the
 * overload; nothing is caught here, so its exceptions reach the caller.
 */
#include "game/RewardService/MomentRewardConverter.h"

#include <stdexcept>

namespace Orvane::Tessary::RewardService {

MomentRewardConverter::MomentRewardConverter(std::shared_ptr<Types::RewardConversionFactory> factory)
    : factory_(std::move(factory)) {
    // Tests the member, since the parameter has been moved from.
    if (!factory_)
        throw std::invalid_argument("the moments' reward conversion needs the reward conversion factory");
}

std::shared_ptr<IReward> MomentRewardConverter::ToGame(const Model::Shared::Rewards::IReward& shared) const {
    return factory_->Convert(shared);
}

std::shared_ptr<Model::Shared::Rewards::IReward> MomentRewardConverter::ToShared(const IReward& game) const {
    return factory_->Convert(game);
}

} // namespace Orvane::Tessary::RewardService
