/*
 * Plays the plant close-up through its on-screen steps in a small scene built in code, ticking
 * time forward and checking panels, buttons, can and fades along the way. The fixture wires the
 * manager's scene objects and templates while the scene is being built; the tests then call the
 * manager's public methods and run the frames its tweens need. A derived fixture names a previous
 * screen and installs a metrics sink before loading, so the manager opens straight into pouring
 * enriched water.
 */
#include "game/Hub/GameManager.h"
#include "game/Hub/PreviousScreenTracker.h"
#include "game/LSystem/PlantDisplayTestSupport.h"
#include "game/Plants/LSystemPlantDisplayManager.h"
#include "game/Plants/LoadPotInfo.h"
#include "game/Plants/LoadSelectPotScreen.h"
#include "game/Plants/MoveWatercan.h"
#include "game/Plants/PlantCloseUpUIManager.h"
#include "game/Plants/PotScreenTemplates.h"
#include "game/Plants/WateringPanel.h"
#include "game/Telemetry/IBackend.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/Util/MetricsLog.h"
#include "game/Util/RecordingMetricsSink.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneTestSupport.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Render/ParticleSystem.h"
#include "platform/Render/SpriteRenderer.h"

#include <gtest/gtest.h>

using Platform::Engine::GameObject;
using Platform::Engine::Ref;
using Platform::Engine::Template;
namespace UI = Platform::Engine::UI;

