/*
 * Works out how many milestones a count has reached and how far it is towards the next one.
 */
#include "game/Network/ZuzidOzavirodor/EventProgress.h"

#include "game/Config/ConfigRoot.h"

namespace Orvane::Tessary::Woodlands {

EventProgress::EventProgress(const Config::Data::Woodlands& config, int32_t globalCount)
    : globalCount_(globalCount) {
    const auto& milestones = config.ExplorationMilestones;
    const auto count = static_cast<int32_t>(milestones.size());
    // Stops at the first milestone not reached, so the list must ascend. An empty list leaves
    // index_ equal to count and progress at 1.
    while (index_ < count && globalCount >= milestones[static_cast<size_t>(index_)])
        ++index_;
    if (index_ == count) {
        progress_ = 1;
        return;
    }
    const double next = milestones[static_cast<size_t>(index_)];
    const double previous = index_ == 0 ? 0.0 : milestones[static_cast<size_t>(index_ - 1)];
    // With milestones 100 and 300, a count of 150 gives (150 - 100) / (300 - 100) = 0.25. A
    // negative count falls below 0 and is clamped.
    const double fraction = next > previous ? (globalCount - previous) / (next - previous) : 1.0;
    progress_ = static_cast<float>(fraction < 0 ? 0 : fraction > 1 ? 1 : fraction);
}

} // namespace Orvane::Tessary::Woodlands
