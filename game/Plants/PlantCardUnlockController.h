#pragma once
// PlantCardUnlockController: the first growth observer of the current plant. After each growth it
// tests the locked stages of the plant's card and turns the met ones unclaimed; it also unlocks whole
// cards by ID and clears a card's just-unlocked mark once the player has looked at it. Every change of
// the stored records ends with a save of the game state.

#include "game/Hub/IPlantCardRepository.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class LSystemPlant;
class PlantCardConditionTracker;
class PlantCardRepository;
class PlantCardStage;

namespace Orvane::Tessary::Analytics {
class IService;
}

class PlantCardUnlockController final : public IPlantCardUnlockController {
public:
    PlantCardUnlockController(std::shared_ptr<PlantCardRepository> repository,
                              std::shared_ptr<PlantCardConditionTracker> tracker, IPlantCardHost& host,
                              std::shared_ptr<Orvane::Tessary::Analytics::IService> analytics);

    // Runs inside the plant's watering, before the plant saves itself: any failure is logged and
    // stops only this observer.
    void OnNotifyGrowth(LSystemPlant& plantToSendEvent) override;
    // Nothing for an ID of 0 or less, an unknown ID or an unlocked card.
    void UnlockCardbyID(int cardID);
    void ResetCardUnlockByPlantType(PlantType type);
    bool HasNewUnlock() override;
    bool HasUnclaimedStagesOrUnlockedCards();
    const std::string& LastUnlockedStageText() const { return lastUnlockedStageText_; }

    // The measures one growth takes of the plant, each taken once however many stages read it.
    struct GrowthMeasures {
        bool counted = false;
        int leaves = 0, rootVines = 0, vines = 0;
        std::vector<int> rareLeafIndices; // repeats kept
        std::optional<int> fullyGrownPlants;
        bool fullyGrownStored = false;
    };
    bool TestConditionMetByPlant(const LSystemPlant& plant, const PlantCardStage& stage);
    bool TestConditionMetByPlant(const LSystemPlant& plant, const PlantCardStage& stage,
                                 GrowthMeasures& measures);
    // Distinct rare-leaf variants ever seen on plants of the species; stores the new ones.
    int CheckRareLeafCondition(const LSystemPlant& plant, const std::vector<int>& rareLeafIndices);
    // Fully grown plants of the species counting this one (0 when it is not fully grown); the first
    // one opens the greenhouse.
    int CheckFullyGrownPlantCondition(const LSystemPlant& plant);

private:
    void UnlockStage(const LSystemPlant& plant, int cardID, PlantCardStage& stage);

    std::shared_ptr<PlantCardRepository> repository_;
    std::shared_ptr<PlantCardConditionTracker> tracker_;
    IPlantCardHost& host_;
    std::shared_ptr<Orvane::Tessary::Analytics::IService> analytics_;
    std::string lastUnlockedStageText_;
    bool unlockedStages_ = false;
};
