#include "game/Kindness/GratitudeDisplayManager.h"
#include "game/Kindness/ActivityTestSupport.h"
#include "game/Kindness/GratitudeComponents.h"
#include "game/Kindness/IGratitudeCloseUp.h"
#include "platform/Audio/AudioSource.h"
#include "platform/Core/Console.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace ActivityTestSupport;
using namespace Orvane::Tessary::KindnessActivities::Gratitude;
namespace EngineUI = Platform::Engine::UI;
using Platform::Engine::Ref;

// The close-up's side of the activity, as the close-up does it, with its bottom panel (its first child
// the line of text the panels write to) on the scene's canvas.
class StandInCloseUp final : public IGratitudeCloseUp {
public:
    // Set by OpenInput from the loaded scene; it must be set before any panel is made, because the
    // methods use it unchecked.
    Ref<GameObject> canvas;
    Ref<GameObject> bottomPanel;
    // Interface calls in the order they came, written before each method does its work, so nested
    // calls appear after the one that caused them. StartGratitudeFlow is not an interface call and
    // leaves no entry.
    std::vector<std::string> calls;
    int answers = 0;

    // Needs a living controller in the scene; the reference is not checked.
    GratitudeDisplayManager& Manager() { return *GratitudeDisplayManager::instance.Get(); }
    GameObject& MakeBottomPanel() {
        // At most one bottom panel exists at a time, so FirstLine and the bottomPanel checks refer
        // to the newest.
        if (auto* panel = bottomPanel.Get())
            panel->Destroy();
        GameObject& panel = canvas->CreateChild("BottomPanel");
        panel.AddComponent<EngineUI::RectTransform>().SetSizeDelta({1000, 500});
        panel.AddComponent<EngineUI::Image>();
        // Created before any other child, because the controller writes to the text of the panel's
        // first child.
        GameObject& line = panel.CreateChild("FirstLine");
        line.AddComponent<EngineUI::RectTransform>();
        line.AddComponent<EngineUI::Text>();
        bottomPanel = &panel;
        return panel;
    }
    std::string FirstLine() {
        // Gives an empty string when no bottom panel is open, so a comparison with real text fails
        // cleanly instead of crashing.
        return bottomPanel ? bottomPanel->GetComponentInChildren<EngineUI::Text>()->GetText() : "";
    }

    // The panel lives only for a moment here: the controller writes its text, then calls
    // OpenGratitudeInputUI, which destroys it.
    void StartGratitudeFlow() { Manager().OpenGratitudeExplanationUI(MakeBottomPanel()); }
    void OpenGratitudeInputUI() override {
        calls.push_back("OpenGratitudeInputUI");
        Manager().OpenGratitudeTopUI(*canvas);
        if (auto* panel = bottomPanel.Get())
            panel->Destroy();
        // Emptied so that FinishEnteringGratitudeMessage sees no panel and builds a new one for
        // the enrich button.
        bottomPanel = nullptr;
    }
    void OpenGratitudeCommunityMessageUI() override {
        calls.push_back("OpenGratitudeCommunityMessageUI");
        Manager().OpenGratitudeCommunityMessageUI(*canvas);
    }
    void OpenGratitudeBottomTutorialUI() override {
        calls.push_back("OpenGratitudeBottomTutorialUI");
        // Opening the tutorial clears the flag, so a second call is recorded but opens nothing.
        if (Manager().CommunityTutorialDue())
            Manager().OpenGratitudeCommunityTutorialUI(MakeBottomPanel(), *canvas);
    }
    // Keeps nothing of the answer: only that one came.
    void FinishEnteringGratitudeMessage(const std::string&) override {
        calls.push_back("FinishEnteringGratitudeMessage");
        ++answers;
        // A further answer while the panel is open still counts in answers but does not create a
        // second enrich button.
        if (!bottomPanel)
            Manager().OpenGratitudeFinishWateringUI(MakeBottomPanel());
    }
    void EnrichWater() override { calls.push_back("EnrichWater"); }
    // Stands for the end of the activity: the metrics event first, then the top and bottom panels
    // go.
    void FinishWithGratitude() override {
        calls.push_back("FinishWithGratitude");
        Manager().SaveGratitudeMessage();
        Manager().DestroyAllGratitudeUI();
    }
    void StartEnrichWatering() override { calls.push_back("StartEnrichWatering"); }
    void ShowBackToKindnessActivityButton() override { calls.push_back("ShowBackToKindnessActivityButton"); }
};

