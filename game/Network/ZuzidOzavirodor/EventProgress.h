#pragma once
// Woodlands::EventProgress: a community count and where it stands: the milestones reached and the
// fraction of the way to the next one (1 once every milestone is reached, or when there are none),
// made from the woodlands configuration and the count. Immutable.

#include <cstdint>

namespace Orvane::Tessary::Config::Data {
class Woodlands;
}

namespace Orvane::Tessary::Woodlands {

class EventProgress {
public:
    EventProgress(const Config::Data::Woodlands& config, int32_t globalCount);

    int32_t GlobalCount() const { return globalCount_; }
    int32_t CurrentUnlockedMilestoneIndex() const { return index_; }
    float ProgressToNextMilestone() const { return progress_; }

private:
    int32_t globalCount_;
    int32_t index_ = 0;
    float progress_ = 0;
};

} // namespace Orvane::Tessary::Woodlands
