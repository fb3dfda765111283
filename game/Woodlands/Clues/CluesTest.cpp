// The clues: the twice-daily slots in local time, the pool and its draws, solving, loading the active
// clue back, and the clues file.
#include "game/RewardService/ExplorationSections.h"
#include "game/Telemetry/RecordingBackend.h"
#include "game/Woodlands/Clues/Manager.h"
#include "game/Woodlands/WoodlandsTestSupport.h"
#include "platform/Core/Random.h"
#include "platform/Core/TestTimeZone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

namespace Woodlands = Orvane::Tessary::Woodlands;
namespace Clues = Orvane::Tessary::Woodlands::Clues;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
using Platform::Core::Testing::ScopedTimeZone;

// Builds an overview in the order of the ids. Each clue gets a description key made from its id,
// "Clue_a" for "a", and no notes.
Clues::ClueOverview CluesOf(std::initializer_list<const char*> ids) {
    std::vector<std::shared_ptr<const Clues::ClueData>> clues;
    for (const char* id : ids) {
        auto clue = std::make_shared<Clues::ClueData>();
        clue->id = id;
        clue->description = Platform::Localization::LocalizedString("Woodlands", std::string("Clue_") + id);
        clues.push_back(clue);
    }
    return Clues::ClueOverview(std::move(clues));
}

// Runs the manager on a clock the tests set by hand and on save data they fill in. The manager's
// constructor reads the save data, so a test that starts from an earlier clue must write it before
// calling Make.
class ClueManagerTest : public ::testing::Test {
protected:
    // Mid-expedition, local wall-clock time.
    void SetUp() override { clock_->Set(DateTime(2026, 12, 5, 12, 0, 0, 0, DateTimeKind::Local)); }

    // The null modal stack and the empty screen template are enough here because FindClue is not
    // called. The manager shares the save data, clock and telemetry with the fixture, so a test
    // can change or inspect them after construction.
    std::unique_ptr<Clues::Manager> Make(Clues::ClueOverview overview) {
        return std::make_unique<Clues::Manager>(std::move(overview), Platform::Engine::Template(), save_,
                                                telemetry_, nullptr, config_, analytics_, clock_);
    }
    // The save data as after a clue handed out at `local`.
    void Received(const char* id, DateTime local) {
        save_->SetLastClue(std::string(id));
        // The manager stores receipt times in universal time, so the local time is converted the
        // same way. The conversion uses the time zone in force at the call, so a test with its own
        // zone must set it first.
        save_->SetReceivedClueTimestamp(local.WithKind(DateTimeKind::Local).ToUniversalTime());
    }
    // Looks for the exact text among the crumbs recorded so far, from whichever manager wrote
    // them. A test that goes through several cases has to clear the list in between.
    bool HasCrumb(const std::string& message) const {
        return std::any_of(telemetry_->breadCrumbs.begin(), telemetry_->breadCrumbs.end(),
                           [&](const auto& c) { return c.message == message; });
    }

    std::shared_ptr<Platform::Core::ManualClock> clock_ = std::make_shared<Platform::Core::ManualClock>();
    std::shared_ptr<Woodlands::Testing::WoodsConfig> config_ =
        std::make_shared<Woodlands::Testing::WoodsConfig>();
    // Built from the config and the clock, so it must stay declared after both: members are
    // initialised in the order of declaration.
    std::shared_ptr<Woodlands::Testing::WoodsSave> save_ =
        std::make_shared<Woodlands::Testing::WoodsSave>(nullptr, config_, clock_);
    std::shared_ptr<Orvane::Tessary::Telemetry::RecordingBackend> telemetry_ =
        std::make_shared<Orvane::Tessary::Telemetry::RecordingBackend>();
    std::shared_ptr<Woodlands::Testing::WoodsAnalytics> analytics_ =
        std::make_shared<Woodlands::Testing::WoodsAnalytics>();
};