class Gratitude : public KindnessSceneTest {
protected:
    void SetUp() override {
        // The base class comes first, because the lines after it work on its services.
        KindnessSceneTest::SetUp();
        // 10:00 local: a morning.
        services.clock->Set(
            Platform::Core::DateTime(2025, 6, 1, 10, 0, 0, 0, Platform::Core::DateTimeKind::Local));
        // Off by default, so the messages open with a working close button; the tutorial test
        // turns it on before opening the input.
        services.host->state.OtherTutorialElementState.ViewCommunityGratitudeTutorialMessage = false;
        // The finder is global and captures this fixture, so TearDown has to reset it before the
        // fixture and its closeUp member are gone.
        IGratitudeCloseUp::Finder() = [this] { return &closeUp; };
        RegisterScene("CloseUp",
                      [](Platform::Engine::Scene& scene, const Orvane::Tessary::UI::SceneCanvases&) {
                          scene.CreateGameObject("Gratitude").AddComponent<GratitudeDisplayManager>();
                      });
    }
    void TearDown() override {
        IGratitudeCloseUp::Finder() = nullptr;
        KindnessSceneTest::TearDown();
    }
    // The close-up open, the chooser's gratitude card pressed: the prompt and the answer field.
    void OpenInput() {
        // The order matters: the scene must be loaded before its canvas can be found, and the
        // canvas must be known before the flow builds a panel on it.
        Load("CloseUp");
        Frame();
        closeUp.canvas = &Find(Orvane::Tessary::UI::SceneRootCanvasName);
        closeUp.StartGratitudeFlow();
        Frame();
    }
    GratitudeDisplayManager& Manager() { return *GratitudeDisplayManager::instance.Get(); }
    EngineUI::Button& ButtonOf(const std::string& name) {
        return *Find(name).GetComponent<EngineUI::Button>();
    }
    EngineUI::InputField& Answer() { return *Find("GratitudeAnswer").GetComponent<EngineUI::InputField>(); }
    std::string TextOf(const std::string& name) {
        return Find(name).GetComponent<EngineUI::Text>()->GetText();
    }
    // Types an answer and ends the edit.
    void AnswerWith(const std::string& text) {
        // Setting the text alone already updates the envelope button, but the answer reaches the
        // close-up only when the edit ends, hence the deactivation.
        Answer().Select();
        Answer().SetText(text);
        Answer().DeactivateInputField();
        Frame();
    }
    // Opens the community messages and lets their text load with `lines`.
    void OpenMessages(const std::string& lines) {
        ButtonOf("GratitudeEnvelopeButton").Press();
        Frame();
        // At the fixture's 10:00 the controller asks for the morning file, so this key names the
        // load that the button press has just started.
        const std::string key = Manager().CommunityMessage().SampleFileOf(GratitudePeriod::Morning);
        // A failed assertion in a helper leaves only the helper, not the test, so the key is
        // printed to explain the failures that follow.
        ASSERT_TRUE(services.assets->Finish(key, lines)) << key;
        Frame();
        Frame();
    }

    StandInCloseUp closeUp;
};

TEST_F(Gratitude, TheInputShowsTheMorningPromptUnderEnrichingWater) {
    OpenInput();
    ASSERT_NE(Manager().TopPanel(), nullptr);
    const std::string prompt = TextOf("GratitudePrompt");
    const auto& prompts = GratitudeCommunityMessage::MorningPrompts;
    // Which of the morning prompts comes up is left open; the test only asks that it is one of
    // them.
    EXPECT_NE(std::find(prompts.begin(), prompts.end(), prompt), prompts.end()) << prompt;
    // Asking again within the same period has to give the prompt already on screen.
    EXPECT_EQ(Manager().ReturnGratitudePrompt(), prompt);
    EXPECT_TRUE(Find("GratitudeEnvelopeButton").ActiveSelf());
    EXPECT_EQ(closeUp.calls, (std::vector<std::string>{"OpenGratitudeInputUI"}));
}