namespace {

constexpr double Frame = 1.0 / 60;
// Half of this, 300, is the anchored y of a fully raised panel, and -300 is where the panel starts
// and where it sinks to.
constexpr float PanelHeight = 600;

float AnchoredY(GameObject& o) {
    return o.GetComponent<UI::RectTransform>()->AnchoredPosition().y;
}

// The close-up with its plant, can, buttons and templates (small stand-ins of the scene's own), and
// the older scenes' animation helper; opened after `previous` on the screen stack.
class CloseUpSteps : public Platform::Engine::Testing::SceneTest {
protected:
    // The previous screen has to be on the tracker before the scene loads, because the manager
    // reads the last screen while it starts. A derived fixture therefore sets `previous` before
    // calling this.
    void SetUp() override {
        SceneTest::SetUp();
        if (!previous.empty())
            screens->AddToPreviousScreens(previous);
        LoadScene([this](Platform::Engine::Scene& scene) { Build(scene); }, Frame);
    }
    // The sink and the session counter are static settings of the metrics log, so they would carry
    // over into the next test if they were not cleared here.
    void TearDown() override {
        MetricsLog::SetSink(nullptr);
        MetricsLog::SetSessionCounter({});
        SceneTest::TearDown();
    }
    // Runs inside the scene load, so that the manager's fields are filled before it starts and
    // makes use of them.
    void Build(Platform::Engine::Scene& scene) {
        scene.CreateGameObject("Context").AddComponent<Platform::Engine::SceneContext>();
        scene.CreateGameObject("Animations").AddComponent<AnimationHelper>();
        auto& elements = scene.CreateGameObject("GameElements");
        auto& plant = elements.CreateChild("Plant");
        auto& pot = plant.CreateChild("Pot");
        pot.CreateChild("Parts");
        display = &plant.AddComponent<LSystemPlantDisplayManager>();
        display->Pot = &pot.AddComponent<Platform::Render::SpriteRenderer>();
        display->SetModel(&model);
        // Counts redraws of the plant; the subscription is kept in a member so that it lasts as
        // long as the fixture.
        redraws = display->Displayed.Add([this] { ++redrawn; });
        auto& holder = elements.CreateChild("CanHolder");
        auto& canObject = holder.CreateChild("Can");
        can = &canObject.AddComponent<MoveWatercan>();
        auto& hand = canObject.CreateChild("Hand");
        // The hand starts hidden, so a test that finds it active knows that the manager switched
        // it on.
        hand.SetActive(false);
        can->TutorialHand = &hand;

        auto& canvas = scene.CreateGameObject("Canvas");
        canvas.AddComponent<UI::RectTransform>();
        canvas.AddComponent<UI::Canvas>();
        auto& back = canvas.CreateChild("Back");
        auto& backToKindness = canvas.CreateChild("BackToKindness");
        backToKindness.SetActive(false);
        auto& name = canvas.CreateChild("Name");
        name.AddComponent<UI::RectTransform>();

        closeUp = &scene.CreateGameObject("CloseUp").AddComponent<PlantCloseUpUIManager>();
        closeUp->PlantDisplay = display;
        closeUp->Watercan = can;
        closeUp->PotSprite = display->Pot;
        closeUp->PlantNameTextImage = &name.AddComponent<UI::Image>();
        closeUp->UICanvas = &canvas;
        closeUp->GameElements = &elements;
        closeUp->BackButton = &back;
        closeUp->BackToKindnessButton = &backToKindness;
        closeUp->DraggingHand = &hand;
        closeUp->PreviousScreens = screens;
        // The text sits in the first child because that is the only child in which the manager
        // looks for the panel's context text.
        closeUp->BottomPanelTemplate = Template("Bottom", [](GameObject& root) {
            auto& rect = root.AddComponent<UI::RectTransform>();
            rect.SetSizeDelta({0, PanelHeight});
            // The root starts at y -300, fully lowered, so the rise to 300 can be measured.
            rect.SetAnchoredPosition({0, -PanelHeight / 2});
            root.CreateChild("Context").AddComponent<UI::Text>().SetText("Choose");
        });
        closeUp->FirstWateringPanelTemplate = Template("First", [](GameObject&) {});
        // Both components are needed: the manager connects the pouring panel only when it finds a
        // bar and a finish button in it.
        closeUp->SecondWateringPanelTemplate = Template("Second", [](GameObject& root) {
            root.AddComponent<UpdateWateringProgressBar>().FinishButton = &root.CreateChild("Finish");
            root.AddComponent<FinishWatering>();
        });
        // The image is what the fades act on. Without one, the enriched water step would skip its
        // fade and open the chooser at once.
        closeUp->BlackPanelTemplate = Template("Black", [](GameObject& root) {
            root.AddComponent<UI::RectTransform>();
            root.AddComponent<UI::Image>();
        });
        closeUp->KindnessActivityScreenTemplate = Template("Chooser", [](GameObject&) {});
        closeUp->EnrichedPlantEffectTemplate = Template(
            "Sparkle", [](GameObject& root) { root.AddComponent<Platform::Render::ParticleSystem>(); });
        closeUp->PotSelectionScreenTemplate = PotScreenTemplates::Shipped().SelectPotScreen;
    }
    // The small margin absorbs the rounding of the summed frames: Run(0.2) gives 12 ticks at 60
    // frames a second, not a 13th because the sum fell just short of 0.2.
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += Frame)
            app_->Tick(Frame);
    }
    // An object marked for destruction counts as gone even while its Ref still resolves, so a test
    // can check a removal without ticking a frame first.
    static bool Alive(const Ref<GameObject>& o) { return o && !o->IsDestroyPending(); }

    std::string previous;
    PlantDisplayTestSupport::OnePlantModel model;
    std::shared_ptr<PreviousScreenTracker> screens = std::make_shared<PreviousScreenTracker>();
    LSystemPlantDisplayManager* display = nullptr;
    MoveWatercan* can = nullptr;
    PlantCloseUpUIManager* closeUp = nullptr;
    int redrawn = 0;
    Platform::Subscription redraws;
};

