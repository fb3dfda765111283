/*
 * Lets the woodlands code convert rewards through its own interface while the factory does the
 * work; the object has no state besides that shared factory.
 */
#pragma once
// RewardService::MomentRewardConverter: the woodlands moments' reward conversion
// (Woodlands::Moments::IRewardConverter) over the reward conversion factory.

#include "game/RewardService/Moments/IRewardConverter.h"
#include "game/RewardService/Types/Rewards.h"

#include <memory>

namespace Orvane::Tessary::RewardService {

class MomentRewardConverter final : public Woodlands::Moments::IRewardConverter {
public:
    using Dependencies = Platform::DI::Deps<Types::RewardConversionFactory>;
    explicit MomentRewardConverter(std::shared_ptr<Types::RewardConversionFactory> factory);

    std::shared_ptr<IReward> ToGame(const Model::Shared::Rewards::IReward& shared) const override;
    std::shared_ptr<Model::Shared::Rewards::IReward> ToShared(const IReward& game) const override;

private:
    // The constructor rejects null, so both conversions use it without a test.
    std::shared_ptr<Types::RewardConversionFactory> factory_;
};

} // namespace Orvane::Tessary::RewardService
