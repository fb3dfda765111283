#include "game/Plants/PlantCard.h"

#include "game/SaveSystem/Classic/GameStateNew.h"

#include <algorithm>
#include <stdexcept>

PlantCard::PlantCard(std::shared_ptr<const PlantCardSO> data) : plantCardData(std::move(data)) {
    cardStages.reserve(plantCardData->plantCardStageData.size());
    for (const auto& stage : plantCardData->plantCardStageData)
        cardStages.emplace_back(stage);
}

PlantCardStage& PlantCard::GetStageFromNumber(int stageNumber) {
    if (stageNumber < 0 || static_cast<size_t>(stageNumber) >= cardStages.size())
        throw std::out_of_range(
            "stageNumber: The current stage number is either less than 0 or exceeding the "
            "maximum number of stages in this card: " +
            std::to_string(cardStages.size()));
    return cardStages[static_cast<size_t>(stageNumber)];
}

std::vector<PlantCardStage*> PlantCard::GetStagesForType(CardStageType type) {
    std::vector<PlantCardStage*> stages;
    for (auto& stage : cardStages)
        if (stage.GetCardStageType() == type)
            stages.push_back(&stage);
    return stages;
}

std::vector<int> PlantCard::GetUnlockedStageNumbers() const {
    std::vector<int> numbers;
    for (const auto& stage : cardStages)
        if (stage.GetCardStageType() == CardStageType::Unlocked)
            numbers.push_back(stage.GetStageNumber());
    return numbers;
}

void PlantCard::SetStageTypes(const std::vector<int>& numbers, CardStageType type) {
    for (int number : numbers)
        GetStageFromNumber(number).SetCardStageType(type);
}

size_t PlantCard::CountStages(CardStageType type) const {
    return static_cast<size_t>(
        std::count_if(cardStages.begin(), cardStages.end(),
                      [type](const PlantCardStage& s) { return s.GetCardStageType() == type; }));
}

std::vector<PlantCardUnlockSave*> RecordsOfCard(GameStateNew& state, int cardID) {
    std::vector<PlantCardUnlockSave*> records;
    if (state.PlantUnlockdAndClaimIDs)
        for (auto& record : *state.PlantUnlockdAndClaimIDs)
            if (record.PlantID == cardID)
                records.push_back(&record);
    return records;
}
