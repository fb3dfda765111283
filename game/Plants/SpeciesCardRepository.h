#pragma once
// SpeciesCardRepository: the card repository's stand-in until the plant cards land. Each species has
// one card whose configuration and rules are its data in assets/plants/; cards have no stages yet, so
// an unlocked stage is only remembered.

#include "game/Hub/IPlantCardRepository.h"

#include <filesystem>
#include <map>
#include <set>
#include <utility>

class SpeciesCardRepository final : public IPlantCardRepository {
public:
    // The shipped species data by default.
    explicit SpeciesCardRepository(std::filesystem::path assetsFolder = {});

    void SetUnlockedCards(std::optional<std::vector<PlantCardUnlockSave>>& unlocked) override;
    // Null (logged) when the species data cannot be read.
    std::shared_ptr<IPlantCard> GetCardByPlantType(PlantType type) override;
    void MarkStageUnlocked(PlantType type, int stage) override;

    bool IsStageUnlocked(PlantType type, int stage) const;
    const std::vector<PlantCardUnlockSave>& UnlockedCards() const { return unlocked_; }

private:
    std::filesystem::path folder_;
    std::map<PlantType, std::shared_ptr<IPlantCard>> cards_;
    std::set<std::pair<PlantType, int>> unlockedStages_;
    std::vector<PlantCardUnlockSave> unlocked_;
};
