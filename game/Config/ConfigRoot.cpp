/*
 * Builds the values a new ConfigRoot holds before any JSON is read over it. The constructors fill
 * their members in place, with file-local helpers that wrap reward ids in shared objects and parse
 * the dates. Every instance therefore gets reward objects of its own.
 */
#include "game/Config/ConfigRoot.h"

#include "game/Model/Shared/Rewards/Rewards.h"

namespace Orvane::Tessary::Config::Data {

namespace {

using namespace Model::Shared::Rewards;

std::shared_ptr<IReward> Items(std::vector<int32_t> ids) {
    auto r = std::make_shared<ItemsReward>();
    r->ItemIds = std::move(ids);
    return r;
}
std::shared_ptr<IReward> Pots(std::vector<int32_t> ids) {
    auto r = std::make_shared<PotsReward>();
    r->PotIds = std::move(ids);
    return r;
}
std::shared_ptr<IReward> StorylineReward(std::string id) {
    auto r = std::make_shared<StorylineEntitlement>();
    r->Storyline = std::move(id);
    return r;
}
// The defaults' dates, read as the backend writes them and kept as universal time.
Platform::Core::DateTime Utc(const char* text) {
    return Platform::Core::DateTime::ParseIso(text).WithKind(Platform::Core::DateTimeKind::Utc);
}

} // namespace

Progression::Progression() {
    using Reward = RewardType;
    Levels = {{100, Reward::Letter, 60}, {150, Reward::Letter, 61}, {150, Reward::Letter, 62},
              {150, Reward::Letter, 63}, {150, Reward::Letter, 64}, {150, Reward::Plant, 0}};
}

const PlayerState::IProgressionConfig::Level* Progression::GetLevel(uint32_t index) const {
    // The index is unsigned, so one bound is enough: with six levels, 5 is the last and 6 gives
    // null. The pointer leads into the vector, so adding or replacing levels can invalidate it.
    return index < Levels.size() ? &Levels[index] : nullptr;
}

Woodlands::Woodlands()
    : OpeningTime(Utc("2023-12-11T00:01Z")), ExpeditionStart(Utc("2023-12-11T00:01Z")),
      ExpeditionEnd(Utc("2023-12-21T00:01Z")), ExplorationMilestones{100000, 200000, 300000},
      EventProgressCacheTtl(Platform::Core::TimeSpan::FromSeconds(30)) {
    // Lists pair with ExplorationMilestones by position: 200000 goes with the second, items plus a
    // storyline.
    LiveMilestoneRewards = {
        {Items({233, 234, 237, 240})},
        {Items({235, 238, 241, 243, 244}), StorylineReward("ferns_expedition")},
        {Pots({20142}), Items({236, 239, 242})},
    };
}

StoryBeats::StoryBeats() {
    Storyline ferns;
    // Node names count from 1 but the vector from 0, so index 9 holds "FernsTent_StoryBeat_10".
    for (int beat = 1; beat <= 10; ++beat)
        ferns.YarnNodesForBeats.push_back("FernsTent_StoryBeat_" + std::to_string(beat));
    Storylines.emplace("ferns_expedition", std::move(ferns));
}

} // namespace Orvane::Tessary::Config::Data
