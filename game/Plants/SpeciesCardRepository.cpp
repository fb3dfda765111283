/*
 * Builds a species' card from its data on the first request and hands out that same card
 * afterwards. GetCardByPlantType looks in the cache first, then loads from the folder chosen at
 * construction. Unlocked stages are kept in a set of their own and do not change the cards.
 */
#include "game/Plants/SpeciesCardRepository.h"

#include "game/LSystem/PlantSpeciesData.h"
#include "game/Util/Log.h"

namespace {

class SpeciesCard final : public IPlantCard {
public:
    explicit SpeciesCard(PlantSpecies species) : species_(std::move(species)) {}
    std::shared_ptr<const PlantConfig> GetPlantConfiguration() const override { return species_.Config; }
    std::shared_ptr<const PlantRules> GetPlantRulesForLSystem() const override { return species_.Rules; }

private:
    PlantSpecies species_;
};

} // namespace

SpeciesCardRepository::SpeciesCardRepository(std::filesystem::path assetsFolder)
    : folder_(assetsFolder.empty() ? PlantSpeciesData::DefaultAssetsFolder() : std::move(assetsFolder)) {}

void SpeciesCardRepository::SetUnlockedCards(
    const std::optional<std::vector<PlantCardUnlockSave>>& unlocked) {
    unlocked_ = unlocked.value_or(std::vector<PlantCardUnlockSave>{});
}

std::shared_ptr<IPlantCard> SpeciesCardRepository::GetCardByPlantType(PlantType type) {
    if (auto it = cards_.find(type); it != cards_.end())
        return it->second;
    // A failed load throws and ends as a logged null. Nothing is cached on that path, so the next
    // request for the type tries again.
    try {
        auto card = std::make_shared<SpeciesCard>(PlantSpeciesData::Load(type, folder_));
        cards_.emplace(type, card);
        return card;
    } catch (const std::exception& e) {
        Log::Error(std::string("No plant card for ") + std::string(PlantTypes::Name(type)) + ": " + e.what());
        return nullptr;
    }
}

void SpeciesCardRepository::MarkStageUnlocked(PlantType type, int stage) {
    // Unlocking the same type and stage twice leaves one entry.
    unlockedStages_.emplace(type, stage);
}

bool SpeciesCardRepository::IsStageUnlocked(PlantType type, int stage) const {
    return unlockedStages_.count({type, stage}) > 0;
}
