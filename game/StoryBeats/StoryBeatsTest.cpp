/*
 * Tests the manager, the save data and the reader of storyline references. The manager runs with a
 * real SaveDataV1, with recording fakes for dialogue, telemetry and analytics, and with
 * StoryConfig, whose readiness the test controls. The usual path is to fill the configuration,
 * call Make, play a beat and invoke the dialogue's ended event by hand; then the save data and the
 * recorded calls are checked. The last two tests use SaveDataV1 and Installer without a manager.
 */
#include "game/StoryBeats/Installer.h"
#include "game/StoryBeats/Manager.h"
#include "game/StoryBeats/SaveDataV1.h"

#include "game/Analytics/RecordingService.h"
#include "game/Config/IContainer.h"
#include "game/Dialogue/RecordingDialogueManager.h"
#include "game/Telemetry/RecordingBackend.h"
#include "platform/Analytics/Properties.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Tessary::StoryBeats {
namespace {

using Strings = std::vector<std::string>;

// A configuration that is not ready until the test says so, then runs what waited.
class StoryConfig final : public Config::IContainer {
public:
    Platform::Async::Task<void> Initialize() override { co_return; }
    bool Ready() const override { return ready; }
    const Config::ConfigRoot& Config() const override { return root; }
    void OnReadyOrNow(std::function<void()> callback) override {
        // The lambda's parameter picks the other overload; a lambda without one would call this
        // function again without end.
        OnReadyOrNow([callback](IContainer&) { callback(); });
    }
    void OnReadyOrNow(std::function<void(IContainer&)> callback) override {
        if (ready)
            callback(*this);
        else
            waiting.push_back(std::move(callback));
    }
    // ready is set before the callbacks run, so one that registers again is called at once. The
    // exchange empties the list, so a second call does not run them again.
    void BecomeReady() {
        ready = true;
        for (auto& callback : std::exchange(waiting, {}))
            callback(*this);
    }
    // Changes the configuration in place; a Manager already built sees it when its SetUp runs
    // again, so tests call this before Make or BecomeReady. Node names count from 1 and indexes
    // from 0: Release(2) releases indexes 0 to 2, the nodes FernsTent_StoryBeat_1 to
    // FernsTent_StoryBeat_3, out of 10.
    void Release(int currentBeat, int nodes = 10) {
        auto& storyline = root.StoryBeats.Storylines["ferns_expedition"];
        storyline.CurrentBeat = currentBeat;
        storyline.YarnNodesForBeats.resize(static_cast<size_t>(nodes));
        for (int i = 0; i < nodes; ++i)
            storyline.YarnNodesForBeats[static_cast<size_t>(i)] =
                "FernsTent_StoryBeat_" + std::to_string(i + 1);
    }
    bool ready = false;
    Config::ConfigRoot root;
    std::vector<std::function<void(IContainer&)>> waiting;
};

class StoryBeatsTest : public ::testing::Test {
protected:
    const StorylineReference fern{"ferns_expedition"};

    // Builds a manager from the fixture's current members, so whatever a test replaces or releases
    // has to be in place first. Both events are written down as text, such as "ferns_expedition
    // no" when no beats remain.
    Manager& Make(std::vector<StorylineReference> references = {{"ferns_expedition"}}) {
        manager =
            std::make_shared<Manager>(std::move(references), save, config, dialogue,
                                      Platform::DI::Optional<Telemetry::IBackend>(telemetry), analytics);
        remaining = manager->OnBeatsRemainingChanged([this](const StorylineReference& s, bool r) {
            changes.push_back(s.internalName + (r ? " yes" : " no"));
        });
        noMore = manager->OnNoMoreBeatsLeft(
            [this](const StorylineReference& s) { noMoreFor.push_back(s.internalName); });
        return *manager;
    }
    // Plays the next beat and, when its dialogue started, ends it.
    void PlayAndEnd() {
        const size_t before = dialogue->started.size();
        manager->PlayNextBeatFor(fern);
        if (dialogue->started.size() > before)
            dialogue->ended.Invoke();
    }
    Strings Errors() const {
        Strings out;
        for (const auto& m : telemetry->messages)
            if (m.level == Telemetry::LogLevel::Error)
                out.push_back(m.message);
        return out;
    }