// A receipt time on 5 December 2026 and the slot expected after it, both in local time.
struct SlotCase {
    const char* name;
    int receivedHour, receivedMinute;
    DateTime nextSlot; // local
};

TEST_F(ClueManagerTest, TheNextClueOpensAfterTheNextSevenOClockInLocalTime) {
    // The rows stand on both sides of each boundary. A clue received at 06:59 waits one minute for
    // 07:00, while one received at 07:00 itself already belongs to the new half-day and waits
    // until 19:00. From 19:00 on, the next slot falls on the following day.
    const SlotCase rows[] = {
        {"06:59", 6, 59, DateTime(2026, 12, 5, 7, 0, 0)}, {"00:30", 0, 30, DateTime(2026, 12, 5, 7, 0, 0)},
        {"07:00", 7, 0, DateTime(2026, 12, 5, 19, 0, 0)}, {"18:59", 18, 59, DateTime(2026, 12, 5, 19, 0, 0)},
        {"19:00", 19, 0, DateTime(2026, 12, 6, 7, 0, 0)}, {"23:59", 23, 59, DateTime(2026, 12, 6, 7, 0, 0)},
    };
    for (const char* zone : {"UTC0", Platform::Core::Testing::Berlin, Platform::Core::Testing::NewYork}) {
        // Set before Received and Make, since both turn local time into universal time or back.
        ScopedTimeZone tz(zone);
        for (const auto& row : rows) {
            const DateTime received(2026, 12, 5, row.receivedHour, row.receivedMinute, 0);
            // Ticks are compared, so only the wall-clock value counts and not the kind of the
            // date-time.
            EXPECT_EQ(Clues::Manager::NextSlot(received).Ticks(), row.nextSlot.Ticks())
                << row.name << " in " << zone;
            Received("a", received);
            auto manager = Make(CluesOf({"a", "b"}));
            clock_->Set(row.nextSlot.WithKind(DateTimeKind::Local));
            // The slot's own instant is still closed, because CanReceiveClue asks for a time
            // strictly after it. One tick later it is open.
            EXPECT_FALSE(manager->CanReceiveClue()) << row.name << " in " << zone << ": at the slot";
            clock_->Set(row.nextSlot.AddTicks(1).WithKind(DateTimeKind::Local));
            EXPECT_TRUE(manager->CanReceiveClue()) << row.name << " in " << zone << ": one tick after";
        }
    }
}

TEST_F(ClueManagerTest, SlotsFollowTheLocalClockAcrossADaylightSavingChange) {
    ScopedTimeZone tz(Platform::Core::Testing::Berlin);
    // 20:00 on 28 March 2026, the evening before clocks go forward: the next slot is 07:00 CEST.
    Received("a", DateTime(2026, 3, 28, 20, 0, 0));
    auto manager = Make(CluesOf({"a", "b"}));
    // The clue came at 20:00 CET, which is 19:00 UTC, and 07:00 CEST is 05:00 UTC, so just ten
    // hours have passed instead of the usual eleven. Counting eleven elapsed hours would open the
    // slot at 08:00, and the check one second after 07:00 would fail.
    clock_->Set(DateTime(2026, 3, 29, 7, 0, 0, 0, DateTimeKind::Local));
    EXPECT_FALSE(manager->CanReceiveClue());
    clock_->Set(DateTime(2026, 3, 29, 7, 0, 1, 0, DateTimeKind::Local));
    EXPECT_TRUE(manager->CanReceiveClue());
}

TEST_F(ClueManagerTest, APlayerWhoNeverReceivedAClueCanAlwaysReceiveOne) {
    auto manager = Make(CluesOf({"a", "b", "c"}));
    EXPECT_TRUE(manager->CanReceiveClue());
    EXPECT_EQ(manager->CluePool().size(), 3u);
    // With no last clue in the save data there is nothing to look up, so both the previous and the
    // active clue stay empty until the first ReceiveClue.
    EXPECT_FALSE(manager->PreviousClue());
    EXPECT_FALSE(manager->ActiveClue());
}

