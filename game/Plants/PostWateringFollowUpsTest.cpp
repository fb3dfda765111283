/*
 * Runs the plant close-up in a small scene and checks what follows a watering: which results
 * appear, in what order, and what is logged. Steps takes the place of the real popups and writes
 * down each call, while the card, letter and treat fakes hold flags a test sets before starting
 * the chain. RunChain then plays the player closing popups. What the close-up reads as its scene
 * loads, such as the previous screens, has to be in place before FollowUpScene::SetUp; flags and
 * plant state can be set afterwards.
 */
#include "game/Hub/GameManager.h"
#include "game/Hub/IDogTreat.h"
#include "game/Hub/IPlantCardRepository.h"
#include "game/Hub/PreviousScreenTracker.h"
#include "game/Item/NPCLetterUnlockController.h"
#include "game/LSystem/PlantDisplayTestSupport.h"
#include "game/Plants/FollowUpTestSupport.h"
#include "game/Plants/LSystemPlantDisplayManager.h"
#include "game/Plants/PlantCloseUpUIManager.h"
#include "game/Plants/WateringPanel.h"
#include "game/Util/MetricsLog.h"
#include "game/Util/RecordingMetricsSink.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneTestSupport.h"
#include "platform/Render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <ostream>

using Platform::Engine::GameObject;

namespace {

// Unlock flags that the growth set and that reading clears.
using Cards = FollowUpTestSupport::StageUnlocks;
using Letters = FollowUpTestSupport::LetterUnlocks;
using Treats = FollowUpTestSupport::TreatRewards;

// Only records. It never calls the close-up back, so after a popup step the chain waits until the
// test closes the popup itself.
class Steps final : public IPostWateringSteps {
public:
    void ShowStarPopup() override { shown.push_back("star"); }
    void ShowStoryPopup() override { shown.push_back("letter"); }
    void UpdateDogTreat(int amount) override { shown.push_back("treats " + std::to_string(amount)); }
    void PlantSelectionFlowStart() override { shown.push_back("new plant"); }
    std::vector<std::string> shown;
};

class FollowUpScene : public Platform::Engine::Testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        LoadScene(
            [this](Platform::Engine::Scene& scene) {
                scene.CreateGameObject("Context").AddComponent<Platform::Engine::SceneContext>();
                auto& plant = scene.CreateGameObject("Plant");
                auto& pot = plant.CreateChild("Pot");
                pot.CreateChild("Parts");
                display = &plant.AddComponent<LSystemPlantDisplayManager>();
                display->Pot = &pot.AddComponent<Platform::Render::SpriteRenderer>();
                // The fixture's own model backs the display, so a change to model.CurrentPlant()
                // is seen by the close-up.
                display->SetModel(&model);
                closeUp = &scene.CreateGameObject("CloseUp").AddComponent<PlantCloseUpUIManager>();
                closeUp->PlantDisplay = display;
                closeUp->CardUnlocks = cards;
                closeUp->LetterUnlocks = letters;
                closeUp->TreatRewards = treats;
                closeUp->FollowUps = steps;
                closeUp->PreviousScreens = screens;
                closeUp->UICanvas = &scene.CreateGameObject("Canvas");
                // Building the chooser only counts, which lets a test ask whether it opened
                // without making a screen.
                closeUp->KindnessActivityScreenTemplate =
                    Platform::Engine::Template("Chooser", [this](GameObject&) { ++choosersOpened; });
            },
            1.0 / 60);
    }
    // The chain as the player sees it: each popup closes before the next step.
    void RunChain() {
        // Starts the chain, then closes popups while the newest entry is one. In the "Everything"
        // row the start shows the star, the first closing the letter, and the second both the
        // treats and the new plant, where the loop breaks. In "LetterOnly" the newest entry stays
        // "letter", so all five closings run and must add nothing; the limit of five keeps that
        // case from looping forever.
        closeUp->TriggerUnlockIfAvailable();
        for (int closes = 0; closes < 5 && !steps->shown.empty(); ++closes) {
            const std::string& last = steps->shown.back();
            if (last != "star" && last != "letter")
                break;
            closeUp->CloseAndTriggerNextUnlock();
        }
    }

    PlantDisplayTestSupport::OnePlantModel model;
    LSystemPlantDisplayManager* display = nullptr;
    PlantCloseUpUIManager* closeUp = nullptr;
    std::shared_ptr<Cards> cards = std::make_shared<Cards>();
    std::shared_ptr<Letters> letters = std::make_shared<Letters>();
    std::shared_ptr<Treats> treats = std::make_shared<Treats>();
    std::shared_ptr<Steps> steps = std::make_shared<Steps>();
    std::shared_ptr<PreviousScreenTracker> screens = std::make_shared<PreviousScreenTracker>();
    int choosersOpened = 0;
};

