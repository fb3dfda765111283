/*
 * Exercises the plant through watering, thirst, observers, retries, reset and the JSON record.
 * PlantFixture joins a plant to a clock set by hand, a save file that counts and a game manager
 * that records, so the tests can compare exact times, saves and flags. Small rule sets with a
 * fixed vine angle make the grown strings predictable, and seeded random numbers do the same where
 * chance matters. Tests often set Status to Thirsty directly, because a content plant refuses
 * watering. The last test runs the shipped species data from first watering to fully grown.
 */
#include "game/LSystem/LSystemPlant.h"

#include "game/LSystem/HangingLeaf.h"
#include "game/LSystem/IPlantGameManager.h"
#include "game/LSystem/IPlantGrowthObserver.h"
#include "game/LSystem/IPlantSaveFile.h"
#include "game/LSystem/LSystemPlantJson.h"
#include "game/LSystem/PlantSpeciesData.h"
#include "game/LSystem/PlantTestSupport.h"
#include "game/LSystem/StraightBranch.h"
#include "platform/Core/Console.h"
#include "platform/Core/Random.h"

#include "platform/Core/TestTimeZone.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>
#include <map>

using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
using Platform::Core::ManualClock;

namespace {

// Writes nothing to disk. It turns the plant into JSON at the moment of the call, so last keeps
// the state as it was saved even if the plant changes later.
class CountingSaveFile final : public IPlantSaveFile {
public:
    void SaveLSystemPlant(const LSystemPlant& plant) override {
        ++saves;
        last = LSystemPlantJson::ToJson(plant);
    }
    int saves = 0;
    nlohmann::json last;
};

// A name missing from values was never set, so tests can tell "not touched" from "set to false".
class RecordingGameManager final : public IPlantGameManager {
public:
    void SetGameStateValue(const std::string& name, bool value) override { values[name] = value; }
    std::map<std::string, bool> values;
};

// Several observers write to one log, which shows the order of the calls. The log is held by
// reference and must outlive the observers.
class RecordingObserver final : public IPlantGrowthObserver {
public:
    RecordingObserver(std::vector<int>& log, int id) : log_(log), id_(id) {}
    void OnNotifyGrowth(LSystemPlant&) override { log_.push_back(id_); }

private:
    std::vector<int>& log_;
    int id_;
};

using Platform::Core::Testing::ScopedTimeZone;

// Days are in March 2025, and the result is marked as local time, the kind the thirst rule is
// tested with.
DateTime Local(int day, int hour, int minute) {
    return DateTime(2025, 3, day, hour, minute, 0, 0, DateTimeKind::Local);
}

// One root vine leaning right (its angle is fixed), then leaves and stems that grow for two steps.
PlantConfig SimpleConfig() {
    PlantConfig c;
    c.TotalNumberOfVines = 1;
    // Equal bounds leave one possible angle, so a test can expect exactly 10 without seeding the
    // random numbers.
    c.MinimumVineAngle = 10;
    c.MaximumVineAngle = 10;
    c.MinimumStemAngle = 20;
    c.MaximuStemAngle = 40;
    c.VineGrowthLength = 1;
    c.StemGrowthLength = 0.5f;
    c.defaultSkins = {"a", "b"};
    c.rareSkins = {"r"};
    return c;
}

PlantRules SimpleRules() {
    // Letters without a matching rule are carried over. A0 gives "+V0L1G1"; then L1 becomes L2 and
    // G1 sprouts, giving "+V0L2[+S1L1]V1G2"; then "+V0L3[+S2L2]V1G2", as G2 no longer meets n<=1;
    // then "+V0L3[+S3L3]V1G2", after which no condition holds.
    return PlantRules{{
        {"L", "n<=2", {}, {"Ln+1"}},
        {"S", "n<=2", {}, {"Sn+1"}},
        {"G", "n<=1", {}, {"[+S1L1]V1Gn+1"}},
        {"A0", "", {}, {"+V0L1G1"}},
    }};
}

// A plant with its surroundings, on a clock that stands at 08:00 on 10 March. The tests reach into
// the clock, the save file and the game manager to steer and inspect it.
struct PlantFixture {
    explicit PlantFixture(PlantConfig config = SimpleConfig(), PlantRules rules = SimpleRules())
        : clock(std::make_shared<ManualClock>(Local(10, 8, 0))),
          saveFile(std::make_shared<CountingSaveFile>()),
          plant(PlantType::Pilea, std::make_shared<const PlantConfig>(std::move(config)),
                std::make_shared<const PlantRules>(std::move(rules)), std::nullopt, &gameManager,
                {clock, saveFile}) {}
    RecordingGameManager gameManager;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<CountingSaveFile> saveFile;
    // Declared last because its constructor is given the members above, which must exist by then;
    // for the same reason it is destroyed first.
    LSystemPlant plant;
};

TEST(LSystemPlant, ANewPlantHasTheDefaultsOfARecord) {
    PlantFixture f;
    EXPECT_EQ(f.plant.Name, "Zedezu");
    EXPECT_EQ(f.plant.TypeOfPlant, PlantType::Pilea);
    EXPECT_EQ(f.plant.Status, PlantStatus::Thirsty);
    EXPECT_EQ(f.plant.EquippedPotID, -1);
    EXPECT_EQ(LSystemTexts::ToString(f.plant.CurrentLSystemString), "A0");
    EXPECT_FALSE(f.plant.PreviousLSystemString.has_value());
    EXPECT_EQ(f.plant.lastGrowthTime, DateTime::MinValue());
    // The fixture passes configuration and rules to the constructor, so the engine exists at once.
    EXPECT_NE(f.plant.GenerationEngine(), nullptr);
    // A plant that has never grown still has a time to write: the smallest one, with seven digits
    // for the fraction of a second.
    EXPECT_EQ(LSystemPlantJson::ToJson(f.plant)["lastGrowthTime"], "0001-01-01T00:00:00.0000000");

    // Without its species data a plant waits for them; it cannot grow before.
    LSystemPlant bare(PlantType::Calathea, nullptr, nullptr, std::nullopt, nullptr, {f.clock, f.saveFile});
    EXPECT_EQ(bare.GenerationEngine(), nullptr);
    EXPECT_THROW(bare.GrowPlant(), std::logic_error);
    // Handing over the species data later is enough to make the same plant able to grow.
    bare.SetPlantConfigAndRuleData(f.plant.PlantConfig(), f.plant.RuleConfig());
    EXPECT_TRUE(bare.GrowPlant());
}

// The plant takes the time and its file only from what it was given: never the system clock, never a
// file of its own choosing.
TEST(LSystemPlant, ThePlantRequiresTheDeviceClockAndItsSaveFile) {
    PlantFixture f;
    // Differs from the fixture's plant in nothing but the services, so a throw can be put down to
    // the missing one.
    const auto make = [&](LSystemPlant::Services services) {
        return LSystemPlant(PlantType::Pilea, f.plant.PlantConfig(), f.plant.RuleConfig(), std::nullopt,
                            &f.gameManager, std::move(services));
    };
    EXPECT_THROW(make({nullptr, f.saveFile}), std::invalid_argument);
    EXPECT_THROW(make({f.clock, nullptr}), std::invalid_argument);
    EXPECT_THROW(f.plant.SetServices({f.clock, nullptr}), std::invalid_argument);

    // A plant read from its file has none until its owner gives them; until then it refuses to tell
    // the time or to write itself, and nothing reaches a file.
    auto loaded = LSystemPlantJson::FromJson(LSystemPlantJson::ToJson(f.plant));
    EXPECT_THROW(loaded->CheckPlantStatus(), std::logic_error);
    EXPECT_THROW(loaded->SetPlantStatusToThirsty(), std::logic_error);
    // The counter belongs to the fixture's save file, which the loaded plant has not been given
    // yet; neither plant has saved so far.
    EXPECT_EQ(f.saveFile->saves, 0);
    loaded->SetServices({f.clock, f.saveFile});
    // The same call that threw above now works and saves once.
    loaded->SetPlantStatusToThirsty();
    EXPECT_EQ(f.saveFile->saves, 1);
}

// The plant turns thirsty when 07:00 or 19:00 falls after the watering and no later than the
// check. Watered at 06:59 it is thirsty at 07:00; watered at exactly 07:00 it lasts until 19:00,
// since the boundary it was watered on does not count. Watered at 19:00 or 23:30 it lasts through
// midnight until 07:00.
TEST(LSystemPlant, TheThirstRuleFollowsSevenAndNineteenHundredLocalTime) {
    ScopedTimeZone tz("XST-3"); // three hours east of universal time, no daylight saving
    struct Case {
        DateTime watered;
        DateTime checked;
        bool thirsty;
    };
    const Case cases[] = {
        {Local(10, 6, 59), Local(10, 6, 59), false},  {Local(10, 6, 59), Local(10, 7, 0), true},
        {Local(10, 7, 0), Local(10, 18, 59), false},  {Local(10, 7, 0), Local(10, 19, 0), true},
        {Local(10, 19, 0), Local(10, 23, 59), false}, {Local(10, 19, 0), Local(11, 6, 59), false},
        {Local(10, 19, 0), Local(11, 7, 0), true},    {Local(10, 23, 30), Local(11, 6, 0), false},
        {Local(10, 23, 30), Local(11, 7, 0), true},   {Local(10, 0, 30), Local(10, 6, 0), false},
        {Local(10, 12, 0), Local(12, 3, 0), true},
    };
    for (const auto& c : cases) {
        PlantFixture f;
        f.clock->Set(c.watered);
        ASSERT_TRUE(f.plant.GrowPlant());
        // Watering has saved once already, so the count is taken here to measure the check alone.
        const int saves = f.saveFile->saves;
        f.clock->Set(c.checked);
        f.plant.CheckPlantStatus();
        EXPECT_EQ(f.plant.Status == PlantStatus::Thirsty, c.thirsty)
            << c.watered.ToIsoString() << " checked " << c.checked.ToIsoString();
        // Turning thirsty saves once and sets the flag; a check that finds the plant still content
        // does neither.
        EXPECT_EQ(f.saveFile->saves, saves + (c.thirsty ? 1 : 0));
        EXPECT_EQ(f.gameManager.values.count("SnapFilled"), c.thirsty ? 1u : 0u);
    }
}

// Between 19:00 and 07:00 only 11 hours pass in the March night and 13 in the October night. At
// 06:59 in October 12 hours and 59 minutes have gone by and the plant is still content, while in
// March it is thirsty after 11 hours. A rule that counted elapsed hours would fail on one side or
// the other.
TEST(LSystemPlant, TheThirstRuleKeepsToTheWallClockAcrossADaylightSavingChange) {
    // Clocks go forward at 02:00 on 30 March 2025 and back at 03:00 on 26 October 2025.
    ScopedTimeZone tz("XET-1XEST,M3.5.0,M10.5.0/3");
    auto at = [](int month, int day, int hour, int minute) {
        return DateTime(2025, month, day, hour, minute, 0, 0, DateTimeKind::Local);
    };
    struct Case {
        DateTime watered;
        DateTime checked;
        bool thirsty;
    };
    const Case cases[] = {
        {at(3, 29, 19, 0), at(3, 30, 6, 59), false},   {at(3, 29, 19, 0), at(3, 30, 7, 0), true},
        {at(3, 30, 1, 30), at(3, 30, 6, 59), false},   {at(3, 30, 1, 30), at(3, 30, 7, 0), true},
        {at(10, 25, 19, 0), at(10, 26, 6, 59), false}, {at(10, 25, 19, 0), at(10, 26, 7, 0), true},
    };
    for (const auto& c : cases) {
        PlantFixture f;
        f.clock->Set(c.watered);
        ASSERT_TRUE(f.plant.GrowPlant());
        f.clock->Set(c.checked);
        f.plant.CheckPlantStatus();
        EXPECT_EQ(f.plant.Status == PlantStatus::Thirsty, c.thirsty)
            << c.watered.ToIsoString() << " checked " << c.checked.ToIsoString();
    }
}

// The last growth time is still the smallest date, so a boundary has long passed and the check
// runs the thirst step. The status was Thirsty before, and the game manager hears nothing because
// no content plant became thirsty.
TEST(LSystemPlant, ANewPlantIsThirstyAtItsFirstCheckAndThirstAgainFillsNoSnapshot) {
    PlantFixture f;
    f.plant.CheckPlantStatus();
    EXPECT_EQ(f.plant.Status, PlantStatus::Thirsty);
    EXPECT_EQ(f.saveFile->saves, 1); // made thirsty (and saved) again
    EXPECT_TRUE(f.gameManager.values.empty());
}

TEST(LSystemPlant, WateringAContentPlantDoesNothing) {
    PlantFixture f;
    ASSERT_TRUE(f.plant.GrowPlant());
    const auto before = LSystemPlantJson::ToJson(f.plant);
    // The refusal shows in the return value. The single save below comes from the first watering,
    // and the whole record is compared so that any changed member would be noticed.
    EXPECT_FALSE(f.plant.GrowPlant());
    EXPECT_EQ(f.saveFile->saves, 1);
    EXPECT_EQ(LSystemPlantJson::ToJson(f.plant), before);
}

TEST(LSystemPlant, WateringGrowsOneGenerationTellsObserversInOrderAndSaves) {
    PlantFixture f;
    std::vector<int> log;
    auto first = std::make_shared<RecordingObserver>(log, 1);
    auto second = std::make_shared<RecordingObserver>(log, 2);
    f.plant.AddNewGrowthObserver(first);
    f.plant.AddNewGrowthObserver(second);
    // The same observer may be registered twice and is then told twice, in the order of
    // registration.
    f.plant.AddNewGrowthObserver(first);
    f.clock->Set(Local(10, 9, 30));

    ASSERT_TRUE(f.plant.GrowPlant());
    EXPECT_EQ(log, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(f.plant.Status, PlantStatus::Content);
    EXPECT_EQ(f.plant.numberOfGrowthCount, 1);
    EXPECT_EQ(f.plant.lastGrowthTime, Local(10, 9, 30));
    EXPECT_EQ(LSystemTexts::ToString(f.plant.CurrentLSystemString), "+V0L1G1");
    EXPECT_EQ(LSystemTexts::ToString(*f.plant.PreviousLSystemString), "A0");
    EXPECT_EQ(f.plant.RootVineAngles, std::vector<float>{10});
    // The root vine V0 and the leaf L1 have components; the turn sign and the bud G1 have none.
    EXPECT_EQ(f.plant.NumberOfPlantComponents(), 2);
    EXPECT_EQ(f.saveFile->saves, 1);
    EXPECT_EQ(f.saveFile->last["numberOfGrowthCount"], 1); // observers ran before the save

    // Removing takes out the first matching entry and no more, which leaves 2 and then 1.
    f.plant.RemoveGrowthObserver(first);
    // Set by hand so the next watering is accepted without moving the clock past a boundary.
    f.plant.Status = PlantStatus::Thirsty;
    log.clear();
    ASSERT_TRUE(f.plant.GrowPlant());
    EXPECT_EQ(log, (std::vector<int>{2, 1}));
}

TEST(LSystemPlant, ObserverListMistakesAreLoggedAndChangeNothing) {
    PlantFixture f;
    // Quiet keeps the expected messages out of the test output, while recording keeps them for the
    // checks. Both are shared console state and have to be switched back at the end.
    Platform::Core::Console::SetQuiet(true);
    Platform::Core::Console::StartRecording();
    f.plant.AddNewGrowthObserver(nullptr);
    std::vector<int> log;
    // This observer was never added, so removal finds nothing; notifying an empty list afterwards
    // must pass without trouble.
    f.plant.RemoveGrowthObserver(std::make_shared<RecordingObserver>(log, 1));
    f.plant.NotifyGrowthObservers();
    EXPECT_TRUE(Platform::Core::Console::Contains("The added plant growth observer is null"));
    EXPECT_TRUE(Platform::Core::Console::Contains("The plant growth observer to be removed doesn't exist"));
    Platform::Core::Console::StopRecording();
    Platform::Core::Console::SetQuiet(false);
}

TEST(LSystemPlant, AFullyGrownPlantOnlyTurnsContent) {
    PlantFixture f;
    std::vector<int> log;
    f.plant.AddNewGrowthObserver(std::make_shared<RecordingObserver>(log, 1));
    // The limit of ten turns a plant that never finishes into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 10 && !f.plant.FullyGrown; ++i) {
        f.plant.Status = PlantStatus::Thirsty;
        ASSERT_TRUE(f.plant.GrowPlant());
    }
    ASSERT_TRUE(f.plant.FullyGrown);
    const int count = f.plant.numberOfGrowthCount;
    const auto string = LSystemTexts::ToString(f.plant.CurrentLSystemString);
    log.clear();
    f.plant.Status = PlantStatus::Thirsty;
    // Moved to a time that no earlier watering used, so the new growth time can be told from the
    // old one.
    f.clock->Set(Local(14, 20, 0));
    const int saves = f.saveFile->saves;

    EXPECT_TRUE(f.plant.GrowPlant());
    EXPECT_EQ(f.plant.Status, PlantStatus::Content);
    EXPECT_EQ(f.plant.lastGrowthTime, Local(14, 20, 0));
    EXPECT_EQ(f.plant.numberOfGrowthCount, count);
    EXPECT_EQ(LSystemTexts::ToString(f.plant.CurrentLSystemString), string);
    // Watering a finished plant still returns true, updates the time and saves, but no generation
    // is made and so no observer is told.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(f.saveFile->saves, saves + 1);
}

TEST(LSystemPlant, ForcedGrowthIgnoresStatusAndTellsAndSavesNothing) {
    PlantFixture f;
    std::vector<int> log;
    f.plant.AddNewGrowthObserver(std::make_shared<RecordingObserver>(log, 1));
    // A normal watering would be refused in this state. Forced growth goes ahead twice and leaves
    // the status as it found it.
    f.plant.Status = PlantStatus::Content;
    f.plant.ForceGrowPlant();
    f.plant.ForceGrowPlant();
    EXPECT_EQ(f.plant.numberOfGrowthCount, 2);
    EXPECT_EQ(f.plant.Status, PlantStatus::Content);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(f.saveFile->saves, 0);
}

TEST(LSystemPlant, AGenerationThatCanNeverSucceedGivesUpAndLeavesThePlantAsItWas) {
    // The only root vine leans right, but the rules always turn it left.
    PlantRules rules = SimpleRules();
    // Replaces the last rule, the one for A0, with the opposite turn. The single vine angle is
    // fixed at 10, so no random draw can make an attempt fit.
    rules.Rules.back() = {"A0", "", {}, {"-V0L1G1"}};
    PlantFixture f(SimpleConfig(), rules);
    const auto before = LSystemPlantJson::ToJson(f.plant);
    Platform::Core::Console::SetQuiet(true);
    Platform::Core::Console::StartRecording();
    EXPECT_FALSE(f.plant.GrowPlant());
    EXPECT_TRUE(Platform::Core::Console::Contains("attempts at the next generation failed"));
    Platform::Core::Console::StopRecording();
    Platform::Core::Console::SetQuiet(false);
    // The record must be equal as a whole: string, components, count and time are as they were
    // before the failed watering.
    EXPECT_EQ(LSystemPlantJson::ToJson(f.plant), before);
    EXPECT_EQ(f.saveFile->saves, 0);
    EXPECT_EQ(f.plant.Status, PlantStatus::Thirsty);
    // The engine's own list of angles must be free of leftovers from the failed attempts too, or a
    // later watering would start from them.
    EXPECT_TRUE(f.plant.GenerationEngine()->RootVineAngles().empty());
}

TEST(LSystemPlant, EveryRetryStartsFromTheUntouchedPlant) {
    // A grown plant with one stem, one leaf and a bud that, each generation, sprouts a new root vine
    // that leans the wrong way half the time. A failed attempt must not have moved stem or leaf.
    PlantConfig config = SimpleConfig();
    config.TotalNumberOfVines = 1;
    PlantRules rules{{
        {"L", "n<=2", {}, {"Ln+1"}},
        {"S", "n<=2", {}, {"Sn+1"}},
        {"B1", "", {0.5f, 0.5f}, {"[+V0]B1", "[-V0]B1"}},
    }};
    // Counts the seeds whose first attempt has to fail, so the test can prove at the end that
    // retries really took place.
    int retried = 0;
    for (uint64_t seed = 0; seed < 24; ++seed) {
        // The bud's draw is the first of the watering: above one half, the first attempt fails.
        Platform::Core::Random::InitState(seed);
        if (Platform::Core::Random::Range(0.0f, 1.0f) > 0.5f)
            ++retried;
        // Looking at the draw used it up. Seeding again gives the watering the same number that
        // was just examined.
        Platform::Core::Random::InitState(seed);
        PlantFixture f(config, rules);
        // With the one root vine angle given in advance, the turn sign the bud picks decides
        // whether an attempt fits.
        f.plant.RootVineAngles = {10};
        f.plant.CurrentLSystemString = PlantTestSupport::Text("[+S1L1]B1");
        auto stem = std::make_shared<LSystemStraightBranch>(0.5f, 30.0f);
        stem->StraightBranchType = TypeOfStraightBranch::Stem;
        stem->Generate(f.plant);
        auto leaf = std::make_shared<LSystemHangingLeaf>();
        leaf->ScaleVariance = 0.1f;
        // A subscript belongs to its letter, so "[+S1L1]B1" has the bracket at 0, the sign at 1,
        // S1 at 2 and L1 at 3.
        f.plant.CurrentLSystemString[2]->SetAssociatedComponent(stem);
        f.plant.CurrentLSystemString[2]->SetPreviousSubScript(SubscriptText("1"));
        f.plant.CurrentLSystemString[3]->SetAssociatedComponent(leaf);
        f.plant.CurrentLSystemString[3]->SetPreviousSubScript(SubscriptText("1"));
        // The list must hold the same objects as the characters, since the checks below compare by
        // identity.
        f.plant.PlantComponents = {stem, leaf};

        Platform::Core::Console::SetQuiet(true);
        ASSERT_TRUE(f.plant.GrowPlant());
        Platform::Core::Console::SetQuiet(false);
        // Whatever the first draw was, the accepted string has the right-leaning vine, and S and L
        // have moved on by exactly one.
        EXPECT_EQ(LSystemTexts::ToString(f.plant.CurrentLSystemString), "[+S2L2][+V0]B1");
        EXPECT_EQ(f.plant.GetPlantComponent(0), stem);
        EXPECT_EQ(f.plant.GetPlantComponent(1), leaf);
        // One step adds the stem growth length of 0.5 to the starting 0.5. If a failed attempt had
        // also grown the stem, the length would be 1.5 or more.
        EXPECT_NEAR(stem->Length, 1.0f, 1e-6);
        EXPECT_EQ(leaf->CurrentGrowthStage(), GrowthStages::MiddleLeaf);
        // A single step takes the leaf from 0.1 to 0.4; further steps left over from failed
        // attempts would show here and in the growth stage above.
        EXPECT_NEAR(leaf->ScaleVariance, 0.4f, 1e-6) << "seed " << seed;
        // The previous string holds copies of the old characters, whose subscripts the rewriting moved on
        // in place (once, whatever the number of attempts).
        EXPECT_EQ(LSystemTexts::ToString(*f.plant.PreviousLSystemString), "[+S2L2]B1");
        EXPECT_EQ(f.plant.PreviousLSystemString->at(2)->AssociatedComponent(), stem);
    }
    // Guards the test itself: if no seed forced a retry, the checks above would have proved
    // nothing about retries.
    EXPECT_GT(retried, 0);
}

TEST(LSystemPlant, CleanupMakesAGreenhouseRecordOnlyWhenFullyGrown) {
    PlantFixture f;
    Platform::Core::Console::SetQuiet(true);
    Platform::Core::Console::StartRecording();
    // Asking too early logs a message and returns a record whose id and component list are both
    // unset.
    const auto early = f.plant.CleanupFullyGrownPlant();
    EXPECT_TRUE(Platform::Core::Console::Contains(
        "Cannot create a cleaned up fully grown plant if the plant status isn't fully grown."));
    Platform::Core::Console::StopRecording();
    Platform::Core::Console::SetQuiet(false);
    EXPECT_FALSE(early.Id.has_value());
    EXPECT_FALSE(early.PlantComponents.has_value());

    // Forced growth needs no status changes and saves nothing, which makes it the short way to a
    // finished plant.
    while (!f.plant.FullyGrown)
        f.plant.ForceGrowPlant();
    f.plant.Name = "Fern";
    f.plant.EquippedPotID = 12;
    const auto record = f.plant.CleanupFullyGrownPlant();
    ASSERT_TRUE(record.Id.has_value());
    EXPECT_EQ(record.Id->size(), 36u);
    EXPECT_EQ(record.Name, "Fern");
    EXPECT_EQ(record.TypeOfPlant, PlantType::Pilea);
    EXPECT_EQ(record.EquippedPotID, 12);
    EXPECT_EQ(*record.PlantComponents, f.plant.PlantComponents);
    // Each call makes a new id, even for the same unchanged plant.
    EXPECT_NE(f.plant.CleanupFullyGrownPlant().Id, record.Id);
}

TEST(LSystemPlant, ResetStartsTheStringAgain) {
    PlantFixture f;
    f.plant.ForceGrowPlant();
    // Set by hand, as one growth does not finish the plant, so that the check below shows Reset
    // clearing it.
    f.plant.FullyGrown = true;
    f.plant.Reset();
    EXPECT_FALSE(f.plant.FullyGrown);
    EXPECT_TRUE(f.plant.PlantComponents.empty());
    EXPECT_EQ(LSystemTexts::ToString(f.plant.CurrentLSystemString), "A0");
}

TEST(LSystemPlant, SavingAndLoadingKeepsComponentIdentity) {
    PlantFixture f;
    // Two generations are needed: the second leaves a previous string that has characters and
    // components in common with the current one.
    for (int i = 0; i < 2; ++i)
        f.plant.ForceGrowPlant();
    const auto json = LSystemPlantJson::ToJson(f.plant);
    const auto text = json.dump();
    EXPECT_NE(text.find("\"$ref\""), std::string::npos);
    EXPECT_NE(text.find("\"$type\":\"LSystemHangingLeaf\""), std::string::npos);
    EXPECT_NE(text.find("\"TypeOfPlant\":\"Pilea\""), std::string::npos);

    // Goes through real text and not just the JSON object, so number formatting and member order
    // are tested as well.
    auto loaded = LSystemPlantJson::FromJson(nlohmann::json::parse(text));
    // Ids follow the order of first visits, so an equal result also shows that the sharing between
    // objects was restored; a duplicated object would have shifted the numbers.
    EXPECT_EQ(LSystemPlantJson::ToJson(*loaded), json);
    ASSERT_EQ(loaded->CurrentLSystemString.size(), f.plant.CurrentLSystemString.size());
    // Each component is one object, shared by its character in both strings and by the list.
    std::map<const IPlantComponent*, int> listed;
    for (const auto& c : loaded->PlantComponents)
        ++listed[c.get()];
    for (const auto& ch : loaded->CurrentLSystemString) {
        if (ch->AssociatedComponent()) {
            EXPECT_EQ(listed.count(ch->AssociatedComponent().get()), 1u) << ch->ToString();
        }
    }
    // Counts characters that are the same object in both strings. Equal letters in separate
    // objects would not count.
    size_t shared = 0;
    for (const auto& ch : *loaded->PreviousLSystemString)
        for (const auto& cur : loaded->CurrentLSystemString)
            shared += ch == cur ? 1 : 0;
    EXPECT_GT(shared, 0u);

    // The loaded plant grows on with the same component objects.
    loaded->SetPlantConfigAndRuleData(f.plant.PlantConfig(), f.plant.RuleConfig());
    // A loaded plant comes without species data and services, and both must be set before it can
    // be watered.
    loaded->SetServices({f.clock, f.saveFile});
    // Components are listed in the order of the string: V0 at 0, L2 at 1 and S1 at 2.
    const auto stem = loaded->GetPlantComponent(2); // the stem of "+V0L2[+S1L1]V1G2"
    loaded->Status = PlantStatus::Thirsty;
    ASSERT_TRUE(loaded->GrowPlant());
    EXPECT_NE(loaded->GenerationEngine(), nullptr);
    EXPECT_EQ(loaded->GetPlantComponent(2), stem);
    // The stem is still the object that was loaded, and its state shows that the watering grew it
    // in place.
    EXPECT_EQ(dynamic_cast<LSystemStraightBranch&>(*stem).State(), PlantComponentChangeState::Changed);
}

TEST(LSystemPlant, ARecordReadFromTextTakesMissingMembersFromTheEmptyRecord) {
    // The type is given as a number, which is accepted in place of its name: 4 is Pilea.
    const auto plant = LSystemPlantJson::FromJson(nlohmann::json::parse(R"({"Name":"Old","TypeOfPlant":4})"));
    EXPECT_EQ(plant->Name, "Old");
    EXPECT_EQ(plant->TypeOfPlant, PlantType::Pilea);
    // A missing pot id is read as 0, unlike the -1 of a newly made plant.
    EXPECT_EQ(plant->EquippedPotID, 0);
    EXPECT_TRUE(plant->CurrentLSystemString.empty());
    EXPECT_EQ(plant->GenerationEngine(), nullptr);

    // The list refers to component "7", which is defined further on inside a character, and the
    // previous string is nothing but a reference to character "2". The type name carries a
    // namespace and an assembly, which the reader strips.
    const char* refFirst = R"({"PlantComponents":[{"$ref":"7"}],"CurrentLSystemString":[
        {"$id":"2","Character":"L","Subscript":"3","PreviousSubScript":"3","AssociatedComponent":
        {"$id":"7","$type":"Orvane.Tessary.LSystemHangingLeaf, Game","CurrentGrowth":"GrownLeaf","RareLeaf":true}}],
        "PreviousLSystemString":[{"$ref":"2"}],"Status":"Content","lastGrowthTime":"2025-03-10T09:30:00.0000000Z"})";
    const auto read = LSystemPlantJson::FromJson(nlohmann::json::parse(refFirst));
    ASSERT_EQ(read->PlantComponents.size(), 1u);
    EXPECT_EQ(read->PlantComponents[0], read->CurrentLSystemString[0]->AssociatedComponent());
    EXPECT_EQ(read->PreviousLSystemString->at(0), read->CurrentLSystemString[0]);
    EXPECT_TRUE(dynamic_cast<LSystemHangingLeaf&>(*read->PlantComponents[0]).RareLeaf);
    EXPECT_EQ(read->Status, PlantStatus::Content);
    // The text ends in Z, so the time is read as universal and converted to local time on loading.
    EXPECT_EQ(read->lastGrowthTime.Kind(), DateTimeKind::Local);

    // In turn: a reference without an object, an unknown component type, an unknown plant name,
    // text that is no date, and a root that is not an object.
    for (const char* bad :
         {R"({"PlantComponents":[{"$ref":"9"}]})", R"({"PlantComponents":[{"$type":"Pot"}]})",
          R"({"TypeOfPlant":"Cactus"})", R"({"lastGrowthTime":"yesterday"})", "[1]"}) {
        EXPECT_THROW(LSystemPlantJson::FromJson(nlohmann::json::parse(bad)), std::runtime_error) << bad;
    }
}

