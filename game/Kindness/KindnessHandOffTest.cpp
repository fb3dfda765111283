/*
 * Checks how an activity scene gives control back to the plant close-up. The first fixture builds
 * a small scene, clicks its buttons, advances time and looks at the names left on the fake host's
 * stack and at the active scene. The parameterised HandOffName test covers the receiving end,
 * where a pushed name selects the step the close-up opens with. The last suites cover two
 * experiment components, one driven by a static event and one by flags in the game state.
 */
#include "game/Kindness/Experiments.h"
#include "game/Kindness/KindnessTestSupport.h"
#include "game/Kindness/ReturnToKindnessActivitiesButton.h"
#include "game/Kindness/StartWateringPopup.h"
#include "game/Kindness/StartingWateringButton.h"
#include "game/Plants/PlantCloseUpUIManager.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Selectable.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Platform::Engine::GameObject;
using Platform::Engine::Ref;
namespace EngineUI = Platform::Engine::UI;

// An activity scene ("BreathingScene") with its back button and end popup; the close-up beside it.
class ActivityHandOff : public KindnessTesting::KindnessSceneTest {
protected:
    // Both scenes are registered before the load. The close-up needs no content here, because the
    // tests look only at the active scene's name.
    void SetUp() override {
        KindnessSceneTest::SetUp();
        RegisterScene(PlantCloseUpUIManager::SceneName);
        RegisterScene("BreathingScene",
                      [this](Platform::Engine::Scene&, const Orvane::Tessary::UI::SceneCanvases& c) {
                          GameObject& canvas = c.sceneRoot->GetGameObject();
                          GameObject& back = canvas.CreateChild("Back");
                          back.AddComponent<EngineUI::RectTransform>();
                          back.AddComponent<EngineUI::Image>();
                          back.AddComponent<EngineUI::Button>();
                          backButton = &back.AddComponent<ReturnToKindnessActivitiesButton>();
                          GameObject& popup = canvas.CreateChild("Popup");
                          // The popup starts far below its resting place, and x is 30 rather than
                          // 0 so that a test can tell whether the movement leaves x alone.
                          popup.AddComponent<EngineUI::RectTransform>().SetAnchoredPosition({30, -900});
                          GameObject& water = popup.CreateChild("Water");
                          water.AddComponent<EngineUI::RectTransform>();
                          auto& button = water.AddComponent<EngineUI::Button>();
                          wateringPopup = &popup.AddComponent<StartWateringPopup>();
                          wateringPopup->WateringButton = &button;
                      });
        Load("BreathingScene");
    }

    // Refs rather than pointers, since these objects belong to a scene that the tests go on to
    // leave.
    Ref<ReturnToKindnessActivitiesButton> backButton;
    Ref<StartWateringPopup> wateringPopup;
};

TEST_F(ActivityHandOff, BackPushesTheScenesNameAndLoadsTheCloseUpAfterTheFade) {
    backButton->GetComponent<EngineUI::Button>()->OnClick.Invoke();
    // TakeScreens empties the stack, so the comparison also proves that the click pushed exactly
    // one name.
    EXPECT_EQ(host->TakeScreens(), std::vector<std::string>{"BreathingScene"});
    // At 0.4 seconds the fade still runs and the old scene is active; at 0.6 seconds, plus one
    // frame, the close-up has replaced it.
    Advance(0.4);
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), "BreathingScene");
    Advance(0.2);
    Frame();
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), PlantCloseUpUIManager::SceneName);
    EXPECT_FALSE(AnimationHelper::instance->NeedSceneFadeIn) << "loaded directly, without the fade-in flag";
}

// Differs from the back button in two ways: the pushed name carries "Completed", and
// NeedSceneFadeIn is set when the close-up becomes active.
TEST_F(ActivityHandOff, TheWateringButtonPushesCompletedAndFadesOutToTheCloseUp) {
    wateringPopup->WateringButton->OnClick.Invoke();
    EXPECT_EQ(host->TakeScreens(), std::vector<std::string>{"BreathingSceneCompleted"});
    Advance(0.6);
    Frame();
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), PlantCloseUpUIManager::SceneName);
    EXPECT_TRUE(AnimationHelper::instance->NeedSceneFadeIn);
}

TEST_F(ActivityHandOff, ThePopupMovesIntoViewAtY120InAThirdOfASecond) {
    wateringPopup->AnimateIntoView();
    auto* rect = wateringPopup->GetComponent<EngineUI::RectTransform>();
    // After 0.2 seconds the move is under way, so y lies strictly between -900 and 120. After 0.4
    // seconds the third of a second has passed and y rests at 120.
    Advance(0.2);
    EXPECT_GT(rect->AnchoredPosition().y, -900);
    EXPECT_LT(rect->AnchoredPosition().y, 120);
    Advance(0.2);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 120);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 30) << "only y moves";
}

