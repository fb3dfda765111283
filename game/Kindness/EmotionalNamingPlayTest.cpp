#include "game/Bootstrap/GameManager.h"
#include "game/Bootstrap/StartUp.h"
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Plants/LoadKindnessSelectionScreen.h"
#include "game/Plants/PlantCloseUpUIManager.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/UI/SceneCanvases.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using namespace Orvane::Tessary;
using Platform::Engine::GameObject;
namespace EngineUI = Platform::Engine::UI;

// What the test reads after the run: the close-up as it opened last.
bool enrichedPouring = false;

// A stand-in close-up: the close-up component over the game manager's screen stack, a button that
// opens the kindness chooser as enriched water does, and a label that says when enriched pouring
// starts.
class CloseUpStandIn final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<PlantCloseUpUIManager> closeUp;
    Platform::Engine::Ref<EngineUI::Button> enrichedWater;
    Platform::Engine::Ref<EngineUI::Text> status;

    void InjectDependencies(std::shared_ptr<DependencyInjection::SceneObjectFactory> factory) {
        factory_ = std::move(factory);
    }
    void Awake() override {
        auto* manager = GameManager::instance.Get();
        closeUp->PreviousScreens =
            std::shared_ptr<PreviousScreenTracker>(std::shared_ptr<void>(), &manager->PreviousScreens);
        closeUp->UICanvas = &GetGameObject();
        closeUp->KindnessActivityScreenTemplate = KindnessSelectionScreenTemplate();
        tap_ = enrichedWater->OnClick.Add([this] { closeUp->DisplayKindnessActivityScreen(); });
        SetFrameCalls(Platform::Engine::FrameCall::Update);
    }
    void Update() override {
        if (closeUp && closeUp->IsEnrichedWater && status->GetText().empty()) {
            status->SetText("Enriched pouring");
            enrichedPouring = true;
        }
    }

private:
    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory_;
    Platform::Subscription tap_;
};

void BuildCloseUpStandIn(Platform::Engine::Scene& scene) {
    scene.CreateGameObject("SceneContext").AddComponent<Platform::Engine::SceneContext>();
    auto canvases = UI::AddSceneCanvases(scene);
    GameObject& root = canvases.sceneRoot->GetGameObject().CreateChild("CloseUpStandIn");
    root.AddComponent<EngineUI::RectTransform>().Stretch();
    root.AddComponent<EngineUI::Image>().SetColor({0.85f, 0.92f, 0.85f, 1});
    auto& standIn = root.AddComponent<CloseUpStandIn>();
    standIn.closeUp = &root.AddComponent<PlantCloseUpUIManager>();
    GameObject& button = root.CreateChild("EnrichedWaterButton");
    auto& rect = button.AddComponent<EngineUI::RectTransform>();
    rect.SetSizeDelta({600, 160});
    rect.SetAnchoredPosition({0, -600});
    button.AddComponent<EngineUI::Image>().SetColor({0.4f, 0.6f, 0.8f, 1});
    standIn.enrichedWater = &button.AddComponent<EngineUI::Button>();
    GameObject& label = root.CreateChild("Status");
    label.AddComponent<EngineUI::RectTransform>().SetSizeDelta({900, 200});
    auto& text = label.AddComponent<EngineUI::Text>();
    text.SetFontSize(70);
    text.SetColor({0.2f, 0.2f, 0.3f, 1});
    text.SetAlignment(EngineUI::Text::HorizontalAlignment::Center, EngineUI::Text::VerticalAlignment::Middle);
    standIn.status = &text;
}

class EmotionalNamingPlay : public Bootstrap::Testing::StartUpFolder {};

// Close-up, enriched water, the chooser, "EmotionalNaming", "Joy", "Happy", pour, start watering:
// back in the close-up's enriched pouring, and the jar on disk holds the word.
TEST_F(EmotionalNamingPlay, TheShippedScriptNamesAFeelingAndStartsEnrichedWatering) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    const auto script = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "emotional-naming.play";
    auto text = Platform::Files::ReadAllText(script);
    ASSERT_TRUE(text) << script;
    const auto copy = folder_ / "play" / "emotional-naming.play";
    std::filesystem::create_directories(copy.parent_path());
    Platform::Files::WriteAllText(copy, *text);
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();

    enrichedPouring = false;
    Bootstrap::HeadlessOptions options;
    options.dataDir = folder_;
    options.play = copy;
    options.registerScenes = [](Platform::Engine::Application& app) {
        app.Scenes().Register(PlantCloseUpUIManager::SceneName, &BuildCloseUpStandIn);
    };
    std::ostringstream out, err;
    ASSERT_EQ(Bootstrap::RunHeadless(options, out, err), 0) << err.str() << out.str();
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    EXPECT_TRUE(enrichedPouring);
    UseFolder();
    EXPECT_TRUE(SaveAndLoadData::LoadSandJarInfo(false).starts_with("Happy|"))
        << SaveAndLoadData::LoadSandJarInfo(false);
    for (const char* picture :
         {"naming-chooser.png", "naming-grid.png", "naming-bowl.png", "naming-start-watering.png"})
        EXPECT_TRUE(std::filesystem::exists(copy.parent_path() / picture)) << picture;
}

} // namespace