TEST_F(ClueManagerTest, ReceivingHandsOutAnUnsolvedClueDatedInUniversalTimeAndAnnouncesIt) {
    auto manager = Make(CluesOf({"a", "b", "c"}));
    int announced = 0;
    auto sub = manager->ReceivedClue().Add([&] { ++announced; });
    manager->ReceiveClue();
    ASSERT_TRUE(manager->ActiveClue());
    EXPECT_FALSE(manager->ActiveClue()->Solved());
    EXPECT_EQ(save_->LastClue(), manager->ActiveClue()->Data()->id);
    // The receipt time comes from the test's clock, which stands still, so the stored ticks can be
    // compared exactly.
    EXPECT_EQ(save_->ReceivedClueTimestamp().Ticks(), clock_->UtcNow().Ticks());
    EXPECT_EQ(announced, 1);
    // The slot is taken: a second call in it hands out nothing.
    manager->ReceiveClue();
    EXPECT_EQ(announced, 1);
}

TEST_F(ClueManagerTest, ThePoolRefillsWhenOnlyThePreviousClueIsLeft) {
    // Three clues, two solved, the third active and unsolved; its slot has passed.
    save_->AddFoundClue("a");
    save_->AddFoundClue("b");
    // Received at 08:00 the day before, so the slot at 19:00 that evening has passed. The
    // constructor therefore takes "c" as the previous clue and not as the active one.
    Received("c", DateTime(2026, 12, 4, 8, 0, 0));
    auto manager = Make(CluesOf({"a", "b", "c"}));
    ASSERT_EQ(manager->CluePool().size(), 1u);
    // The first draw finds a pool of "c" alone and refills it; the later ones draw from the full
    // pool. GetClueFromPool leaves the previous clue as it is, so "c" stays excluded for every
    // seed.
    for (int seed = 0; seed < 20; ++seed) {
        Platform::Core::Random::InitState(static_cast<uint64_t>(seed));
        auto drawn = manager->GetClueFromPool();
        ASSERT_TRUE(drawn);
        EXPECT_NE(drawn->id, "c") << "seed " << seed;
    }
    EXPECT_TRUE(save_->FoundClueIds().empty()) << "the refill starts over with every clue";
    // Drawing does not take a clue out of the pool; a clue leaves it by being solved.
    EXPECT_EQ(manager->CluePool().size(), 3u);
}

TEST_F(ClueManagerTest, DrawsNeverRepeatThePreviousClueWhileAnotherExistsAndAlwaysEnd) {
    Platform::Core::Random::InitState(2026);
    auto manager = Make(CluesOf({"a", "b", "c", "d"}));
    std::set<std::string> seen;
    for (int i = 0; i < 10000; ++i) {
        const std::string before = save_->LastClue().value_or("");
        // The smallest date-time counts as never received, so the slot is open for each draw
        // without moving the clock.
        save_->SetReceivedClueTimestamp(DateTime::MinValue());
        manager->ReceiveClue();
        ASSERT_TRUE(manager->ActiveClue());
        const std::string now = manager->ActiveClue()->Data()->id;
        // No clue is solved in this loop, so the pool keeps its four clues and the previous one is
        // left out by the draw alone. In the first round the text before is empty and differs from
        // any id.
        ASSERT_NE(now, before) << "draw " << i;
        seen.insert(now);
    }
    EXPECT_EQ(seen.size(), 4u);

    // One clue only: the draw ends, with that clue again.
    auto single = Make(CluesOf({"only"}));
    save_->SetReceivedClueTimestamp(DateTime::MinValue());
    save_->SetLastClue(std::string("only"));
    single->ReceiveClue();
    ASSERT_TRUE(single->ActiveClue());
    EXPECT_EQ(single->ActiveClue()->Data()->id, "only");
}

