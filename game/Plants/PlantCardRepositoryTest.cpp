/*
 * Checks how stored unlock records become card states, and how the repository answers queries
 * before and after that. The table test feeds one list of records per row to a new repository and
 * compares the states of card 3, the unlock order and the trimmed records. The other tests cover a
 * new game state, the locked cards and the lookups. Each builds its own repository, because cards
 * are built once and keep their state.
 */
#include "game/Plants/PlantCardRepository.h"

#include "game/Plants/PlantCardTestSupport.h"
#include "platform/Core/Console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

using namespace PlantCardTestSupport;

namespace {

using States = std::vector<CardStageType>;
// One letter per state, so a row of five reads as stages 0 to 4 in order.
constexpr auto L = CardStageType::Locked;
constexpr auto U = CardStageType::Unlocked;
constexpr auto C = CardStageType::UnlockedButUnclaimed;

States StatesOf(const PlantCard& card) {
    States states;
    for (const auto& stage : card.GetAllStages())
        states.push_back(stage.GetCardStageType());
    return states;
}

// Keeps unlock order, which the tests compare as well. Before any records are set the list is
// empty and an error is logged.
std::vector<int> UnlockedIds(PlantCardRepository& repository) {
    std::vector<int> ids;
    for (const auto& card : repository.GetUnlockedCards())
        ids.push_back(card->GetPlantID());
    return ids;
}

// Stored records turned into card states: the states of card 3, the unlocked cards in order, and the
// records the game state keeps afterwards.
struct RecordsRow {
    std::string name;
    std::vector<PlantCardUnlockSave> records;
    // Indexed by stage number, for card 3 only; the other cards in a row show up just in the
    // unlocked order.
    States card3;
    std::vector<int> unlocked;
    // The same list after the call, since SetUnlockedCards edits the records it is given.
    std::vector<PlantCardUnlockSave> kept;
    std::string logged = ""; // an error line the records cause
};
// Lets googletest name the row in a failure message.
void PrintTo(const RecordsRow& row, std::ostream* os) {
    *os << row.name;
}

class RecordsToStates : public ::testing::TestWithParam<RecordsRow> {};

TEST_P(RecordsToStates, ApplyToTheCardsAndLeaveOnlyRecordsThatApply) {
    const auto& row = GetParam();
    PlantCardRepository repository(Collection());
    // A copy, because the call trims the records in place and the row is const.
    std::optional<std::vector<PlantCardUnlockSave>> records = row.records;
    // Recording spans only the call under test, so lines logged by the lookups below cannot
    // satisfy the check.
    Platform::Core::Console::StartRecording();
    repository.SetUnlockedCards(records);
    const auto lines = Platform::Core::Console::StopRecording();
    if (!row.logged.empty()) {
        // Each record also logs its ID, so the error is searched for among the lines; its level
        // and whole text must match.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
            return line.level == Platform::Core::ConsoleLevel::Error && line.text == row.logged;
        })) << row.logged;
    }
    EXPECT_EQ(StatesOf(*repository.FindCardByID(3)), row.card3);
    EXPECT_EQ(UnlockedIds(repository), row.unlocked);
    EXPECT_EQ(*records, row.kept);
}

// In the duplicate row the third record goes with its stages 1 to 3, so card 3 keeps only stage 0
// from the first. In the last row both 7 and -1 leave their lists while 0 and 2 still apply; only
// the line about stage 7 is checked.
INSTANTIATE_TEST_SUITE_P(PlantCardRepository, RecordsToStates,
                         ::testing::Values(RecordsRow{"ClaimedAndUnclaimedStages",
                                                      {Record(3, {0, 1}, {2})},
                                                      {U, U, C, L, L},
                                                      {3},
                                                      {Record(3, {0, 1}, {2})}},
                                           RecordsRow{"ANumberInBothListsEndsUnclaimed",
                                                      {Record(3, {1}, {1})},
                                                      {L, C, L, L, L},
                                                      {3},
                                                      {Record(3, {1}, {1})}},
                                           RecordsRow{"ADuplicateRecordLeavesTheList",
                                                      {Record(3, {0}), Record(0), Record(3, {1, 2, 3})},
                                                      {U, L, L, L, L},
                                                      {3, 0},
                                                      {Record(3, {0}), Record(0)}},
                                           RecordsRow{"AnUnknownIdIsKeptAndSkipped",
                                                      {Record(42, {0}), Record(3)},
                                                      {L, L, L, L, L},
                                                      {3},
                                                      {Record(42, {0}), Record(3)},
                                                      "Plant card cannot be found for ID: 42"},
                                           RecordsRow{
                                               "AStageTheCardLacksIsDroppedAndTheRestApplies",
                                               {Record(3, {0, 7}, {-1, 2}), Record(1, {4})},
                                               {U, L, C, L, L},
                                               {3, 1},
                                               {Record(3, {0}, {2}), Record(1, {4})},
                                               "Plant card 3 has no stage 7; the stored stage is dropped"}),
                         [](const auto& info) { return info.param.name; });

