#include "game/Plants/PlantCardUnlockController.h"

#include "game/LSystem/IPlantGrowthObserver.h"
#include "game/LSystem/IPlantSaveFile.h"
#include "game/LSystem/PlantSpeciesData.h"
#include "game/Plants/PlantCardConditionTracker.h"
#include "game/Plants/PlantCardDisplayController.h"
#include "game/Plants/PlantCardTestSupport.h"
#include "game/Plants/PlantCardUnlocker.h"
#include "game/SaveSystem/Classic/ClassicTestSupport.h"
#include "game/Util/MetricsLog.h"
#include "game/Util/RecordingMetricsSink.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

using namespace PlantCardTestSupport;
using Orvane::Tessary::SaveSystem::Classic::Testing::ScopedDataFolder;
using Platform::Core::Console;
using B = TypeOfStraightBranch;

namespace {

// Whether a recorded console line holds the text.
bool Logged(const std::vector<Platform::Core::ConsoleLine>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const auto& l) { return l.text.find(text) != std::string::npos; });
}

// A repository over the given cards with Monstera (0) and Calathea (1) unlocked, a tracker in a fresh
// data folder, a counting game-state host and recorded analytics.
class CardUnlocks : public ::testing::Test {
protected:
    void SetUp() override { Use(Collection()); }
    void TearDown() override {
        MetricsLog::SetSink(nullptr);
        MetricsLog::SetSessionCounter(nullptr);
    }
    void Use(std::shared_ptr<const PlantCardCollectionSO> cards,
             std::vector<PlantCardUnlockSave> records = {Record(0), Record(1)}) {
        repository = std::make_shared<PlantCardRepository>(std::move(cards));
        host.state.PlantUnlockdAndClaimIDs = std::move(records);
        repository->SetUnlockedCards(host.state.PlantUnlockdAndClaimIDs);
        tracker = std::make_shared<PlantCardConditionTracker>();
        tracker->Load();
        controller = std::make_shared<PlantCardUnlockController>(repository, tracker, host, analytics);
        MetricsLog::SetSink(metrics);
        MetricsLog::SetSessionCounter([] { return 4; });
    }
    std::vector<CardStageType> States(int id) {
        std::vector<CardStageType> states;
        for (const auto& s : repository->FindCardByID(id)->GetAllStages())
            states.push_back(s.GetCardStageType());
        return states;
    }
    PlantCardUnlockSave& StoredRecord(int id) { return *RecordsOfCard(host.state, id).front(); }

    ScopedDataFolder folder;
    Host host;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingMetricsSink> metrics = std::make_shared<RecordingMetricsSink>();
    std::shared_ptr<PlantCardRepository> repository;
    std::shared_ptr<PlantCardConditionTracker> tracker;
    std::shared_ptr<PlantCardUnlockController> controller;
};

constexpr auto Locked = CardStageType::Locked;
constexpr auto Unclaimed = CardStageType::UnlockedButUnclaimed;