// Two runs of 0.2 s bracket each slide: after the first the panel is still moving, after the
// second it has arrived or been destroyed.
TEST_F(CloseUpSteps, TheBottomPanelRisesWithTheWaterChoiceAndSinksAwayBeforeItGoes) {
    closeUp->DisplayBottomUIPanel();
    GameObject* panel = closeUp->CurrentBottomPanel();
    ASSERT_TRUE(panel);
    EXPECT_FLOAT_EQ(AnchoredY(*panel), -PanelHeight / 2) << "it starts below the screen";
    EXPECT_TRUE(closeUp->FirstWateringPanel());
    EXPECT_FALSE(closeUp->BackButton->ActiveSelf());
    EXPECT_FALSE(closeUp->PlantNameTextImage->GetGameObject().ActiveSelf());
    Run(0.2);
    // The slide runs from -300 to 300, so a y above 0 means that more than half the way is done.
    EXPECT_GT(AnchoredY(*panel), 0) << "out-circ: past half way early";
    EXPECT_LT(AnchoredY(*panel), PanelHeight / 2);
    Run(0.2);
    EXPECT_FLOAT_EQ(AnchoredY(*panel), PanelHeight / 2);

    closeUp->CloseBottomUIPanel();
    // The manager lets go of the panel as soon as it starts to sink; the object itself lives on
    // until the tween completes.
    EXPECT_EQ(closeUp->CurrentBottomPanel(), nullptr) << "a new tap makes a new panel";
    EXPECT_TRUE(closeUp->BackButton->ActiveSelf());
    EXPECT_TRUE(closeUp->PlantNameTextImage->GetGameObject().ActiveSelf());
    Run(0.2);
    EXPECT_TRUE(Alive(panel)) << "still sinking";
    // Taken while the panel still exists, because a raw pointer could not tell afterwards whether
    // the object was destroyed.
    Ref<GameObject> sinking = panel;
    Run(0.2);
    EXPECT_FALSE(sinking) << "destroyed once it is out of view";
}

// Covers the two states other than Pressable; in both, the method returns before it makes
// anything.
TEST_F(CloseUpSteps, ATapOnTheCanOpensNothingUnlessTheCanRests) {
    for (WaterCanState state : {WaterCanState::Draggable, WaterCanState::NotInteractable}) {
        closeUp->TrackWaterCanStatus = state;
        closeUp->DisplayBottomUIPanel();
        EXPECT_EQ(closeUp->CurrentBottomPanel(), nullptr) << static_cast<int>(state);
    }
}

TEST_F(CloseUpSteps, NormalWaterReplacesTheChoiceByThePouringPanel) {
    closeUp->DisplayBottomUIPanel();
    Ref<GameObject> first = closeUp->FirstWateringPanel();
    closeUp->DisplaySecondWateringUI();
    // No frame has run since the call, so this relies on Alive treating a pending destruction as
    // gone.
    EXPECT_FALSE(Alive(first));
    ASSERT_TRUE(closeUp->SecondWateringPanel());
    // Follows the route the manager takes to the text: the first child of the bottom panel.
    auto* context = closeUp->CurrentBottomPanel()
                        ->GetTransform()
                        .Children()
                        .front()
                        ->GetGameObject()
                        .GetComponent<UI::Text>();
    EXPECT_EQ(context->GetText(), "Watering!");
    EXPECT_EQ(closeUp->SecondWateringPanel()->GetComponent<UpdateWateringProgressBar>()->ContextText.Get(),
              context)
        << "the full bar's text goes to the panel's text";
    EXPECT_EQ(closeUp->TrackWaterCanStatus, WaterCanState::Draggable);
    EXPECT_FALSE(closeUp->DraggingHand->ActiveSelf()) << "no hand after the first-time tutorial";
}

// The tween has six legs of 1.5 s, out to x -1 and back three times, 9 s in all. No bottom panel
// is open here, so the call changes only the can and the hand.
TEST_F(CloseUpSteps, DuringTheFirstTimeTutorialTheHandSwingsThreeTimes) {
    closeUp->TutorialFinished = false;
    GameObject& hand = *closeUp->DraggingHand;
    // Read before the tween starts, since each return leg has to end at this x.
    const float startX = hand.GetTransform().LocalPosition().x;
    closeUp->DisplaySecondWateringUI();
    EXPECT_TRUE(hand.ActiveSelf());
    for (int swing = 0; swing < 3; ++swing) {
        Run(1.5);
        EXPECT_NEAR(hand.GetTransform().LocalPosition().x, -1, 1e-3) << "swing " << swing;
        Run(1.5);
        EXPECT_NEAR(hand.GetTransform().LocalPosition().x, startX, 1e-3) << "swing " << swing;
    }
    // A seventh leg would have carried the hand well away from its start by now.
    Run(1.0);
    EXPECT_NEAR(hand.GetTransform().LocalPosition().x, startX, 1e-3) << "three swings, then it rests";
}