TEST(LSystemPlant, EveryShippedSpeciesGrowsFullyInItsStatedWaterings) {
    // Waterings to fully grown for each species (the table in assets/plants/README.md): one root vine per
    // watering, then the last root vine's tip steps, then two more for its last leaf to grow.
    const std::map<PlantType, int> waterings = {
        {PlantType::Monstera, 12},     {PlantType::Calathea, 11}, {PlantType::Dragontail, 13},
        {PlantType::PinkPrincess, 13}, {PlantType::Pilea, 11},    {PlantType::MonsteraAdansoii, 15},
        {PlantType::HoyaKerrii, 15},
    };
    // Each species runs with five seeds, so the number of waterings is shown not to depend on the
    // random draws.
    for (PlantType type : PlantTypes::All) {
        const PlantSpecies species = PlantSpeciesData::Load(type);
        for (uint64_t seed = 1; seed <= 5; ++seed) {
            // Mixing in the type gives the species different sequences: seed 1 with type 4 starts
            // from 101, with type 3 from 100.
            Platform::Core::Random::InitState(seed * 97 + static_cast<uint64_t>(type));
            auto clock = std::make_shared<ManualClock>();
            auto save = std::make_shared<CountingSaveFile>();
            RecordingGameManager gm;
            LSystemPlant plant(type, species.Config, species.Rules, std::nullopt, &gm, {clock, save});
            int count = 0;
            // The limit of 40 is well above the largest expected count, 15, so a species that
            // never finishes fails the check below instead of hanging.
            while (!plant.FullyGrown && count < 40) {
                plant.Status = PlantStatus::Thirsty;
                ASSERT_TRUE(plant.GrowPlant()) << PlantTypes::Name(type);
                ++count;
            }
            EXPECT_TRUE(plant.FullyGrown) << PlantTypes::Name(type);
            // A species missing from the table makes at() throw, so a newly added one cannot pass
            // unnoticed.
            EXPECT_EQ(count, waterings.at(type)) << PlantTypes::Name(type);
            int roots = 0;
            for (const auto& c : plant.PlantComponents) {
                // Stems, side vines and leaves are in the same list; just branches marked as root
                // vines count towards the configured total.
                if (auto* b = dynamic_cast<LSystemStraightBranch*>(c.get()))
                    roots += b->StraightBranchType == TypeOfStraightBranch::RootVine ? 1 : 0;
            }
            EXPECT_EQ(roots, species.Config->TotalNumberOfVines) << PlantTypes::Name(type);
            EXPECT_EQ(plant.RootVineAngles.size(), static_cast<size_t>(species.Config->TotalNumberOfVines));
        }
    }
}

} // namespace
