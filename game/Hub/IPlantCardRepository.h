#pragma once
// What the game manager and the plant display need of the plant cards.
//   IPlantCard                 one card: its species' configuration and L-system rules
//   IPlantCardRepository       all cards and the unlocked ones
//   IPlantCardUnlockController unlocks card stages after growth (the first growth observer)
//   IPlantCardHost             the classic game state the card records live in, and its save

#include "game/LSystem/IPlantGrowthObserver.h"
#include "game/LSystem/PlantConfig.h"
#include "game/LSystem/PlantRules.h"
#include "game/LSystem/PlantType.h"
#include "game/SaveSystem/Classic/PlantCardUnlockSave.h"

#include <memory>
#include <optional>
#include <vector>

class IPlantCard {
public:
    virtual ~IPlantCard() = default;
    virtual std::shared_ptr<const PlantConfig> GetPlantConfiguration() const = 0;
    virtual std::shared_ptr<const PlantRules> GetPlantRulesForLSystem() const = 0;
};

class IPlantCardRepository {
public:
    virtual ~IPlantCardRepository() = default;
    // Rebuilds the unlocked cards from the game state's `PlantUnlockdAndClaimIDs`; records that cannot
    // apply (a repeated card, a stage the card lacks) leave the list, which the next save writes.
    virtual void SetUnlockedCards(std::optional<std::vector<PlantCardUnlockSave>>& unlocked) = 0;
    // The first card of that species; null when there is none or the cards are not built yet.
    virtual std::shared_ptr<IPlantCard> GetCardByPlantType(PlantType type) = 0;
    // Marks a stage of the species' card `Unlocked` in memory, for this run.
    virtual void MarkStageUnlocked(PlantType type, int stage) = 0;
};

class IPlantCardUnlockController : public IPlantGrowthObserver {
public:
    // Whether a stage was unlocked by growth since the last call; reading clears the mark.
    virtual bool HasNewUnlock() = 0;
};

class GameStateNew;

class IPlantCardHost {
public:
    virtual ~IPlantCardHost() = default;
    virtual GameStateNew& GameState() = 0;
    // Writes the whole game state ("GameStateNew.dat").
    virtual void SaveGameState() = 0;
};
