/*
 * Tests the shipped plant-card content in three ways. One test compares the loaded cards with the
 * species data; a parameterised one breaks the shipped JSON in memory, one rule per row, and
 * expects FromJson to refuse it with a message naming the place. The last grows a seeded plant for
 * each card with the unlock controller attached, and compares the waterings at which stages unlock
 * with a table in the plant folder's README. A change to the content or to growth can therefore
 * call for an edit to that table.
 */
#include "game/Plants/PlantCardCollectionSO.h"
#include "game/ValueObjects/ValueObjectAssets.h"

#include "game/LSystem/IPlantSaveFile.h"
#include "game/LSystem/PlantSpeciesData.h"
#include "game/Plants/PlantCardConditionTracker.h"
#include "game/Plants/PlantCardTestSupport.h"
#include "game/Plants/PlantCardUnlockController.h"
#include "game/SaveSystem/Classic/ClassicTestSupport.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Random.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <sstream>

using namespace PlantCardTestSupport;
using Orvane::Tessary::SaveSystem::Classic::Testing::ScopedDataFolder;

// Species print by name in failure messages.
static void PrintTo(PlantType type, std::ostream* os) {
    *os << PlantTypes::Name(type);
}

namespace {

TEST(PlantCardContent, EveryShippedCardLoadsOnePerSpeciesInSpeciesOrder) {
    const auto collection = PlantCardCollectionSO::Load();
    ASSERT_EQ(collection.allPlantCards.size(), PlantTypes::All.size());
    for (size_t i = 0; i < collection.allPlantCards.size(); ++i) {
        const PlantCardSO& card = *collection.allPlantCards[i];
        SCOPED_TRACE(card.cardName);
        // The ID is tied to the place in the list, and the species to the order of
        // PlantTypes::All, so a card inserted in the middle shifts the expected IDs after it.
        EXPECT_EQ(card.ID, static_cast<int>(i));
        EXPECT_EQ(card.typeOfPlant, PlantTypes::All[i]);
        EXPECT_FALSE(card.cardName.empty() || card.plantDescription.empty() || card.plantDefaultName.empty());
        EXPECT_TRUE(card.HasValidAssetReferences());
        EXPECT_GE(card.NPCDialogueData.DialogueTexts.size(), 2u);
        ASSERT_EQ(card.plantCardStageData.size(), 5u) << "the developer reset names the fifth stage";
        const PlantSpecies species = PlantSpeciesData::Load(card.typeOfPlant);
        ASSERT_TRUE(card.plantConfig && card.plantGenerationRules);
        EXPECT_EQ(card.plantConfig->TotalNumberOfVines, species.Config->TotalNumberOfVines);
        EXPECT_EQ(card.plantConfig->rareSkins, species.Config->rareSkins);
        EXPECT_EQ(card.plantGenerationRules->Rules.size(), species.Rules->Rules.size());
        int gifts = 0;
        for (const auto& stage : card.plantCardStageData) {
            gifts += stage.specialGift;
            EXPECT_FALSE(stage.lockedDescription.empty() || stage.unlockedDescription.empty() ||
                         stage.stageReward.empty());
            EXPECT_GT(stage.currentCondition, 0);
            // A threshold above the number of rare skins could not be reached: with three skins
            // there is no fourth to find.
            if (stage.conditionType == Kind::TotalNumberOfRareLeaveTypes) {
                EXPECT_LE(stage.currentCondition, static_cast<int>(card.plantConfig->rareSkins.size()));
            }
        }
        EXPECT_LE(gifts, 1);
    }
}

// Content that the loader refuses, and what its message names.
struct RefusalRow {
    // Becomes the last part of the test's name, so it must be unique and free of spaces and
    // punctuation.
    std::string name;
    // Receives the "allPlantCards" list, not the whole document, and edits it in place.
    std::function<void(nlohmann::json&)> breakIt;
    std::string named;
};
void PrintTo(const RefusalRow& row, std::ostream* os) {
    *os << row.name;
}

class ContentRefusals : public ::testing::TestWithParam<RefusalRow> {};

// Starts from the shipped file, so that the one change is what gets refused. FromJson is given the
// real folder because it opens the species files there.
TEST_P(ContentRefusals, NameTheCardAndStage) {
    auto text = Platform::Files::ReadAllText(PlantCardCollectionSO::DefaultFolder() /
                                             PlantCardCollectionSO::FileName);
    ASSERT_TRUE(text);
    auto json = nlohmann::json::parse(*text);
    GetParam().breakIt(json["allPlantCards"]);
    try {
        PlantCardCollectionSO::FromJson(json, PlantCardCollectionSO::DefaultFolder());
        ADD_FAILURE() << "accepted";
    } catch (const PlantCardContentError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().named), std::string::npos) << e.what();
    }
}

