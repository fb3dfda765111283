#include "game/Plants/PlantCardUnlockController.h"

#include "game/Analytics/Events/Account.h"
#include "game/Analytics/IService.h"
#include "game/LSystem/HangingLeaf.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/StraightBranch.h"
#include "game/Plants/PlantCardConditionTracker.h"
#include "game/Plants/PlantCardRepository.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/Util/Log.h"
#include "game/Util/MetricsLog.h"
#include "platform/Core/Console.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <typeinfo>

using Kind = PlantStageUnlockConditionType;

namespace {

std::string SpeciesName(PlantType type) {
    return std::string(PlantTypes::Name(type));
}

// The parts of a stored rare-leaf text, compared as texts.
std::vector<std::string> SplitParts(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar - start));
        if (bar == std::string::npos)
            return parts;
        start = bar + 1;
    }
}

// A stored count; text that is not a decimal count reads as 0.
int StoredCount(const std::string& text, PlantType type) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) {
        Log::Error("The stored fully grown count of " + SpeciesName(type) + " is not a count: \"" + text +
                   "\"; it reads as 0");
        return 0;
    }
    return value;
}

} // namespace

PlantCardUnlockController::PlantCardUnlockController(
    std::shared_ptr<PlantCardRepository> repository, std::shared_ptr<PlantCardConditionTracker> tracker,
    IPlantCardHost& host, std::shared_ptr<Orvane::Tessary::Analytics::IService> analytics)
    : repository_(std::move(repository)), tracker_(std::move(tracker)), host_(host),
      analytics_(std::move(analytics)) {}

void PlantCardUnlockController::OnNotifyGrowth(LSystemPlant& plant) {
    try {
        auto card = repository_->FindCardByPlantType(plant.TypeOfPlant);
        Platform::Core::Console::Log("foundCard is: " +
                                     (card ? card->GetPlantCardName() : std::string("none")));
        if (!card || !repository_->HasPlantCardBeenUnlocked(card->GetPlantID())) {
            Log::Error("Did not find " + SpeciesName(plant.TypeOfPlant) +
                       " type of plant in unlocked plant cards");
            return;
        }
        GrowthMeasures measures;
        for (PlantCardStage* stage : card->GetStagesForType(CardStageType::Locked))
            if (TestConditionMetByPlant(plant, *stage, measures))
                UnlockStage(plant, card->GetPlantID(), *stage);
    } catch (const std::exception& e) {
        Log::Error(std::string("Plant card stages could not be tested after the growth: ") + e.what());
    } catch (...) {
        Log::Error("Plant card stages could not be tested after the growth");
    }
}

void PlantCardUnlockController::UnlockStage(const LSystemPlant& plant, int cardID, PlantCardStage& stage) {
    stage.SetCardStageType(CardStageType::UnlockedButUnclaimed);
    lastUnlockedStageText_ = stage.GetLockedDescription();
    const int number = stage.GetStageNumber();
    for (PlantCardUnlockSave* record : RecordsOfCard(host_.GameState(), cardID)) {
        auto& unclaimed = record->UnclaimedStageIDs;
        if (std::find(unclaimed.begin(), unclaimed.end(), number) == unclaimed.end())
            unclaimed.push_back(number);
    }
    unlockedStages_ = true;
    host_.SaveGameState();
    MetricsLog::Event("PlantCardStageUnlocked",
                      {{"PlantType", SpeciesName(plant.TypeOfPlant)},
                       {"PlantCardStage", stage.GetLockedDescription()},
                       {"TotalNumberOfFullyGrownPlants",
                        tracker_->GetConditionMet(plant.TypeOfPlant, Kind::TotalNumberOfFullyGrownPlants)}});
}

bool PlantCardUnlockController::TestConditionMetByPlant(const LSystemPlant& plant,
                                                        const PlantCardStage& stage) {
    GrowthMeasures measures;
    return TestConditionMetByPlant(plant, stage, measures);
}

