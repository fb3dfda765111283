#pragma once
// Helpers shared by the plant display tests: a display model holding one plant made from Monstera's
// card, with a save counter.

#include "game/Hub/LSystemPlantDisplayModel.h"
#include "game/LSystem/IPlantSaveFile.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/Plants/SpeciesCardRepository.h"
#include "platform/Core/Clock.h"

#include <memory>

namespace PlantDisplayTestSupport {

class CountingSaveFile final : public IPlantSaveFile {
public:
    void SaveLSystemPlant(const LSystemPlant&) override { ++saves; }
    int saves = 0;
};

class OnePlantModel final : public ILSystemPlantDisplayModel {
public:
    // A Monstera with no components, on the card's configuration unless another is given.
    explicit OnePlantModel(std::shared_ptr<const PlantConfig> config = nullptr) {
        SpeciesCardRepository cards;
        auto card = cards.GetCardByPlantType(PlantType::Monstera);
        plant_ = std::make_unique<LSystemPlant>(PlantType::Monstera,
                                                config ? config : card->GetPlantConfiguration(),
                                                card->GetPlantRulesForLSystem(), PlantComponentList{},
                                                nullptr, LSystemPlant::Services{clock, saveFile});
    }
    LSystemPlant* CurrentPlant() const override { return plant_.get(); }
    void SetPotID(int potID) override { plant_->EquippedPotID = potID; }
    void SavePlant() override { ++saves; }

    int saves = 0;
    std::shared_ptr<Platform::Core::ManualClock> clock = std::make_shared<Platform::Core::ManualClock>();
    std::shared_ptr<CountingSaveFile> saveFile = std::make_shared<CountingSaveFile>();

private:
    std::unique_ptr<LSystemPlant> plant_;
};

} // namespace PlantDisplayTestSupport
