#pragma once
// The plant-card content, read from "assets/plants/PlantCards.json" and never written.
//   NPCDialogueSO           the lines a character says once a card is completed (game/ValueObjects)
//   PlantCardStageSO        one stage: goal text, species fact, condition kind and threshold, reward
//   PlantCardSO             one card of one species, with its growth settings and rules
//   PlantCardCollectionSO   every card, in the order of all card lists
//
// The file holds {"allPlantCards": [card, ...]}; a card names its species by `PlantType` name and takes
// `plantConfig` and `plantGenerationRules` from a species file in the same folder ("Monstera.json").
// A stage's reward is the key of its reward pack (game/RewardService/Packs); the character dialogue
// template is a template name.

#include "game/Dialogue/NPCDialogueSO.h"
#include "game/LSystem/PlantConfig.h"
#include "game/LSystem/PlantRules.h"
#include "game/LSystem/PlantType.h"
#include "game/Plants/PlantCardTypes.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct PlantCardStageSO {
    int stageNumber = 0;
    std::string lockedDescription;
    PlantStageUnlockConditionType conditionType = PlantStageUnlockConditionType::TotalNumberOfLeaves;
    int currentCondition = 0;
    std::string unlockedDescription;
    bool specialGift = false;
    std::string stageReward; // the reward pack's data asset key
};

struct PlantCardSO {
    int ID = 0;
    PlantType typeOfPlant = PlantType::Monstera;
    std::string cardName;
    std::string plantDescription;
    std::string plantDefaultName;
    std::string cardTemplate;
    std::vector<PlantCardStageSO> plantCardStageData;
    std::string seedPackSpriteReference;
    std::string unlockSpriteReference;
    std::shared_ptr<const PlantConfig> plantConfig;
    std::shared_ptr<const PlantRules> plantGenerationRules;
    std::string NPCDialogueTemplate;
    NPCDialogueSO NPCDialogueData;
    bool currentlyObtainable = false;

    const std::string& SeedPackSpriteReference() const { return seedPackSpriteReference; }
    const std::string& UnlockSpriteReference() const { return unlockSpriteReference; }
    bool CurrentlyObtainable() const { return currentlyObtainable; }
    // Both sprite references are assigned.
    bool HasValidAssetReferences() const;
};

// Content that breaks a rule the cards rely on; the message names the card and stage.
class PlantCardContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PlantCardCollectionSO {
    std::vector<std::shared_ptr<const PlantCardSO>> allPlantCards;

    static constexpr const char* FileName = "PlantCards.json";
    // "assets/plants".
    static std::filesystem::path DefaultFolder();
    // Reads the collection file of the folder and the species files it names. Raises
    // PlantCardContentError for content that breaks a rule (see Check) or cannot be read.
    static PlantCardCollectionSO Load(const std::filesystem::path& folder = DefaultFolder());
    static PlantCardCollectionSO FromJson(const nlohmann::json& json, const std::filesystem::path& folder);
    // Refuses two cards of one species, repeated IDs, a stage number that is not its position and a
    // stage kind that growth cannot measure.
    static void Check(const PlantCardCollectionSO& collection);
};