bool PlantCardUnlockController::TestConditionMetByPlant(const LSystemPlant& plant,
                                                        const PlantCardStage& stage, GrowthMeasures& m) {
    if (!m.counted) {
        m.counted = true;
        for (int i = 0; i < plant.NumberOfPlantComponents(); ++i) {
            const IPlantComponent* component = plant.GetPlantComponent(i).get();
            if (!component)
                continue;
            // Exactly these two types: a kind derived from them counts nothing.
            if (typeid(*component) == typeid(LSystemStraightBranch)) {
                const auto& branch = static_cast<const LSystemStraightBranch&>(*component);
                m.rootVines += branch.StraightBranchType == TypeOfStraightBranch::RootVine;
                m.vines += branch.StraightBranchType == TypeOfStraightBranch::Vine;
            } else if (typeid(*component) == typeid(LSystemHangingLeaf)) {
                const auto& leaf = static_cast<const LSystemHangingLeaf&>(*component);
                ++m.leaves;
                if (leaf.RareLeafIndex >= 0)
                    m.rareLeafIndices.push_back(leaf.RareLeafIndex);
            }
        }
        Platform::Core::Console::Log(
            "number of leaves: " + std::to_string(m.leaves) + ", number of root vines: " +
            std::to_string(m.rootVines) + ", number of vines: " + std::to_string(m.vines) +
            ", number of rare leaves found: " + std::to_string(m.rareLeafIndices.size()));
    }
    const int threshold = stage.GetUnlockConditionCriteria();
    int value = 0;
    switch (stage.GetUnlockConditionType()) {
    case Kind::TotalNumberOfLeaves:
        value = m.leaves;
        break;
    case Kind::TotalNumberOfRootVines:
        value = m.rootVines;
        break;
    case Kind::TotalNumberOfVines:
        value = m.vines;
        break;
    case Kind::TotalNumberOfGrowths:
        value = plant.GetCurrentNumberOfGrowthCount();
        break;
    case Kind::TotalNumberOfRareLeaveTypes:
        value = CheckRareLeafCondition(plant, m.rareLeafIndices);
        break;
    case Kind::TotalNumberOfFullyGrownPlants:
        // Read, raised and written once per growth, whatever the number of stages of this kind.
        if (!m.fullyGrownPlants)
            m.fullyGrownPlants = CheckFullyGrownPlantCondition(plant);
        value = *m.fullyGrownPlants;
        if (plant.FullyGrown && threshold > 1 && !m.fullyGrownStored) {
            tracker_->UpdateConditionMet(plant.TypeOfPlant, Kind::TotalNumberOfFullyGrownPlants,
                                         std::to_string(value));
            m.fullyGrownStored = true;
        }
        break;
    default:
        return false;
    }
    return threshold > 0 && value >= threshold;
}

int PlantCardUnlockController::CheckRareLeafCondition(const LSystemPlant& plant,
                                                      const std::vector<int>& rareLeafIndices) {
    std::string stored = tracker_->GetConditionMet(plant.TypeOfPlant, Kind::TotalNumberOfRareLeaveTypes);
    std::vector<std::string> parts = stored.empty() ? std::vector<std::string>{} : SplitParts(stored);
    int value = static_cast<int>(parts.size());
    if (rareLeafIndices.empty())
        return value;
    std::vector<std::string> distinct;
    for (int index : rareLeafIndices) {
        std::string text = std::to_string(index);
        if (std::find(distinct.begin(), distinct.end(), text) == distinct.end())
            distinct.push_back(std::move(text));
    }
    if (stored.empty()) {
        std::string joined;
        for (const auto& text : distinct)
            joined += (joined.empty() ? "" : "|") + text;
        tracker_->UpdateConditionMet(plant.TypeOfPlant, Kind::TotalNumberOfRareLeaveTypes, joined);
        return static_cast<int>(distinct.size());
    }
    for (const auto& text : distinct) {
        if (std::find(parts.begin(), parts.end(), text) != parts.end())
            continue;
        ++value;
        parts.push_back(text);
        stored += "|" + text;
        tracker_->UpdateConditionMet(plant.TypeOfPlant, Kind::TotalNumberOfRareLeaveTypes, stored);
    }
    return value;
}

int PlantCardUnlockController::CheckFullyGrownPlantCondition(const LSystemPlant& plant) {
    if (!plant.FullyGrown)
        return 0;
    const std::string stored =
        tracker_->GetConditionMet(plant.TypeOfPlant, Kind::TotalNumberOfFullyGrownPlants);
    int count = stored.empty() ? 0 : StoredCount(stored, plant.TypeOfPlant);
    if (count < std::numeric_limits<int>::max())
        ++count;
    GameStateNew& state = host_.GameState();
    if (!state.GreenhouseUnlocked)
        state.SetGameStateValue("GreenhouseUnlocked", true);
    return count;
}

void PlantCardUnlockController::UnlockCardbyID(int cardID) {
    if (cardID <= 0 || !repository_->FindCardByID(cardID) || repository_->HasPlantCardBeenUnlocked(cardID))
        return;
    repository_->UnlockCard(cardID);
    GameStateNew& state = host_.GameState();
    if (!state.PlantUnlockdAndClaimIDs)
        state.PlantUnlockdAndClaimIDs.emplace();
    PlantCardUnlockSave record;
    record.PlantID = cardID;
    record.PlantCardJustUnlocked = true;
    state.PlantUnlockdAndClaimIDs->push_back(record);
    host_.SaveGameState();
    if (analytics_)
        analytics_->Record(Orvane::Tessary::Analytics::Events::Account::PlantCardUnlocked(cardID));
}

void PlantCardUnlockController::ResetCardUnlockByPlantType(PlantType type) {
    auto card = repository_->FindCardByPlantType(type);
    if (!card)
        return;
    card->JustUnlocked = false;
    for (PlantCardUnlockSave* record : RecordsOfCard(host_.GameState(), card->GetPlantID()))
        record->PlantCardJustUnlocked = false;
    host_.SaveGameState();
}

bool PlantCardUnlockController::HasNewUnlock() {
    return std::exchange(unlockedStages_, false);
}

bool PlantCardUnlockController::HasUnclaimedStagesOrUnlockedCards() {
    for (const auto& card : repository_->GetUnlockedCards())
        if (card->CountStages(CardStageType::UnlockedButUnclaimed) > 0)
            return true;
    return repository_->HasJustUnlockedCards();
}