// Follows the black panel through both uses: first it darkens from transparent and gives way to
// the chooser, then a new opaque one clears after the chooser is closed.
TEST_F(CloseUpSteps, EnrichedWaterDarkensTheScreenThenOpensTheChooser) {
    closeUp->DisplayBottomUIPanel();
    closeUp->IsEnrichedWater = true;
    closeUp->ShowEnrichWaterScreen();
    Ref<GameObject> panel = closeUp->BlackPanel();
    ASSERT_TRUE(panel);
    auto* image = panel->GetComponent<UI::Image>();
    EXPECT_FLOAT_EQ(image->Color().a, 0);
    EXPECT_EQ(closeUp->KindnessActivityScreen(), nullptr);
    // At 0.25 s the fade is past half its alpha; the next 0.3 s takes it to its end, where its
    // completion opens the chooser.
    Run(0.25);
    EXPECT_GT(image->Color().a, 0.5f);
    Run(0.3);
    EXPECT_TRUE(closeUp->KindnessActivityScreen());
    EXPECT_FALSE(Alive(panel)) << "the chooser takes the black panel's place";

    // Backing out of the chooser: a fade in over the close-up with the can resting again.
    closeUp->CloseKindnessActivityScreen();
    EXPECT_EQ(closeUp->KindnessActivityScreen(), nullptr);
    // Closing the chooser also closes the bottom panel, and that step is what puts the can back to
    // Pressable.
    EXPECT_EQ(closeUp->TrackWaterCanStatus, WaterCanState::Pressable);
    ASSERT_TRUE(closeUp->BlackPanel());
    // This is a second black panel, not the one that darkened the screen earlier.
    Ref<GameObject> fadeIn = closeUp->BlackPanel();
    Run(0.6);
    EXPECT_FALSE(fadeIn) << "the fade-in's panel goes when it has cleared";
}

TEST_F(CloseUpSteps, TheBackToKindnessButtonReopensTheChooser) {
    closeUp->ShowBackToKindnessActivityButton();
    EXPECT_TRUE(closeUp->BackToKindnessButton->ActiveSelf());
    // The chooser opens within this call, with no fade, so the checks need no ticks.
    closeUp->BackToKindnessButtonPressed();
    EXPECT_FALSE(closeUp->BackToKindnessButton->ActiveSelf());
    EXPECT_TRUE(closeUp->KindnessActivityScreen());
}

// Here the pot is hidden and the can stands at the pot's height plus 0.73. The pot's transform can
// still be read while its object is inactive.
TEST_F(CloseUpSteps, TheGratitudeActivityPutsTheCanInThePotsPlace) {
    closeUp->StartGratitudeFlow();
    EXPECT_EQ(closeUp->TrackWaterCanStatus, WaterCanState::NotInteractable);
    EXPECT_FALSE(closeUp->PotSprite->GetGameObject().ActiveSelf());
    EXPECT_NEAR(can->GetTransform().Position().y, closeUp->PotSprite->GetTransform().Position().y + 0.73f,
                1e-4);
    EXPECT_TRUE(closeUp->CurrentBottomPanel());
    EXPECT_TRUE(closeUp->BackToKindnessButton->ActiveSelf());
    // The bottom panel is already open for the gratitude step, so the missing water choice is what
    // shows that the tap was ignored.
    closeUp->DisplayBottomUIPanel();
    EXPECT_EQ(closeUp->FirstWateringPanel(), nullptr) << "the can cannot be tapped meanwhile";
    // Leaves the gratitude step: the pot comes back and the can moves to its watering height,
    // ready to be dragged.
    closeUp->StartEnrichWatering();
    EXPECT_TRUE(closeUp->PotSprite->GetGameObject().ActiveSelf());
    EXPECT_EQ(closeUp->TrackWaterCanStatus, WaterCanState::Draggable);
}

