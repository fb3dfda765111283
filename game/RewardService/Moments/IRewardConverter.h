#pragma once
// Woodlands::Moments::IRewardConverter: a special guest's rewards between their wire records and the
// reward service's rewards. The reward service implements it over its reward conversion factory
// (RewardService/MomentRewardConverter.h), so the woodlands code needs nothing of the reward types.

#include <memory>

namespace Orvane::Tessary::Model::Shared::Rewards {
class IReward;
}
namespace Orvane::Tessary::RewardService {
class IReward;
}

namespace Orvane::Tessary::Woodlands::Moments {

class IRewardConverter {
public:
    virtual ~IRewardConverter() = default;
    // Throws std::out_of_range for a record without a game type, std::bad_cast for one that does not fit.
    virtual std::shared_ptr<RewardService::IReward>
    ToGame(const Model::Shared::Rewards::IReward& shared) const = 0;
    virtual std::shared_ptr<Model::Shared::Rewards::IReward>
    ToShared(const RewardService::IReward& game) const = 0;
};

} // namespace Orvane::Tessary::Woodlands::Moments
