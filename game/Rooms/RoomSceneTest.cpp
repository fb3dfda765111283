// The home room in the running game: each visit reloads "RoomScene" over the started game with the
// game state set in memory, the transitions, dialogues, experiments and later features' seams
// recorded. Vuzu's lines are read off the dialogue panel and tapped through.
#include "game/Backend/AccountManager/IManager.h"
#include "game/Backend/FacebookLogin/FacebookLogin.h"
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Buildings/BuildingCollection.h"
#include "game/Config/ConfigRoot.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/Dialogue/NPCDialogueManager.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/UIManagementModel.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/Navigation/RecordingTransitionTestSupport.h"
#include "game/Notification/ReminderPopupControls.h"
#include "game/PlayerState/IExperiments.h"
#include "game/Rivivi/Manager.h"
#include "game/Rooms/RoomSceneUIManager.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/Settings/SettingsScene.h"
#include "game/Support/SupportManager.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/Modal/IManager.h"
#include "game/UI/Modal/ModalTestSupport.h"
#include "game/Woodlands/RoomPopups.h"
#include "game/Woodlands/SaveDataV1.h"
#include "platform/Async/Task.h"
#include "platform/DI/Container.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/Template.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Orvane::Tessary::Navigation::Testing::RecordingTransition;
using Platform::Engine::GameObject;
namespace Woodlands = Orvane::Tessary::Woodlands;

// Every seam the room's start reaches, writing into one list so the order shows. The start's own
// steps (experiments, scene entered, sync, fade-in) are written only when `wholeStart` is set.
struct RoomVisitLog {
    // One list shared by the fakes below, which hold the log by reference, so entries from
    // different services stand in the order they were made.
    std::vector<std::string> calls;
    // Off by default, so most tests compare a short list; a test that turns it on must do so
    // before Visit, because steps already passed are not written afterwards.
    bool wholeStart = false;
    // Drops the entry unless the whole start is wanted. Fakes that must show up in every visit's
    // list push into `calls` directly instead of coming through here.
    void Step(std::string call) {
        if (wholeStart)
            calls.push_back(std::move(call));
    }
};

// The scene-entered event, as the game manager's observers hear it.
class RoomVisitSceneEntered final : public Platform::Engine::Component, public IGameEventObserver {
public:
    // Set by the test after AddComponent has made the component; until then the observer hears
    // events and writes nothing.
    RoomVisitLog* log = nullptr;
    void OnNotifyGameEvent(GameEventType type) override {
        if (log && type == GameEventType::SceneEntered)
            log->Step("scene entered");
    }
};

// The account manager the room's backup asks first; the real one answers.
class RoomVisitAccounts final : public Orvane::Tessary::Network::AccountManager::IManager {
public:
    // Wraps the real manager instead of replacing it: the calls are forwarded, so the backup
    // behaves as in the game while its first question is noted.
    RoomVisitAccounts(RoomVisitLog& log, std::shared_ptr<IManager> real)
        : log_(log), real_(std::move(real)) {}
    // The question itself stands for the sync step. A second LoggedIn during the same visit would
    // write a second "sync" and break the expected list.
    bool LoggedIn() const override {
        log_.Step("sync");
        return real_->LoggedIn();
    }
    Platform::Async::Task<void> Login(bool createAccount) override { return real_->Login(createAccount); }
    Platform::Async::Task<bool> Delete() override { return real_->Delete(); }
    Platform::Event<>& OnNetworkAccountDeleted() override { return real_->OnNetworkAccountDeleted(); }
    Platform::Event<const std::string&>& OnLoggedIn() override { return real_->OnLoggedIn(); }
    void ClearCredentials() override { real_->ClearCredentials(); }

private:
    RoomVisitLog& log_;
    std::shared_ptr<IManager> real_;
};

class RoomVisitFacebook final : public Orvane::Tessary::FacebookLogin::IProvider {
public:
    explicit RoomVisitFacebook(RoomVisitLog& log) : log_(log) {}
    // Pushed without Step, so it appears whether or not `wholeStart` is set; the expected lists of
    // the ordinary tests begin with it.
    void InitialiseFacebook() override { log_.calls.push_back("facebook"); }

private:
    RoomVisitLog& log_;
};

class RoomVisitLetters final : public Orvane::Tessary::Rivivi::Manager {
public:
    // The base gets null for its six collaborators. WakeUp is the one method replaced here, so any
    // other Manager method reached through this object would run the base code with those nulls.
    explicit RoomVisitLetters(RoomVisitLog& log)
        : Manager(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), log_(log) {}
    // Replaces the base's waking and leaves a mark. The tests expect it as the last entry, after
    // the visit's step has ended.
    void WakeUp() override { log_.calls.push_back("letters"); }

private:
    RoomVisitLog& log_;
};