TEST_F(CardUnlocks, AGrowthThatMeetsTwoStagesUnlocksBothAndTellsOfEach) {
    Use(Collection({Card(0, PlantType::Monstera,
                         {{Kind::TotalNumberOfGrowths, 3},
                          {Kind::TotalNumberOfLeaves, 2},
                          {Kind::TotalNumberOfGrowths, 2},
                          {Kind::TotalNumberOfVines, 1}})}),
        {Record(0)});
    auto plant = PlantWith(PlantType::Monstera, {Leaf(), Branch(B::RootVine), Leaf()}, false, 2);
    controller->OnNotifyGrowth(*plant);

    EXPECT_EQ(States(0), (std::vector{Locked, Unclaimed, Unclaimed, Locked}));
    EXPECT_EQ(StoredRecord(0).UnclaimedStageIDs, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(host.saves, 2);
    ASSERT_EQ(metrics->events.size(), 2u);
    EXPECT_EQ(metrics->events[1].name, "PlantCardStageUnlocked");
    EXPECT_EQ(metrics->events[1].params, (MetricsLog::Params{{"PlantType", std::string("Monstera")},
                                                             {"PlantCardStage", std::string("goal 0.2")},
                                                             {"TotalNumberOfFullyGrownPlants", std::string()},
                                                             {"TotalNumberofSessions", 4}}));
    EXPECT_EQ(controller->LastUnlockedStageText(), "goal 0.2");
    EXPECT_TRUE(controller->HasNewUnlock());
    EXPECT_FALSE(controller->HasNewUnlock());

    controller->OnNotifyGrowth(*plant);
    EXPECT_EQ(host.saves, 2) << "unclaimed stages are not tested again";
    EXPECT_EQ(StoredRecord(0).UnclaimedStageIDs, (std::vector<int32_t>{1, 2}));
}

TEST_F(CardUnlocks, AGrowthOfALockedSpeciesChangesNothing) {
    Console::StartRecording();
    auto plant = PlantWith(PlantType::Dragontail, {Leaf()}, false, 200);
    controller->OnNotifyGrowth(*plant);
    EXPECT_TRUE(
        Logged(Console::StopRecording(), "Did not find Dragontail type of plant in unlocked plant cards"));
    EXPECT_EQ(States(2), std::vector<CardStageType>(5, Locked));
    EXPECT_EQ(host.saves, 0);
    EXPECT_TRUE(metrics->events.empty());
    EXPECT_FALSE(controller->HasNewUnlock());
}

TEST_F(CardUnlocks, ThresholdsOfZeroAndKindsWithoutAMeasureNeverUnlock) {
    Use(Collection({Card(0, PlantType::Monstera,
                         {{Kind::TotalNumberOfLeaves, 0},
                          {Kind::TotalNumberOfGrowths, -1},
                          {Kind::TotalNumberOfRareLeaves, 1},
                          {Kind::TotalNumberOfGrownPersonalities, 1}})}),
        {Record(0)});
    auto plant = PlantWith(PlantType::Monstera, {Leaf(2), Leaf(3)}, true, 30);
    controller->OnNotifyGrowth(*plant);
    EXPECT_EQ(States(0), std::vector<CardStageType>(4, Locked));
    EXPECT_EQ(host.saves, 0);
}

TEST_F(CardUnlocks, AFailureInsideTheWateringIsLoggedAndTheLaterObserversAndTheSaveStillRun) {
    Use(Collection({Card(0, PlantType::Monstera, {{Kind::TotalNumberOfGrowths, 1}})}), {Record(0)});
    // A host whose game state is gone makes the unlock of the met stage fail.
    struct FailingHost final : IPlantCardHost {
        GameStateNew& GameState() override { throw std::logic_error("no game state"); }
        void SaveGameState() override {}
    } failing;
    struct CountingObserver final : IPlantGrowthObserver {
        void OnNotifyGrowth(LSystemPlant&) override { ++told; }
        int told = 0;
    };
    struct CountingSaveFile final : IPlantSaveFile {
        void SaveLSystemPlant(const LSystemPlant&) override { ++saves; }
        int saves = 0;
    };
    auto later = std::make_shared<CountingObserver>();
    auto save = std::make_shared<CountingSaveFile>();
    const PlantSpecies species = PlantSpeciesData::Load(PlantType::Monstera);
    LSystemPlant plant(PlantType::Monstera, species.Config, species.Rules, std::nullopt, nullptr,
                       {std::make_shared<Platform::Core::ManualClock>(), save});
    plant.AddNewGrowthObserver(
        std::make_shared<PlantCardUnlockController>(repository, tracker, failing, analytics));
    plant.AddNewGrowthObserver(later);
    Console::StartRecording();
    EXPECT_TRUE(plant.GrowPlant());
    EXPECT_TRUE(Logged(Console::StopRecording(), "no game state"));
    EXPECT_EQ(later->told, 1);
    EXPECT_EQ(save->saves, 1);
}

// One measure of the plant after growths in order, with the stored text it leaves.
struct MeasureRow {
    std::string name;
    Kind kind;
    int threshold;
    std::string storedBefore; // "" for none
    std::vector<std::unique_ptr<LSystemPlant>> (*plants)();
    std::vector<int> values; // the measure after each plant, in order
    std::string storedAfter;
    bool unlocksLast;
};
void PrintTo(const MeasureRow& row, std::ostream* os) {
    *os << row.name;
}

std::vector<std::unique_ptr<LSystemPlant>> RareThenRare() {
    std::vector<std::unique_ptr<LSystemPlant>> p;
    p.push_back(PlantWith(PlantType::Monstera, {Leaf(3), Leaf(3), Leaf(), Leaf(1)}));
    p.push_back(PlantWith(PlantType::Monstera, {Leaf(1), Leaf(4)}));
    p.push_back(PlantWith(PlantType::Monstera, {Leaf()}));
    return p;
}
std::vector<std::unique_ptr<LSystemPlant>> TwoFullyGrownCalatheas() {
    std::vector<std::unique_ptr<LSystemPlant>> p;
    p.push_back(PlantWith(PlantType::Calathea, {Leaf()}, true));
    p.push_back(PlantWith(PlantType::Calathea, {Leaf()}, true));
    return p;
}
std::vector<std::unique_ptr<LSystemPlant>> ACalatheaStillGrowing() {
    std::vector<std::unique_ptr<LSystemPlant>> p;
    p.push_back(PlantWith(PlantType::Calathea, {Leaf()}, false));
    return p;
}
std::vector<std::unique_ptr<LSystemPlant>> OneFullyGrownCalathea() {
    std::vector<std::unique_ptr<LSystemPlant>> p;
    p.push_back(PlantWith(PlantType::Calathea, {Leaf()}, true));
    return p;
}
std::vector<std::unique_ptr<LSystemPlant>> BranchesAndLeaves() {
    // Root vines, vines and a stem; a leaf of a kind derived from the hanging leaf counts nothing.
    struct DerivedLeaf final : LSystemHangingLeaf {};
    std::vector<std::unique_ptr<LSystemPlant>> p;
    p.push_back(PlantWith(PlantType::Monstera,
                          {Branch(B::RootVine), Branch(B::Vine), Branch(B::Vine), Branch(B::Stem), Leaf(),
                           std::make_shared<DerivedLeaf>(), std::make_shared<StraightBranch>()}));
    return p;
}

class Measures : public CardUnlocks, public ::testing::WithParamInterface<MeasureRow> {};

TEST_P(Measures, CountWhatTheGrownPlantsShowAndStoreWhatSpansPlants) {
    const auto& row = GetParam();
    const PlantType type = row.plants().front()->TypeOfPlant;
    if (!row.storedBefore.empty())
        tracker->UpdateConditionMet(type, row.kind, row.storedBefore);
    PlantCardStageSO data;
    data.conditionType = row.kind;
    data.currentCondition = row.threshold;
    PlantCardStage stage(data);
    std::vector<int> values;
    bool met = false;
    for (const auto& plant : row.plants()) {
        PlantCardUnlockController::GrowthMeasures measures;
        met = controller->TestConditionMetByPlant(*plant, stage, measures);
        switch (row.kind) {
        case Kind::TotalNumberOfRareLeaveTypes:
            values.push_back(controller->CheckRareLeafCondition(*plant, measures.rareLeafIndices));
            break;
        case Kind::TotalNumberOfFullyGrownPlants:
            values.push_back(*measures.fullyGrownPlants);
            break;
        case Kind::TotalNumberOfRootVines:
            values.push_back(measures.rootVines);
            break;
        case Kind::TotalNumberOfVines:
            values.push_back(measures.vines);
            break;
        default:
            values.push_back(measures.leaves);
        }
    }
    EXPECT_EQ(values, row.values);
    EXPECT_EQ(tracker->GetConditionMet(type, row.kind), row.storedAfter);
    EXPECT_EQ(met, row.unlocksLast);
    // What was stored is in the file, by enumeration names.
    PlantCardConditionTracker reread;
    reread.Load();
    EXPECT_EQ(reread.GetConditionMet(type, row.kind), row.storedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    PlantCardUnlockController, Measures,
    ::testing::Values(
        MeasureRow{"RareVariantsCountOnlyNewOnes",
                   Kind::TotalNumberOfRareLeaveTypes,
                   3,
                   "",
                   RareThenRare,
                   {2, 3, 3},
                   "3|1|4",
                   true},
        MeasureRow{"RarePartsAreComparedAsTexts",
                   Kind::TotalNumberOfRareLeaveTypes,
                   9,
                   "x|03",
                   RareThenRare,
                   {4, 5, 5},
                   "x|03|3|1|4",
                   false},
        MeasureRow{"TheSecondFullyGrownCalatheaUnlocks",
                   Kind::TotalNumberOfFullyGrownPlants,
                   2,
                   "",
                   TwoFullyGrownCalatheas,
                   {1, 2},
                   "2",
                   true},
        MeasureRow{"APlantStillGrowingCountsNoneAndStoresNothing",
                   Kind::TotalNumberOfFullyGrownPlants,
                   2,
                   "",
                   ACalatheaStillGrowing,
                   {0},
                   "",
                   false},
        MeasureRow{"AThresholdOfOneStoresNoCount",
                   Kind::TotalNumberOfFullyGrownPlants,
                   1,
                   "",
                   OneFullyGrownCalathea,
                   {1},
                   "",
                   true},
        MeasureRow{"AStoredCountThatIsNoNumberReadsAsZero",
                   Kind::TotalNumberOfFullyGrownPlants,
                   2,
                   "x",
                   OneFullyGrownCalathea,
                   {1},
                   "1",
                   false},
        MeasureRow{"RootVinesOfExactlyTheBranchType",
                   Kind::TotalNumberOfRootVines,
                   1,
                   "",
                   BranchesAndLeaves,
                   {1},
                   "",
                   true},
        MeasureRow{"VinesButNotStems", Kind::TotalNumberOfVines, 3, "", BranchesAndLeaves, {2}, "", false},
        MeasureRow{
            "ADerivedLeafIsNotCounted", Kind::TotalNumberOfLeaves, 2, "", BranchesAndLeaves, {1}, "", false}),
    [](const auto& info) { return info.param.name; });

TEST_F(CardUnlocks, TwoFullyGrownStagesCountThePlantOnceAndTheFirstOpensTheGreenhouse) {
    Use(Collection(
            {Card(1, PlantType::Calathea,
                  {{Kind::TotalNumberOfFullyGrownPlants, 2}, {Kind::TotalNumberOfFullyGrownPlants, 3}})}),
        {Record(1)});
    host.state.GreenhouseUnlocked = false;
    controller->OnNotifyGrowth(*PlantWith(PlantType::Calathea, {}, true));
    EXPECT_EQ(tracker->GetConditionMet(PlantType::Calathea, Kind::TotalNumberOfFullyGrownPlants), "1");
    EXPECT_TRUE(host.state.GreenhouseUnlocked);
    EXPECT_TRUE(SaveAndLoadData::LoadGameState().GreenhouseUnlocked) << "saved by name";

    controller->OnNotifyGrowth(*PlantWith(PlantType::Calathea, {}, true));
    EXPECT_EQ(tracker->GetConditionMet(PlantType::Calathea, Kind::TotalNumberOfFullyGrownPlants), "2");
    EXPECT_EQ(States(1), (std::vector{Unclaimed, Locked}));
    ASSERT_EQ(metrics->events.size(), 1u);
    EXPECT_EQ(*metrics->events[0].params.Find("TotalNumberOfFullyGrownPlants"),
              Platform::Analytics::Value(std::string("2")));
}

TEST_F(CardUnlocks, UnlockCardbyIdStoresARecordAndRecordsTheEventOnce) {
    controller->UnlockCardbyID(3);
    ASSERT_EQ(host.state.PlantUnlockdAndClaimIDs->size(), 3u);
    EXPECT_EQ(host.state.PlantUnlockdAndClaimIDs->back(), Record(3, {}, {}, true));
    EXPECT_TRUE(repository->FindCardByID(3)->JustUnlocked);
    EXPECT_EQ(host.saves, 1);
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, "PlantCardUnlocked");
    EXPECT_EQ(*analytics->events[0].data.Find("CardID"), Platform::Analytics::Value(3));

    for (int id : {0, -1, 42, 3, 1}) {
        controller->UnlockCardbyID(id);
        EXPECT_EQ(host.state.PlantUnlockdAndClaimIDs->size(), 3u) << id;
    }
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(analytics->events.size(), 1u);

    // The unlocker unlocks through the controller; its popup's second unlock changes nothing.
    PlantCardUnlocker unlocker(Collection()->allPlantCards[2], controller);
    unlocker.ForceGivePlant();
    unlocker.ForceGivePlant();
    EXPECT_EQ(host.state.PlantUnlockdAndClaimIDs->size(), 4u);
    EXPECT_EQ(analytics->events.size(), 2u);
}

TEST_F(CardUnlocks, ResetCardUnlockClearsTheMarkOnTheCardAndEveryRecordOfIt) {
    Use(Collection(), {Record(0, {}, {}, true), Record(1, {}, {}, true)});
    EXPECT_TRUE(controller->HasUnclaimedStagesOrUnlockedCards()) << "a card only just unlocked counts";
    controller->ResetCardUnlockByPlantType(PlantType::Monstera);
    EXPECT_FALSE(repository->FindCardByID(0)->JustUnlocked);
    EXPECT_FALSE(StoredRecord(0).PlantCardJustUnlocked);
    EXPECT_TRUE(StoredRecord(1).PlantCardJustUnlocked);
    EXPECT_EQ(host.saves, 1);
    controller->ResetCardUnlockByPlantType(PlantType::Calathea);
    EXPECT_FALSE(controller->HasUnclaimedStagesOrUnlockedCards());
    repository->FindCardByID(1)->GetStageFromNumber(3).SetCardStageType(Unclaimed);
    EXPECT_TRUE(controller->HasUnclaimedStagesOrUnlockedCards());
}

TEST_F(CardUnlocks, ClaimingIsCompleteOnlyWithTheLastStage) {
    Use(Collection(
            {Card(0, PlantType::Monstera, std::vector<StageSpec>(3, {Kind::TotalNumberOfGrowths, 1}))}),
        {Record(0)});
    controller->OnNotifyGrowth(*PlantWith(PlantType::Monstera, {}, false, 1));
    ASSERT_EQ(StoredRecord(0).UnclaimedStageIDs, (std::vector<int32_t>{0, 1, 2}));
    PlantCardDisplayController view(repository->FindCardByID(0), host);
    const int saves = host.saves;
    EXPECT_FALSE(view.ClaimCurrentStage(2));
    EXPECT_FALSE(view.ClaimCurrentStage(0));
    EXPECT_EQ(StoredRecord(0).UnlockedStageIDs, (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(StoredRecord(0).UnclaimedStageIDs, (std::vector<int32_t>{1}));
    EXPECT_TRUE(view.ClaimCurrentStage(1));
    EXPECT_TRUE(StoredRecord(0).UnclaimedStageIDs.empty());
    EXPECT_EQ(host.saves, saves + 3);
}

TEST(PlantCardConditionTracker, ReplacesAKnownPairInPlaceAndAppendsANewOne) {
    ScopedDataFolder folder;
    PlantCardConditionTracker tracker;
    tracker.Load();
    tracker.UpdateConditionMet(PlantType::Pilea, Kind::TotalNumberOfFullyGrownPlants, "1");
    tracker.UpdateConditionMet(PlantType::Pilea, Kind::TotalNumberOfRareLeaveTypes, "2");
    tracker.UpdateConditionMet(PlantType::Pilea, Kind::TotalNumberOfFullyGrownPlants, "2");
    EXPECT_EQ(
        folder.ReadClassic("PlantCardCondition.dat"),
        R"([{"TypeOfPlant":"Pilea","TypeOfCondition":"TotalNumberOfFullyGrownPlants","NumberOfConditionsMet":"2"},)"
        R"({"TypeOfPlant":"Pilea","TypeOfCondition":"TotalNumberOfRareLeaveTypes","NumberOfConditionsMet":"2"}])");
    EXPECT_EQ(tracker.GetConditionMet(PlantType::Monstera, Kind::TotalNumberOfFullyGrownPlants), "");
}

TEST(PlantCardConditionTracker, ADamagedFileIsReportedForTheStartUpCheckAndReadsEmpty) {
    ScopedDataFolder folder;
    folder.WriteCutClassic("PlantCardCondition.dat", R"([{"TypeOfPlant":"Pilea"}])");
    Console::StartRecording();
    PlantCardConditionTracker tracker;
    tracker.Load();
    EXPECT_TRUE(Logged(Console::StopRecording(), "PlantCardCondition save files loading error: "));
    EXPECT_TRUE(tracker.ConditionsMet().empty());
    EXPECT_TRUE(
        Orvane::Tessary::SaveSystem::Classic::DamagedClassicFiles::Contains("PlantCardCondition.dat"));
    tracker.UpdateConditionMet(PlantType::Pilea, Kind::TotalNumberOfFullyGrownPlants, "1");
    EXPECT_TRUE(Orvane::Tessary::SaveSystem::Classic::DamagedClassicFiles::Contains("PlantCardCondition.dat"))
        << "still offered for restore after the file was written again";
}

#ifdef TESSARY_DEV_TOOLS
class RecordingStageView final : public IPlantCardStageView {
public:
    void ChangeCardStageToUnclaimed(int number, const std::string& text) override {
        told.emplace_back(number, text);
    }
    std::vector<std::pair<int, std::string>> told;
};

TEST_F(CardUnlocks, DeveloperControlsMoveStagesToUnclaimedAndTellTheView) {
    Use(Collection(), {Record(0, {0, 4})});
    RecordingStageView view;
    PlantCardDisplayController controls(repository->FindCardByID(0), host, &view);
    controls.UnlockNextStage();
    EXPECT_EQ(StoredRecord(0).UnclaimedStageIDs, (std::vector<int32_t>{1}));
    controls.DEBUG_ResetLastStageToNotClaimed();
    EXPECT_EQ(StoredRecord(0).UnlockedStageIDs, (std::vector<int32_t>{0}));
    EXPECT_EQ(StoredRecord(0).UnclaimedStageIDs, (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(view.told, (std::vector<std::pair<int, std::string>>{{1, "goal 0.1"}, {4, "goal 0.4"}}));
    EXPECT_EQ(host.saves, 2);

    Use(Collection(
            {Card(0, PlantType::Monstera, std::vector<StageSpec>(3, {Kind::TotalNumberOfGrowths, 9}))}),
        {Record(0, {0, 1, 2})});
    PlantCardDisplayController shortCard(repository->FindCardByID(0), host, &view);
    shortCard.DEBUG_ResetLastStageToNotClaimed();
    shortCard.UnlockNextStage();
    EXPECT_EQ(view.told.size(), 2u) << "a card of three stages has no fifth, and none is locked";
    EXPECT_EQ(host.saves, 2);
}
#endif

} // namespace