// Rows whose text holds "(ID n)" are refused by Check, once the cards are built; those without it
// fail earlier, while FromJson still reads the card. In the first row card 1 already holds
// Calathea, so the clash is reported at card 2.
INSTANTIATE_TEST_SUITE_P(
    PlantCardContent, ContentRefusals,
    ::testing::Values(
        RefusalRow{"TwoCardsOfOneSpecies", [](nlohmann::json& c) { c[2]["typeOfPlant"] = "Calathea"; },
                   R"(card "Dragontail" (ID 2) is a second card of Calathea)"},
        RefusalRow{"ARepeatedId", [](nlohmann::json& c) { c[4]["ID"] = 1; },
                   R"(card "Pilea" (ID 1) repeats an ID)"},
        RefusalRow{"AStageNumberThatIsNotItsPosition",
                   [](nlohmann::json& c) { c[3]["plantCardStageData"][2]["stageNumber"] = 3; },
                   R"(card "Pink Princess" (ID 3) stage 2 has stage number 3)"},
        RefusalRow{"AKindWithoutAMeasure",
                   [](nlohmann::json& c) {
                       c[0]["plantCardStageData"][4]["conditionType"] = "TotalNumberOfGrownPersonalities";
                   },
                   R"(card "Monstera" (ID 0) stage 4 has the kind TotalNumberOfGrownPersonalities)"},
        RefusalRow{"ASpeciesFileOutsideThePlantFolder",
                   [](nlohmann::json& c) { c[1]["plantConfig"] = "../catalogue.json"; },
                   R"(card "Calathea": the species file "../catalogue.json")"},
        RefusalRow{"AChoicePointPastTheDialoguesTexts",
                   [](nlohmann::json& c) {
                       // Three texts have the indexes 0 to 2, so a branch at 9 points past the
                       // end.
                       c[0]["NPCDialogueData"]["DialogueTexts"] = {"a", "b", "c"};
                       c[0]["NPCDialogueData"]["Branch"] = {
                           {{"DialogueIndex", 9},
                            {"BranchData", {{{"QuestionText", "Q"}, {"AnswerText", "A"}}}}}};
                   },
                   R"(PlantCards.json, card "Monstera": NPCDialogueData: Branch 0: DialogueIndex)"}),
    [](const auto& info) { return info.param.name; });

// Accepts the plant's saves without writing a file.
class CountingSaveFile final : public IPlantSaveFile {
public:
    void SaveLSystemPlant(const LSystemPlant&) override { ++saves; }
    int saves = 0;
};

// The README's table of the watering at which each stage unlocks in the seeded growth; -1 for "–".
std::map<PlantType, std::vector<int>> ReadmeStageTable() {
    // A README that cannot be read gives an empty table, which then fails the comparison in the
    // test.
    auto text = Platform::Files::ReadAllText(PlantCardCollectionSO::DefaultFolder() / "README.md");
    std::map<PlantType, std::vector<int>> table;
    if (!text)
        return table;
    std::istringstream lines(*text);
    std::string line;
    bool inTable = false;
    while (std::getline(lines, line)) {
        // A "## " heading switches the table on or off; a "### " one does not match, so a
        // subsection stays within its parent.
        if (line.rfind("## ", 0) == 0)
            inTable = line.find("Card stages") != std::string::npos;
        if (!inTable || line.rfind("| `", 0) != 0)
            continue;
        std::vector<std::string> cells;
        // Dropping the leading bar keeps the first cell from being empty. The row "| `Monstera` |
        // 3 | – |" splits into Monstera, 3 and –, which gives {3, -1} for that species.
        std::istringstream row(line.substr(1));
        std::string cell;
        while (std::getline(row, cell, '|')) {
            cell.erase(0, cell.find_first_not_of(" `"));
            cell.erase(cell.find_last_not_of(" `") + 1);
            cells.push_back(cell);
        }
        auto type = PlantTypes::FromName(cells.at(0));
        if (!type)
            continue;
        for (size_t i = 1; i < cells.size(); ++i)
            table[*type].push_back(cells[i] == "–" ? -1 : std::stoi(cells[i]));
    }
    return table;
}