// The names each activity pushes, read by the close-up when it opens.
struct HandOffNameRow {
    // Also becomes the last part of the test's name, so it must be unique among the rows and hold
    // only characters GoogleTest accepts there.
    const char* name;
    const char* pushed;
    CloseUpHandOff handOff;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the row type's
// namespace. It makes a failure show the row's name instead of raw bytes.
void PrintTo(const HandOffNameRow& row, std::ostream* os) {
    *os << row.name;
}

class HandOffName : public ::testing::TestWithParam<HandOffNameRow> {};

TEST_P(HandOffName, TheCloseUpReadsWhatTheActivityPushed) {
    EXPECT_EQ(HandOffForScreen(GetParam().pushed), GetParam().handOff);
}

// Breathing is told apart by the suffix: "BreathingSceneCompleted" leads to pouring, plain
// "BreathingScene" to the chooser. Naming uses two different scene names instead. The breathing
// strings are the ones the tests above see pushed.
INSTANTIATE_TEST_SUITE_P(
    Names, HandOffName,
    ::testing::Values(
        HandOffNameRow{"NamingPoured", "EmotionalNamingWordSelectionScene", CloseUpHandOff::PouringStep},
        HandOffNameRow{"BreathingCompleted", "BreathingSceneCompleted", CloseUpHandOff::PouringStep},
        HandOffNameRow{"NamingClosed", "EmotionalNamingCategorySelectionScene",
                       CloseUpHandOff::KindnessChooser},
        HandOffNameRow{"BreathingBack", "BreathingScene", CloseUpHandOff::KindnessChooser}),
    [](const ::testing::TestParamInfo<HandOffNameRow>& info) { return std::string(info.param.name); });

class ExperimentComponents : public KindnessTesting::KindnessSceneTest {
protected:
    void SetUp() override {
        KindnessSceneTest::SetUp();
        RegisterScene("Scene");
        Load("Scene");
    }
};

TEST_F(ExperimentComponents, DestroyAfterWateringGoesWhenNamingEndsButNotWhileDisabled) {
    GameObject& shown = RootCanvas().CreateChild("Shown");
    shown.AddComponent<Orvane::Tessary::Experiments::DestroyAfterWatering>();
    GameObject& off = RootCanvas().CreateChild("Off");
    off.AddComponent<Orvane::Tessary::Experiments::DestroyAfterWatering>().SetEnabled(false);
    // Taken before the event because the plain references may dangle afterwards, while a Ref to a
    // destroyed object tests false.
    Ref<GameObject> shownRef = &shown;
    Ref<GameObject> offRef = &off;
    // One frame passes before the event so that the new components are running, and another after
    // it so that the destruction can take effect.
    Frame();
    StartingWateringButton::FinishedEmotionalNaming.Invoke();
    Frame();
    EXPECT_FALSE(shownRef);
    EXPECT_TRUE(offRef);
}

struct HideRow {
    const char* name;
    bool unlocked;
    bool tutorialToShow;
    bool shown;
};

void PrintTo(const HideRow& row, std::ostream* os) {
    *os << row.name;
}

// The scene fixture already derives from a GoogleTest test class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second test base.
class HideUnlessUnlocked : public ExperimentComponents, public ::testing::WithParamInterface<HideRow> {};

TEST_P(HideUnlessUnlocked, ShowsOnlyWhenUnlockedAndPastItsTutorial) {
    // The flags are set before the component is created, so its first frame already sees them.
    // Both belong to emotional naming.
    host->state.EmotionalNamingUnlocked = GetParam().unlocked;
    host->state.OtherTutorialElementState.DisplayEmotionalNamingTutorial = GetParam().tutorialToShow;
    GameObject& o = RootCanvas().CreateChild("Card");
    o.AddComponent<Orvane::Tessary::Experiments::HideUnlessDailyGratitudeUnlocked>();
    Frame();
    EXPECT_EQ(o.ActiveSelf(), GetParam().shown);
}

// Being unlocked is not enough: with unlocked true and the tutorial still to show, the card stays
// hidden.
INSTANTIATE_TEST_SUITE_P(States, HideUnlessUnlocked,
                         ::testing::Values(HideRow{"Locked", false, false, false},
                                           HideRow{"UnlockedTutorialPending", true, true, false},
                                           HideRow{"UnlockedAndPastTutorial", true, false, true}),
                         [](const ::testing::TestParamInfo<HideRow>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