TEST_F(Gratitude, DuringTheFirstTimeTutorialTheTopPanelsFirstButtonIsHiddenAndNothingIsRecorded) {
    // Set before the input opens, because the button is hidden only at the moment the top panel is
    // created.
    services.host->state.CurrentTutorialState = TutorialState::TutorialWateringFinished;
    OpenInput();
    EXPECT_FALSE(Find("GratitudeEnvelopeButton").ActiveSelf());
    AnswerWith("My friends");
    // Both presses are needed: the first enriches the water and the second ends the activity,
    // which is where the event would be recorded.
    ButtonOf("GratitudeEnrichButton").Press();
    ButtonOf("GratitudeEnrichButton").Press();
    Frame();
    EXPECT_TRUE(Events("KindnessActivityPerformed").empty());
    EXPECT_EQ(closeUp.calls.back(), "StartEnrichWatering");
}

TEST_F(Gratitude, TheEnvelopeButtonIsEnabledExactlyWhileTheAnswerIsEmpty) {
    OpenInput();
    auto& envelope = ButtonOf("GratitudeEnvelopeButton");
    EXPECT_TRUE(envelope.Interactable());
    Answer().Select();
    // The button follows each change of the text while the edit is still going on: one letter
    // disables it, and clearing the field enables it again.
    Answer().SetText("T");
    EXPECT_FALSE(envelope.Interactable());
    Answer().SetText("Tea");
    EXPECT_FALSE(envelope.Interactable());
    Answer().SetText("");
    EXPECT_TRUE(envelope.Interactable());
}