TEST(PlantCardContent, ASeededGrowthToFullyGrownUnlocksTheStagesAtTheWateringsTheReadmeStates) {
    ScopedDataFolder folder;
    // The species' authored rare leaves, whatever a room of an earlier test in this process set.
    Orvane::Tessary::ValueObjects::ResetSharedValueObjects();
    auto collection = std::make_shared<const PlantCardCollectionSO>(PlantCardCollectionSO::Load());
    std::map<PlantType, std::vector<int>> actual;
    for (const auto& data : collection->allPlantCards) {
        const PlantType type = data->typeOfPlant;
        SCOPED_TRACE(PlantTypes::Name(type));
        // A seed per species keeps a growth independent of how many random numbers the species
        // before it used up.
        Platform::Core::Random::InitState(2300 + static_cast<uint64_t>(type));
        Host host;
        host.state.PlantUnlockdAndClaimIDs = std::vector{Record(data->ID)};
        auto repository = std::make_shared<PlantCardRepository>(collection);
        repository->SetUnlockedCards(host.state.PlantUnlockdAndClaimIDs);
        auto tracker = std::make_shared<PlantCardConditionTracker>();
        auto controller = std::make_shared<PlantCardUnlockController>(repository, tracker, host, nullptr);
        LSystemPlant plant(
            type, data->plantConfig, data->plantGenerationRules, std::nullopt, nullptr,
            {std::make_shared<Platform::Core::ManualClock>(), std::make_shared<CountingSaveFile>()});
        plant.AddNewGrowthObserver(controller);
        auto card = repository->FindCardByID(data->ID);
        std::vector<int> unlockedAt(card->GetAllStages().size(), -1);
        // The limit of 40 ends the loop for a plant that does not finish, and the FullyGrown
        // assertion below then fails.
        for (int watering = 1; !plant.FullyGrown && watering <= 40; ++watering) {
            // Nothing here advances the manual clock, so thirst is set by hand before each
            // watering.
            plant.Status = PlantStatus::Thirsty;
            ASSERT_TRUE(plant.GrowPlant());
            // Records the first watering after which a stage stands unlocked: one that opens at
            // the fourth gets 4, and the test for a negative value keeps that 4 through later
            // waterings.
            for (size_t s = 0; s < unlockedAt.size(); ++s)
                if (unlockedAt[s] < 0 &&
                    card->GetAllStages()[s].GetCardStageType() == CardStageType::UnlockedButUnclaimed)
                    unlockedAt[s] = watering;
        }
        ASSERT_TRUE(plant.FullyGrown);
        // Rare-leaf stages are exempt because their measure spans several plants, so a single
        // growth need not reach it; such a stage may stay at -1.
        for (const auto& stage : card->GetAllStages())
            if (stage.GetUnlockConditionType() != Kind::TotalNumberOfRareLeaveTypes) {
                EXPECT_EQ(stage.GetCardStageType(), CardStageType::UnlockedButUnclaimed)
                    << stage.GetLockedDescription();
            }
        actual[type] = unlockedAt;
    }
    // Laid out as README rows, so the failure text can be pasted into the file after an intended
    // change.
    std::ostringstream table;
    for (const auto& [type, stages] : actual) {
        table << "| `" << PlantTypes::Name(type) << "` |";
        for (int at : stages)
            table << ' ' << (at < 0 ? "–" : std::to_string(at)) << " |";
        table << '\n';
    }
    EXPECT_EQ(ReadmeStageTable(), actual) << "assets/plants/README.md should read:\n" << table.str();
}

} // namespace
