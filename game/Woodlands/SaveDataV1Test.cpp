// The woodlands' save object: new values, flags, the two popup tests, the expedition's participants,
// the lists and the map, the snapshot, and strict reading.
#include "game/Woodlands/SaveDataV1.h"
#include "game/Config/ConfigRoot.h"
#include "game/Config/IContainer.h"
#include "game/Hub/GameManager.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "platform/Core/Clock.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

namespace Woodlands = Orvane::Tessary::Woodlands;
using Orvane::Tessary::Config::ConfigRoot;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;

// A configuration that is ready from the start: both callback forms run at once, inside the call.
// The root is public so that a test can put its own woodlands section in.
class WoodlandsConfig final : public Orvane::Tessary::Config::IContainer {
public:
    Platform::Async::Task<void> Initialize() override { return Platform::Async::Task<void>::CompletedTask(); }
    bool Ready() const override { return true; }
    const ConfigRoot& Config() const override { return root; }
    void OnReadyOrNow(std::function<void()> callback) override { callback(); }
    void OnReadyOrNow(std::function<void(IContainer&)> callback) override { callback(*this); }
    ConfigRoot root;
};

// A woodlands configuration whose expedition runs from 1 to 10 December 2026 (clock readings).
Orvane::Tessary::Config::Data::Woodlands December() {
    Orvane::Tessary::Config::Data::Woodlands w;
    // Both limits fall at 00:01 rather than midnight, so rows that test a limit exactly have to
    // give the minute too.
    w.ExpeditionStart = DateTime(2026, 12, 1, 0, 1, 0);
    w.ExpeditionEnd = DateTime(2026, 12, 10, 0, 1, 0);
    return w;
}

TEST(WoodlandsSaveData, ANewObjectHasSeenNothing) {
    Woodlands::SaveDataV1 save;
    EXPECT_FALSE(save.ShortTutorialVisited());
    EXPECT_FALSE(save.LongTutorialVisited());
    EXPECT_FALSE(save.FernsTentInitialDialogue());
    EXPECT_FALSE(save.SawExpeditionOpeningPopup());
    EXPECT_FALSE(save.SawExpeditionClosingPopup());
    EXPECT_FALSE(save.IsZuzidOzavirodorParticipant());
    EXPECT_FALSE(save.LastClue());
    EXPECT_FALSE(save.LastVisited());
    // The timestamp has no empty state, so a new object is recognised by the minimum date.
    EXPECT_EQ(save.ReceivedClueTimestamp(), DateTime::MinValue());
}

TEST(WoodlandsSaveData, FlagsShareOneWordAndTheLongTutorialMakesAParticipant) {
    Woodlands::SaveDataV1 save;
    save.SetShortTutorialVisited(true);
    save.SetLongTutorialVisited(true);
    save.SetFernsTentInitialDialogue(true);
    // The three flags add up to 19; clearing the short tutorial below must leave 18, which shows
    // that the neighbouring bits are not touched.
    EXPECT_EQ(save.CurrentState(), 1 | 2 | 16);
    EXPECT_TRUE(save.IsZuzidOzavirodorParticipant());
    save.SetShortTutorialVisited(false);
    EXPECT_EQ(save.CurrentState(), 2 | 16);
}

// One row of the opening popup table: the stored state, the time asked about and the expected
// answer.
struct OpeningCase {
    const char* name;
    std::optional<DateTime> lastVisited;
    bool sawOpening;
    DateTime now;
    bool due;
};

class WoodlandsOpeningPopup : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(WoodlandsOpeningPopup, IsDueOnlyDuringTheExpeditionForAPlayerWhoHasNotVisitedSince) {
    const auto& row = GetParam();
    Woodlands::SaveDataV1 save;
    // The last visit goes in through JSON because UpdateLastVisited takes the clock's present
    // reading and no setter accepts a date.
    nlohmann::json json = {{"lastVisited", row.lastVisited ? nlohmann::json(row.lastVisited->ToIsoString())
                                                           : nlohmann::json(nullptr)}};
    save.FillFromJson(json);
    save.SetSawExpeditionOpeningPopup(row.sawOpening);
    EXPECT_EQ(save.ShouldSeeExpeditionOpeningPopup(December(), row.now), row.due);
}