TEST_F(ClueManagerTest, SolvingMarksTheClueOnceAndTakesItOutOfThePool) {
    auto manager = Make(CluesOf({"a", "b"}));
    manager->SolveClue();
    // Exactly one message: building the manager with an open slot leaves a crumb but logs no
    // message.
    ASSERT_EQ(telemetry_->messages.size(), 1u);
    EXPECT_EQ(telemetry_->messages[0].message, "Tried to solve the active clue but it doesn't exist");

    manager->ReceiveClue();
    const std::string id = manager->ActiveClue()->Data()->id;
    int solved = 0;
    auto sub = manager->SolvedClue().Add([&] { ++solved; });
    manager->SolveClue();
    // The second call finds the clue solved already. It leaves a crumb, adds no second entry to
    // the found list and does not announce the clue again.
    manager->SolveClue();
    EXPECT_TRUE(manager->ActiveClue()->Solved());
    EXPECT_EQ(save_->FoundClueIds(), std::vector<std::string>{id});
    EXPECT_EQ(solved, 1);
    EXPECT_TRUE(HasCrumb("Skipped marking clue " + id + " as solved since it already is."));
    ASSERT_EQ(manager->CluePool().size(), 1u);
    EXPECT_NE(manager->CluePool()[0]->id, id);
}

TEST_F(ClueManagerTest, TheActiveClueComesBackFromTheSaveDataWhileItsSlotLasts) {
    struct Case {
        const char* name;
        std::optional<std::string> lastClue;
        bool slotOpen;
        const char* crumb;
        bool active;
    };
    // The clock stands at 12:00 on 5 December. A clue received at 09:00 that day is in its slot
    // until 19:00, while one from 08:00 the day before has been replaceable since 19:00 that
    // evening.
    const Case rows[] = {
        {"in its slot", "b", false, nullptr, true},
        {"slot passed", "b", true, "Skipped loading active clue because a new clue is available.", false},
        {"no id", std::nullopt, false, "Skipped loading active clue because the loaded id is empty.", false},
        {"unknown id", "zzz", false, "Clue id: zzz", false},
    };
    for (const auto& row : rows) {
        // Crumbs of an earlier row would otherwise satisfy this row's check.
        telemetry_->breadCrumbs.clear();
        save_->SetLastClue(row.lastClue);
        save_->SetReceivedClueTimestamp(
            (row.slotOpen ? DateTime(2026, 12, 4, 8, 0, 0) : DateTime(2026, 12, 5, 9, 0, 0))
                .WithKind(DateTimeKind::Local)
                .ToUniversalTime());
        // Written before Make, because the constructor reads the found list to decide whether the
        // clue it loads is already solved.
        save_->AddFoundClue("b");
        auto manager = Make(CluesOf({"a", "b"}));
        EXPECT_EQ(manager->ActiveClue().has_value(), row.active) << row.name;
        if (row.active) {
            EXPECT_TRUE(manager->ActiveClue()->Solved()) << row.name << ": solved by the found list";
        }
        if (row.crumb) {
            EXPECT_TRUE(HasCrumb(row.crumb)) << row.name;
        }
        // Loading fills the previous clue only when the slot has opened; in the other rows it
        // stays empty until a clue is received.
        if (row.slotOpen) {
            ASSERT_TRUE(manager->PreviousClue()) << row.name;
            EXPECT_EQ(manager->PreviousClue()->id, "b") << row.name;
        }
        // Each row must start without found clues, since the save data is shared by the managers
        // of all rows.
        save_->ClearFoundClues();
    }
}