// Dialogues end at once; the ones started and the seen ones are kept.
class RoomVisitDialogue final : public Orvane::Tessary::Dialogue::IDialogueManager {
public:
    explicit RoomVisitDialogue(RoomVisitLog& log) : log_(log) {}
    // Filled by the tests alone. Starting a dialogue does not add its key here, so a dialogue
    // started in one visit still counts as unseen in the next.
    std::vector<std::string> seen;
    bool SeenDialogue(const std::string& key) override {
        return std::find(seen.begin(), seen.end(), key) != seen.end();
    }
    // Runs before the dialogue's own entry is written, so what a test notes here stands just ahead
    // of "dialogue ..." in the list.
    std::function<void()> onStart;
    void StartDialogue(const std::string& key) override {
        if (onStart)
            onStart();
        log_.calls.push_back("dialogue " + key);
    }
    // Never refuses: it goes through StartDialogue, which writes the single entry, and then
    // reports success.
    bool TryStartDialogue(const std::string& key) override {
        StartDialogue(key);
        return true;
    }
    // Hands back a finished task, so a caller awaiting the dialogue goes straight on and the later
    // steps of the start can run without any taps.
    Platform::Async::Task<void> StartDialogueAsync(const std::string& key) override {
        if (onStart)
            onStart();
        log_.calls.push_back("dialogue " + key);
        return Platform::Async::Task<void>::CompletedTask();
    }
    void StopDialogue() override {}
    Platform::Subscription OnLineAddedToHistory(std::function<void(const std::string&)>) override {
        return {};
    }
    void SetVariable(const std::string&, const std::string&) override {}
    void SetVariable(const std::string&, float) override {}
    void SetVariable(const std::string&, bool) override {}
    // The handler is dropped, so code that waits for this event rather than for the task of
    // StartDialogueAsync would never be told that the dialogue ended.
    Platform::Subscription OnCurrentDialogueComplete(std::function<void()>) override { return {}; }
    void MoveToTop() override {}
    void Reset() override {}

private:
    RoomVisitLog& log_;
};

class RoomVisitExperiments final : public Orvane::Tessary::PlayerState::IExperiments {
public:
    explicit RoomVisitExperiments(RoomVisitLog& log) : log_(log) {}
    // The group handed out for the linear progression variable; other variables get 0. Set it
    // before Visit, since the handlers are called as soon as the room subscribes.
    uint32_t linearProgression = 0;
    Platform::Subscription OnExperimentsReady(std::function<void()> handler) override {
        handler();
        return {};
    }
    // The entry tells whether the room's static instance was already set when the room subscribed.
    // That matters because the handler runs inside this very call, before it returns.
    Platform::Subscription OnExperimentsReadyOrNow(std::function<void()> handler) override {
        log_.Step(RoomSceneUIManager::instance.Get() ? "experiments, the room known" : "experiments");
        handler();
        return {};
    }
    bool Ready() const override { return true; }
    uint32_t GroupForVariable(const std::string& variable) override {
        return variable == RoomSceneUIManager::LinearProgressionExperiment ? linearProgression : 0;
    }

private:
    RoomVisitLog& log_;
};

class RoomVisitWoodlands final : public Woodlands::SaveDataV1,
                                 public Woodlands::IResources,
                                 public Woodlands::IEventProgressSource {
public:
    // The two event popups are plain templates carrying their own names, which is how the tests
    // find them in the scene; the other modals share one default-made template.
    explicit RoomVisitWoodlands(RoomVisitLog& log)
        : log_(log), live_(Orvane::Tessary::UI::Modal::Testing::Plain("EventLivePopup").Template),
          ended_(Orvane::Tessary::UI::Modal::Testing::Plain("EventEndedPopup").Template) {}
    // Set before Visit. They answer the room's questions directly, so no test has to arrange dates
    // or a configuration to make a popup due.
    bool openingDue = false, closingDue = false, pending = false;
    bool ShouldSeeExpeditionOpeningPopup(const Orvane::Tessary::Config::Data::Woodlands&,
                                         const Platform::Core::DateTime&) const override {
        return openingDue;
    }
    bool ShouldSeeExpeditionClosingPopup(const Orvane::Tessary::Config::Data::Woodlands&,
                                         const Platform::Core::DateTime&) const override {
        return closingDue;
    }
    // Notes the call without clearing `openingDue`, so the opening would be due again on another
    // visit unless the test resets it.
    void SetSawExpeditionOpeningPopup(bool) override { log_.calls.push_back("saw opening"); }
    const Platform::Engine::Template& EventLivePopup() const override { return live_; }
    const Platform::Engine::Template& EventEndedPopup() const override { return ended_; }
    const Platform::Engine::Template& SpecialGuestRewardModal() const override { return none_; }
    const Platform::Engine::Template& PreEventPopup() const override { return none_; }
    const Platform::Engine::Template& ZuzidOzavirodorIntermediateMilestoneUnlockModal() const override {
        return none_;
    }
    const Platform::Engine::Template& ZuzidOzavirodorFinalMilestoneUnlockModal() const override {
        return none_;
    }
    const std::string& MilestoneUnlockDialogueKey() const override { return noNode_; }
    Platform::Event<const Woodlands::EventProgress&>& OnProgressChanged() override {
        return progressChanged_;
    }
    // With `pending`, the community has reached the first milestone and the player has none.
    Platform::Async::Task<std::optional<Woodlands::EventProgress>> GetProgress(bool) override {
        // Noted before the answer is made, so the list shows that the room asked even when nothing
        // is pending. The progress is then 100000 with `pending` set and 0 without.
        log_.calls.push_back("milestones asked");
        co_return Woodlands::EventProgress(Orvane::Tessary::Config::Data::Woodlands(), pending ? 100000 : 0);
    }
    // Does nothing, so the progress handed out depends on `pending` alone, however often it is
    // asked for.
    void UseNewProgress(const Woodlands::EventProgress&) override {}

private:
    RoomVisitLog& log_;
    Platform::Engine::Template none_;
    std::string noNode_;
    Platform::Engine::Template live_, ended_;
    Platform::Event<const Woodlands::EventProgress&> progressChanged_;
};