// Two rows sit exactly on a limit. A visit at the start instant is not before it, so no popup is
// due; asking at the end instant finds the expedition no longer running. The row names become test
// names, so they must be unique and made of characters valid in an identifier.
INSTANTIATE_TEST_SUITE_P(
    Table, WoodlandsOpeningPopup,
    ::testing::Values(
        OpeningCase{"NeverVisitedDuring", std::nullopt, false, DateTime(2026, 12, 5), true},
        OpeningCase{"VisitedBeforeTheStart", DateTime(2026, 11, 30), false, DateTime(2026, 12, 5), true},
        OpeningCase{"VisitedExactlyAtTheStart", DateTime(2026, 12, 1, 0, 1, 0), false, DateTime(2026, 12, 5),
                    false},
        OpeningCase{"AlreadySeen", std::nullopt, true, DateTime(2026, 12, 5), false},
        OpeningCase{"BeforeTheExpedition", std::nullopt, false, DateTime(2026, 11, 20), false},
        OpeningCase{"AfterTheExpedition", std::nullopt, false, DateTime(2026, 12, 10, 0, 1, 0), false}),
    [](const auto& info) { return std::string(info.param.name); });

// The flags are the raw state word, so a row can combine bits freely.
struct ClosingCase {
    const char* name;
    int32_t flags;
    DateTime now;
    bool due;
};

class WoodlandsClosingPopup : public ::testing::TestWithParam<ClosingCase> {};

TEST_P(WoodlandsClosingPopup, IsDueAfterTheEndForParticipantsWhoHaveNotAcknowledgedIt) {
    const auto& row = GetParam();
    Woodlands::SaveDataV1 save;
    // The word passes through the range check of FillFromJson, so a row's flags must lie between 0
    // and 31 or the test throws before it reaches the popup.
    save.FillFromJson({{"currentState", row.flags}});
    EXPECT_EQ(save.ShouldSeeExpeditionClosingPopup(December(), row.now), row.due);
}

// Only the second row is due. Its state of 2 has the participant bit and lacks the acknowledged
// bit 8, and 11 December is past the end. The others each break one condition: 1 is no
// participant, 2 | 8 = 10 has acknowledged, and 9 December is still within the run.
INSTANTIATE_TEST_SUITE_P(
    Table, WoodlandsClosingPopup,
    ::testing::Values(ClosingCase{"ShortTutorialOnly", 1, DateTime(2026, 12, 11), false},
                      ClosingCase{"Participant", 2, DateTime(2026, 12, 11), true},
                      ClosingCase{"ParticipantAcknowledged", 2 | 8, DateTime(2026, 12, 11), false},
                      ClosingCase{"ParticipantStillRunning", 2, DateTime(2026, 12, 9), false}),
    [](const auto& info) { return std::string(info.param.name); });

// The save object shares the game state and the clock with the test, so changes made after its
// construction show up in the next call.
TEST(WoodlandsSaveData, OnlyAThirdStartDuringTheExpeditionMayTakePart) {
    auto config = std::make_shared<WoodlandsConfig>();
    config->root.Woodlands = December();
    auto game = std::make_shared<GameManager>();
    game->GameStateData = std::make_shared<GameStateNew>();
    auto clock = std::make_shared<Platform::Core::ManualClock>();
    clock->Set(DateTime(2026, 12, 5, 9, 0, 0, 0, DateTimeKind::Local));
    Woodlands::SaveDataV1 save(game, config, clock);
    // Two sessions fail the "more than 2" check although the date fits; three pass it.
    game->GameStateData->TotalNumberOfSessions = 2;
    EXPECT_FALSE(save.AllowedToParticipateInExpedition());
    game->GameStateData->TotalNumberOfSessions = 3;
    EXPECT_TRUE(save.AllowedToParticipateInExpedition());
    // The session count stays at 3, so the date alone causes this refusal.
    clock->Set(DateTime(2026, 12, 12, 9, 0, 0, 0, DateTimeKind::Local));
    EXPECT_FALSE(save.AllowedToParticipateInExpedition());
    // A visit is recorded whether or not the player may take part.
    save.UpdateLastVisited();
    ASSERT_TRUE(save.LastVisited());
    EXPECT_EQ(*save.LastVisited(), clock->Now()) << "a local reading";
}

