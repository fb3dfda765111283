#include "game/Hub/LSystemPlantDisplayModel.h"

#include "game/LSystem/ClassicPlantSaveFile.h"
#include "game/LSystem/IPlantGameManager.h"
#include "game/LSystem/IPlantSaveFile.h"
#include "game/Plants/SpeciesCardRepository.h"
#include "game/SaveSystem/Classic/ClassicTestSupport.h"
#include "platform/Core/Clock.h"

#include <gtest/gtest.h>

using Orvane::Tessary::SaveSystem::Classic::DamagedClassicFiles;
using Orvane::Tessary::SaveSystem::Classic::Testing::ScopedDataFolder;

namespace {

class CountingSaveFile final : public IPlantSaveFile {
public:
    void SaveLSystemPlant(const LSystemPlant& plant) override {
        ++saves;
        lastType = plant.TypeOfPlant;
    }
    int saves = 0;
    PlantType lastType = PlantType::Monstera;
};

class NoGameState final : public IPlantGameManager {
public:
    void SetGameStateValue(const std::string&, bool) override {}
};

class OrderObserver final : public IPlantGrowthObserver {
public:
    OrderObserver(std::vector<int>& log, int id) : log_(log), id_(id) {}
    void OnNotifyGrowth(LSystemPlant&) override { log_.push_back(id_); }

private:
    std::vector<int>& log_;
    int id_;
};

class DisplayModel : public ::testing::Test {
protected:
    LSystemPlant::Services Services() { return {clock_, saves_}; }

    ScopedDataFolder folder_;
    SpeciesCardRepository cards_;
    NoGameState gameState_;
    std::shared_ptr<Platform::Core::ManualClock> clock_ = std::make_shared<Platform::Core::ManualClock>();
    std::shared_ptr<CountingSaveFile> saves_ = std::make_shared<CountingSaveFile>();
    std::vector<int> notified_;
};

} // namespace

TEST_F(DisplayModel, WithoutASavedPlantThePlayerGetsAMonsteraThatCanGrow) {
    LSystemPlantDisplayModel model(&cards_, &gameState_, nullptr, Services());
    ASSERT_NE(model.CurrentPlant(), nullptr);
    EXPECT_EQ(model.CurrentPlant()->TypeOfPlant, PlantType::Monstera);
    EXPECT_NE(model.CurrentPlant()->PlantConfig(), nullptr) << "the Monstera card's configuration";
    EXPECT_TRUE(model.GrowPlant());
}

TEST_F(DisplayModel, ASavedPlantIsReadWithItsOwnSpeciesCard) {
    LSystemPlant stored(PlantType::Pilea, nullptr, nullptr, std::nullopt, nullptr, Services());
    stored.Name = "Pip";
    ClassicPlantSaveFile().SaveLSystemPlant(stored);
    LSystemPlantDisplayModel model(&cards_, &gameState_, nullptr, Services());
    EXPECT_EQ(model.CurrentPlant()->TypeOfPlant, PlantType::Pilea);
    EXPECT_EQ(model.CurrentPlant()->Name, "Pip");
    EXPECT_EQ(model.CurrentPlant()->PlantConfig(),
              cards_.GetCardByPlantType(PlantType::Pilea)->GetPlantConfiguration());
}

TEST_F(DisplayModel, ADamagedPlantFileIsReportedAndThePlayerGetsANewMonstera) {
    folder_.WriteClassic("PlantSave.dat", "{ not a plant");
    LSystemPlantDisplayModel model(&cards_, &gameState_, nullptr, Services());
    EXPECT_EQ(model.CurrentPlant()->TypeOfPlant, PlantType::Monstera);
    EXPECT_TRUE(DamagedClassicFiles::Contains("PlantSave.dat"));
    EXPECT_TRUE(DamagedClassicFiles::TakePendingAccountMark()) << "the account record takes the mark";
}

// Cards for every species but Pilea, as when a species' card is missing from the build.
class CardsWithoutPilea final : public IPlantCardRepository {
public:
    explicit CardsWithoutPilea(SpeciesCardRepository& all) : all_(all) {}
    void SetUnlockedCards(std::optional<std::vector<PlantCardUnlockSave>>& unlocked) override {
        all_.SetUnlockedCards(unlocked);
    }
    std::shared_ptr<IPlantCard> GetCardByPlantType(PlantType type) override {
        return type == PlantType::Pilea ? nullptr : all_.GetCardByPlantType(type);
    }
    void MarkStageUnlocked(PlantType type, int stage) override { all_.MarkStageUnlocked(type, stage); }

private:
    SpeciesCardRepository& all_;
};

TEST_F(DisplayModel, ASpeciesWithoutACardIsDrawnAndGrownWithMonsterasCard) {
    LSystemPlant stored(PlantType::Pilea, nullptr, nullptr, std::nullopt, nullptr, Services());
    stored.Status = PlantStatus::Thirsty;
    ClassicPlantSaveFile().SaveLSystemPlant(stored);
    CardsWithoutPilea cards(cards_);
    LSystemPlantDisplayModel model(&cards, &gameState_, nullptr, Services());
    EXPECT_EQ(model.CurrentPlant()->TypeOfPlant, PlantType::Pilea) << "the species stays the player's";
    EXPECT_EQ(model.CurrentPlant()->PlantConfig(),
              cards_.GetCardByPlantType(PlantType::Monstera)->GetPlantConfiguration());
    model.CurrentPlant()->Status = PlantStatus::Thirsty;
    EXPECT_TRUE(model.GrowPlant());
}

TEST_F(DisplayModel, GrowthObserversAreToldInTheOrderTheyWereAdded) {
    LSystemPlantDisplayModel model(&cards_, &gameState_, nullptr, Services());
    for (int id : {1, 2, 3})
        model.AddGrowthObservers(std::make_shared<OrderObserver>(notified_, id));
    model.AddGrowthObservers(nullptr);
    ASSERT_TRUE(model.GrowPlant());
    EXPECT_EQ(notified_, (std::vector<int>{1, 2, 3}));
}

TEST_F(DisplayModel, AResetPlantTakesEveryObserverInOrderAndIsSaved) {
    LSystemPlantDisplayModel model(&cards_, &gameState_, nullptr, Services());
    auto second = std::make_shared<OrderObserver>(notified_, 2);
    model.AddGrowthObservers(std::make_shared<OrderObserver>(notified_, 1));
    model.AddGrowthObservers(second);
    model.AddGrowthObservers(std::make_shared<OrderObserver>(notified_, 3));
    model.RemoveGrowthObservers(second);

    LSystemPlant* before = model.CurrentPlant();
    const int savesBefore = saves_->saves;
    auto card = cards_.GetCardByPlantType(PlantType::Calathea);
    model.ResetCurrentPlant(PlantType::Calathea, card->GetPlantConfiguration(),
                            card->GetPlantRulesForLSystem());
    EXPECT_NE(model.CurrentPlant(), before);
    EXPECT_EQ(model.CurrentPlant()->TypeOfPlant, PlantType::Calathea);
    EXPECT_EQ(saves_->saves, savesBefore + 1);
    EXPECT_EQ(saves_->lastType, PlantType::Calathea);

    ASSERT_TRUE(model.GrowPlant());
    EXPECT_EQ(notified_, (std::vector<int>{1, 3})) << "a removed observer is not replayed";
}