// Opened after the breathing activity: the tracker says where the player came from.
class CloseUpAfterBreathing : public FollowUpScene {
protected:
    void SetUp() override {
        // The base SetUp loads the scene, and the close-up reads the tracker then, so both entries
        // must be pushed first.
        screens->AddToPreviousScreens("RoomScene");
        screens->AddToPreviousScreens(previous);
        FollowUpScene::SetUp();
    }
    // Read in SetUp: a derived fixture changes it before calling this class's SetUp.
    std::string previous = "BreathingSceneCompleted";
};

TEST_F(CloseUpAfterBreathing, ACompletedActivityOpensStraightIntoEnrichedPouring) {
    EXPECT_TRUE(closeUp->IsEnrichedWater);
    EXPECT_EQ(closeUp->TrackWaterCanStatus, WaterCanState::Draggable);
    EXPECT_EQ(choosersOpened, 0);
    // Two entries went in and one must be left, so the way back to the room survives.
    EXPECT_EQ(screens->Count(), 1u) << "the close-up took only its own entry";
}

class CloseUpAfterBackingOut : public CloseUpAfterBreathing {
protected:
    void SetUp() override {
        previous = "BreathingScene";
        CloseUpAfterBreathing::SetUp();
    }
};

// Without "Completed" in the scene's name the activity was left early, so no enriched water is
// earned.
TEST_F(CloseUpAfterBackingOut, ReopensTheChooserWithPlainWater) {
    EXPECT_EQ(choosersOpened, 1);
    EXPECT_FALSE(closeUp->IsEnrichedWater);
    EXPECT_EQ(closeUp->TrackWaterCanStatus, WaterCanState::Pressable);
}

struct ChainRow {
    const char* name;
    bool stage, letter, treats, fullyGrown;
    std::vector<std::string> shown;
};

// GoogleTest finds this by argument type and prints the name instead of the struct's raw bytes.
void PrintTo(const ChainRow& row, std::ostream* os) {
    *os << row.name;
}

class FollowUpChain : public FollowUpScene, public ::testing::WithParamInterface<ChainRow> {};

// Reading an unlock flag clears it, so a flag still true at the end was never asked about.
// FullyGrown is plant state, not such a flag, and is left out of that check.
TEST_P(FollowUpChain, ShowsEachResultOnceInItsOrder) {
    const ChainRow& row = GetParam();
    cards->flag.value = row.stage;
    letters->flag.value = row.letter;
    treats->flag.value = row.treats;
    model.CurrentPlant()->FullyGrown = row.fullyGrown;
    RunChain();
    EXPECT_EQ(steps->shown, row.shown);
    EXPECT_FALSE(cards->flag.value || letters->flag.value || treats->flag.value) << "every flag was asked";
}

INSTANTIATE_TEST_SUITE_P(
    ByResults, FollowUpChain,
    ::testing::Values(
        ChainRow{"Everything", true, true, true, true, {"star", "letter", "treats 3", "new plant"}},
        ChainRow{"StageAndTreats", true, false, true, false, {"star", "treats 3"}},
        ChainRow{"LetterOnly", false, true, false, false, {"letter"}},
        ChainRow{"TreatsThenNewPlantAtOnce", false, false, true, true, {"treats 3", "new plant"}},
        ChainRow{"OnlyFullyGrown", false, false, false, true, {"new plant"}},
        ChainRow{"Nothing", false, false, false, false, {}}),
    [](const ::testing::TestParamInfo<ChainRow>& info) { return std::string(info.param.name); });

