/*
 * Checks the built-in configuration, its two JSON forms and the woodlands date checks. The JSON
 * tests either write a default or changed ConfigRoot and inspect the output, or read a small JSON
 * text over the defaults and inspect the members. Tables drive the key names, the rejected inputs
 * and the date boundaries, and each row becomes a test named after its first field. GoogleTest
 * needs those names to be unique within a table and made of letters, digits and underscores.
 */
#include "game/Config/ConfigRoot.h"
#include "game/Config/ConfigJson.h"
#include "game/Model/Json/WireJson.h"
#include "game/Model/Shared/Rewards/Rewards.h"
#include "platform/Core/TestTimeZone.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>

namespace Orvane::Tessary::Config {
namespace {

using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
using Value = ConfigJson::Value;
using RewardType = PlayerState::IProgressionConfig::RewardType;

// Pins the defaults to literal numbers, so a change of tuning in the constructors has to be
// repeated here on purpose.
TEST(ConfigRootTest, DefaultsAreTheBuiltInTuning) {
    ConfigRoot config;
    const auto& levels = config.Progression;
    ASSERT_EQ(levels.NumLevels(), 6u);
    const uint32_t xp[] = {100, 150, 150, 150, 150, 150};
    const int32_t ids[] = {60, 61, 62, 63, 64, 0};
    for (uint32_t i = 0; i < 6; ++i) {
        // An assertion rather than an expectation, because the following lines dereference the
        // pointer.
        ASSERT_NE(levels.GetLevel(i), nullptr);
        EXPECT_EQ(levels.GetLevel(i)->XPAmount(), xp[i]) << i;
        EXPECT_EQ(levels.GetLevel(i)->RewardId(), ids[i]) << i;
        EXPECT_EQ(levels.GetLevel(i)->Reward(), i == 5 ? RewardType::Plant : RewardType::Letter) << i;
    }
    EXPECT_EQ(levels.GetLevel(6), nullptr) << "none at the end";
    // The largest index is what -1 turns into as a uint32_t; it must give null and not wrap round
    // to a level.
    EXPECT_EQ(levels.GetLevel(UINT32_MAX), nullptr);

    const auto& w = config.Woodlands;
    EXPECT_EQ(w.OpeningTime, DateTime(2023, 12, 11, 0, 1, 0, 0, DateTimeKind::Utc));
    // The kind needs its own check, since date comparisons here go by the clock reading: the
    // boundary table below compares local moments with UTC dates.
    EXPECT_EQ(w.OpeningTime.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(w.ExpeditionStart, w.OpeningTime);
    EXPECT_EQ(w.ExpeditionEnd, DateTime(2023, 12, 21, 0, 1, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(w.ExpeditionEnd.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(w.ExplorationMilestones, (std::vector<int32_t>{100000, 200000, 300000}));
    EXPECT_EQ(w.BaseUnlockState, 0);
    EXPECT_EQ(w.EventProgressCacheTtl, Platform::Core::TimeSpan::FromSeconds(30));
    // The rewards are held through the IReward base, so comparing their JSON text checks type, ids
    // and order at once without casting each one. The outer array has one list per milestone, and
    // the second list holds two rewards.
    EXPECT_EQ(
        ConfigJson::Write(config, ConfigJson::Names::SnakeCase)["woodlands"]["live_milestone_rewards"].dump(),
        R"([[{"type":1,"item_ids":[233,234,237,240]}],)"
        R"([{"type":1,"item_ids":[235,238,241,243,244]},{"type":6,"storyline":"ferns_expedition"}],)"
        R"([{"type":3,"pot_ids":[20142]},{"type":1,"item_ids":[236,239,242]}]])");

    ASSERT_EQ(config.StoryBeats.Storylines.size(), 1u);
    const auto& ferns = config.StoryBeats.Storylines.at("ferns_expedition");
    EXPECT_EQ(ferns.CurrentBeat, -1);
    ASSERT_EQ(ferns.YarnNodesForBeats.size(), 10u);
    EXPECT_EQ(ferns.YarnNodesForBeats.front(), "FernsTent_StoryBeat_1");
    EXPECT_EQ(ferns.YarnNodesForBeats.back(), "FernsTent_StoryBeat_10");
    EXPECT_TRUE(config.Experiments.empty());
    EXPECT_FALSE(config.Features.LinearProgression);
    EXPECT_FALSE(config.Features.Woodlands);
}

struct KeyCase {
    const char* name;
    ConfigJson::Names names;
    const char* pointer; // where the member lands in the written JSON
    const char* value;   // its value there, as JSON text
};

// A failing row prints its name.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class ConfigKeys : public ::testing::TestWithParam<KeyCase> {};

// Finds one member by its JSON pointer and compares its text. The presence check comes first
// because at() throws on a missing path, while the assertion prints the whole document. The value
// is dumped, so expected strings carry their JSON quotes, as in "Plant" for level 5.
TEST_P(ConfigKeys, MembersAreWrittenUnderTheirKeys) {
    const KeyCase& c = GetParam();
    Value written = ConfigJson::Write(ConfigRoot(), c.names);
    auto pointer = Value::json_pointer(c.pointer);
    ASSERT_TRUE(written.contains(pointer)) << written.dump();
    EXPECT_EQ(written.at(pointer).dump(), c.value);
}

using N = ConfigJson::Names;
// Array positions in the pointers count from 0: levels/1 is the second level, with id 61, and
// yarn_nodes_for_beats/9 is the tenth node. Storyline ids stay the same in both forms because they
// are map keys, not member names. Rewards keep snake case even in the as-written form, since they
// go through their own converter.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfigKeys,
    ::testing::Values(
        KeyCase{"XPAmount", N::SnakeCase, "/progression/levels/0/xp_amount", "100"},
        KeyCase{"Reward", N::SnakeCase, "/progression/levels/5/reward", R"("Plant")"},
        KeyCase{"RewardId", N::SnakeCase, "/progression/levels/1/reward_id", "61"},
        KeyCase{"OpeningTime", N::SnakeCase, "/woodlands/opening_time", R"("2023-12-11T00:01:00.0000000Z")"},
        KeyCase{"ExpeditionStart", N::SnakeCase, "/woodlands/expedition_start",
                R"("2023-12-11T00:01:00.0000000Z")"},
        KeyCase{"ExpeditionEnd", N::SnakeCase, "/woodlands/expedition_end",
                R"("2023-12-21T00:01:00.0000000Z")"},
        KeyCase{"ExplorationMilestones", N::SnakeCase, "/woodlands/exploration_milestones",
                "[100000,200000,300000]"},
        KeyCase{"BaseUnlockState", N::SnakeCase, "/woodlands/base_unlock_state", "0"},
        KeyCase{"EventProgressCacheTtl", N::SnakeCase, "/woodlands/event_progress_cache_ttl",
                R"("00:00:30")"},
        KeyCase{"StorylineIdAsItIs", N::SnakeCase, "/story_beats/storylines/ferns_expedition/current_beat",
                "-1"},
        KeyCase{"YarnNodesForBeats", N::SnakeCase,
                "/story_beats/storylines/ferns_expedition/yarn_nodes_for_beats/9",
                R"("FernsTent_StoryBeat_10")"},
        KeyCase{"Experiments", N::SnakeCase, "/experiments", "{}"},
        KeyCase{"LinearProgression", N::SnakeCase, "/features/linear_progression", "false"},
        KeyCase{"FeaturesWoodlands", N::SnakeCase, "/features/woodlands", "false"},
        KeyCase{"CacheXPAmount", N::AsWritten, "/Progression/Levels/0/XPAmount", "100"},
        KeyCase{"CacheEventProgressCacheTtl", N::AsWritten, "/Woodlands/EventProgressCacheTtl",
                R"("00:00:30")"},
        KeyCase{"CacheStoryBeats", N::AsWritten, "/StoryBeats/Storylines/ferns_expedition/CurrentBeat", "-1"},
        KeyCase{"CacheRewardsKeepTheirOwnNames", N::AsWritten, "/Woodlands/LiveMilestoneRewards/2/0",
                R"({"type":3,"pot_ids":[20142]})"},
        KeyCase{"CacheLinearProgression", N::AsWritten, "/Features/LinearProgression", "false"}),
    [](const auto& info) { return std::string(info.param.name); });

// The level count is computed from Levels and is not listed in ConfigMembers, so it must not
// become a stored value that could disagree with the list.
TEST(ConfigRootTest, NumLevelsIsNotWritten) {
    Value written = ConfigJson::Write(ConfigRoot(), N::SnakeCase);
    EXPECT_FALSE(written["progression"].contains("num_levels"));
    // The size check also catches a missing section: operator[] would add it as null, which
    // contains nothing and has size 0.
    EXPECT_EQ(written["progression"].size(), 1u);
}

// Changes a value of several kinds before the round trip, because defaults alone would come back
// even if reading ignored the JSON.
TEST(ConfigRootTest, BothFormsReadBackWhatTheyWrite) {
    ConfigRoot config;
    config.Progression.Levels.emplace_back(700, RewardType::Plant, 3);
    config.Woodlands.OpeningTime = DateTime(2024, 2, 3, 4, 5, 6, 7, DateTimeKind::Utc);
    // Half a minute on top of 90 gives 1 hour, 30 minutes and 30 seconds, so all three fields of
    // the time text are nonzero.
    config.Woodlands.EventProgressCacheTtl = Platform::Core::TimeSpan::FromMinutes(90.5);
    // The defaults hold three lists, so this one lands at index 3, with an empty reward at index
    // 0.
    config.Woodlands.LiveMilestoneRewards.push_back({nullptr});
    config.StoryBeats.Storylines["river"].YarnNodesForBeats = {"River_1"};
    config.Experiments = {{"E23_6_LinearProgression", "2"}, {"Mixed Case Name", "x"}};
    config.Features.Woodlands = true;
    for (auto names : {N::SnakeCase, N::AsWritten}) {
        Value written = ConfigJson::Write(config, names);
        // Compares JSON with JSON because ConfigRoot defines no equality and holds its rewards by
        // pointer. The same names must be used for writing and reading, or the members would not
        // be found under their keys.
        EXPECT_EQ(ConfigJson::Write(ConfigJson::Read(written, names), names), written) << written.dump();
    }
    EXPECT_TRUE(ConfigJson::Write(config, N::AsWritten)["Woodlands"]["LiveMilestoneRewards"][3][0].is_null())
        << "empty members are written as null";
}

// One JSON text covers the different fill rules. The milestone list [5] replaces all three
// defaults, unlike ConfigJson::Merge, which works on arrays index by index. The storyline map
// grows from one entry to two, and a member with an unknown name is passed over without failing
// the read.
TEST(ConfigRootTest, ReadingFillsObjectsKeepsUnnamedMapEntriesAndReplacesLists) {
    ConfigRoot read = ConfigJson::Read(Value::parse(R"({"features":{"woodlands":true},
                         "story_beats":{"storylines":{"river":{"yarn_nodes_for_beats":["River_1"]}}},
                         "woodlands":{"exploration_milestones":[5],"opening_time":null},
                         "unknown_member":{"ignored":1}})"),
                                       N::SnakeCase);
    EXPECT_TRUE(read.Features.Woodlands);
    EXPECT_FALSE(read.Features.LinearProgression) << "filled in, not replaced";
    EXPECT_EQ(read.StoryBeats.Storylines.size(), 2u) << "ferns_expedition stays";
    EXPECT_EQ(read.StoryBeats.Storylines.at("river").CurrentBeat, -1) << "a new storyline's default";
    EXPECT_EQ(read.Woodlands.ExplorationMilestones, std::vector<int32_t>{5});
    EXPECT_EQ(read.Woodlands.OpeningTime, ConfigRoot().Woodlands.OpeningTime) << "null keeps the value";
    EXPECT_EQ(read.Progression.NumLevels(), 6u);
}

// Each row holds a single fault in otherwise well-formed JSON, so a failure points at the rule the
// row is named for.
struct StrictCase {
    const char* name;
    const char* json; // read over the defaults in snake case
};

// A failing row prints its name.
void PrintTo(const StrictCase& c, std::ostream* os) {
    *os << c.name;
}

class ConfigStrictRead : public ::testing::TestWithParam<StrictCase> {};

TEST_P(ConfigStrictRead, FailsTheWholeRead) {
    // Parsed outside the expectation, so a typing mistake in a row's JSON shows up as a parse
    // error and is not mistaken for a rejected value.
    Value json = Value::parse(GetParam().json);
    EXPECT_THROW(ConfigJson::Read(json, N::SnakeCase), Model::Json::ReadError) << GetParam().json;
}

// The range rows sit just past or well past their types: 4294967296 is one more than a uint32_t
// holds, and 3000000000 would fit a uint32_t but exceeds the int32_t limit of 2147483647. A null
// list element is refused, whereas a null member keeps its default. A known reward type with a
// wrong member fails, whereas an unknown type reads as an empty element.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfigStrictRead,
    ::testing::Values(
        StrictCase{"NegativeXP", R"({"progression":{"levels":[{"xp_amount":-1}]}})"},
        StrictCase{"XPBeyond32Bits", R"({"progression":{"levels":[{"xp_amount":4294967296}]}})"},
        StrictCase{"FractionalRewardId", R"({"progression":{"levels":[{"reward_id":1.5}]}})"},
        StrictCase{"UnknownRewardName", R"({"progression":{"levels":[{"reward":"Gift"}]}})"},
        StrictCase{"UndefinedRewardNumber", R"({"progression":{"levels":[{"reward":7}]}})"},
        StrictCase{"NullLevel", R"({"progression":{"levels":[null]}})"},
        StrictCase{"LevelsNotAList", R"({"progression":{"levels":{"xp_amount":1}}})"},
        StrictCase{"SwitchAsText", R"({"features":{"linear_progression":"yes"}})"},
        StrictCase{"SectionNotAnObject", R"({"features":true})"},
        StrictCase{"DateNotADate", R"({"woodlands":{"opening_time":"soon"}})"},
        StrictCase{"TimeSpanMalformed", R"({"woodlands":{"event_progress_cache_ttl":"30s"}})"},
        StrictCase{"TimeSpanAsNumber", R"({"woodlands":{"event_progress_cache_ttl":30}})"},
        StrictCase{"MilestoneBeyond32Bits", R"({"woodlands":{"exploration_milestones":[3000000000]}})"},
        StrictCase{"BeatAsText", R"({"story_beats":{"storylines":{"a":{"current_beat":"1"}}}})"},
        StrictCase{"ExperimentValueNotText", R"({"experiments":{"E1":1}})"},
        StrictCase{"RewardMemberWrongType",
                   R"({"woodlands":{"live_milestone_rewards":[[{"type":1,"item_ids":"x"}]]}})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Shows the lenient side of reading: a reward name in lower case and the number 1 both give Plant.
// A level starts out as Letter, so the two checks cannot pass on the default.
TEST(ConfigRootTest, RewardNamesAndUnknownRewardsRead) {
    ConfigRoot read =
        ConfigJson::Read(Value::parse(R"({"progression":{"levels":[{"reward":"plant"},{"reward":1}]},
                         "woodlands":{"live_milestone_rewards":[[{"type":99},{"type":5,"building_id":2,"room_id":3}]]}})"),
                         N::SnakeCase);
    EXPECT_EQ(read.Progression.NumLevels(), 2u) << "a list is replaced";
    EXPECT_EQ(read.Progression.GetLevel(0)->Reward(), RewardType::Plant);
    EXPECT_EQ(read.Progression.GetLevel(1)->Reward(), RewardType::Plant);
    ASSERT_EQ(read.Woodlands.LiveMilestoneRewards.size(), 1u);
    ASSERT_EQ(read.Woodlands.LiveMilestoneRewards[0].size(), 2u);
    // The empty element keeps its place, so the list still has two entries and the known reward
    // stays at index 1.
    EXPECT_EQ(read.Woodlands.LiveMilestoneRewards[0][0], nullptr)
        << "an unknown reward type is an empty element";
    auto* room = dynamic_cast<Model::Shared::Rewards::DecorationRoomReward*>(
        read.Woodlands.LiveMilestoneRewards[0][1].get());
    // The cast gives null for any other reward class, and the test must stop there before reading
    // RoomId.
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->RoomId, 3);
}

struct WoodlandsCase {
    const char* name;
    DateTime moment;
    bool open, running, ended;
};

// A failing row prints its name.
void PrintTo(const WoodlandsCase& c, std::ostream* os) {
    *os << c.name;
}

class WoodlandsBoundaries : public ::testing::TestWithParam<WoodlandsCase> {};

// The moments are local or unspecified while the boundaries are UTC. Kolkata is 5 hours 30 minutes
// ahead, so a converting comparison would turn 00:01 on the 11th into 18:31 on the 10th and report
// the woodlands as closed at opening.
TEST_P(WoodlandsBoundaries, CompareTheClockReadings) {
    // Far from universal time, so a conversion would move every boundary by hours.
    Platform::Core::Testing::ScopedTimeZone zone(Platform::Core::Testing::Kolkata);
    const WoodlandsCase& c = GetParam();
    Data::Woodlands w;
    // By default the expedition starts at the opening moment. Moving it to midnight on the 12th
    // leaves a stretch that is open but not yet running, so the two checks can be told apart.
    w.ExpeditionStart = DateTime(2023, 12, 12, 0, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(w.IsWoodlandsOpen(c.moment), c.open);
    EXPECT_EQ(w.IsZuzidOzavirodorRunning(c.moment), c.running);
    EXPECT_EQ(w.HasZuzidOzavirodorEnded(c.moment), c.ended);
}

// Ticks are added after construction because they are finer than the constructor's fields. With
// -1, midnight on the 12th becomes the last tick of the 11th.
DateTime Local(int day, int hour, int minute, int64_t extraTicks = 0) {
    return DateTime(2023, 12, day, hour, minute, 0, 0, DateTimeKind::Local).AddTicks(extraTicks);
}

// Rows pair the last tick before a boundary with the boundary itself. Opening and start are
// inclusive and the end is exclusive: at 00:01 on the 21st running turns false and ended turns
// true in the same tick, while open stays true.
INSTANTIATE_TEST_SUITE_P(
    Table, WoodlandsBoundaries,
    ::testing::Values(WoodlandsCase{"TickBeforeOpening", Local(11, 0, 1, -1), false, false, false},
                      WoodlandsCase{"AtOpening", Local(11, 0, 1), true, false, false},
                      WoodlandsCase{"TickBeforeStart", Local(12, 0, 0, -1), true, false, false},
                      WoodlandsCase{"AtStart", Local(12, 0, 0), true, true, false},
                      WoodlandsCase{"TickBeforeEnd", Local(21, 0, 1, -1), true, true, false},
                      WoodlandsCase{"AtEnd", Local(21, 0, 1), true, false, true},
                      WoodlandsCase{"UnspecifiedAtOpening", DateTime(2023, 12, 11, 0, 1, 0, 0), true, false,
                                    false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Orvane::Tessary::Config
