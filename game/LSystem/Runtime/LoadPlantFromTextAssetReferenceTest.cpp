#include "game/LSystem/Runtime/LoadPlantFromTextAssetReference.h"

#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/Runtime/LSystemGrower.h"
#include "game/LSystem/Runtime/RuntimePlantTestSupport.h"
#include "game/SaveSystem/Classic/ClassicTestSupport.h"
#include "platform/Core/Console.h"
#include "platform/DI/Container.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <ostream>

namespace Orvane::Tessary::Runtime::LSystem {
namespace {

using Platform::Core::Console;
using RuntimePlantTestSupport::TutorialPlantKey;

// The scene's context binds the device clock and a loader whose loads wait for the test.
class PlantFromText : public RuntimePlantTestSupport::RuntimePlantScene {
protected:
    void SetUp() override {
        auto catalogue = Platform::Assets::Catalogue::FromJson(
            "/assets",
            nlohmann::json::parse(
                R"({"Assets":[{"Key":"tutorial_plant","File":"data/TutorialPlant.json","Kind":"Text"}]})"));
        Platform::Engine::SceneContext::ExtraBindingsInstallMethod = [this,
                                                                      catalogue](Platform::DI::Container& c) {
            loader = std::make_shared<Platform::Assets::Loader>(catalogue, held, &app_->Scheduler());
            c.Bind<Platform::Assets::Loader>().FromInstance(loader);
            if (bindClock)
                c.Bind<Platform::Core::IClock>().FromInstance(clock);
        };
        RuntimePlantScene::SetUp();
    }
    void TearDown() override {
        RuntimePlantScene::TearDown();
        Platform::Engine::SceneContext::ClearStaticHooks();
    }
    // The tutorial's way of putting a runtime plant on an object, on a fresh object of the scene.
    LSystemGrower& AddPlant(const std::string& key) {
        auto& object = app_->Scenes().ActiveScene()->CreateGameObject("Added");
        auto& grower = AddRuntimePlant(object, key,
                                       Object("Reference").GetComponent<Platform::Render::SpriteRenderer>());
        added = object.GetComponent<LSystemPlantDisplayer>();
        return grower;
    }
    // Lets the waiting load finish with the text, or fail.
    void Answer(const std::optional<std::string>& text) {
        if (text)
            ASSERT_TRUE(held->Finish(TutorialPlantKey, *text));
        else
            ASSERT_TRUE(held->Fail(TutorialPlantKey, "the disk is gone"));
        app_->Tick(RuntimePlantTestSupport::Frame);
    }

    bool bindClock = true;
    std::shared_ptr<Platform::Assets::HeldProvider> held = std::make_shared<Platform::Assets::HeldProvider>();
    std::shared_ptr<Platform::Assets::Loader> loader;
    LSystemPlantDisplayer* added = nullptr;
};

TEST_F(PlantFromText, TheTextAssetIsLoadedByItsKeyAndShownAsAMonstera) {
    AddPlant(TutorialPlantKey);
    app_->Tick(RuntimePlantTestSupport::Frame);
    EXPECT_EQ(held->Waiting(), (std::vector<std::string>{TutorialPlantKey}));
    Answer(RuntimePlantTestSupport::TutorialPlantText());
    auto* plant = added->LSystemPlant();
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(plant->TypeOfPlant, PlantType::Monstera);
    EXPECT_NE(plant->PlantConfig(), nullptr);
    EXPECT_FALSE(plant->GetPlantComponents().empty());
    size_t parts = 0;
    for (auto* child : added->GetTransform().Children()) {
        parts += !child->GetGameObject().IsDestroyPending();
        if (auto* line = child->GetGameObject().GetComponent<Platform::Render::LineRenderer>()) {
            EXPECT_EQ(line->SortingLayerName(), "Tutorial") << "sorted against the given reference";
        }
    }
    EXPECT_EQ(parts, plant->GetPlantComponents().size());
    EXPECT_TRUE(loader->UnreleasedKeys().empty()) << "the text is given back once read";
}

TEST_F(PlantFromText, TheTutorialPlantGrowsWithoutEverWritingAFile) {
    Orvane::Tessary::SaveSystem::Classic::Testing::ScopedDataFolder folder;
    auto& grower = AddPlant(TutorialPlantKey);
    app_->Tick(RuntimePlantTestSupport::Frame);
    Answer(RuntimePlantTestSupport::TutorialPlantText());
    ASSERT_NE(added->LSystemPlant(), nullptr);
    const int before = added->LSystemPlant()->numberOfGrowthCount;
    grower.Grow();
    Run(2.5);
    grower.Grow();
    Run(2.5);
    EXPECT_EQ(added->LSystemPlant()->numberOfGrowthCount, before + 2);
    EXPECT_FALSE(folder.Has("PlantSave.dat"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "nothing at all is written";
}

struct FailedLoadRow {
    const char* name;
    std::string key;                 // the asset asked for
    std::optional<std::string> text; // what the load gives; none: the load fails
    bool clock = true;
    bool shippedText = false; // the load gives the shipped tutorial plant
};

void PrintTo(const FailedLoadRow& row, std::ostream* out) {
    *out << row.name;
}

class PlantFromTextFails : public PlantFromText, public ::testing::WithParamInterface<FailedLoadRow> {
protected:
    void SetUp() override {
        bindClock = GetParam().clock;
        PlantFromText::SetUp();
    }
};

TEST_P(PlantFromTextFails, IsLoggedWithTheAssetAndLeavesNoPlant) {
    const auto& row = GetParam();
    Console::StartRecording();
    AddPlant(row.key);
    app_->Tick(RuntimePlantTestSupport::Frame);
    if (row.key == TutorialPlantKey)
        Answer(row.shippedText ? RuntimePlantTestSupport::TutorialPlantText() : row.text);
    else
        app_->Tick(RuntimePlantTestSupport::Frame);
    EXPECT_TRUE(Console::Contains("Couldn't correctly load file: " + row.key));
    Console::StopRecording();
    EXPECT_EQ(added->LSystemPlant(), nullptr);
    EXPECT_TRUE(added->GetTransform().Children().empty());
    EXPECT_TRUE(loader->UnreleasedKeys().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PlantFromTextFails,
    ::testing::Values(FailedLoadRow{"KeyNotInTheCatalogue", "Data/NoSuchPlant", std::nullopt},
                      FailedLoadRow{"LoadFails", TutorialPlantKey, std::nullopt},
                      FailedLoadRow{"TextIsNotJson", TutorialPlantKey, std::string(R"({"Name": )")},
                      FailedLoadRow{"JsonIsNoPlant", TutorialPlantKey, std::string("[1, 2]")},
                      FailedLoadRow{"NoDeviceClock", TutorialPlantKey, std::nullopt, false, true}),
    [](const ::testing::TestParamInfo<FailedLoadRow>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Orvane::Tessary::Runtime::LSystem