TEST(WoodlandsSaveData, AFoundPathwordKeepsItsFirstClueAndASnapshotSharesNothing) {
    Woodlands::SaveDataV1 save;
    save.AddFoundPathword("Sunrise", "clue-1");
    // The second add finds the key present and leaves the first clue in place.
    save.AddFoundPathword("Sunrise", "clue-2");
    EXPECT_EQ(save.FoundPathwords().at("Sunrise"), "clue-1");
    save.AddFoundClue("clue-1");
    save.AddFoundClue("clue-1");
    save.AddSeenPathword("Sunrise");
    EXPECT_EQ(save.FoundClueIds().size(), 2u) << "a list, not a set";
    Woodlands::SaveDataV1 snapshot;
    // The snapshot is taken before the clear; if the two objects shared a list, its size would
    // drop to zero as well.
    save.CloneTo(snapshot);
    save.ClearFoundClues();
    EXPECT_EQ(snapshot.FoundClueIds().size(), 2u);
    EXPECT_TRUE(save.FoundClueIds().empty());
}

// This object has no injected clock, so the visit time differs from run to run. The test therefore
// compares two JSON results instead of a fixed text.
TEST(WoodlandsSaveData, WritesItsTenMembersInOrderAndReadsThemBack) {
    Woodlands::SaveDataV1 save;
    save.SetLongTutorialVisited(true);
    save.SetMapUnlockState(2);
    save.SetZuzidOzavirodorContributions(3);
    save.AddSeenPathword("Sunrise");
    save.SetReceivedClueTimestamp(DateTime(2026, 12, 2, 8, 0, 0, 0, DateTimeKind::Utc));
    save.AddFoundClue("clue-4");
    save.SetLastClue("clue-5");
    // A quarter has an exact binary form, so it comes through the text form without rounding.
    save.SetZuzidOzavirodorEventProgress(0.25f);
    save.AddFoundPathword("Sunrise", "clue-4");
    save.UpdateLastVisited();
    const auto json = save.ToJson();
    // The key order is checked on the ToJson result itself, because an ordered_json keeps the
    // order of insertion while a plain json sorts its keys.
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"lastVisited", "currentState", "mapUnlockState",
                                              "zuzidOzavirodorContributions", "seenPathWords",
                                              "receivedClueTimestamp", "foundClueIds", "lastClue",
                                              "zuzidOzavirodorEventProgress", "foundPathwords"}));
    Woodlands::SaveDataV1 read;
    // The plain json has lost the written order, which does no harm because members are looked up
    // by name.
    read.FillFromJson(nlohmann::json::parse(json.dump()));
    EXPECT_EQ(read.ToJson(), json);
}

// One refused input, with a name for the test and the JSON text to read.
struct DamagedWoodlands {
    const char* name;
    const char* json;
};

class WoodlandsSaveDataRefuses : public ::testing::TestWithParam<DamagedWoodlands> {};

// The value 4 is set beforehand as a marker. The row with state 64 also carries a valid unlock
// state of 1, and even that must not reach the object.
TEST_P(WoodlandsSaveDataRefuses, AMemberOfTheWrongKindAndKeepsWhatItHad) {
    Woodlands::SaveDataV1 save;
    save.SetMapUnlockState(4);
    // Parsing happens inside the expectation, but a syntax error in nlohmann's parser is not a
    // std::runtime_error, so a malformed row would fail the test instead of passing it by
    // accident.
    EXPECT_THROW(save.FillFromJson(nlohmann::json::parse(GetParam().json)), std::runtime_error);
    EXPECT_EQ(save.MapUnlockState(), 4);
}

// Each row is valid JSON with one unacceptable value. The numeric ones go past a limit: 3000000000
// exceeds the 32-bit maximum of 2147483647, and 1e300 exceeds the largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Table, WoodlandsSaveDataRefuses,
    ::testing::Values(DamagedWoodlands{"NotAnObject", "[1]"},
                      DamagedWoodlands{"StateBeyondTheFlags", R"({"mapUnlockState": 1, "currentState": 64})"},
                      DamagedWoodlands{"UnlockStateAFraction", R"({"mapUnlockState": 1.5})"},
                      DamagedWoodlands{"ContributionsBeyond32Bits",
                                       R"({"zuzidOzavirodorContributions": 3000000000})"},
                      DamagedWoodlands{"VisitNotADate", R"({"lastVisited": "soon"})"},
                      DamagedWoodlands{"CluesNotTexts", R"({"foundClueIds": [1]})"},
                      DamagedWoodlands{"LastClueANumber", R"({"lastClue": 7})"},
                      DamagedWoodlands{"ProgressBeyondAFloat", R"({"zuzidOzavirodorEventProgress": 1e300})"},
                      DamagedWoodlands{"PathwordsAList", R"({"foundPathwords": ["a"]})"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
