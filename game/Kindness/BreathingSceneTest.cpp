/*
 * Drives the built scene in simulated time and reads back what a user or the rest of the game
 * would notice: texts, positions, raised channels, analytics events, sounds, the sleep setting and
 * saved state. Tests open the scene, choose a length by pressing a card or invoking the card
 * event, then advance frames. Many waits hinge on the fade after that choice: at 0.45 seconds the
 * exercise has not begun, by 0.55 it has. Tests that examine raised channels call LogChannels
 * after Open and before the choice, so that the start is not missed.
 */
#include "game/Kindness/ActivityTestSupport.h"
#include "game/Kindness/BreathingContainer.h"
#include "game/Kindness/BreathingTimeCard.h"
#include "platform/Audio/AudioSource.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace ActivityTestSupport;
using Platform::Device::SleepTimeout;
namespace EngineUI = Platform::Engine::UI;

class Breathing : public BreathingSceneTest {
protected:
    void Choose(const std::string& card) { Find(card).GetComponent<EngineUI::Button>()->Press(); }
    // Frames until the exercise has ended (or `limit` seconds).
    double RunUntilEnded(double limit) {
        double seconds = 0;
        // Relies on LogChannels having been called, as the end is seen through the log. The limit
        // stops a trace that never ends from hanging the test; the returned time is then at least
        // the limit, which the caller's check on the duration catches.
        while (channels.Count("end") == 0 && seconds < limit) {
            Frame();
            seconds += FrameSeconds;
        }
        return seconds;
    }
    std::string PhaseText() { return Find("BreathingPhaseText").GetComponent<EngineUI::Text>()->GetText(); }
};

TEST_F(Breathing, TheSceneNamesThePlantlessHeaderAndShowsOneCardPerTimeOption) {
    Open();
    // With no plant to name, the text simply stops after the space.
    EXPECT_EQ(Find("BreathingHeader").GetComponent<EngineUI::Text>()->GetText(), "Breathe with ");
    const char* labels[] = {"1 minute", "2 minutes", "3 minutes"};
    const char* cards[] = {"BreathingTimeCard60", "BreathingTimeCard120", "BreathingTimeCard180"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Find(cards[i]).GetComponentInChildren<EngineUI::Text>()->GetText(), labels[i]);
        EXPECT_EQ(Find(cards[i]).GetComponent<EngineUI::RectTransform>()->Size(),
                  (Platform::Core::Vector2{700, 170}))
            << "the row lays its cards out at full width";
    }
    EXPECT_EQ(Find("BreathingContainer").GetComponent<EngineUI::CanvasGroup>()->alpha, 0);
    // The hidden skip button lies over the last card: it must not take the card's taps.
    EXPECT_FALSE(EngineUI::CanvasGroup::BlocksRaycasts(Find("BreathingSkipButton")));
    EXPECT_FALSE(Find("BreathingSkipButton").GetComponent<EngineUI::Button>()->IsInteractable());
}

TEST_F(Breathing, ASixtySecondCardTracesSixteenPhasesThenRecordsTheEndOnce) {
    Open();
    LogChannels();
    Choose("BreathingTimeCard60");
    ASSERT_EQ(sink->events.size(), 1u);
    EXPECT_EQ(sink->events[0].name, "StartedBreathingActivity");
    EXPECT_EQ(*sink->events[0].params.Find("TimePicked"), Platform::Analytics::Value(uint32_t{60}));

    // The cards stop taking taps at once and are gone with the header after the fade.
    auto* cards = Find("BreathingTimeCards").GetComponent<EngineUI::CanvasGroup>();
    EXPECT_FALSE(cards->interactable);
    Advance(0.6);
    EXPECT_EQ(cards->alpha, 0);
    EXPECT_EQ(Find("BreathingTopPanel").GetComponent<EngineUI::CanvasGroup>()->alpha, 0);
    EXPECT_EQ(Find("BreathingContainer").GetComponent<EngineUI::CanvasGroup>()->alpha, 1);
    EXPECT_TRUE(Find("BreathingSkipButton").GetComponent<EngineUI::Button>()->IsInteractable());
    // The start and the first inhale are raised in the same frame, so both are already logged.
    ASSERT_EQ(channels.raised.size(), 2u) << "the exercise starts once the container is in";
    EXPECT_EQ(channels.raised[0], "start");
    EXPECT_EQ(PhaseText(), "Breathe in");

    const double ran = RunUntilEnded(80);
    // The length is checked only between cycles: after three cycles 48 seconds are traced, short
    // of 60, so a fourth runs and the end comes at 4 × 16 = 64. The tolerance covers the moment
    // traced before counting began and the rounding to whole frames.
    EXPECT_NEAR(ran, 64, 0.2);
    EXPECT_EQ(channels.Count("inhale"), 4);
    // Three other phases in each of four cycles.
    EXPECT_EQ(channels.Count("hold") + channels.Count("hold2") + channels.Count("exhale"), 12);
    EXPECT_EQ(channels.raised.back(), "end");
    // Time enough for two more phases, so a trace that carried on would show up in the counts
    // below.
    Advance(10);
    EXPECT_EQ(ExitEarlyValues(), (std::vector<std::string>{"N"}));
    EXPECT_EQ(channels.Count("end"), 1);
    EXPECT_FALSE(Guide().IsTracing());
    EXPECT_FALSE(Find("BreathingSkipButton").ActiveSelf()) << "an ended exercise is not skipped after";
}

