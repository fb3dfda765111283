#include "game/Plants/LSystemFullyGrownPlantModel.h"

#include "game/LSystem/PlantDisplayTestSupport.h"
#include "game/LSystem/StraightBranch.h"

#include <gtest/gtest.h>

namespace {

class FullyGrownModel : public ::testing::Test {
protected:
    LSystemFullyGrownPlantModel Make(std::string id) {
        auto card = cards.GetCardByPlantType(PlantType::Pilea);
        return LSystemFullyGrownPlantModel(PlantType::Pilea, "Pip", card->GetPlantConfiguration(),
                                           card->GetPlantRulesForLSystem(), {branch}, 3, std::move(id),
                                           nullptr, nullptr, {clock, saves});
    }
    SpeciesCardRepository cards;
    std::shared_ptr<LSystemStraightBranch> branch = std::make_shared<LSystemStraightBranch>(1.0f, 0.0f);
    std::shared_ptr<Platform::Core::ManualClock> clock = std::make_shared<Platform::Core::ManualClock>();
    std::shared_ptr<PlantDisplayTestSupport::CountingSaveFile> saves =
        std::make_shared<PlantDisplayTestSupport::CountingSaveFile>();
};

TEST_F(FullyGrownModel, WrapsTheStoredPlantAndNeverWritesTheCurrentPlantsFile) {
    auto model = Make("stored-1");
    LSystemPlant& plant = *model.CurrentPlant();
    EXPECT_EQ(plant.TypeOfPlant, PlantType::Pilea);
    EXPECT_EQ(plant.Name, "Pip");
    EXPECT_EQ(plant.EquippedPotID, 3);
    ASSERT_EQ(plant.GetPlantComponents().size(), 1u);
    EXPECT_EQ(plant.GetPlantComponents()[0], branch);
    const int before = saves->saves;
    model.SavePlant();
    EXPECT_EQ(saves->saves, before);
}

TEST_F(FullyGrownModel, APotIsSetOnThePlantEvenWithoutAStoredID) {
    auto model = Make("");
    model.SetPotID(5);
    EXPECT_EQ(model.CurrentPlant()->EquippedPotID, 5);
}

} // namespace