// Goes through the whole round trip: fade out, choice of the default pot, fade back, and a single
// redraw of the plant.
TEST_F(CloseUpSteps, PotSelectionReturnsToARedrawnPlant) {
    // Starts from a pot other than the default, so that picking the default cell is a real change;
    // the plant then holds -1.
    model.CurrentPlant()->EquippedPotID = 4;
    closeUp->PotSelectionButtonPressed();
    Run(0.6); // the black panel darkens the close-up
    GameObject* screen = closeUp->PotSelectionScreen();
    ASSERT_TRUE(screen);
    auto* select = screen->GetComponent<LoadSelectPotScreen>();
    EXPECT_EQ(select->plantDisplayModel, &model);
    EXPECT_FALSE(closeUp->UICanvas->ActiveSelf());
    EXPECT_FALSE(closeUp->GameElements->ActiveSelf());
    // Without a pot collection the plant can still go back to the default pot.
    ASSERT_NE(select->DefaultCell(), nullptr);
    select->DefaultCell()->Button->Press();
    ASSERT_TRUE(select->ActionButton->GetGameObject().ActiveSelf());
    select->ActionButton->Press();
    EXPECT_EQ(model.CurrentPlant()->EquippedPotID, -1);
    EXPECT_EQ(select->StatusText->GetText(), "Current pot");

    Run(0.6);
    // Taken just before going back, so that redraws up to this point do not count towards the one
    // expected below.
    const int before = redrawn;
    select->BackButtonPressed();
    select->BackButtonPressed(); // a second press while it fades does nothing more
    Run(0.6);
    EXPECT_EQ(closeUp->PotSelectionScreen(), nullptr);
    EXPECT_TRUE(closeUp->UICanvas->ActiveSelf());
    EXPECT_TRUE(closeUp->GameElements->ActiveSelf());
    EXPECT_EQ(redrawn, before + 1) << "the plant is drawn again in its new pot";
    Run(0.6);
    // The three children are the Back, BackToKindness and Name objects made in Build; a leftover
    // black panel would be a fourth.
    EXPECT_EQ(closeUp->UICanvas->GetTransform().Children().size(), 3u) << "the fade's panel is gone";
}

// Opened after a finished enriching activity: straight into enriched pouring.
class CloseUpAfterEnrichingActivity : public CloseUpSteps {
protected:
    // Everything here has to be set before the base SetUp, which loads the scene and so runs the
    // manager's hand-off.
    void SetUp() override {
        previous = "EmotionalNamingWordSelectionScene";
        MetricsLog::SetSink(sink);
        MetricsLog::SetSessionCounter([] { return std::optional<int32_t>(2); });
        CloseUpSteps::SetUp();
    }
    std::shared_ptr<RecordingMetricsSink> sink = std::make_shared<RecordingMetricsSink>();
};

// No method is called to reach the pouring step; the state checked first comes from the hand-off
// at start. Pressing the finish button then grows the plant, logs the event, starts the sparkle
// and puts the can to rest.
TEST_F(CloseUpAfterEnrichingActivity, PoursEnrichedWaterAndSparklesWhenFinished) {
    EXPECT_TRUE(closeUp->IsEnrichedWater);
    EXPECT_EQ(closeUp->TrackWaterCanStatus, WaterCanState::Draggable);
    ASSERT_TRUE(closeUp->CurrentBottomPanel());
    ASSERT_TRUE(closeUp->SecondWateringPanel());
    EXPECT_FALSE(closeUp->PlantNameTextImage->GetGameObject().ActiveSelf());
    auto* finish = closeUp->SecondWateringPanel()->GetComponent<FinishWatering>();
    finish->Press();
    // Asserted rather than expected, because the next line indexes the first event.
    ASSERT_EQ(sink->events.size(), 1u);
    EXPECT_EQ(*sink->events[0].params.Find("IsEnrichedWater"), Platform::Analytics::Value(true));
    ASSERT_TRUE(closeUp->EnrichedPlantEffect());
    // The effect hangs under the pot, so it moves and hides together with it.
    EXPECT_EQ(closeUp->EnrichedPlantEffect()->Parent(), &closeUp->PotSprite->GetGameObject());
    EXPECT_EQ(closeUp->TrackWaterCanStatus, WaterCanState::Pressable);
}

} // namespace