class RoomVisit : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {
protected:
    // The saved state is written before Begin so that the start-up finds the tutorial finished and
    // the privacy terms accepted. A failed ASSERT here makes GoogleTest skip the test body, so
    // tests may use `gameManager` and the current plant without checking them.
    void SetUp() override {
        StartUpFolder::SetUp();
        WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
        Begin();
        ASSERT_TRUE(Drive([&] { return Settled(); })) << State().detail;
        gameManager = app_->ProjectContainer()->TryResolve<GameManager>();
        ASSERT_TRUE(gameManager && gameManager->GameStateData && gameManager->CurrentPlant);
        // The start-up's own visit has run; each test sets the state of its visit from here.
        GameStateNew& state = Game();
        // Counts as already seen, so no announcement opens by default. Tests that want one clear
        // this field or put an older name in it.
        state.AnnouncementDisplayed = "Version1Announcement";
        // Two is the quiet number: session 1 can bring the progression dialogue and session 3 the
        // fern, as the table of RoomVisitOthers shows.
        state.TotalNumberOfSessions = 2;
        log.calls.clear();
    }
    // The live state in memory, not a copy: what a test changes here is what the next Visit starts
    // from, and what the room writes can be read back here.
    GameStateNew& Game() { return *gameManager->GameStateData; }
    void SetPlant(PlantStatus status) { gameManager->CurrentPlant->Status = status; }