// One answer and whether it should bring the enrich button; the name labels the test case.
struct AnswerRow {
    const char* name;
    const char* answer;
    bool enrichButton;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of its raw bytes.
void PrintTo(const AnswerRow& row, std::ostream* os) {
    *os << row.name;
}

class GratitudeAnswer : public Gratitude, public ::testing::WithParamInterface<AnswerRow> {};

TEST_P(GratitudeAnswer, OnlyANonBlankAnswerBringsTheEnrichButton) {
    const AnswerRow& row = GetParam();
    OpenInput();
    AnswerWith(row.answer);
    // The button may rightly be absent, so it is looked up with TryFind, which gives null in that
    // case.
    EXPECT_EQ(TryFind("GratitudeEnrichButton") != nullptr, row.enrichButton);
    EXPECT_EQ(closeUp.answers, row.enrichButton ? 1 : 0);
    // Checked only with an answer that counts, since otherwise no bottom panel has been rebuilt
    // and there is no line to read.
    if (row.enrichButton) {
        EXPECT_EQ(closeUp.FirstLine(), "Enriching Water");
    }
}

// The rows mark the border: a single letter is enough, while spaces and tabs count the same as no
// text.
INSTANTIATE_TEST_SUITE_P(Answers, GratitudeAnswer,
                         ::testing::Values(AnswerRow{"Words", "The sun this morning", true},
                                           AnswerRow{"OneLetter", "x", true}, AnswerRow{"Empty", "", false},
                                           AnswerRow{"Blanks", "   ", false},
                                           AnswerRow{"Tabs", "\t \t", false}),
                         [](const ::testing::TestParamInfo<AnswerRow>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and wants them unique, so a new row needs such a name.
                             return std::string(info.param.name);
                         });

TEST_F(Gratitude, TheEnrichButtonEnrichesFirstThenStartsWateringAndTheAnswerGoesNowhere) {
    const std::string answer = "The quiet walk by the canal";
    OpenInput();
    AnswerWith(answer);
    auto* player = app_->ProjectContainer()->Resolve<AudioHelper>()->AudioClipPlayer.Get();
    ASSERT_NE(player, nullptr);
    // Taken as a baseline, because other sounds may already be playing; only the increase of one
    // matters.
    const size_t playing = player->ActiveOneShots();

    ButtonOf("GratitudeEnrichButton").Press();
    EXPECT_EQ(closeUp.FirstLine(), "Your water is enriched, and ready for watering!");
    EXPECT_EQ(TextOf("GratitudeEnrichButtonLabel"), "Start Watering");
    EXPECT_EQ(player->ActiveOneShots(), playing + 1) << "the sparkle plays once";
    EXPECT_EQ(closeUp.calls.back(), "EnrichWater");
    // Enriching alone is not yet the performed activity, so no event may exist after the first
    // press.
    EXPECT_TRUE(Events("KindnessActivityPerformed").empty());

    // The same button now has its second role: it finishes the activity, which records the event
    // and removes the panels, and then starts the watering.
    ButtonOf("GratitudeEnrichButton").Press();
    Frame();
    // Stops the test here if the count is wrong, so that index 0 below is valid.
    ASSERT_EQ(Events("KindnessActivityPerformed").size(), 1u);
    // SaveGratitudeMessage passes only the activity type; the session number is added outside the
    // controller.
    EXPECT_EQ(Events("KindnessActivityPerformed")[0],
              (MetricsLog::Params{{"ActivityType", std::string("Gratitude")},
                                  {"TotalNumberofSessions", int32_t{3}}}));
    EXPECT_EQ(Manager().TopPanel(), nullptr);
    EXPECT_EQ(Manager().BottomPanel(), nullptr);
    // An empty TopPanel only shows that the reference was cleared; this shows that the object has
    // left the scene too.
    EXPECT_EQ(TryFind("GratitudeTopPanel"), nullptr);
    EXPECT_EQ(closeUp.calls.back(), "StartEnrichWatering");

    // Not in an event, not on the console.
    for (const auto& e : sink->events)
        for (const auto& [key, value] : e.params)
            EXPECT_NE(value, Platform::Analytics::Value(answer)) << e.name;
    for (const auto& line : Platform::Core::Console::Recorded())
        EXPECT_EQ(line.text.find(answer), std::string::npos) << line.text;
}

TEST_F(Gratitude, BrowsingThreeMessagesMovesBetweenTheEnds) {
    OpenInput();
    OpenMessages("one|Ann\ntwo|Ben\nthree|Cat\n");
    ASSERT_NE(Manager().CommunityPanel(), nullptr);
    EXPECT_EQ(Manager().TopPanel(), nullptr) << "the input makes way for the messages";
    // The expected texts are read from the chosen set rather than from the file's lines, so the
    // test does not depend on the order in which they were picked.
    const auto set = Manager().CommunityMessage().CommunityMessages;
    ASSERT_EQ(set.size(), 3u);
    auto shown = [&](int i) {
        const CommunityLine line = GratitudeCommunityMessage::ReadLine(set[i]);
        return TextOf("GratitudeCommunityMessage") == line.message &&
               TextOf("GratitudeCommunityAuthor") == line.author;
    };
    auto& next = ButtonOf("GratitudeNextButton");
    auto& previous = ButtonOf("GratitudePreviousButton");
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(previous.Interactable());
    EXPECT_TRUE(next.Interactable());
    // The tutorial is not due in this test, so the close button is there from the start.
    EXPECT_TRUE(Find("GratitudeCloseButton").ActiveSelf());

    next.Press();
    next.Press();
    EXPECT_TRUE(shown(2));
    EXPECT_FALSE(next.Interactable());
    EXPECT_TRUE(previous.Interactable());
    previous.Press();
    EXPECT_TRUE(shown(1));
    EXPECT_TRUE(next.Interactable());
    EXPECT_TRUE(previous.Interactable());
    previous.Press();
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(previous.Interactable());
    // Two moves forward and two back make 4; opening the panel adds no rustle of its own.
    EXPECT_EQ(
        std::count(services.host->events.begin(), services.host->events.end(), GameEventType::PaperShuffled),
        4)
        << "each move rustles the paper";
}

TEST_F(Gratitude, WithTwoLinesNextStopsAtTheSecond) {
    OpenInput();
    OpenMessages("one|Ann\ntwo|Ben");
    auto& next = ButtonOf("GratitudeNextButton");
    next.Press();
    EXPECT_FALSE(next.Interactable());
    // The index is already 1, the last of two messages, so a press on the disabled button must not
    // move it to 2.
    next.Press();
    EXPECT_EQ(Manager().CommunityMessage().CurrentMessageIndex, 1);
}

TEST_F(Gratitude, ALineWithoutSeparatorShowsEmptyTexts) {
    OpenInput();
    // A line without the separator still counts as a message: the panel opens, though both of its
    // texts stay empty. A file of nothing but line feeds, in contrast, opens no panel.
    OpenMessages("no separator here");
    EXPECT_EQ(TextOf("GratitudeCommunityMessage"), "");
    EXPECT_EQ(TextOf("GratitudeCommunityAuthor"), "");
}

// One way for the messages to fail; text is used only when fail is false.
struct FailedRow {
    const char* name;
    bool fail; // the load fails; otherwise it brings `text`
    const char* text;
};

void PrintTo(const FailedRow& row, std::ostream* os) {
    *os << row.name;
}

class GratitudeFailedMessages : public Gratitude, public ::testing::WithParamInterface<FailedRow> {};

// The rows leave OnMessagesLoaded by two ways: a failed load has no asset, while an empty or blank
// text arrives but LoadMessages finds no message in it.
TEST_P(GratitudeFailedMessages, LeaveTheMessagesClosedAndTheInputGone) {
    const FailedRow& row = GetParam();
    OpenInput();
    ButtonOf("GratitudeEnvelopeButton").Press();
    Frame();
    const std::string key = Manager().CommunityMessage().SampleFileOf(GratitudePeriod::Morning);
    if (row.fail)
        ASSERT_TRUE(services.assets->Fail(key, "gone"));
    else
        ASSERT_TRUE(services.assets->Finish(key, row.text));
    Frame();
    Frame();
    EXPECT_EQ(Manager().CommunityPanel(), nullptr);
    // Pressing the envelope removed the input before the load began, and a failure does not bring
    // it back.
    EXPECT_EQ(Manager().TopPanel(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Loads, GratitudeFailedMessages,
                         ::testing::Values(FailedRow{"LoadFails", true, ""},
                                           FailedRow{"EmptyText", false, ""},
                                           FailedRow{"OnlyLineFeeds", false, "\n\n"}),
                         [](const ::testing::TestParamInfo<FailedRow>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Gratitude, TheCommunityTutorialShowsOnceThenTheMessagesCloseBackToTheInput) {
    // Set after SetUp switched it off and before the messages load, which is when the controller
    // looks at it.
    services.host->state.OtherTutorialElementState.ViewCommunityGratitudeTutorialMessage = true;
    OpenInput();
    OpenMessages("one|Ann\ntwo|Ben\nthree|Cat");
    EXPECT_FALSE(Find("GratitudeCloseButton").ActiveSelf());
    EXPECT_NE(Manager().CommunityBackground(), nullptr);
    EXPECT_NE(Manager().TutorialPanel(), nullptr);
    EXPECT_EQ(closeUp.FirstLine(), "Community Messages");
    EXPECT_FALSE(services.host->state.OtherTutorialElementState.ViewCommunityGratitudeTutorialMessage);
    // The saved state is checked as well as the one in memory, so the tutorial stays done after
    // the game is loaded again.
    EXPECT_FALSE(
        SaveAndLoadData::LoadGameState().OtherTutorialElementState.ViewCommunityGratitudeTutorialMessage);

    // Leaving the tutorial returns to the panel that is already open: its close button comes back,
    // the background goes, and the messages are not loaded again.
    ButtonOf("GratitudeTutorialNextButton").Press();
    Frame();
    EXPECT_TRUE(Find("GratitudeCloseButton").ActiveSelf());
    EXPECT_EQ(TryFind("GratitudeCommunityBackground"), nullptr);
    EXPECT_EQ(Events("OpenGlobalGratitudeMessage").size(), 1u);

    // Emptied so that the exact list compared below holds only what closing the messages causes.
    closeUp.calls.clear();
    ButtonOf("GratitudeCloseButton").Press();
    Frame();
    // The messages go at once, while the black panel is still fading in.
    EXPECT_EQ(Manager().CommunityPanel(), nullptr);
    ASSERT_NE(Manager().BlackPanel(), nullptr);
    // Longer than the 0.5 second fade, so its completion has opened the input and then shown the
    // back button, in that order.
    Advance(0.6);
    EXPECT_EQ(closeUp.calls,
              (std::vector<std::string>{"OpenGratitudeInputUI", "ShowBackToKindnessActivityButton"}));
    EXPECT_NE(Manager().TopPanel(), nullptr);
    // Covers the second fade, which began when the input opened; the black panel destroys itself
    // when it ends.
    Advance(0.6);
    EXPECT_EQ(TryFind("GratitudeBlackPanel"), nullptr) << "the input fades the black panel out again";
}

TEST_F(Gratitude, ASecondControllerDestroysItsOwnObject) {
    OpenInput();
    GratitudeDisplayManager* first = &Manager();
    // Placed on a child object of its own, so destroying that object leaves the first controller's
    // object standing.
    auto& second = Find("Gratitude").CreateChild("Second").AddComponent<GratitudeDisplayManager>();
    // The lookup of the destroyed object is made only after a frame has passed.
    Frame();
    EXPECT_EQ(GratitudeDisplayManager::instance.Get(), first);
    EXPECT_EQ(TryFind("Second"), nullptr);
    (void)second;
}

} // namespace
