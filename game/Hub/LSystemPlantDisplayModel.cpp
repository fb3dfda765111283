#include "game/Hub/LSystemPlantDisplayModel.h"

#include "game/Hub/IPlantCardRepository.h"
#include "game/Hub/UIManagementModel.h"
#include "game/LSystem/ClassicPlantSaveFile.h"
#include "game/LSystem/IPlantSaveFile.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/Util/Log.h"
#include "platform/Files/Files.h"

#include <algorithm>

LSystemPlantDisplayModel::LSystemPlantDisplayModel(IPlantCardRepository* repository,
                                                   IPlantGameManager* gameManager, UIManagementModel* uiModel,
                                                   LSystemPlant::Services services)
    : gameManager_(gameManager), uiModel_(uiModel), services_(std::move(services)) {
    if (!services_.saveFile)
        services_.saveFile = std::make_shared<ClassicPlantSaveFile>();
    std::unique_ptr<LSystemPlant> stored;
    try {
        stored = ClassicPlantSaveFile::LoadLSystemPlant();
    } catch (const std::exception& e) {
        SaveAndLoadData::LogLoadingError("Plant save file loading error: ", e);
        SaveAndLoadData::ReportDamagedFile(SaveAndLoadData::PlantFileName);
    }
    auto cardOf = [repository](PlantType type) {
        std::shared_ptr<IPlantCard> card = repository ? repository->GetCardByPlantType(type) : nullptr;
        if (!card && repository) {
            // Drawn and grown with Monstera's card rather than with none at all.
            Log::Error("No plant card for " + std::string(PlantTypes::Name(type)) + "; using Monstera's");
            card = repository->GetCardByPlantType(PlantType::Monstera);
        }
        if (!card)
            Log::Error("No plant card for " + std::string(PlantTypes::Name(type)));
        return card;
    };
    if (stored) {
        currentPlant_ = std::move(stored);
        currentPlant_->SetGameManager(gameManager_);
        if (auto card = cardOf(currentPlant_->TypeOfPlant))
            currentPlant_->SetPlantConfigAndRuleData(card->GetPlantConfiguration(),
                                                     card->GetPlantRulesForLSystem());
        currentPlant_->SetServices(services_);
    } else {
        auto card = cardOf(PlantType::Monstera);
        currentPlant_ = std::make_shared<LSystemPlant>(
            PlantType::Monstera, card ? card->GetPlantConfiguration() : nullptr,
            card ? card->GetPlantRulesForLSystem() : nullptr, std::nullopt, gameManager_, services_);
    }
    try {
        currentPlant_->CheckPlantStatus();
    } catch (const Platform::Files::FileError&) {
        // The disk refused the plant's save (already reported, the save error screen follows): the
        // plant stays in memory and the next save tries again.
    }
}

void LSystemPlantDisplayModel::ResetCurrentPlant(PlantType type, std::shared_ptr<const PlantConfig> config,
                                                 std::shared_ptr<const PlantRules> rules) {
    currentPlant_ = std::make_shared<LSystemPlant>(type, std::move(config), std::move(rules), std::nullopt,
                                                   gameManager_, services_);
    for (const auto& observer : growthObservers_)
        currentPlant_->AddNewGrowthObserver(observer);
    SavePlant();
}

void LSystemPlantDisplayModel::AddGrowthObservers(std::shared_ptr<IPlantGrowthObserver> observer) {
    if (!observer)
        return;
    growthObservers_.push_back(observer);
    currentPlant_->AddNewGrowthObserver(std::move(observer));
}

void LSystemPlantDisplayModel::RemoveGrowthObservers(const std::shared_ptr<IPlantGrowthObserver>& observer) {
    auto it = std::find(growthObservers_.begin(), growthObservers_.end(), observer);
    if (it != growthObservers_.end())
        growthObservers_.erase(it);
    currentPlant_->RemoveGrowthObserver(observer);
}

bool LSystemPlantDisplayModel::GrowPlant() {
    return currentPlant_->GrowPlant();
}

void LSystemPlantDisplayModel::SavePlant() {
    services_.saveFile->SaveLSystemPlant(*currentPlant_);
}

void LSystemPlantDisplayModel::SetPotID(int potID) {
    if (!uiModel_) {
        Log::Error("No state aggregate to equip pot " + std::to_string(potID));
        return;
    }
    uiModel_->EquipPot(potID, "", true);
}
