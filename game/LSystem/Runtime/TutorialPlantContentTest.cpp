// The shipped tutorial plant ("tutorial_plant", assets/data/TutorialPlant.json): how it was made, and
// what the tutorial needs of it. Set TESSARY_WRITE_TUTORIAL_PLANT=1 to write the file again from the
// recipe (then check the new plant in the "RuntimePlantGallery" scene).

#include "game/LSystem/IPlantSaveFile.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/LSystemPlantJson.h"
#include "game/LSystem/Runtime/LoadPlantFromTextAssetReference.h"
#include "game/LSystem/Runtime/PlantOverview.h"
#include "game/LSystem/Runtime/RuntimePlantTestSupport.h"
#include "game/SaveSystem/Classic/ClassicJson.h"
#include "platform/Assets/Catalogue.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Random.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace Orvane::Tessary::Runtime::LSystem {
namespace {

// The recipe: a new Monstera grown this many generations from this seed, on this date.
constexpr int Generations = 4;
constexpr uint64_t Seed = 3131;

class NoFile final : public IPlantSaveFile {
public:
    void SaveLSystemPlant(const ::LSystemPlant&) override {}
};

std::unique_ptr<::LSystemPlant> MakeTutorialPlant() {
    const auto overview = PlantOverview::Shipped();
    Platform::Core::Random::InitState(Seed);
    auto clock = std::make_shared<Platform::Core::ManualClock>(
        Platform::Core::DateTime(2024, 3, 1, 9, 0, 0, 0, Platform::Core::DateTimeKind::Local));
    auto plant =
        std::make_unique<::LSystemPlant>(PlantType::Monstera, overview->GetPlantConfig(PlantType::Monstera),
                                         overview->GetPlantRules(PlantType::Monstera), std::nullopt, nullptr,
                                         ::LSystemPlant::Services{clock, std::make_shared<NoFile>()});
    for (int i = 0; i < Generations; ++i)
        plant->ForceGrowPlant();
    return plant;
}

TEST(TutorialPlantContent, TheShippedPlantIsTheSeededMonsteraAndItsNextGenerationAddsParts) {
    const auto made = MakeTutorialPlant();
    if (std::getenv("TESSARY_WRITE_TUTORIAL_PLANT")) {
        const auto catalogue =
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder());
        const auto* entry = catalogue.Find(RuntimePlantTestSupport::TutorialPlantKey);
        ASSERT_NE(entry, nullptr);
        std::ofstream(catalogue.PathOf(*entry), std::ios::binary)
            << SaveSystem::Classic::ClassicJson::Print(LSystemPlantJson::ToJson(*made));
    }
    const std::string text = RuntimePlantTestSupport::TutorialPlantText();
    ASSERT_FALSE(text.empty()) << "the catalogue lists the tutorial plant";
    const auto shipped =
        LoadPlantFromTextAssetReference::ReadPlant(text, std::make_shared<Platform::Core::ManualClock>());
    EXPECT_EQ(LSystemPlantJson::ToJson(*shipped), LSystemPlantJson::ToJson(*made))
        << "the file is the recipe's";
    EXPECT_EQ(shipped->TypeOfPlant, PlantType::Monstera);
    EXPECT_EQ(shipped->numberOfGrowthCount, Generations);
    EXPECT_FALSE(shipped->FullyGrown);

    const auto overview = PlantOverview::Shipped();
    shipped->SetPlantConfigAndRuleData(overview->GetPlantConfig(PlantType::Monstera),
                                       overview->GetPlantRules(PlantType::Monstera));
    // The tutorial grows it once or twice; each time shows more plant.
    for (int growth = 1; growth <= 2; ++growth) {
        const size_t before = shipped->GetPlantComponents().size();
        shipped->ForceGrowPlant();
        EXPECT_GT(shipped->GetPlantComponents().size(), before) << "growth " << growth;
    }
}

} // namespace
} // namespace Orvane::Tessary::Runtime::LSystem