// An unlocked reward of zero is still a step, not the same as no reward: the entry must be there
// with its amount.
TEST_F(FollowUpScene, NoTreatsStillMovesTheButtonWithAnAmountOfZero) {
    treats->flag.value = true;
    treats->amount = 0;
    RunChain();
    EXPECT_EQ(steps->shown, (std::vector<std::string>{"treats 0"}));
}

// wasThirsty serves twice, as GrowPlant's expected result and as the event's "WasPlantThirsty"
// value.
struct WaterRow {
    const char* name;
    PlantStatus before;
    bool enriched;
    bool wasThirsty;
};

void PrintTo(const WaterRow& row, std::ostream* os) {
    *os << row.name;
}

class WaterPlantEvent : public FollowUpScene, public ::testing::WithParamInterface<WaterRow> {
protected:
    void SetUp() override {
        FollowUpScene::SetUp();
        // The sink goes in after the scene has loaded, so it holds only what the test itself
        // causes.
        MetricsLog::SetSink(sink);
        MetricsLog::SetSessionCounter([] { return std::optional<int32_t>(4); });
    }
    void TearDown() override {
        // MetricsLog's sink and counter are static and would outlive this test, so both are reset.
        MetricsLog::SetSink(nullptr);
        MetricsLog::SetSessionCounter({});
        FollowUpScene::TearDown();
    }
    std::shared_ptr<RecordingMetricsSink> sink = std::make_shared<RecordingMetricsSink>();
};

TEST_P(WaterPlantEvent, RecordsTheWateringAndShowsTheContentPot) {
    const WaterRow& row = GetParam();
    model.CurrentPlant()->Status = row.before;
    closeUp->IsEnrichedWater = row.enriched;
    EXPECT_EQ(closeUp->GrowPlant(), row.wasThirsty);
    EXPECT_EQ(model.CurrentPlant()->Status, PlantStatus::Content);
    // Asserted rather than expected, because the next line indexes the first event.
    ASSERT_EQ(sink->events.size(), 1u);
    const auto& event = sink->events[0];
    EXPECT_EQ(event.name, "WaterPlant");
    using Platform::Analytics::Value;
    EXPECT_EQ(*event.params.Find("PlantType"), Value(std::string("Monstera")));
    EXPECT_EQ(*event.params.Find("IsEnrichedWater"), Value(row.enriched));
    EXPECT_EQ(*event.params.Find("WasPlantThirsty"), Value(row.wasThirsty));
    EXPECT_EQ(*event.params.Find("WasPlantFullyGrown"), Value(false));
}

INSTANTIATE_TEST_SUITE_P(ByStatus, WaterPlantEvent,
                         ::testing::Values(WaterRow{"Thirsty", PlantStatus::Thirsty, false, true},
                                           WaterRow{"ThirstyEnriched", PlantStatus::Thirsty, true, true},
                                           WaterRow{"Content", PlantStatus::Content, false, false}),
                         [](const ::testing::TestParamInfo<WaterRow>& info) {
                             return std::string(info.param.name);
                         });

// A TEST_F on the parameterised fixture has no row, so GetParam must not be called in it or in the
// SetUp it shares.
TEST_F(WaterPlantEvent, NothingIsRecordedDuringTheFirstTimeTutorial) {
    closeUp->TutorialFinished = false;
    closeUp->GrowPlant();
    EXPECT_TRUE(sink->events.empty());
}

TEST_F(WaterPlantEvent, ASecondPressOfTheFinishButtonGrowsAndFollowsUpNoMore) {
    auto& panel = closeUp->GetGameObject().CreateChild("Panel");
    auto& bar = panel.AddComponent<UpdateWateringProgressBar>();
    auto& finish = panel.AddComponent<FinishWatering>();
    closeUp->ConnectPouringPanel(bar, finish);
    // With no unlock flag set, a fully grown plant gives the chain exactly one visible step, so a
    // chain run twice would show as a second "new plant".
    model.CurrentPlant()->FullyGrown = true;
    finish.Press();
    finish.Press();
    EXPECT_EQ(sink->events.size(), 1u) << "one \"WaterPlant\"";
    EXPECT_EQ(steps->shown, (std::vector<std::string>{"new plant"})) << "one new-plant flow";
}

} // namespace