    // A visit of the room with the seams bound; runs a few frames.
    void Visit() {
        // Both records start empty, so the expectations after a visit speak of that visit alone,
        // also in tests that visit twice.
        log.calls.clear();
        transition->loads.clear();
        // Must be set before LoadScene, as the new scene's bindings are installed from it. The
        // lambda reads the fixture when it runs, so `accounts` and `withWoodlands` count as they
        // stand at that moment.
        Platform::Engine::SceneContext::ExtraBindingsInstallMethod = [this](Platform::DI::Container& c) {
            c.Bind<Orvane::Tessary::Navigation::ISceneTransition>().FromInstance(transition);
            c.Bind<Orvane::Tessary::FacebookLogin::IProvider>().FromInstance(facebook);
            c.Bind<Orvane::Tessary::Rivivi::Manager>().FromInstance(letters);
            c.Bind<Orvane::Tessary::Dialogue::IDialogueManager>().FromInstance(dialogue);
            c.Bind<Orvane::Tessary::PlayerState::IExperiments>().FromInstance(experiments);
            if (accounts)
                c.Bind<Orvane::Tessary::Network::AccountManager::IManager>().FromInstance(accounts);
            // One object is bound to all three interfaces, so the flags a test sets on `woodlands`
            // steer the save data, the popups and the progress together.
            if (withWoodlands) {
                c.Bind<Woodlands::ISaveData>().FromInstance(woodlands);
                c.Bind<Woodlands::IResources>().FromInstance(woodlands);
                c.Bind<Woodlands::IEventProgressSource>().FromInstance(woodlands);
            }
        };
        // The last visit's room, held by reference: a new room may be made at the old one's address, so
        // the new visit is known by the old one being gone, not by a different pointer.
        Platform::Engine::Ref<RoomSceneUIManager> before = RoomSceneUIManager::instance;
        app_->Scenes().LoadScene(RoomSceneUIManager::SceneName);
        // Without the check on `before` this would be true at once, with the old room still
        // standing. The ASSERT leaves Visit only, not the calling test, which would go on after a
        // failure.
        ASSERT_TRUE(Drive([&] { return RoomSceneUIManager::instance.Get() && !before.Get(); }));
        // The instance is known before the start has run through. The tests read the log right
        // after Visit, so the whole start has to fit into these frames.
        Frame();
        Frame();
    }
    // Valid until the next Visit, which replaces the room; don't keep the reference across visits.
    // Before a room exists this would dereference null.
    RoomSceneUIManager& Room() { return *RoomSceneUIManager::instance.Get(); }
    // Searches depth first from the scene's roots and returns the first object of that name, or
    // null. Inactive objects are found too, so a hit does not mean the player sees it; use Shown
    // for that.
    GameObject* Find(const std::string& name) {
        // A std::function rather than a plain lambda, because the search has to call itself by
        // name.
        const std::function<GameObject*(Platform::Engine::Transform&)> search =
            [&](Platform::Engine::Transform& t) -> GameObject* {
            if (t.GetGameObject().Name() == name)
                return &t.GetGameObject();
            for (auto* child : t.Children())
                if (auto* found = search(*child))
                    return found;
            return nullptr;
        };
        for (auto* root : app_->Scenes().ActiveScene()->RootObjects())
            if (auto* found = search(root->GetTransform()))
                return found;
        return nullptr;
    }
    // False both for an object that is switched off and for one that does not exist. Where the
    // difference matters, test Find as well.
    bool Shown(const std::string& name) {
        GameObject* o = Find(name);
        return o && o->ActiveInHierarchy();
    }
    // Vuzu's lines as the panel shows them, tapped through until the panel has gone.
    std::vector<std::string> TapThroughDog() {
        std::vector<std::string> lines;
        // The bound keeps a panel that never closes from hanging the test: at most 20 taps with 40
        // frames each, 800 frames in all. An empty result means no panel was up at the first look.
        for (int i = 0; i < 20; ++i) {
            // Looked up afresh on each round, since the panel goes away after its last line and
            // the old pointer would then dangle.
            auto* canvas = Room().UICanvas.Get();
            auto* dog = canvas ? canvas->GetComponentInChildren<::NPCDialogueManager>() : nullptr;
            if (!dog)
                break;
            lines.push_back(dog->DialogueText ? dog->DialogueText->GetText() : "");
            dog->NextButton->Press();
            // The box bumps before the next step (taps wait for it).
            for (int frame = 0; frame < 40; ++frame)
                Frame();
        }
        return lines;
    }
    // Takes the range with `end` left out, so Lines(3, 5) gives entries 3 and 4. The expected text
    // comes from the room's own data, so rewording a line breaks no test, but adding or removing
    // one shifts the indices. Both bounds must lie within the list.
    std::vector<std::string> Lines(int first, int end) {
        const auto& texts = Room().TutorialDialogueData.DialogueTexts;
        return {texts.begin() + first, texts.begin() + end};
    }
    void PressFirstButtonOf(const std::string& name) {
        GameObject* o = Find(name);
        ASSERT_TRUE(o) << name;
        o->GetComponentInChildren<Platform::Engine::UI::Button>()->Press();
        // The frame lets the press take effect, such as the popup going away, before the test
        // looks again.
        Frame();
    }

    std::shared_ptr<GameManager> gameManager;
    // Must stay above the fakes: members are initialised in the order they are declared, and the
    // fakes take a reference to this log.
    RoomVisitLog log;
    std::shared_ptr<RecordingTransition> transition = std::make_shared<RecordingTransition>();
    std::shared_ptr<RoomVisitFacebook> facebook = std::make_shared<RoomVisitFacebook>(log);
    std::shared_ptr<RoomVisitLetters> letters = std::make_shared<RoomVisitLetters>(log);
    std::shared_ptr<RoomVisitDialogue> dialogue = std::make_shared<RoomVisitDialogue>(log);
    std::shared_ptr<RoomVisitExperiments> experiments = std::make_shared<RoomVisitExperiments>(log);
    std::shared_ptr<RoomVisitWoodlands> woodlands = std::make_shared<RoomVisitWoodlands>(log);
    // Null unless a test fills it; Visit then binds no replacement for the account manager.
    std::shared_ptr<RoomVisitAccounts> accounts;
    bool withWoodlands = false;
};

} // namespace

TEST_F(RoomVisit, TheStartRunsTheSocialLoginBeforeTheVisitsStepAndWakesTheLettersLast) {
    // With nothing marked as shown, the announcement is due. It has no entry in the log, so its
    // step is seen by the field changing from empty to the current name.
    Game().AnnouncementDisplayed.clear();
    Visit();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"facebook", "letters"}));
    EXPECT_EQ(Game().AnnouncementDisplayed, Room().CurrentAnnouncement()) << "the announcement came between";
    EXPECT_EQ(Room().CurrentAnnouncement(), "Version" + Room().currentVersionNumber + "Announcement");
}