TEST_F(ClueManagerTest, TheMapShowsOnlyTheActiveUnsolvedClueOfAParticipantDuringTheExpedition) {
    save_->SetLongTutorialVisited(true);
    auto manager = Make(CluesOf({"a", "b"}));
    manager->ReceiveClue();
    const auto active = manager->ActiveClue()->Data();
    // Taken from the manager's own overview, because ShowClueOnMap compares the objects and not
    // their ids.
    const auto other = manager->Overview().GetClue(active->id == "a" ? "b" : "a");
    EXPECT_TRUE(manager->ShowClueOnMap(*active));
    EXPECT_FALSE(manager->ShowClueOnMap(*other));
    EXPECT_TRUE(manager->AllowedToReceiveClues());
    clock_->Set(DateTime(2026, 12, 22, 12, 0, 0, 0, DateTimeKind::Local));
    EXPECT_FALSE(manager->ShowClueOnMap(*active)) << "after the expedition";
    EXPECT_FALSE(manager->AllowedToReceiveClues());
    // Back inside the expedition, so that the solved mark is the one thing left that can hide the
    // clue.
    clock_->Set(DateTime(2026, 12, 5, 12, 0, 0, 0, DateTimeKind::Local));
    manager->SolveClue();
    EXPECT_FALSE(manager->ShowClueOnMap(*active)) << "solved";
}

TEST(ClueOverview, ReadsTheShippedCluesAndRefusesDamagedFiles) {
    const auto shipped = Clues::ClueOverview::Shipped();
    // An unreadable file gives an empty overview, which passes Validate without faults, so the
    // count is what catches it. It has to change along with the number of shipped clues.
    EXPECT_EQ(shipped.Clues().size(), 8u);
    EXPECT_TRUE(shipped.Validate().empty());
    struct Case {
        const char* name;
        std::string text;
    };
    const Case bad[] = {
        {"not JSON", "{\"clues\": ["},
        {"no clues array", R"({"clues": {}})"},
        {"a clue not an object", R"({"clues": [3]})"},
        {"no id", R"({"clues": [{"description": "x"}]})"},
        {"id not text", R"({"clues": [{"id": 5}]})"},
        {"too deep", "{\"clues\": [" + std::string(40, '[') + std::string(40, ']') + "]}"},
    };
    for (const auto& row : bad)
        EXPECT_THROW(Clues::ClueOverview::Parse(row.text), std::runtime_error) << row.name;
    // The second clue repeats the id and has no description. Parse accepts both, since these are
    // faults for Validate to report, and the repeated id comes first in its list.
    const auto twice =
        Clues::ClueOverview::Parse(R"({"clues": [{"id": "a", "description": "x"}, {"id": "a"}]})");
    EXPECT_EQ(twice.Validate(),
              (std::vector<std::string>{"Some clues have non-unique ids!", "Missing description"}));
    EXPECT_EQ(twice.GetClue("a"), twice.Clues()[0]) << "the first of an id";
}

TEST(WoodlandsSections, ReadsTheShippedSectionsAndRefusesDamagedFiles) {
    const auto shipped = Woodlands::ExplorationSections::Shipped();
    ASSERT_EQ(shipped->Sections().size(), 3u);
    // The key is the section's id and not its position, as the repeated id at the end of this test
    // also shows.
    EXPECT_EQ(shipped->Sections().at(2).title, "Brook crossing");
    EXPECT_EQ(shipped->Sections().at(2).image.RuntimeKey, "Sprites/Woodlands/SectionBrook");
    struct Case {
        const char* name;
        const char* text;
    };
    // The ids must be whole numbers within range: 1.5 is refused, and so is 99999999999, which is
    // too large for 32 bits.
    const Case bad[] = {
        {"not JSON", "{"},
        {"no sections", R"({"clues": []})"},
        {"a section not an object", R"({"sections": [1]})"},
        {"id not whole", R"({"sections": [{"sectionId": 1.5}]})"},
        {"id out of range", R"({"sections": [{"sectionId": 99999999999}]})"},
        {"title not text", R"({"sections": [{"sectionId": 1, "title": 3}]})"},
    };
    for (const auto& row : bad)
        EXPECT_THROW(Woodlands::ExplorationSections::Parse(row.text), std::runtime_error) << row.name;
    // Unlike the damaged files above, a repeated id is not refused: the first section with it is
    // kept.
    auto twice = Woodlands::ExplorationSections::Parse(
        R"({"sections": [{"sectionId": 1, "title": "first"}, {"sectionId": 1, "title": "second"}]})");
    EXPECT_EQ(twice->Sections().at(1).title, "first");
}

} // namespace