// The just-unlocked mark comes from the stored record here, not from UnlockCard, and no stage
// number is stored, so the unclaimed count is 0.
TEST(PlantCardRepository, ANewGameStateUnlocksOnlyTheMonsteraCardJustUnlockedWithEveryStageLocked) {
    PlantCardRepository repository(Collection());
    GameStateNew state;
    state.SetInitialValues();
    repository.SetUnlockedCards(state.PlantUnlockdAndClaimIDs);
    ASSERT_EQ(UnlockedIds(repository), std::vector<int>{0});
    const auto card = repository.FindCardByID(0);
    EXPECT_TRUE(card->JustUnlocked);
    EXPECT_EQ(StatesOf(*card), States(5, L));
    EXPECT_TRUE(repository.HasJustUnlockedCards());
    EXPECT_EQ(repository.GetUnclaimedCardStageNumberInUnlockedCards(), 0);
}

TEST(PlantCardRepository, LockedCardsFollowCollectionOrderAndTheObtainableFlag) {
    PlantCardRepository repository(Collection());
    EXPECT_TRUE(repository.GetLockedCards(false).empty()) << "no unlocked list yet";
    EXPECT_TRUE(repository.GetUnlockedCards().empty());
    std::optional<std::vector<PlantCardUnlockSave>> records = std::vector{Record(1)};
    repository.SetUnlockedCards(records);
    auto ids = [](const PlantCardRepository::Cards& cards) {
        std::vector<int> out;
        for (const auto& c : cards)
            out.push_back(c->GetPlantID());
        return out;
    };
    // The content has cards 0 to 3; with card 1 unlocked, the other three remain.
    EXPECT_EQ(ids(repository.GetLockedCards(false)), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(ids(repository.GetLockedCards(true)), (std::vector<int>{0, 3})) << "card 2 is not obtainable";
    repository.UnlockCard(3);
    // Neither this repeat nor the unknown ID 42 may add an entry, so the order stays 1, then 3.
    repository.UnlockCard(3);
    repository.UnlockCard(42);
    EXPECT_EQ(UnlockedIds(repository), (std::vector<int>{1, 3}));
    EXPECT_TRUE(repository.FindCardByID(3)->JustUnlocked);
}

TEST(PlantCardRepository, LookUpsByIdSpeciesAndContent) {
    auto collection = Collection();
    PlantCardRepository repository(collection);
    // Has to stay the first lookup: the next one builds the cards, after which the same species is
    // found.
    EXPECT_EQ(repository.FindCardByPlantType(PlantType::Dragontail), nullptr) << "not built yet";
    // Found by the address of the content, which is why the test keeps the collection it passed
    // in.
    EXPECT_EQ(repository.GetCard(collection->allPlantCards[2].get())->GetPlantID(), 2);
    EXPECT_EQ(repository.FindCardByPlantType(PlantType::Dragontail)->GetPlantID(), 2);
    EXPECT_EQ(repository.GetCard(9), nullptr);
    EXPECT_FALSE(repository.HasPlantCardBeenUnlocked(9));
    // Five stages are numbered 0 to 4, so 5 is the first number past the end.
    EXPECT_THROW(repository.FindCardByID(1)->GetStageFromNumber(5), std::out_of_range);
    EXPECT_THROW(repository.FindCardByID(1)->GetStageFromNumber(-1), std::out_of_range);
}

} // namespace
