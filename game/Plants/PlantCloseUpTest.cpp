/*
 * Checks two sides of the close-up: which step it opens into for a given previous screen, and how
 * dragging the can turns into pouring, a filling bar and a finished watering. The first part runs
 * a table of cases on a bare manager. The second builds a scene with a can, a bar and a finish
 * button, and a held asset provider that answers sprite requests only when told to, so a test can
 * place the sprite's arrival before or after a release.
 */
#include "game/Hub/GameManager.h"
#include "game/Plants/MoveWatercan.h"
#include "game/Plants/PlantCloseUpUIManager.h"
#include "game/Plants/WateringPanel.h"

#include "platform/Audio/AudioSource.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneTestSupport.h"
#include "platform/Engine/Transform.h"
#include "platform/Render/SpriteRenderer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ostream>

using Platform::Engine::GameObject;
using Platform::Engine::UI::PointerEventData;

namespace {

// One case: the screen to come from, the hand-off and water kind expected, and a name that becomes
// part of the test's name.
struct HandOffRow {
    const char* name;
    const char* previousScreen;
    CloseUpHandOff handOff;
    bool enriched;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of the row; without
// it a failure would print the row's raw bytes.
void PrintTo(const HandOffRow& row, std::ostream* os) {
    *os << row.name;
}

class HandOff : public ::testing::TestWithParam<HandOffRow> {};

// The manager has no scene, canvas or can, so the panel steps return early and only its flags
// change, and the flags are what is checked.
TEST_P(HandOff, ThePreviousScreenDecidesWhatTheCloseUpOpensInto) {
    const HandOffRow& row = GetParam();
    PlantCloseUpUIManager closeUp;
    EXPECT_EQ(closeUp.ApplyHandOff(row.previousScreen), row.handOff);
    EXPECT_EQ(closeUp.IsEnrichedWater, row.enriched);
    // Only the pouring step lifts the can; the chooser and the empty hand-off leave it in its
    // initial Pressable state.
    EXPECT_EQ(closeUp.TrackWaterCanStatus, row.handOff == CloseUpHandOff::PouringStep
                                               ? WaterCanState::Draggable
                                               : WaterCanState::Pressable);
}

// The names must be unique and hold only letters, digits or underscores, since GoogleTest builds
// the test names from them.
INSTANTIATE_TEST_SUITE_P(
    ByScreen, HandOff,
    ::testing::Values(
        HandOffRow{"WordSelectionPoursEnriched", "EmotionalNamingWordSelectionScene",
                   CloseUpHandOff::PouringStep, true},
        HandOffRow{"BreathingCompletedPoursEnriched", "BreathingSceneCompleted", CloseUpHandOff::PouringStep,
                   true},
        HandOffRow{"CategorySelectionReopensTheChooser", "EmotionalNamingCategorySelectionScene",
                   CloseUpHandOff::KindnessChooser, false},
        HandOffRow{"BreathingReopensTheChooser", "BreathingScene", CloseUpHandOff::KindnessChooser, false},
        HandOffRow{"RoomDoesNothing", "RoomScene", CloseUpHandOff::Nothing, false},
        HandOffRow{"NoScreenDoesNothing", "", CloseUpHandOff::Nothing, false}),
    [](const ::testing::TestParamInfo<HandOffRow>& info) { return std::string(info.param.name); });

constexpr double Frame = 1.0 / 60;

// The close-up with its can and a pouring bar; the can's sprites load only when the test lets them.
class CloseUpWatering : public Platform::Engine::Testing::SceneTest {
protected:
    // No bottom panel or template is set, so the manager never makes a pouring panel of its own
    // here; the bar and button are the ones built below, and tests set the callbacks themselves.
    void SetUp() override {
        SceneTest::SetUp();
        LoadScene(
            [this](Platform::Engine::Scene& scene) {
                scene.CreateGameObject("Context").AddComponent<Platform::Engine::SceneContext>();
                closeUp = &scene.CreateGameObject("CloseUp").AddComponent<PlantCloseUpUIManager>();
                auto& canObject = scene.CreateGameObject("Can");
                // The x of 1 and depth of 0 are what a released can has to return to, whatever the
                // pointer did.
                canObject.GetTransform().SetLocalPosition({1, 2, 0});
                auto& sprite = canObject.AddComponent<Platform::Render::SpriteRenderer>();
                can = &canObject.AddComponent<MoveWatercan>();
                can->CanSprite = &sprite;
                can->TiltedCanSprite.RuntimeKey = "Sprites/can_tilted";
                can->NeutralCanSprite.RuntimeKey = "Sprites/can";
                auto& panel = scene.CreateGameObject("Panel");
                bar = &panel.AddComponent<UpdateWateringProgressBar>();
                auto& finish = panel.CreateChild("Finish");
                bar->FinishButton = &finish;
                finishButton = &finish.AddComponent<FinishWatering>();
                closeUp->Watercan = can;
            },
            Frame);
        // The keys match the two sprite references given to the can above; requests for them wait
        // in the held provider until a test finishes or fails them.
        auto catalogue = Platform::Assets::Catalogue::FromJson(
            "/assets", nlohmann::json::parse(R"({"Assets":[{"Key":"Sprites/can_tilted","Kind":"Sprite"},
                                                          {"Key":"Sprites/can","Kind":"Sprite"}]})"));
        loader = std::make_shared<Platform::Assets::Loader>(std::move(catalogue), held, &app_->Scheduler());
        can->InjectDependencies(Platform::DI::Optional<Platform::Assets::Loader>(loader));
        // A plus sign marks enriched water, so one list of strings records the order of the events
        // and the kind of water.
        started = can->WateringStarted().Add(
            [this](bool enriched) { events.push_back(enriched ? "start+" : "start"); });
        ended =
            can->WateringEnded().Add([this](bool enriched) { events.push_back(enriched ? "end+" : "end"); });
    }
    void TearDown() override {
        // Dropped before the scene goes down, so that nothing from the teardown is added to the
        // event list.
        started.Reset();
        ended.Reset();
        SceneTest::TearDown();
    }
    void Run(double seconds) {
        // The margin keeps rounding from adding a tick: 0.35 s is 21 frames.
        for (double t = 0; t < seconds - 1e-9; t += Frame)
            app_->Tick(Frame);
    }
    void BeginDrag() { can->OnBeginDrag(pointer); }
    void EndDrag() { can->OnEndDrag(pointer); }
    // A drag that the tilted can's arrival turns into pouring.
    void StartPouring() {
        // The order matters: the drag is what requests the tilted sprite, so Finish has a request
        // to answer only after it, and the tick then delivers the result to the can.
        BeginDrag();
        ASSERT_TRUE(held->Finish("Sprites/can_tilted", ""));
        app_->Tick(Frame);
        ASSERT_TRUE(can->IsPouring());
    }