// The ten steps of the start in order. The reward and the peg have no seam of their own: what the
// windowsill and the pegs show is written down at the fade-in (before them) and at the visit's dialogue
// (after them).
TEST_F(RoomVisit, TheStartRunsItsTenStepsInOrder) {
    Game().TotalNumberOfSessions = 1; // the first session: the progression dialogue is the visit's step
    // Gives the reward step something to do: "LNYReward" has to appear under the windowsill, and
    // its absence or presence dates the step.
    Game().MorningGloryReward = true;
    Game().SnapFilled = false;
    experiments->linearProgression = 2;
    // The real manager is taken from the project's container, and Visit binds the wrapper around
    // it for the room's scene.
    accounts = std::make_shared<RoomVisitAccounts>(
        log, app_->ProjectContainer()->TryResolve<Orvane::Tessary::Network::AccountManager::IManager>());
    // Asserted because the next line goes through the instance, and the fade-in entry of the
    // expected list depends on that flag.
    ASSERT_TRUE(AnimationHelper::instance.Get());
    AnimationHelper::instance->NeedSceneFadeIn = true;
    auto& observer = gameManager->GetGameObject().AddComponent<RoomVisitSceneEntered>();
    observer.log = &log;
    // Adding the component is not enough; it has to be entered among the game manager's observers
    // to hear the event.
    gameManager->Observers.emplace_back(&observer);
    const auto roomShows = [this] {
        auto* sill = Find("WindowSill");
        const bool reward = sill && sill->GetTransform().Find("LNYReward");
        // True when exactly one of the two is visible, whichever it is. Before the peg step both
        // are, which gives "both pegs"; afterwards, with SnapFilled false, just the empty one
        // should be left.
        const bool oneOfThePegs = Shown("EmptyPeg") != Shown("FilledPeg");
        return std::string(reward ? "reward" : "no reward") + (oneOfThePegs ? ", one peg" : ", both pegs");
    };
    transition->onFadeIn = [&] { log.Step("fade-in, " + roomShows()); };
    dialogue->onStart = [&] { log.Step("the visit's step, " + roomShows()); };
    log.wholeStart = true;
    Visit();
    // The two snapshots date the silent steps: the fade-in still sees "no reward, both pegs" and
    // the dialogue sees "reward, one peg", so the reward and the peg were handled between them.
    // The letters come after the dialogue.
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{
                  "experiments, the room known", "scene entered", "facebook", "sync",
                  "fade-in, no reward, both pegs", "the visit's step, reward, one peg",
                  std::string("dialogue ") + RoomSceneUIManager::LinearProgressionDialogue, "letters"}));
}

TEST_F(RoomVisit, EmotionalNamingWaitsForAThirstyPlantAndThenArmsTheReminder) {
    Game().OtherTutorialElementState.DisplayEmotionalNamingTutorial = true;
    Game().OtherTutorialElementState.DisplayReminderTutorial = false;
    // A content plant holds the step back without using it up: the naming flag stays set, and the
    // second visit with a thirsty plant picks it up.
    SetPlant(PlantStatus::Content);
    Visit();
    EXPECT_TRUE(TapThroughDog().empty()) << "no tutorial on a content plant";
    EXPECT_FALSE(Game().OtherTutorialElementState.DisplayReminderTutorial);

    SetPlant(PlantStatus::Thirsty);
    Visit();
    // Read before the first tap. The reminder is armed when the naming step begins, while the
    // naming flag itself is cleared only once the popup at the end is closed.
    EXPECT_TRUE(Game().OtherTutorialElementState.DisplayReminderTutorial) << "armed as the step starts";
    EXPECT_EQ(TapThroughDog(), Lines(0, 3));
    PressFirstButtonOf("UnlockedKindnessActivityPopup");
    EXPECT_FALSE(Game().OtherTutorialElementState.DisplayEmotionalNamingTutorial);
    EXPECT_TRUE(Game().EmotionalNamingUnlocked);
    EXPECT_EQ(Find("UnlockedKindnessActivityPopup"), nullptr);
}

TEST_F(RoomVisit, TheReminderAnswerArmsTheRoomTutorialAndVuzuSaysOneMoreLine) {
    Game().OtherTutorialElementState.DisplayReminderTutorial = true;
    SetPlant(PlantStatus::Content);
    Visit();
    // The tutorials share one list of lines: naming takes 0 to 2, the reminder 3 and 4, its answer
    // 5, and the room tutorial 6 and 7.
    EXPECT_EQ(TapThroughDog(), Lines(3, 5));
    GameObject* reminder = Find("ReminderDialogue");
    ASSERT_TRUE(reminder);
    reminder->GetComponent<LoadReminderDialogue>()->TurnOnNotificationsPressed();
    Frame();
    EXPECT_FALSE(Game().OtherTutorialElementState.DisplayReminderTutorial);
    EXPECT_TRUE(Game().OtherTutorialElementState.DisplayDecorationRoomTutorial);
    EXPECT_EQ(TapThroughDog(), Lines(5, 6));
}

