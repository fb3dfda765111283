#pragma once
// The run-time cards, built from the content and owned by the card repository.
//   PlantCardStage   one stage's content and its state
//   PlantCard        one card: its content, its stages in order, and the just-unlocked mark
//   RecordsOfCard    the game state's stored records of one card

#include "game/Hub/IPlantCardRepository.h"
#include "game/Plants/PlantCardCollectionSO.h"

#include <memory>
#include <string>
#include <vector>

class GameStateNew;

class PlantCardStage {
public:
    explicit PlantCardStage(const PlantCardStageSO& data) : stageData(&data) {}

    int GetStageNumber() const { return stageData->stageNumber; }
    const std::string& GetLockedDescription() const { return stageData->lockedDescription; }
    const std::string& GetUnlockedDescription() const { return stageData->unlockedDescription; }
    PlantStageUnlockConditionType GetUnlockConditionType() const { return stageData->conditionType; }
    int GetUnlockConditionCriteria() const { return stageData->currentCondition; }
    const std::string& GetRewardData() const { return stageData->stageReward; }
    bool IsSpecialGift() const { return stageData->specialGift; }
    CardStageType GetCardStageType() const { return stageType; }
    void SetCardStageType(CardStageType type) { stageType = type; }

    const PlantCardStageSO* stageData; // owned by the card's content
    CardStageType stageType = CardStageType::Locked;
};

class PlantCard final : public IPlantCard {
public:
    // One stage per content stage, in order, all locked.
    explicit PlantCard(std::shared_ptr<const PlantCardSO> data);
    PlantCard(const PlantCard&) = delete;
    PlantCard& operator=(const PlantCard&) = delete;

    const PlantCardSO& Data() const { return *plantCardData; }
    int GetPlantID() const { return plantCardData->ID; }
    const std::string& GetPlantCardName() const { return plantCardData->cardName; }
    PlantType GetTypeOfPlantCard() const { return plantCardData->typeOfPlant; }
    const std::string& GetPlantDescription() const { return plantCardData->plantDescription; }
    const std::string& GetDefaultName() const { return plantCardData->plantDefaultName; }
    const std::string& GetPlantCardTemplate() const { return plantCardData->cardTemplate; }
    std::shared_ptr<const PlantConfig> GetPlantConfiguration() const override {
        return plantCardData->plantConfig;
    }
    std::shared_ptr<const PlantRules> GetPlantRulesForLSystem() const override {
        return plantCardData->plantGenerationRules;
    }
    const std::string& GetSeedpackSpriteReference() const { return plantCardData->SeedPackSpriteReference(); }
    const std::string& GetPlantUnlockSpriteReference() const {
        return plantCardData->UnlockSpriteReference();
    }
    const std::string& GetNPCDialogueTemplate() const { return plantCardData->NPCDialogueTemplate; }
    const NPCDialogueSO& GetNPCDialogueData() const { return plantCardData->NPCDialogueData; }
    bool CurrentlyObtainable() const { return plantCardData->CurrentlyObtainable(); }

    std::vector<PlantCardStage>& GetAllStages() { return cardStages; }
    const std::vector<PlantCardStage>& GetAllStages() const { return cardStages; }
    // Raises std::out_of_range for a number below 0 or not below the stage count.
    PlantCardStage& GetStageFromNumber(int stageNumber);
    std::vector<PlantCardStage*> GetStagesForType(CardStageType type);
    std::vector<int> GetUnlockedStageNumbers() const;
    void SetUnlockedStages(const std::vector<int>& numbers) {
        SetStageTypes(numbers, CardStageType::Unlocked);
    }
    void SetUnclaimedStages(const std::vector<int>& numbers) {
        SetStageTypes(numbers, CardStageType::UnlockedButUnclaimed);
    }
    void SetStageTypes(const std::vector<int>& numbers, CardStageType type);
    size_t CountStages(CardStageType type) const;

    bool JustUnlocked = false;

private:
    std::shared_ptr<const PlantCardSO> plantCardData;
    std::vector<PlantCardStage> cardStages;
};

// Every stored record of the card with that ID, in list order.
std::vector<PlantCardUnlockSave*> RecordsOfCard(GameStateNew& state, int cardID);
