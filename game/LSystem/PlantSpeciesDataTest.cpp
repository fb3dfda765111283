#include "game/LSystem/PlantSpeciesData.h"

#include "game/LSystem/LSystemRuleInterpreter.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(PlantSpeciesData, EveryShippedSpeciesLoadsWithUsableRules) {
    for (PlantType type : PlantTypes::All) {
        const PlantSpecies species = PlantSpeciesData::Load(type);
        ASSERT_NE(species.Config, nullptr);
        EXPECT_GE(species.Config->TotalNumberOfVines, 1) << PlantTypes::Name(type);
        EXPECT_FALSE(species.Config->defaultSkins.empty()) << PlantTypes::Name(type);
        EXPECT_FALSE(species.Config->skeletonData.empty()) << PlantTypes::Name(type);
        EXPECT_NO_THROW(LSystemRuleInterpreter::LoadRules(*species.Rules)) << PlantTypes::Name(type);
        for (const auto& rule : species.Rules->Rules) {
            if (!rule.RuleChances.empty()) {
                float sum = 0;
                for (float c : rule.RuleChances)
                    sum += c;
                EXPECT_NEAR(sum, 1.0f, 1e-5) << PlantTypes::Name(type) << " " << rule.RuleCharacter;
            }
        }
    }
}

TEST(PlantSpeciesData, MissingOrBrokenDataIsReported) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("tessary-plants-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "plants");
    EXPECT_THROW(PlantSpeciesData::Load(PlantType::Pilea, folder), std::runtime_error);
    Platform::Files::WriteAllText(PlantSpeciesData::PathFor(PlantType::Pilea, folder),
                                  "{\"PlantConfig\":{}}");
    EXPECT_THROW(PlantSpeciesData::Load(PlantType::Pilea, folder), std::runtime_error);
    Platform::Files::WriteAllText(PlantSpeciesData::PathFor(PlantType::Pilea, folder),
                                  R"({"PlantConfig":{"TotalNumberOfVines":2},"PlantRules":{"Rules":[
                                     {"RuleCharacter":"A0","RuleReplacementStrings":["V0"]}]}})");
    const PlantSpecies species = PlantSpeciesData::Load(PlantType::Pilea, folder);
    EXPECT_EQ(species.Config->TotalNumberOfVines, 2);
    ASSERT_EQ(species.Rules->Rules.size(), 1u);
    EXPECT_TRUE(species.Rules->Rules[0].RuleCondition.empty());
    std::filesystem::remove_all(folder);
}

} // namespace