    std::shared_ptr<SaveDataV1> save = std::make_shared<SaveDataV1>();
    std::shared_ptr<StoryConfig> config = std::make_shared<StoryConfig>();
    std::shared_ptr<Dialogue::Testing::RecordingDialogueManager> dialogue =
        std::make_shared<Dialogue::Testing::RecordingDialogueManager>();
    std::shared_ptr<Telemetry::RecordingBackend> telemetry = std::make_shared<Telemetry::RecordingBackend>();
    std::shared_ptr<Analytics::RecordingService> analytics = std::make_shared<Analytics::RecordingService>();
    std::shared_ptr<Manager> manager;
    Platform::Subscription remaining, noMore;
    Strings changes, noMoreFor;
};

TEST_F(StoryBeatsTest, WithNothingReleasedThereIsNoBeatToPlay) {
    Make(); // the defaults: "ferns_expedition" at -1
    // Last played -1 is not below current beat -1, so nothing remains.
    EXPECT_FALSE(manager->BeatsRemainingFor(fern));
    manager->PlayNextBeatFor(fern);
    EXPECT_TRUE(dialogue->started.empty());
    EXPECT_EQ(noMoreFor, Strings{"ferns_expedition"});
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(StoryBeatsTest, ReleasedBeatsPlayInOrderThenNoneRemain) {
    config->Release(2);
    Make();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(manager->BeatsRemainingFor(fern)) << i;
        PlayAndEnd();
    }
    EXPECT_EQ(dialogue->started,
              (Strings{"FernsTent_StoryBeat_1", "FernsTent_StoryBeat_2", "FernsTent_StoryBeat_3"}));
    EXPECT_EQ(changes, Strings{"ferns_expedition no"}) << "raised once, when the last released beat ended";
    EXPECT_FALSE(manager->BeatsRemainingFor(fern));
    EXPECT_EQ(save->LastPlayedBeatFor("ferns_expedition"), 2);
    // A fourth play finds last played 2 not below current 2: no dialogue starts and the no-more
    // event is raised instead.
    PlayAndEnd();
    EXPECT_EQ(dialogue->started.size(), 3u);
    EXPECT_EQ(noMoreFor, Strings{"ferns_expedition"});

    ASSERT_EQ(analytics->events.size(), 3u);
    EXPECT_EQ(analytics->events[0].name, "StoryBeatRead");
    EXPECT_EQ(*analytics->events[0].data.Find("Storyline"),
              Platform::Analytics::Value(std::string("ferns_expedition")));
    // The first beat is index 0, sent counting from 1.
    EXPECT_EQ(*analytics->events[0].data.Find("StoryBeatNo"), Platform::Analytics::Value(1));
    EXPECT_EQ(*analytics->events[2].data.Find("StoryBeatNo"), Platform::Analytics::Value(3));
}

// A beat whose dialogue cannot start counts nothing, then or at the end of the next dialogue.
TEST_F(StoryBeatsTest, ARefusedStartCountsNothing) {
    struct Case {
        const char* name;
        std::function<void(Dialogue::Testing::RecordingDialogueManager&)> refuse;
    };
    const Case cases[] = {
        {"ADialogueRuns", [](auto& d) { d.running = true; }},
        {"NodeSeen", [](auto& d) { d.seen = "FernsTent_StoryBeat_1"; }},
        {"NodeMissing", [](auto& d) { d.missing = "FernsTent_StoryBeat_1"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Progress and recordings must not carry over from one case to the next; the manager made
        // below takes these fresh objects.
        save = std::make_shared<SaveDataV1>();
        dialogue = std::make_shared<Dialogue::Testing::RecordingDialogueManager>();
        analytics->events.clear();
        config->Release(2);
        Make();
        c.refuse(*dialogue);
        manager->PlayNextBeatFor(fern);
        // The manager subscribes to the dialogue's end after a successful start, so this must not
        // reach BeatFinished.
        dialogue->ended.Invoke(); // some other dialogue ends
        EXPECT_EQ(save->LastPlayedBeatFor("ferns_expedition"), -1);
        EXPECT_TRUE(analytics->events.empty());
        dialogue->running = false;
        dialogue->seen.clear();
        dialogue->missing.clear();
        PlayAndEnd(); // allowed again: the first beat, counted once
        EXPECT_EQ(save->LastPlayedBeatFor("ferns_expedition"), 0);
        EXPECT_EQ(analytics->events.size(), 1u);
    }
}

TEST_F(StoryBeatsTest, APlayWhileABeatRunsIsIgnored) {
    config->Release(5);
    Make();
    manager->PlayNextBeatFor(fern);
    // The first beat has not ended, so its storyline is still the current one and this call
    // returns without effect.
    manager->PlayNextBeatFor(fern);
    EXPECT_EQ(dialogue->started, Strings{"FernsTent_StoryBeat_1"});
    dialogue->ended.Invoke();
    dialogue->ended.Invoke(); // a later, unrelated dialogue
    EXPECT_EQ(save->LastPlayedBeatFor("ferns_expedition"), 0);
}

TEST_F(StoryBeatsTest, ACurrentBeatPastTheNodesCountsAsTheLast) {
    // Asks for index 12 out of 10 nodes, which SetUp lowers to 9, the last one.
    config->Release(12, 10);
    Make();
    EXPECT_EQ(Errors().size(), 1u) << "logged once per set-up";
    // Ten plays use up indexes 0 to 9, and the eleventh raises the no-more event.
    for (int i = 0; i < 11; ++i)
        PlayAndEnd();
    ASSERT_EQ(dialogue->started.size(), 10u);
    EXPECT_EQ(dialogue->started.back(), "FernsTent_StoryBeat_10");
    EXPECT_EQ(noMoreFor, Strings{"ferns_expedition"});
    // Playing does not log again: the configuration does not become ready here, so SetUp ran once.
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(StoryBeatsTest, TheMapIsBuiltAtOnceAndAgainWhenTheConfigurationIsReady) {
    // A repeated reference is logged in each SetUp, so the message is expected once now and a
    // second time after readiness.
    Make({{"ferns_expedition"}, {"ferns_expedition"}});
    EXPECT_EQ(manager->StorylineMap().size(), 1u) << "the defaults, before readiness";
    EXPECT_EQ(Errors(), Strings{"Storyline references contain multiple storylines with the internal name "
                                "'ferns_expedition'"});
    config->Release(1);
    // The configuration has this name but the references do not, so it is logged and left out of
    // the map, whose size stays 1.
    config->root.StoryBeats.Storylines["river"].CurrentBeat = 0;
    config->BecomeReady();
    EXPECT_TRUE(manager->BeatsRemainingFor(fern)) << "the ready configuration replaced the map";
    EXPECT_EQ(manager->StorylineMap().size(), 1u);
    EXPECT_EQ(Errors(),
              (Strings{"Storyline references contain multiple storylines with the internal name "
                       "'ferns_expedition'",
                       "Storyline references contain multiple storylines with the internal name "
                       "'ferns_expedition'",
                       "Config contains a storyline the Story Beat Manager doesn't know about: 'river'"}));
}

TEST_F(StoryBeatsTest, AnUnknownStorylineIsLoggedAndHasNothing) {
    Make();
    const StorylineReference lake{"lake"};
    // Each of the three calls looks the name up and logs once, which gives the three equal
    // messages below. The play returns before it could raise the no-more event.
    EXPECT_FALSE(manager->BeatsRemainingFor(lake));
    EXPECT_FALSE(manager->UserEntitledTo(lake));
    manager->PlayNextBeatFor(lake);
    EXPECT_TRUE(noMoreFor.empty());
    EXPECT_EQ(Errors(), Strings(3, "Unknown storyline lake"));
}

TEST_F(StoryBeatsTest, EntitlementsAreStoredOnceInTheOrderGranted) {
    Make();
    EXPECT_FALSE(manager->UserEntitledTo(fern));
    save->EnableStoryline("ferns_expedition");
    save->EnableStoryline("lake");
    save->EnableStoryline("ferns_expedition");
    EXPECT_EQ(save->EntitledStorylines(), (Strings{"ferns_expedition", "lake"}));
    EXPECT_TRUE(manager->UserEntitledTo(fern));
}

TEST(StoryBeatData, RoundTripsAndRefusesWhatItCannotHold) {
    SaveDataV1 save;
    save.EnableStoryline("ferns_expedition");
    save.IncrementBeatFor("ferns_expedition");
    save.IncrementBeatFor("ferns_expedition");
    const auto json = save.ToJson();
    EXPECT_EQ(json.dump(),
              R"({"lastStoryBeats":{"ferns_expedition":1},"storylineEntitlements":["ferns_expedition"]})");
    SaveDataV1 read;
    // Goes through text, as ToJson gives an ordered_json while FillFromJson takes a plain json.
    read.FillFromJson(nlohmann::json::parse(json.dump()));
    EXPECT_EQ(read.LastPlayedBeatFor("ferns_expedition"), 1);
    EXPECT_EQ(read.LastPlayedBeatFor("lake"), -1);
    EXPECT_EQ(read.EntitledStorylines(), Strings{"ferns_expedition"});
    SaveDataV1 clone;
    read.CloneTo(clone);
    // Changes the source after the copy: the clone must keep 1 while read goes on to 2.
    read.IncrementBeatFor("ferns_expedition");
    EXPECT_EQ(clone.LastPlayedBeatFor("ferns_expedition"), 1) << "a snapshot ignores later changes";

    struct Bad {
        const char* name;
        const char* json;
    };
    // Each input breaks one check of FillFromJson. 4294967296 is 2 to the power 32, which cut down
    // to 32 bits would be 0 and pass as a valid beat.
    for (const Bad& bad : {Bad{"NotAnObject", "[]"}, Bad{"BeatsAList", R"({"lastStoryBeats":[]})"},
                           Bad{"BeatAsText", R"({"lastStoryBeats":{"a":"1"}})"},
                           Bad{"BeatPast32Bits", R"({"lastStoryBeats":{"a":4294967296}})"},
                           Bad{"BeatAFraction", R"({"lastStoryBeats":{"a":1.5}})"},
                           Bad{"EntitlementNotText", R"({"storylineEntitlements":[3]})"}}) {
        SaveDataV1 kept;
        // Gives the object something to lose, so that a partly applied read would show up.
        kept.EnableStoryline("kept");
        EXPECT_THROW(kept.FillFromJson(nlohmann::json::parse(bad.json)), std::runtime_error) << bad.name;
        EXPECT_EQ(kept.EntitledStorylines(), Strings{"kept"}) << bad.name << ": nothing half-read";
    }
}

TEST(StorylineReferences, TheShippedFileNamesFernsExpedition) {
    auto shipped = Installer::Shipped();
    ASSERT_EQ(shipped.size(), 1u);
    EXPECT_EQ(shipped[0].internalName, "ferns_expedition");
    // In turn: a list where an object is expected, a "storylines" that is not a list, an entry
    // without "internalName", and an empty name.
    for (const char* bad : {"[]", R"({"storylines":{}})", R"({"storylines":[{"name":"x"}]})",
                            R"({"storylines":[{"internalName":""}]})"})
        EXPECT_THROW(ReadStorylineReferences(bad), std::runtime_error) << bad;
}

} // namespace
} // namespace Orvane::Tessary::StoryBeats
