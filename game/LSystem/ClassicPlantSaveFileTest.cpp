#include "game/LSystem/ClassicPlantSaveFile.h"

#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/LSystemPlantJson.h"
#include "game/LSystem/PlantSpeciesData.h"
#include "game/SaveSystem/Classic/ClassicTestSupport.h"
#include "platform/Core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Orvane::Tessary::SaveSystem::Classic::Testing::ScopedDataFolder;

std::unique_ptr<LSystemPlant> GrownMonstera(int generations) {
    const PlantSpecies species = PlantSpeciesData::Load(PlantType::Monstera);
    auto plant = std::make_unique<LSystemPlant>(
        PlantType::Monstera, species.Config, species.Rules, std::nullopt, nullptr,
        LSystemPlant::Services{std::make_shared<Platform::Core::ManualClock>(),
                               std::make_shared<ClassicPlantSaveFile>()});
    for (int i = 0; i < generations; ++i)
        plant->ForceGrowPlant();
    return plant;
}

TEST(ClassicPlantSaveFile, ThePlantFileRoundTripsWithItsSharedObjects) {
    ScopedDataFolder folder;
    Platform::Core::Random::InitState(21);
    auto plant = GrownMonstera(5);
    plant->Name = "Zoë \"the\" plant";
    folder.WriteClassic("NewPlantSave.dat", "{}");

    ClassicPlantSaveFile file;
    file.SaveLSystemPlant(*plant);
    EXPECT_TRUE(folder.Has("PlantSave.dat"));
    EXPECT_FALSE(folder.Has("NewPlantSave.dat"));
    const std::string text = folder.ReadClassic("PlantSave.dat");
    EXPECT_EQ(std::count(text.begin(), text.end(), ' '), 2); // compact: the name's two spaces only
    EXPECT_NE(text.find("Zo\\u00eb"), std::string::npos);
    EXPECT_NE(text.find("\"$ref\""), std::string::npos);

    const auto loaded = ClassicPlantSaveFile::LoadLSystemPlant();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Name, plant->Name);
    EXPECT_EQ(LSystemPlantJson::ToJson(*loaded), LSystemPlantJson::ToJson(*plant));
    for (size_t i = 0; i < loaded->CurrentLSystemString.size(); ++i) {
        const auto& component = loaded->CurrentLSystemString[i]->AssociatedComponent();
        if (!component)
            continue;
        const bool listed = std::find(loaded->PlantComponents.begin(), loaded->PlantComponents.end(),
                                      component) != loaded->PlantComponents.end();
        EXPECT_TRUE(listed) << i;
    }
}

TEST(ClassicPlantSaveFile, ReadingFollowsTheOlderFileAndTheDefaultPot) {
    ScopedDataFolder folder;
    EXPECT_EQ(ClassicPlantSaveFile::LoadLSystemPlant(), nullptr);

    folder.WriteClassic("PlantSave.dat", R"({"Name":"New","EquippedPotID":4})");
    EXPECT_EQ(ClassicPlantSaveFile::LoadLSystemPlant()->Name, "New");
    folder.WriteClassic("NewPlantSave.dat", R"({"Name":"Older","EquippedPotID":0})");
    const auto older = ClassicPlantSaveFile::LoadLSystemPlant();
    EXPECT_EQ(older->Name, "Older");
    EXPECT_EQ(older->EquippedPotID, -1);

    folder.WriteCutClassic("NewPlantSave.dat", R"({"Name":"Cut"})");
    EXPECT_ANY_THROW(ClassicPlantSaveFile::LoadLSystemPlant());
}

TEST(ClassicPlantSaveFile, AWateredPlantWritesItselfThroughTheClassicFile) {
    ScopedDataFolder folder;
    const PlantSpecies species = PlantSpeciesData::Load(PlantType::Pilea);
    LSystemPlant plant(
        PlantType::Pilea, species.Config, species.Rules, std::nullopt, nullptr,
        {std::make_shared<Platform::Core::ManualClock>(), std::make_shared<ClassicPlantSaveFile>()});
    ASSERT_TRUE(plant.GrowPlant());
    const auto loaded = ClassicPlantSaveFile::LoadLSystemPlant();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->numberOfGrowthCount, 1);
    EXPECT_EQ(loaded->Status, PlantStatus::Content);
}

} // namespace