    PlantCloseUpUIManager* closeUp = nullptr;
    MoveWatercan* can = nullptr;
    UpdateWateringProgressBar* bar = nullptr;
    FinishWatering* finishButton = nullptr;
    std::shared_ptr<Platform::Assets::HeldProvider> held = std::make_shared<Platform::Assets::HeldProvider>();
    std::shared_ptr<Platform::Assets::Loader> loader;
    PointerEventData pointer;
    std::vector<std::string> events;
    Platform::Subscription started, ended;
};

TEST_F(CloseUpWatering, TheFirstCloseUpStartedIsTheInstance) {
    EXPECT_EQ(PlantCloseUpUIManager::instance.Get(), closeUp);
}

// An empty waiting list shows that the drag was turned down before any loading, not merely that
// pouring did not start.
TEST_F(CloseUpWatering, ADragDoesNothingUnlessTheCanIsLifted) {
    for (WaterCanState state : {WaterCanState::Pressable, WaterCanState::NotInteractable}) {
        closeUp->TrackWaterCanStatus = state;
        BeginDrag();
        Run(0.5);
        EndDrag();
        EXPECT_TRUE(held->Waiting().empty())
            << "no tilted can is asked for in state " << static_cast<int>(state);
        EXPECT_FALSE(can->IsPouring());
        EXPECT_FALSE(closeUp->IsWatering);
    }
    EXPECT_TRUE(events.empty());
}

// Separates the two conditions for pouring: the finger is down first, and pouring and its start
// event follow only when the sprite has arrived.
TEST_F(CloseUpWatering, LiftingTheCanRaisesItAndLetsItPourOnceTheTiltedCanArrives) {
    closeUp->DisplaySecondWateringUI();
    EXPECT_FLOAT_EQ(can->GetTransform().LocalPosition().y, 6.6f);
    BeginDrag();
    EXPECT_FALSE(can->IsPouring()) << "not before the tilted can has loaded";
    EXPECT_FALSE(closeUp->IsWatering);
    ASSERT_TRUE(held->Finish("Sprites/can_tilted", ""));
    app_->Tick(Frame);
    EXPECT_TRUE(can->IsPouring());
    EXPECT_TRUE(closeUp->IsWatering);
    EXPECT_EQ(can->CanSprite->Sprite()->key, "Sprites/can_tilted");
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
}

// The release comes before the load completes, so the late sprite must not start pouring. The long
// run gives the bar time to move if it wrongly did.
TEST_F(CloseUpWatering, ADragEndingBeforeTheTiltedCanArrivesPoursNothing) {
    closeUp->DisplaySecondWateringUI();
    BeginDrag();
    EndDrag();
    ASSERT_TRUE(held->Finish("Sprites/can_tilted", ""));
    Run(1.0);
    EXPECT_FALSE(can->IsPouring()) << "no finger is on the can";
    EXPECT_FALSE(closeUp->IsWatering);
    EXPECT_FLOAT_EQ(bar->Value(), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(CloseUpWatering, AFailedTiltedCanLeavesTheCanUndraggable) {
    closeUp->DisplaySecondWateringUI();
    BeginDrag();
    ASSERT_TRUE(held->Fail("Sprites/can_tilted", "missing"));
    app_->Tick(Frame);
    EXPECT_FALSE(can->IsDraggable());
    EXPECT_FALSE(closeUp->IsWatering);
}

// The bar gains 0.15 a second, so 2 s of pouring leaves it near 0.30, inside the bounds below. It
// must hold that value while the can rests, and another second of pouring adds about 0.15, more
// than the 0.1 asked for.
TEST_F(CloseUpWatering, ReleasingEarlyKeepsTheBarAndTheNextDragContinuesIt) {
    closeUp->DisplaySecondWateringUI();
    StartPouring();
    // A position that differs from the start in x, y and depth, so the return can be checked on
    // all three axes.
    can->FollowPointer({3, 4, 9});
    Run(2.0);
    EndDrag();
    EXPECT_EQ(can->GetTransform().LocalPosition(), (Platform::Core::Vector3{1, 6.6f, 0}))
        << "back where the drag began, at its own depth";
    const float kept = bar->Value();
    EXPECT_GT(kept, 0.25f);
    EXPECT_LT(kept, 0.35f);
    Run(1.0);
    EXPECT_FLOAT_EQ(bar->Value(), kept);
    StartPouring();
    Run(1.0);
    EXPECT_GT(bar->Value(), kept + 0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end", "start"}));
}

TEST_F(CloseUpWatering, TheBarFillsInItsTimeAndTheFinishButtonShowsWhileStillDragging) {
    int finished = 0;
    bar->WateringFinishedCallback = [&] { ++finished; };
    closeUp->IsEnrichedWater = true;
    closeUp->DisplaySecondWateringUI();
    StartPouring();
    EXPECT_FALSE(bar->FinishButton->ActiveSelf());
    // A full bar takes 1 / 0.15, about 6.67 s. This stops at about 6.47 s, just short of full, and
    // the 0.3 s that follows passes the mark.
    Run(1.0 / 0.15 - 0.2);
    EXPECT_FALSE(bar->IsFinished());
    Run(0.3);
    EXPECT_TRUE(bar->IsFinished());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(bar->FinishButton->ActiveSelf());
    // Watering ends with the full bar, but pouring lasts until the finger lifts, so the end event
    // comes only with EndDrag.
    EXPECT_FALSE(closeUp->IsWatering);
    EXPECT_TRUE(can->IsPouring()) << "the finger is still on the can";
    EXPECT_EQ(events, (std::vector<std::string>{"start+"}));
    EndDrag();
    EXPECT_EQ(events, (std::vector<std::string>{"start+", "end+"}));
}

TEST_F(CloseUpWatering, TheFinishButtonGrowsOnceAndPutsTheCanBack) {
    int grown = 0;
    finishButton->FinishWateringCallback = [&] { ++grown; };
    closeUp->DisplaySecondWateringUI();
    finishButton->Press();
    // The can is already resting after the first press, and the growth callback must not run
    // again.
    finishButton->Press(); // while the panel slides away
    EXPECT_EQ(grown, 1);
    EXPECT_EQ(closeUp->TrackWaterCanStatus, WaterCanState::Pressable);
    EXPECT_FLOAT_EQ(can->GetTransform().LocalPosition().y, closeUp->WaterCanOriginalYPosition);
}

// Records the tutorial's two calls in one list, so that their order can be checked as well as
// their number.
class TutorialSteps final : public ITutorialWateringSteps {
public:
    void WateringBarFilled() override { steps.push_back("bar"); }
    void FinishPressed() override { steps.push_back("finish"); }
    std::vector<std::string> steps;
};

// While the tutorial is unfinished, the full bar and the finish button report to the tutorial
// steps in place of the two callbacks, which therefore stay at zero. The can is put back as usual.
TEST_F(CloseUpWatering, DuringTheFirstTimeTutorialTheBarAndTheFinishButtonAreTheTutorialsSteps) {
    auto tutorial = std::make_shared<TutorialSteps>();
    closeUp->TutorialFinished = false;
    closeUp->TutorialSteps = tutorial;
    int watered = 0, grown = 0;
    bar->WateringFinishedCallback = [&] { ++watered; };
    finishButton->FinishWateringCallback = [&] { ++grown; };
    closeUp->DisplaySecondWateringUI();
    StartPouring();
    Run(1.0 / 0.15 + 0.1);
    EXPECT_TRUE(bar->FinishButton->ActiveSelf());
    finishButton->Press();
    EXPECT_EQ(tutorial->steps, (std::vector<std::string>{"bar", "finish"}));
    EXPECT_EQ(watered, 0) << "no watering pot of the player's plant";
    EXPECT_EQ(grown, 0) << "the tutorial grows its own plant";
    EXPECT_EQ(closeUp->TrackWaterCanStatus, WaterCanState::Pressable);
}

// The 10 s clip far outlasts the test, so the sound can stop only because of the release. The two
// checks after the release catch it once during the fade, at 0.1 s, and once after it, at 0.35 s.
TEST_F(CloseUpWatering, TheWateringSoundFadesInWithTheDragAndOutAndStopsWithTheRelease) {
    auto& source = can->GetGameObject().AddComponent<Platform::Audio::AudioSource>();
    source.SetClip(Platform::Audio::AudioClip{"Watering", 10.0});
    // Starting silent means that the full volume checked later can only come from the fade.
    source.SetVolume(0);
    can->WateringSound = &source;
    closeUp->DisplaySecondWateringUI();
    StartPouring();
    EXPECT_TRUE(source.IsPlaying());
    Run(0.35);
    EXPECT_FLOAT_EQ(source.Volume(), 1);
    EndDrag();
    Run(0.1);
    EXPECT_TRUE(source.IsPlaying()) << "still fading out";
    EXPECT_GT(source.Volume(), 0);
    Run(0.25);
    EXPECT_FLOAT_EQ(source.Volume(), 0);
    EXPECT_FALSE(source.IsPlaying());
}

// The sound starts with the drag itself, before the tilted sprite arrives, so the release has to
// stop it even though no pouring ever began.
TEST_F(CloseUpWatering, ADragThatNeverPouredStillStopsItsSound) {
    auto& source = can->GetGameObject().AddComponent<Platform::Audio::AudioSource>();
    source.SetClip(Platform::Audio::AudioClip{"Watering", 10.0});
    can->WateringSound = &source;
    closeUp->DisplaySecondWateringUI();
    BeginDrag();
    EXPECT_TRUE(source.IsPlaying());
    EndDrag();
    Run(0.35);
    EXPECT_FALSE(source.IsPlaying());
}

} // namespace