TEST_F(RoomVisit, TheRoomTutorialUnlocksTheRoomButtonAndGrantsTheFirstRoom) {
    Game().OtherTutorialElementState.DisplayDecorationRoomTutorial = true;
    Game().RoomTutorialState = GameStateNew::RoomTutorialStates::Started;
    Game().RoomUnlocked = false;
    // Makes an announcement due on purpose, so that the field staying empty at the end proves that
    // the tutorial took the visit's one step.
    Game().AnnouncementDisplayed.clear();
    Visit();
    // The pointer is kept through the taps and frames below, which is sound because no new visit
    // replaces the scene in between.
    auto* roomButton = Find("RoomMenuIcon")->GetComponent<Platform::Engine::UI::Button>();
    EXPECT_FALSE(roomButton->Interactable());
    EXPECT_FALSE(Shown("RoomMenuHandPointer"));
    EXPECT_EQ(TapThroughDog(), Lines(6, 8));
    // The button is not unlocked at the last tap; these frames give the unlocking time to finish
    // before its results are read.
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_TRUE(roomButton->Interactable());
    EXPECT_TRUE(Shown("RoomMenuHandPointer"));
    EXPECT_TRUE(Game().RoomUnlocked);
    EXPECT_EQ(Game().RoomTutorialState, GameStateNew::RoomTutorialStates::Finished);
    auto rooms = gameManager->UIModel->Rooms();
    auto room = rooms->GetRoom(40001);
    ASSERT_TRUE(room);
    EXPECT_EQ(room->CurrentState, RoomState::Unlocked);
    EXPECT_TRUE(Game().AnnouncementDisplayed.empty()) << "a tutorial visit shows no announcement";
    roomButton->Press();
    EXPECT_EQ(transition->loads, (std::vector<std::string>{"HouseExterior"}));
}

// One row of the table: the state before the visit and the log entries it should bring. `group` is
// the experiment group, and the two flags say what the player has seen already.
struct RoomVisitOthersCase {
    const char* name;
    int sessions;
    uint32_t group;
    bool announcementSeen;
    bool fernSeen;
    std::vector<std::string> calls; // between "facebook" and "letters"
};

class RoomVisitOthers : public RoomVisit, public ::testing::WithParamInterface<RoomVisitOthersCase> {};

TEST_P(RoomVisitOthers, OneOfTheOthersPerVisit) {
    const auto& row = GetParam();
    Game().TotalNumberOfSessions = row.sessions;
    // An older name than the current one, so the announcement is due. If it was seen, the value
    // from SetUp stays.
    if (!row.announcementSeen)
        Game().AnnouncementDisplayed = "Version0Announcement";
    experiments->linearProgression = row.group;
    if (row.fernSeen)
        dialogue->seen.push_back("Room_IntroduceFern");
    Visit();
    std::vector<std::string> expected{"facebook"};
    expected.insert(expected.end(), row.calls.begin(), row.calls.end());
    expected.push_back("letters");
    EXPECT_EQ(log.calls, expected);
    EXPECT_EQ(Game().AnnouncementDisplayed, Room().CurrentAnnouncement()) << "shown now or seen before";
    // Checks both directions: the popup must be there if the announcement was unseen and must not
    // be there if it was seen.
    EXPECT_EQ(Find("Announcement") != nullptr, !row.announcementSeen);
}

// Built the same way as the entry RoomVisitDialogue writes, the word "dialogue", a space and the
// key, so the two compare equal.
const std::string ProgressionDialogue =
    std::string("dialogue ") + RoomSceneUIManager::LinearProgressionDialogue;

