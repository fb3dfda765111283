#pragma once
// RewardService: what a reward is.
//   IReward                    Grant applies the reward to the player's state at once
//   IRegularDisplayableReward  a reward the regular reward screens can show: its lines, one Entry each,
//                              in display order (none: the reward shows nothing)
//   RewardList                 the rewards of one grant, in grant order

#include "platform/Async/Task.h"
#include "platform/Render/Sprite.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Tessary::RewardService {

class IReward {
public:
    virtual ~IReward() = default;
    virtual void Grant() = 0;
};

class IRegularDisplayableReward : public virtual IReward {
public:
    struct Entry {
        std::string Title;
        std::optional<Platform::Render::Sprite> Image;
        // Shown only when 2 or more.
        int32_t Count = 0;
        std::optional<std::string> Description;
        // The artist of a decoration or a pot.
        std::optional<std::string> SourceOrArtist;
    };
    using Entries = std::optional<std::vector<Entry>>;

    virtual Platform::Async::Task<Entries> GetRegularDisplayDetails() = 0;
};

using RewardList = std::vector<std::shared_ptr<IReward>>;
using DisplayableRewardList = std::vector<std::shared_ptr<IRegularDisplayableReward>>;

} // namespace Orvane::Tessary::RewardService
