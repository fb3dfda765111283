#pragma once
// Woodlands::Moments::SpecialGuestMoment: a special guest's moment card (see PlayerMoment.h): the
// four common members, the guest's link, and the rewards the card grants once, made by the reward
// service's conversion. A card whose record has no rewards has none (not an empty list).

#include "game/RewardService/Moments/IRewardConverter.h"
#include "game/Woodlands/Moments/PlayerMoment.h"
#include "platform/DI/Interfaces.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Tessary::Woodlands::Moments {

class SpecialGuestMoment final : public MomentCard {
public:
    using RewardList = std::vector<std::shared_ptr<RewardService::IReward>>;
    using Dependencies = Platform::DI::Deps<IRewardConverter>;
    explicit SpecialGuestMoment(std::shared_ptr<IRewardConverter> rewards);

    std::string SpecialGuestUrl;
    std::optional<RewardList> Rewards;

    // A wire reward that read as none (an unknown "type") is left out with a warning.
    void PopulateFrom(const Model::Shared::Moments::IMoment& shared) override;
    std::shared_ptr<Model::Shared::Moments::IMoment> ToShared() const override;

private:
    std::shared_ptr<IRewardConverter> rewards_;
};

} // namespace Orvane::Tessary::Woodlands::Moments
