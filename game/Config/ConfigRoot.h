#pragma once
// Config::ConfigRoot: the game tuning the backend can change without an update, with its built-in
// defaults. Read it through Config::IContainer at the moment of use.
//
//   Data::Progression   the progression experiment's levels (PlayerState::IProgressionConfig)
//   Data::Woodlands     the woodlands dates, milestones and their rewards, the progress cache's life
//   Data::StoryBeats    the storylines told beat by beat, by storyline id
//   Data::Features      feature switches
//   ConfigRoot          the tree: Progression, Woodlands, StoryBeats, Experiments, Features
//
// Each record lists its stored members once, in declaration order, in `ConfigMembers` (ConfigJson.h
// writes and reads them, in snake case for the backend and as written for the disk cache).

#include "game/Config/IProgressionConfig.h"
#include "platform/Core/DateTime.h"
#include "platform/Core/TimeSpan.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::Model::Shared::Rewards {
class IReward;
}

namespace Orvane::Tessary::Config {

namespace Data {

class Progression final : public PlayerState::IProgressionConfig {
public:
    class Level final : public IProgressionConfig::Level {
    public:
        Level() = default;
        Level(uint32_t xpAmount, RewardType reward, int32_t rewardId)
            : xpAmount_(xpAmount), reward_(reward), rewardId_(rewardId) {}

        uint32_t XPAmount() const override { return xpAmount_; }
        RewardType Reward() const override { return reward_; }
        int32_t RewardId() const override { return rewardId_; }

        template <class Self, class V>
        static void ConfigMembers(Self& self, V& v) {
            v("XPAmount", self.xpAmount_);
            v("Reward", self.reward_);
            v("RewardId", self.rewardId_);
        }

    private:
        uint32_t xpAmount_ = 0;
        RewardType reward_ = RewardType::Letter;
        int32_t rewardId_ = 0;
    };

    // Six levels: 100 XP for letter 60, 150 XP each for letters 61 to 64, 150 XP for the plant.
    Progression();

    std::vector<Level> Levels;

    const IProgressionConfig::Level* GetLevel(uint32_t index) const override;
    uint32_t NumLevels() const override { return static_cast<uint32_t>(Levels.size()); }

    template <class Self, class V>
    static void ConfigMembers(Self& self, V& v) {
        v("Levels", self.Levels);
    }
};

class Woodlands {
public:
    using RewardList = std::vector<std::shared_ptr<Model::Shared::Rewards::IReward>>;

    // Opening and expedition from 2023-12-11 00:01 UTC, the expedition's end 2023-12-21 00:01 UTC,
    // milestones 100000, 200000, 300000 with their three reward lists, progress cached 30 seconds.
    Woodlands();

    Platform::Core::DateTime OpeningTime;
    Platform::Core::DateTime ExpeditionStart;
    Platform::Core::DateTime ExpeditionEnd;
    std::vector<int32_t> ExplorationMilestones;
    std::vector<RewardList> LiveMilestoneRewards; // one list per exploration milestone
    int32_t BaseUnlockState = 0;
    Platform::Core::TimeSpan EventProgressCacheTtl;

    // Each compares the clock readings as they are, without converting time zones: the woodlands
    // code passes the device's local date and time.
    bool IsWoodlandsOpen(const Platform::Core::DateTime& moment) const { return moment >= OpeningTime; }
    bool HasZuzidOzavirodorEnded(const Platform::Core::DateTime& moment) const {
        return moment >= ExpeditionEnd;
    }
    bool IsZuzidOzavirodorRunning(const Platform::Core::DateTime& moment) const {
        return moment >= ExpeditionStart && !HasZuzidOzavirodorEnded(moment);
    }

    template <class Self, class V>
    static void ConfigMembers(Self& self, V& v) {
        v("OpeningTime", self.OpeningTime);
        v("ExpeditionStart", self.ExpeditionStart);
        v("ExpeditionEnd", self.ExpeditionEnd);
        v("ExplorationMilestones", self.ExplorationMilestones);
        v("LiveMilestoneRewards", self.LiveMilestoneRewards);
        v("BaseUnlockState", self.BaseUnlockState);
        v("EventProgressCacheTtl", self.EventProgressCacheTtl);
    }
};

class StoryBeats {
public:
    class Storyline {
    public:
        int32_t CurrentBeat = -1;
        std::vector<std::string> YarnNodesForBeats; // dialogue node names, one per beat

        template <class Self, class V>
        static void ConfigMembers(Self& self, V& v) {
            v("CurrentBeat", self.CurrentBeat);
            v("YarnNodesForBeats", self.YarnNodesForBeats);
        }
    };

    // One storyline, "ferns_expedition", with the nodes "FernsTent_StoryBeat_1" to "_10".
    StoryBeats();

    std::map<std::string, Storyline> Storylines; // by storyline id, written as it is

    template <class Self, class V>
    static void ConfigMembers(Self& self, V& v) {
        v("Storylines", self.Storylines);
    }
};

class Features {
public:
    bool LinearProgression = false;
    bool Woodlands = false;

    template <class Self, class V>
    static void ConfigMembers(Self& self, V& v) {
        v("LinearProgression", self.LinearProgression);
        v("Woodlands", self.Woodlands);
    }
};

} // namespace Data

class ConfigRoot {
public:
    Data::Progression Progression;
    Data::Woodlands Woodlands;
    Data::StoryBeats StoryBeats;
    std::map<std::string, std::string> Experiments; // experiment name -> value, written as they are
    Data::Features Features;

    template <class Self, class V>
    static void ConfigMembers(Self& self, V& v) {
        v("Progression", self.Progression);
        v("Woodlands", self.Woodlands);
        v("StoryBeats", self.StoryBeats);
        v("Experiments", self.Experiments);
        v("Features", self.Features);
    }
};

} // namespace Orvane::Tessary::Config