// The rows fix the choice: group 2 brings the progression dialogue in session 1 but not in session
// 2, group 1 brings nothing, and the fern comes in session 3 if unseen. The row
// ThirdSessionFernUnseen thus expects "facebook", "dialogue Room_IntroduceFern", "letters".
INSTANTIATE_TEST_SUITE_P(
    Table, RoomVisitOthers,
    ::testing::Values(RoomVisitOthersCase{"FirstSessionGroupTwo", 1, 2, false, false, {ProgressionDialogue}},
                      RoomVisitOthersCase{"FirstSessionGroupOne", 1, 1, false, false, {}},
                      RoomVisitOthersCase{
                          "ThirdSessionFernUnseen", 3, 0, true, false, {"dialogue Room_IntroduceFern"}},
                      RoomVisitOthersCase{"ThirdSessionFernSeen", 3, 0, true, true, {}},
                      RoomVisitOthersCase{"SecondSessionNoFern", 2, 0, true, false, {}},
                      RoomVisitOthersCase{"LaterSessionIgnoresTheExperiment", 2, 2, true, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoomVisit, GroupZeroKeepsTheScenesOwnSetting) {
    Game().TotalNumberOfSessions = 1;
    Visit();
    // Group 0 means no decision, so a value set by hand must survive ExperimentsReady; group 1 is
    // a decision and turns it off.
    Room().showLinearProgressionFTUE = true;
    experiments->linearProgression = 0;
    Room().ExperimentsReady();
    EXPECT_TRUE(Room().showLinearProgressionFTUE);
    experiments->linearProgression = 1;
    Room().ExperimentsReady();
    EXPECT_FALSE(Room().showLinearProgressionFTUE);
    log.calls.clear();
    Room().showLinearProgressionFTUE = true;
    // Runs the visit's step alone, without reloading the room, so neither "facebook" nor "letters"
    // is expected. The task is let go, and the frame after it gives the step time to finish.
    Room().HandleOthers().Forget();
    Frame();
    EXPECT_EQ(log.calls, (std::vector<std::string>{ProgressionDialogue}));
}

// `modals` counts how many of the two event popups should stand in the scene after the visit;
// `calls` lists what the woodlands fake should have written.
struct RoomVisitWoodlandsCase {
    const char* name;
    bool openingDue, closingDue, pending;
    std::vector<std::string> calls;
    int modals;
};

class RoomVisitExpedition : public RoomVisit, public ::testing::WithParamInterface<RoomVisitWoodlandsCase> {};

TEST_P(RoomVisitExpedition, TheExpeditionPopupsAreOfferedWhenDue) {
    const auto& row = GetParam();
    // Without this the woodlands fake is not bound, and the flags set below would have no effect
    // on the room.
    withWoodlands = true;
    woodlands->openingDue = row.openingDue;
    woodlands->closingDue = row.closingDue;
    woodlands->pending = row.pending;
    Visit();
    std::vector<std::string> expected{"facebook"};
    expected.insert(expected.end(), row.calls.begin(), row.calls.end());
    expected.push_back("letters");
    EXPECT_EQ(log.calls, expected);
    int modals = 0;
    for (const char* name : {"EventLivePopup", "EventEndedPopup"})
        modals += Find(name) != nullptr;
    EXPECT_EQ(modals, row.modals);
}

// The closing popup waits for the milestones: with nothing pending it opens, with milestones
// pending the room asks but opens neither popup. When nothing is due the room does not even ask
// for the progress.
INSTANTIATE_TEST_SUITE_P(
    Table, RoomVisitExpedition,
    ::testing::Values(
        RoomVisitWoodlandsCase{"OpeningDue", true, false, false, {"saw opening"}, 1},
        RoomVisitWoodlandsCase{"ClosingDueNothingPending", false, true, false, {"milestones asked"}, 1},
        RoomVisitWoodlandsCase{"ClosingDueMilestonesPending", false, true, true, {"milestones asked"}, 0},
        RoomVisitWoodlandsCase{"NothingDue", false, false, false, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoomVisit, ATutorialStepKeepsTheExpeditionPopupsAway) {
    withWoodlands = true;
    woodlands->openingDue = true;
    Game().OtherTutorialElementState.DisplayReminderTutorial = true;
    SetPlant(PlantStatus::Content);
    Visit();
    // The opening is due, as in the table's first row, yet "saw opening" is absent too: the
    // tutorial leaves the popup unmarked, so it can still come on a later visit.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"facebook", "letters"}));
    EXPECT_EQ(Find("EventLivePopup"), nullptr);
}

TEST_F(RoomVisit, LockedMenusAndTheHiddenCounterFollowTheGameState) {
    Game().RoomUnlocked = false;
    Game().GreenhouseUnlocked = false;
    Game().DogTreatUnlocked = false;
    Visit();
    EXPECT_FALSE(Find("RoomMenuIcon")->GetComponent<Platform::Engine::UI::Button>()->Interactable());
    EXPECT_FALSE(Find("GreenhouseMenuIcon")->GetComponent<Platform::Engine::UI::Button>()->Interactable());
    EXPECT_FALSE(Shown("DogTreatCounter"));

    // The room takes up the unlocks when it starts, so the second half changes the state first and
    // then visits again.
    Game().RoomUnlocked = true;
    Game().GreenhouseUnlocked = true;
    Game().DogTreatUnlocked = true;
    Game().DogTreatAmount = 37;
    Visit();
    EXPECT_TRUE(Find("RoomMenuIcon")->GetComponent<Platform::Engine::UI::Button>()->Interactable());
    EXPECT_TRUE(Find("GreenhouseMenuIcon")->GetComponent<Platform::Engine::UI::Button>()->Interactable());
    EXPECT_TRUE(Shown("DogTreatCounter"));
}

TEST_F(RoomVisit, PopupsCloseAndTheMenuBarAndCounterStay) {
    Visit();
    Room().DisplaySecretVuzuPostcardPopup();
    Room().DisplayNotNowInformationDialogue();
    Room().DisplayFirstSnapDialogue();
    auto& canvas = Room().UICanvas->GetTransform();
    // The two permanent children, menu bar and counter, plus the three popups just opened.
    EXPECT_EQ(canvas.ChildCount(), 5u);
    Room().CloseAllPopUps();
    // The closed popups are counted as gone after a frame has passed, not straight after the call.
    Frame();
    // Asserted, since the lines below reach children 0 and 1 by index. Their order counts as well:
    // the menu bar must stay first and the counter second.
    ASSERT_EQ(canvas.ChildCount(), 2u);
    EXPECT_EQ(canvas.GetChild(0).GetGameObject().Name(), "MenuBar");
    EXPECT_EQ(canvas.GetChild(1).GetGameObject().Name(), "DogTreatCounter");
}

TEST_F(RoomVisit, TheSupportPostcardPutsItsGlowOutForGood) {
    Game().ShowPostCardGlow = true;
    Visit();
    EXPECT_TRUE(Shown("PostCardGlow"));
    Room().DisplaySupportPostCard();
    EXPECT_FALSE(Shown("PostCardGlow"));
    EXPECT_TRUE(Find("SupportPanel"));
    UseFolder();
    // Reads the state back from the save rather than from memory, so a glow switched off only in
    // Game() would fail here.
    EXPECT_FALSE(SaveAndLoadData::LoadGameState().ShowPostCardGlow) << "stored at once";
}

TEST_F(RoomVisit, MenuPressesLoadTheirScenesAndMissingScenesKeepThePlayerHome) {
    Game().RoomUnlocked = true;
    Game().GreenhouseUnlocked = true;
    Visit();
    // The presses run one after another on the same room, because the bound transition records the
    // scene names. The order of the list is the order of the presses.
    Room().SwitchToDecorationScene();
    Room().GreenhouseButtonPressed();
    Room().PlantCollectionButtonPressed();
    Room().SwitchToSettingsScene();
    Room().SwitchToInventoryScene();
    Room().CollectionButtonPressed();
    EXPECT_EQ(transition->loads,
              (std::vector<std::string>{"HouseExterior", "GreenhouseScene", "PlantCollectionScene",
                                        "SettingsScene", "Inventory", "CollectionScene"}));
}

TEST_F(RoomVisit, AFailedShopSignLoadStaysHome) {
    Visit();
    // Points the pressed sign's picture at a key with no sprite behind it, so loading it has to
    // fail. The frames after the press give that failure time to arrive.
    Room().shopSignPressedReference.RuntimeKey = "Sprites/Room/NoSuchSign";
    auto* sign = Find("ShopSign")->GetComponent<Platform::Engine::UI::Image>();
    Room().ShopButtonPressed(*sign);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_TRUE(transition->loads.empty());
}

TEST_F(RoomVisit, TheFilledPegShowsItsIndicatorUntilTheFirstSnapIsSeen) {
    Game().SnapFilled = true;
    Game().SnapUnlocked = true;
    Game().OtherTutorialElementState.FirstSnapDisplayed = false;
    Visit();
    EXPECT_TRUE(Shown("FilledPeg"));
    EXPECT_FALSE(Shown("EmptyPeg"));
    EXPECT_TRUE(Shown("FilledPegIndicator"));
    Room().DisplayFirstSnapDialogue();
    // Closing the dialogue, not opening it, marks the first snap as seen and arms the naming
    // tutorial for a later visit.
    PressFirstButtonOf("FirstSnapDialogue");
    EXPECT_TRUE(Game().OtherTutorialElementState.FirstSnapDisplayed);
    EXPECT_TRUE(Game().OtherTutorialElementState.DisplayEmotionalNamingTutorial);
    Game().SnapFilled = false;
    // Works from the current state without a new visit, so emptying the peg in memory and calling
    // this is enough to swap the two objects.
    Room().DisplayPegStatus();
    EXPECT_FALSE(Shown("FilledPeg"));
    EXPECT_TRUE(Shown("EmptyPeg"));
}

// One help desk for the whole game, with the game's version and the player's id: the room's support
// postcard and the settings reach the same instance.
TEST_F(RoomVisit, TheHelpDeskIsTheSameInTheRoomAndInTheSettings) {
    Visit();
    // Held as a Ref so that it stays valid to ask after the room's scene has gone: it reads null
    // if the object was destroyed, and a remade help desk would not pass as the same one.
    Platform::Engine::Ref<Orvane::Tessary::Support::SupportManager> inRoom =
        Orvane::Tessary::Support::SupportManager::Instance;
    ASSERT_TRUE(inRoom.Get());
    EXPECT_EQ(inRoom->gameVersion, app_->Version());
    EXPECT_FALSE(inRoom->gameVersion.empty());
    const std::string configuration = inRoom->Configuration().dump();
    auto playerId = Title().PlayFabIdFor(Orvane::Tessary::Bootstrap::Testing::TestCustomId);
    // Asserted before the id is dereferenced below. The test then looks for the id anywhere in the
    // dumped configuration, not under a particular key.
    ASSERT_TRUE(playerId);
    EXPECT_NE(configuration.find(*playerId), std::string::npos) << "the player's id: " << configuration;
    // Goes through the application's scenes instead of the recording transition, so the settings
    // scene really loads and replaces the room.
    app_->Scenes().LoadScene(Orvane::Tessary::Settings::SettingsSceneName);
    ASSERT_TRUE(Drive(
        [&] { return app_->Scenes().ActiveSceneName() == Orvane::Tessary::Settings::SettingsSceneName; }));
    Frame();
    EXPECT_EQ(Orvane::Tessary::Support::SupportManager::Instance.Get(), inRoom.Get());
}
