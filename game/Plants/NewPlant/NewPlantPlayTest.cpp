#include "game/Bootstrap/GameManager.h"
#include "game/Bootstrap/StartUp.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/LSystem/ClassicPlantSaveFile.h"
#include "game/Plants/LSystemPlantCollection.h"
#include "game/Plants/NewPlant/IPlantPotReturn.h"
#include "game/Plants/NewPlant/PlantSelectionUIManager.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/UI/SceneCanvases.h"
#include "platform/Assets/Loader.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"
#include "platform/Yarn/DialogueRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;

// What the close-up would have done before the selection: the plant is fully grown and carried off
// (the pending mark), and Calathea is unlocked.
class NewPlantPlaySetUp final : public Platform::Engine::Component {
public:
    void InjectDependencies(std::shared_ptr<Platform::DI::Container> container) {
        gameManager_ = container->TryResolve<GameManager>();
    }

protected:
    void Start() override {
        ASSERT_TRUE(gameManager_ && gameManager_->GameStateData && gameManager_->CurrentPlant);
        GameStateNew& state = *gameManager_->GameStateData;
        if (!state.PlantUnlockdAndClaimIDs)
            state.PlantUnlockdAndClaimIDs.emplace();
        PlantCardUnlockSave calathea;
        calathea.PlantID = 1;
        state.PlantUnlockdAndClaimIDs->push_back(calathea);
        state.Save();
        gameManager_->plantCardRepository->SetUnlockedCards(state.PlantUnlockdAndClaimIDs);
        gameManager_->CurrentPlant->FullyGrown = true;
        gameManager_->CurrentPlant->Name = "Fernanda";
        gameManager_->SaveCurrentPlant();
        PlantSelectionUIManager::CurrentPlantToGreenHousePending = true;
    }

private:
    std::shared_ptr<GameManager> gameManager_;
};

void BuildStandIn(Platform::Engine::Scene& scene, const char* name, const char* title, bool setUp) {
    scene.CreateGameObject("SceneContext").AddComponent<Platform::Engine::SceneContext>();
    auto canvases = Orvane::Tessary::UI::AddSceneCanvases(scene);
    auto& label = canvases.sceneRoot->GetGameObject().CreateChild(name);
    label.AddComponent<Platform::Engine::UI::RectTransform>().SetSizeDelta({900, 200});
    label.AddComponent<Platform::Engine::UI::Text>().SetText(title);
    if (setUp)
        scene.CreateGameObject("SetUp").AddComponent<NewPlantPlaySetUp>();
}

// The shipped script through the program: Calathea is named and becomes the current plant, the grown
// Monstera is kept in slot 0 until the goodbye, after which the greenhouse file is empty.
TEST(NewPlantPlay, TheShippedScriptNamesANewPlantKeepsTheOldOneAndLetsItGo) {
    const auto dir = std::filesystem::temp_directory_path() / "tessary-play-new-plant";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto shipped = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "new-plant.play";
    auto text = Platform::Files::ReadAllText(shipped);
    ASSERT_TRUE(text) << shipped;
    Platform::Files::WriteAllText(dir / "new-plant.play", *text);
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();

    HeadlessOptions options;
    options.dataDir = dir / "data";
    options.play = dir / "new-plant.play";
    options.acceptPrivacy = true;
    options.registerScenes = [](Platform::Engine::Application& app) {
        app.Scenes().Register("NewPlantPlaySetUp", [](Platform::Engine::Scene& scene) {
            BuildStandIn(scene, "SetUpTitle", "Setting up", true);
        });
        app.Scenes().Register(PlantSelectionUIManager::CloseupScene, [](Platform::Engine::Scene& scene) {
            BuildStandIn(scene, "CloseUpTitle", "Close-up stand-in", false);
        });
    };
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str() << out.str();
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    PlantSelectionUIManager::CurrentPlantToGreenHousePending = false;

    SaveAndLoadData::SetDataFolderProvider([&] { return dir / "data"; });
    auto plant = ClassicPlantSaveFile::LoadLSystemPlant();
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(plant->Name, "<b>Cleo</b>");
    EXPECT_EQ(plant->TypeOfPlant, PlantType::Calathea);
    LSystemPlantCollection collection;
    collection.Load();
    EXPECT_TRUE(collection.Plants().empty()) << "the Monstera went through the goodbye";
    SaveAndLoadData::SetDataFolderProvider({});

    for (const char* picture : {"new-plant-selection.png", "new-plant-naming.png", "new-plant-welcome.png",
                                "new-plant-greenhouse.png", "new-plant-moved.png", "new-plant-goodbye.png"})
        EXPECT_TRUE(std::filesystem::exists(dir / picture)) << picture;
    if (!::testing::Test::HasFailure()) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}

} // namespace