TEST_F(Breathing, APhaseTextFollowsEachChannel) {
    Open();
    Choose("BreathingTimeCard60");
    Advance(0.6);
    EXPECT_EQ(PhaseText(), "Breathe in");
    // The inhale began about 0.1 second before the first check, so steps of one phase length land
    // just inside each following phase.
    Advance(4);
    EXPECT_EQ(PhaseText(), "Hold");
    Advance(4);
    EXPECT_EQ(PhaseText(), "Breathe out");
}

TEST_F(Breathing, ALengthOfZeroEndsOnceTheContainerIsInBeforeAnyInhale) {
    Open();
    LogChannels();
    // No card offers a length of zero, so the event is invoked directly.
    BreathingTimeCard::BreathingCardSelected.Invoke(BreathingTimeData{"now", 0});
    Advance(0.45);
    EXPECT_TRUE(channels.raised.empty());
    Advance(0.2);
    // The length check comes before the first phase: 0 seconds traced already reaches a length of
    // 0, so the end follows the start with no inhale between them.
    EXPECT_EQ(channels.raised, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(ExitEarlyValues(), (std::vector<std::string>{"N"}));
}

TEST_F(Breathing, SkippingRecordsTheEarlyExitOnceAndTheTraceNeverEndsItself) {
    Open();
    LogChannels();
    Choose("BreathingTimeCard60");
    // About 5.5 seconds into the trace, which is in the hold after the first inhale; hence the
    // single inhale counted below.
    Advance(6);
    auto& skip = *Find("BreathingSkipButton").GetComponent<EngineUI::Button>();
    skip.Press();
    EXPECT_FALSE(Guide().IsTracing());
    skip.Press();
    // Longer than the 64 seconds a full run takes, so a trace that survived the skip would have
    // recorded its "N" by now.
    Advance(70);
    EXPECT_EQ(ExitEarlyValues(), (std::vector<std::string>{"Y"}));
    EXPECT_EQ(channels.Count("end"), 1);
    EXPECT_EQ(channels.Count("inhale"), 1);
}

TEST_F(Breathing, TheExerciseSoundsPlayOnceEachAndTheAmbienceGivesWayToTheGamesMusicAtTheEnd) {
    Open();
    auto audio = app_->ProjectContainer()->Resolve<AudioHelper>();
    auto* effects = audio->AudioClipPlayer.Get();
    ASSERT_NE(effects, nullptr);
    Choose("BreathingTimeCard60");
    Advance(0.55);
    EXPECT_EQ(effects->ActiveOneShots(), 2u) << "the start and the first inhale";
    // The waits of 1.2 seconds here and after the skip give the change of music time to finish.
    Advance(1.2);
    ASSERT_TRUE(audio->MusicPlayer()->Clip());
    EXPECT_EQ(audio->MusicPlayer()->Clip()->key, "Audio/BreathingAmbience");
    Find("BreathingSkipButton").GetComponent<EngineUI::Button>()->Press();
    Advance(1.2);
    EXPECT_EQ(audio->MusicPlayer()->Clip()->key, audio->MainGameTheme.key);
}

TEST_F(Breathing, TheScreenStaysAwakeWhileTheSceneIsOpenAndGoesBackAfter) {
    Open();
    // No card has been chosen yet: opening the scene is enough to keep the screen awake.
    EXPECT_EQ(services.sleep->GetSleepTimeout(), SleepTimeout::NeverSleep);
    app_->Scenes().Register("Elsewhere", [](Platform::Engine::Scene& s) { s.CreateGameObject("nothing"); });
    Load("Elsewhere");
    Frame();
    EXPECT_EQ(services.sleep->GetSleepTimeout(), SleepTimeout::SystemSetting);
    // The full history shows one request and one release, with no repeats in between.
    EXPECT_EQ(services.sleep->History(),
              (std::vector<SleepTimeout>{SleepTimeout::NeverSleep, SleepTimeout::SystemSetting}));
}

TEST_F(Breathing, AFrameLongerThanAPhaseEndsOnItsCornerAndTheNextPhaseStartsOnTheNextFrame) {
    Open();
    LogChannels();
    auto& dot = *Find("BreathingDot").GetComponent<EngineUI::RectTransform>();
    const float half = Find("BreathingContainer").GetComponent<EngineUI::RectTransform>()->Size().x / 2;
    EXPECT_EQ(dot.AnchoredPosition(), (Platform::Core::Vector2{-half, half})) << "the dot waits top left";
    Choose("BreathingTimeCard60");
    Advance(0.6);
    ASSERT_EQ(channels.raised, (std::vector<std::string>{"start", "inhale"}));

    // One frame longer than the 4-second inhale. Without the clamp the dot would be at least a
    // quarter of an edge, 160 units, past the top-right corner.
    app_->Tick(5.0);
    EXPECT_EQ(dot.AnchoredPosition(), (Platform::Core::Vector2{half, half}));
    // The inhale is over in time, but the hold's channel waits for the start of the next frame.
    EXPECT_EQ(channels.raised.size(), 2u);
    Frame();
    EXPECT_EQ(channels.raised.back(), "hold");
    EXPECT_FLOAT_EQ(dot.AnchoredPosition().x, half);
    EXPECT_LT(dot.AnchoredPosition().y, half);
    // The dot falls at 160 units a second, so 20 units allow 0.125 second of movement. The long
    // frame overran by more than a second; had that been carried into the hold, the dot would be
    // over 160 units down.
    EXPECT_GT(dot.AnchoredPosition().y, half - 20);
}

struct HandOffRow {
    const char* name;
    const char* button;
    // Ends the exercise before the press, which the watering button needs because its popup is
    // inactive until then.
    bool finishFirst;
    const char* pushed;
};

void PrintTo(const HandOffRow& row, std::ostream* os) {
    *os << row.name;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the fixture's own.
class BreathingHandOff : public BreathingSceneTest, public ::testing::WithParamInterface<HandOffRow> {};

TEST_P(BreathingHandOff, ReturnsToTheCloseUpWithTheScreenNameItReads) {
    const HandOffRow& row = GetParam();
    // An empty scene under the name the buttons load, so the hand-off can complete without the
    // real close-up.
    app_->Scenes().Register("PlantCloseup",
                            [](Platform::Engine::Scene& s) { s.CreateGameObject("CloseUp"); });
    Open();
    auto& popup = *Find("BreathingEndPopup").GetComponent<EngineUI::RectTransform>();
    const float hiddenY = popup.AnchoredPosition().y;
    // Waiting below the screen, the popup is neither drawn nor hit-tested.
    EXPECT_FALSE(popup.GetGameObject().ActiveInHierarchy());
    if (row.finishFirst) {
        BreathingTimeCard::BreathingCardSelected.Invoke(BreathingTimeData{"now", 0});
        Advance(0.45);
        EXPECT_EQ(popup.AnchoredPosition().y, hiddenY) << "the popup rises only with the end";
        EXPECT_FALSE(popup.GetGameObject().ActiveInHierarchy());
        // Covers the rest of the fade and the popup's whole rise, since the position is then
        // compared with its resting height.
        Advance(0.6);
        EXPECT_TRUE(popup.GetGameObject().ActiveInHierarchy());
        EXPECT_FLOAT_EQ(popup.AnchoredPosition().y, 120);
    }
    Find(row.button).GetComponent<EngineUI::Button>()->Press();
    Advance(1.2);
    // The whole list is compared, so a second screen name pushed by the same press would fail.
    EXPECT_EQ(services.host->TakeScreens(), (std::vector<std::string>{row.pushed}));
    EXPECT_EQ(app_->Scenes().ActiveSceneName(), "PlantCloseup");
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, BreathingHandOff,
    ::testing::Values(HandOffRow{"WateringAfterTheEnd", "BreathingWateringButton", true,
                                 "BreathingSceneCompleted"},
                      HandOffRow{"BackReopensTheChooser", "BreathingBackButton", false, "BreathingScene"}),
    [](const ::testing::TestParamInfo<HandOffRow>& info) { return std::string(info.param.name); });

struct OpeningRow {
    const char* name;
    // The count before opening. Opening adds one, so 2 makes this the third opening, still without
    // the explanation, and 3 makes it the fourth, the first to show it.
    uint32_t before;
    bool explained;
};

void PrintTo(const OpeningRow& row, std::ostream* os) {
    *os << row.name;
}

class BreathingOpening : public BreathingSceneTest, public ::testing::WithParamInterface<OpeningRow> {};

TEST_P(BreathingOpening, EachOpeningIsCountedAndSavedAndFromTheFourthOnExplains) {
    const OpeningRow& row = GetParam();
    // Must be set before Open, which is what raises the count.
    services.host->state.PickedJustBreatheSessions = row.before;
    Open();
    EXPECT_EQ(services.host->state.PickedJustBreatheSessions, row.before + 1);
    // Reads the state back from storage, so a count raised only in memory would fail.
    auto stored = SaveAndLoadData::LoadGameState();
    EXPECT_EQ(stored.PickedJustBreatheSessions, row.before + 1);
    EXPECT_EQ(Find("BreathingExplanation").ActiveSelf(), row.explained);
}

INSTANTIATE_TEST_SUITE_P(Openings, BreathingOpening,
                         ::testing::Values(OpeningRow{"First", 0, false}, OpeningRow{"Third", 2, false},
                                           OpeningRow{"Fourth", 3, true}, OpeningRow{"Tenth", 9, true}),
                         [](const ::testing::TestParamInfo<OpeningRow>& info) {
                             // gtest makes this part of the test's name, so row names must be
                             // unique and free of spaces and punctuation.
                             return std::string(info.param.name);
                         });

} // namespace
