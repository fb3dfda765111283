// The woodlands scene's pieces in an application: the first visits and their refusals, Fern's tent,
// the access point, the map-open record, the countdown, the end of the expedition, the clouds, the
// community bar and the found-clue screen.
#include "game/BusyService/Manager.h"
#include "game/Dialogue/RecordingDialogueManager.h"
#include "game/Navigation/ISceneTransition.h"
#include "game/Network/ZuzidOzavirodor/IManager.h"
#include "game/UI/Modal/DefaultInstaller.h"
#include "game/UI/Modal/ErrorDisplay/IDisplayScreen.h"
#include "game/UI/Modal/ModalTestSupport.h"
#include "game/UI/UiSceneTestSupport.h"
#include "game/Woodlands/Actions.h"
#include "game/Woodlands/Clues/ClueComponents.h"
#include "game/Woodlands/Clues/Manager.h"
#include "game/Woodlands/CommunityProgress/ProgressController.h"
#include "game/Woodlands/EventProgress.h"
#include "game/Woodlands/Installer.h"
#include "game/Woodlands/Map/Clouds.h"
#include "game/Woodlands/SceneComponents.h"
#include "game/Woodlands/SceneValues.h"
#include "game/Woodlands/WoodlandsTestSupport.h"
#include "platform/Core/TimeSpan.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Media/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>

namespace {

namespace Woodlands = Orvane::Tessary::Woodlands;
namespace Clues = Orvane::Tessary::Woodlands::Clues;
namespace Engine = Platform::Engine;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
using Platform::Core::TimeSpan;

// A transition that remembers its loads and the bindings each gave, with a settable previous scene.
class WoodsTransition final : public Orvane::Tessary::Navigation::ISceneTransition {
public:
    // Empty stands for a start with no scene before it; the map-open test expects that to be
    // recorded as "Unknown".
    std::optional<std::string> previous;
    std::vector<std::string> loads;
    // Entry i belongs to entry i of `loads`. The callbacks are kept, not run, so a test can run
    // one on a container of its own and look at what the next scene would have been given.
    std::vector<Orvane::Tessary::Navigation::ExtraBindings> bindings;
    std::optional<std::string> PreviousSceneName() const override { return previous; }
    void LoadScene(const std::string& name, Orvane::Tessary::Navigation::ExtraBindings extra) override {
        loads.push_back(name);
        bindings.push_back(std::move(extra));
    }
    void LoadPreviousScene() override {}
    void StartFadeIn() override {}
    void StartFadeOut() override {}
    // Both fades hand back a task that is already completed, so code that waits for a fade goes on
    // without the test having to advance time.
    Platform::Async::Task<void> AsyncStartFadeIn() override {
        return Platform::Async::Task<void>::CompletedTask();
    }
    Platform::Async::Task<void> AsyncStartFadeOut() override {
        return Platform::Async::Task<void>::CompletedTask();
    }
    void SetScreenOpaque() override {}
    void SetScreenTransparent() override {}
    void CancelExistingFade() override {}
};

// The expedition's backend, answered by the test.
class WoodsExpedition final : public Orvane::Tessary::Network::ZuzidOzavirodor::IManager {
public:
    // One open request per call, oldest first. A test answers `front()`, and since a deque doesn't
    // move its elements when it grows at the end, a reference to an earlier request stays valid
    // when another arrives.
    std::deque<Platform::Async::CompletionSource<Orvane::Tessary::Network::ZuzidOzavirodor::PathwordReply>>
        pathwords;
    // This isn't a coroutine, so the exception leaves at the call itself instead of being stored
    // in a task. Code that asks here for progress breaks at once, where an open task would only
    // leave it waiting.
    Platform::Async::Task<Woodlands::EventProgress> GetProgress() override {
        throw std::logic_error("the bar reads the progress source");
    }
    Platform::Async::Task<Orvane::Tessary::Network::ZuzidOzavirodor::PathwordReply>
    GetPathwordFromClue() override {
        // The source is stored before its task is handed out, so the request stays open until the
        // test sets a result or an exception, or until TearDown fails it.
        pathwords.emplace_back();
        return pathwords.back().Task();
    }
};

// The community progress, answered by the test.
class WoodsProgress final : public Woodlands::IEventProgressSource {
public:
    // One entry per fetch, oldest first, answered in the same way as the pathword requests. The
    // reply type is optional, so a test could also answer that there is no progress.
    std::deque<Platform::Async::CompletionSource<std::optional<Woodlands::EventProgress>>> fetches;
    Platform::Event<const Woodlands::EventProgress&>& OnProgressChanged() override { return changed; }
    // The flag is ignored: whatever the caller passes, it gets a fresh open task, and the number
    // of entries in `fetches` is the number of calls made.
    Platform::Async::Task<std::optional<Woodlands::EventProgress>> GetProgress(bool) override {
        fetches.emplace_back();
        return fetches.back().Task();
    }
    void UseNewProgress(const Woodlands::EventProgress&) override {}
    Platform::Event<const Woodlands::EventProgress&> changed;
};

// Only the ids are filled in; the other fields keep their defaults. Three clues leave two
// candidates when the previous one is excluded: after "a" the next must be "b" or "c".
Clues::ClueOverview ThreeClues() {
    std::vector<std::shared_ptr<const Clues::ClueData>> clues;
    for (const char* id : {"a", "b", "c"}) {
        auto clue = std::make_shared<Clues::ClueData>();
        clue->id = id;
        clues.push_back(clue);
    }
    return Clues::ClueOverview(std::move(clues));
}

// The shared ground of the scene tests. The fakes below are members, bound by instance into the
// project container, so a test sets them up before it opens a scene and reads the results from the
// same objects afterwards. Opening several scenes in one test keeps the save, the clock and the
// recorded events, which is how repeat visits are played.
class WoodlandsScene : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    using Build = std::function<void(Engine::Scene&, Engine::GameObject& canvas, Engine::SceneContext&)>;

    void SetUp() override {
        UiSceneTest::SetUp();
        // Noon on 5 December is the ordinary moment during the expedition; tests about the opening
        // or the end move the clock themselves before they open their scene or trigger the action.
        clock->Set(DateTime(2026, 12, 5, 12, 0, 0, 0, DateTimeKind::Local));
        resources->preEventPopup = Orvane::Tessary::UI::Modal::Testing::Plain("PreEventPopup").Template;
        // The clue manager is given this template when its factory below runs, so it has to be in
        // place before the first resolve of that manager.
        resources->foundClueModal = Orvane::Tessary::UI::Modal::Testing::Plain("FoundClue").Template;
    }
    // Requests left open are failed, so no waiting task outlives the application.
    void TearDown() override {
        // Some requests were already answered by their test, hence the Try form, which leaves a
        // finished source as it is instead of complaining. The same holds for the pathword
        // requests.
        for (auto& fetch : progress->fetches)
            fetch.TrySetException(std::make_exception_ptr(std::runtime_error("the test ended")));
        for (auto& request : expedition->pathwords)
            request.TrySetException(std::make_exception_ptr(std::runtime_error("the test ended")));
        // The failures have just been set, and the tasks waiting on them get this frame to run to
        // their end while the application and its objects still exist. The base class must
        // therefore be torn down last.
        Frame();
        UiSceneTest::TearDown();
    }
    // Fills the project-wide container with the test's fakes and the modal system. What a single
    // scene needs, such as the busy service, is installed in `Open` instead.
    void ComposeProject(Engine::ProjectContext& context) override {
        struct Bindings final : Platform::DI::Installer {
            // A plain pointer, not owned. The clue manager's factory captures it too and runs
            // later, at a resolve, so the fixture has to outlive the container.
            WoodlandsScene* test;
            explicit Bindings(WoodlandsScene* t) : test(t) {}
            void InstallBindings(Platform::DI::Container& c) override {
                // Binding the instance means that scene code and test share one object: when a
                // test changes the clock or a save flag in the middle of a scene, the scene's
                // components see the change without a reload.
                c.Bind<Orvane::Tessary::Config::IContainer>().FromInstance(test->config);
                c.Bind<Platform::Core::IClock>().FromInstance(test->clock);
                c.Bind<Woodlands::ISaveData>().FromInstance(test->save);
                c.Bind<Orvane::Tessary::Dialogue::IDialogueManager>().FromInstance(test->dialogue);
                c.Bind<Orvane::Tessary::Analytics::IService>().FromInstance(test->analytics);
                c.Bind<Orvane::Tessary::Navigation::ISceneTransition>().FromInstance(test->transition);
                c.Bind<Woodlands::IResources>().FromInstance(test->resources);
                c.Bind<Orvane::Tessary::Network::ZuzidOzavirodor::IManager>().FromInstance(test->expedition);
                c.Bind<Woodlands::IEventProgressSource>().FromInstance(test->progress);
                // The string tables are the real ones from the assets directory, so a text that is
                // looked up by key depends on those files. Renaming a key there can fail a test
                // here.
                auto strings = std::make_shared<Platform::Localization::StringTables>(
                    Platform::Localization::StringTables::Load(std::filesystem::path(TESSARY_ASSETS_DIR) /
                                                               "strings"));
                c.Bind<Platform::Localization::StringTables>().FromInstance(strings);
                // A factory rather than an instance, because the manager needs the modal manager,
                // which can only be resolved once the container has its bindings. Everything else
                // comes from the fixture's own fakes.
                c.Bind<Clues::Manager>().FromMethod<Clues::Manager>([test =
                                                                         test](Platform::DI::Container& d) {
                    return std::make_shared<Clues::Manager>(ThreeClues(), test->resources->foundClueModal,
                                                            test->save, test->telemetry_,
                                                            d.Resolve<Orvane::Tessary::UI::Modal::IManager>(),
                                                            test->config, test->analytics, test->clock);
                });
            }
        };
        context.PlainInstallers.push_back(std::make_shared<Bindings>(this));
        context.AddInstaller<Orvane::Tessary::UI::Modal::DefaultInstaller>();
    }
    // A scene with a busy service, the canvases, then what `build` adds; loaded and started.
    void Open(Build build) {
        // The same scene name is registered again on each call, so a test may open a second scene
        // with another `build`. The function is copied into the registration; what it captures by
        // reference must still be alive when the scene is loaded, which holds for locals of the
        // calling test.
        app_->Scenes().Register("WoodsTest", [build](Engine::Scene& scene) {
            auto& context = scene.CreateGameObject("SceneContext").AddComponent<Engine::SceneContext>();
            context.AddInstaller<Orvane::Tessary::BusyService::Manager>();
            auto canvases = Orvane::Tessary::UI::AddSceneCanvases(scene);
            build(scene, canvases.sceneRoot->GetGameObject(), context);
        });
        // One frame follows the load, so the components have started when this returns. Tests rely
        // on that when they check dialogues, requests or texts directly after opening.
        Load("WoodsTest");
        Frame();
    }
    // The busy service belongs to the scene, so it is resolved anew from the active scene on each
    // call. A pointer kept from before another `Open` would still refer to the earlier scene's
    // service.
    std::shared_ptr<Orvane::Tessary::BusyService::IManager> Busy() {
        return app_->Scenes()
            .ActiveScene()
            ->Context()
            ->Container()
            ->Resolve<Orvane::Tessary::BusyService::IManager>();
    }
    // The project context is ensured first because a test may need the manager before any scene is
    // open: the found-clue tests hand out their clue and only then build the screen that shows it.
    std::shared_ptr<Clues::Manager> ClueManager() {
        app_->EnsureProjectContext();
        return app_->ProjectContainer()->Resolve<Clues::Manager>();
    }
    // The first object of the name in the scene, however deep (starting with the name: copies of a
    // template are named after it).
    Engine::GameObject* Find(const std::string& name) {
        // Roots are tried in their order, each searched to the bottom before the next, so with
        // several matches the earliest root wins. Only the active scene is searched: a popup of an
        // earlier scene isn't found.
        for (auto* root : app_->Scenes().ActiveScene()->RootObjects())
            if (auto* found = Search(root->GetTransform(), name))
                return found;
        return nullptr;
    }
    static Engine::GameObject* Search(Engine::Transform& t, const std::string& name) {
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test: "NewCluePopup" also finds a copy whose name has something appended. A
        // parent is tested before its children, and inactive objects are found as well.
        if (t.GetGameObject().Name().rfind(name, 0) == 0)
            return &t.GetGameObject();
        for (auto* child : t.Children())
            if (auto* found = Search(*child, name))
                return found;
        return nullptr;
    }
    // The smallest scene that plays a first visit: the controller alone beside what `Open` adds.
    // Calling it again stands for the player coming back later with the same save.
    void OpenController() {
        Open([](Engine::Scene& scene, Engine::GameObject&, Engine::SceneContext&) {
            scene.CreateGameObject("Controller").AddComponent<Woodlands::Controller>();
        });
    }

    // The order of these members matters: `save` is constructed from `config` and `clock`, and
    // members are initialised in the order of their declaration, so both must stay above it.
    std::shared_ptr<Woodlands::Testing::WoodsConfig> config =
        std::make_shared<Woodlands::Testing::WoodsConfig>();
    std::shared_ptr<Platform::Core::ManualClock> clock = std::make_shared<Platform::Core::ManualClock>();
    std::shared_ptr<Woodlands::Testing::WoodsSave> save =
        std::make_shared<Woodlands::Testing::WoodsSave>(nullptr, config, clock);
    std::shared_ptr<Orvane::Tessary::Dialogue::Testing::RecordingDialogueManager> dialogue =
        std::make_shared<Orvane::Tessary::Dialogue::Testing::RecordingDialogueManager>();
    std::shared_ptr<Woodlands::Testing::WoodsAnalytics> analytics =
        std::make_shared<Woodlands::Testing::WoodsAnalytics>();
    std::shared_ptr<WoodsTransition> transition = std::make_shared<WoodsTransition>();
    // The production installer serves here as the holder of the screen templates. It is bound as
    // the resources interface by instance, and its own bindings aren't installed by this fixture;
    // SetUp fills the two templates the tests need.
    std::shared_ptr<Woodlands::Installer> resources = std::make_shared<Woodlands::Installer>();
    std::shared_ptr<WoodsExpedition> expedition = std::make_shared<WoodsExpedition>();
    std::shared_ptr<WoodsProgress> progress = std::make_shared<WoodsProgress>();
};

// ------------------------------------------------------------------ first visits

struct VisitCase {
    // Shown through SCOPED_TRACE, so a failing check names its row.
    const char* name;
    // The state before the visit. `ended` only selects the clock's date: 22 December instead of 5
    // December.
    bool participates, shortSeen, longSeen, ended;
    const char* node; // null: none played
    // Whether the save must hold a last clue once the introduction has started, checked before the
    // dialogue ends.
    bool clue;
    // The two flags as they must stand after the introduction's end. The first row turns the long
    // flag from false to true, while the short introduction of the second and third rows sets only
    // the short one.
    bool shortAfter, longAfter;
};

// A participant who hasn't seen the long introduction gets it together with a clue, even if the
// short one was seen. Someone who saw neither and doesn't take part gets the short one, during the
// expedition as well as after it. When the matching introduction was already seen, no dialogue
// starts.
TEST_F(WoodlandsScene, TheFirstVisitPlaysTheRightIntroductionAndSetsItsFlagsAtItsEnd) {
    const VisitCase rows[] = {
        {"third start, saw the woodlands-only one", true, true, false, false, "Woodlands_ExpeditionIntro",
         true, true, true},
        {"second start, never visited", false, false, false, false, "Woodlands_FirstVisit", false, true,
         false},
        {"after the expedition, never visited", false, false, false, true, "Woodlands_FirstVisit", false,
         true, false},
        {"participant, both seen", true, true, true, false, nullptr, false, true, true},
        {"non-participant who saw the short one", false, true, false, false, nullptr, false, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        save->participates = row.participates;
        save->SetShortTutorialVisited(row.shortSeen);
        save->SetLongTutorialVisited(row.longSeen);
        // The rows share one save, and the first row hands out a clue. Without clearing the clue
        // and its time, the second row would find that clue and fail its check that none was
        // given.
        save->SetLastClue(std::nullopt);
        save->SetReceivedClueTimestamp(DateTime::MinValue());
        clock->Set(row.ended ? DateTime(2026, 12, 22, 9, 0, 0, 0, DateTimeKind::Local)
                             : DateTime(2026, 12, 5, 12, 0, 0, 0, DateTimeKind::Local));
        // The recordings are emptied for each row, so the exact comparison of started dialogues
        // and the event counts below concern this visit only.
        dialogue->started.clear();
        analytics->events.clear();
        OpenController();
        ASSERT_TRUE(save->LastVisited()) << "the visit is dated";
        // With no dialogue there is no end to play, so the checks that follow from an ending are
        // skipped for such a row.
        if (!row.node) {
            EXPECT_TRUE(dialogue->started.empty());
            continue;
        }
        ASSERT_EQ(dialogue->started, std::vector<std::string>{row.node});
        EXPECT_EQ(save->LastClue().has_value(), row.clue) << "a clue handed out";
        EXPECT_TRUE(Busy()->IsBusy()) << "busy while the introduction runs";
        // The recording manager plays nothing by itself; raising the event is what ends the
        // introduction. The flags are read only after this, since they are set at the end and not
        // at the start.
        dialogue->ended.Invoke();
        // The work that waits for the dialogue's end gets a little time to go on and release the
        // busy state before it is checked.
        Advance(0.1);
        EXPECT_FALSE(Busy()->IsBusy());
        EXPECT_EQ(save->ShortTutorialVisited(), row.shortAfter);
        EXPECT_EQ(save->LongTutorialVisited(), row.longAfter);
        const auto names = analytics->Names();
        const bool expedition = std::string(row.node) == "Woodlands_ExpeditionIntro";
        // The pair of events belongs to the long introduction alone: one start and one end there,
        // none for the short one. Counting, instead of only finding, also catches an event that is
        // sent twice.
        EXPECT_EQ(std::count(names.begin(), names.end(), "CommunityEventFTUEStarted"), expedition ? 1 : 0);
        EXPECT_EQ(std::count(names.begin(), names.end(), "CommunityEventFTUEEnded"), expedition ? 1 : 0);
    }
}

// Two ways in which an introduction doesn't play, told apart by what is saved: with another
// dialogue running the flag stays false, with the node already seen it becomes true. In both the
// busy state must be released, since no end event will come to do it.
TEST_F(WoodlandsScene, ARefusedIntroductionHoldsNothing) {
    save->participates = false;
    // Another dialogue runs: nothing is held and nothing marked; the next visit tries again.
    dialogue->running = true;
    OpenController();
    EXPECT_TRUE(dialogue->started.empty());
    Advance(0.1);
    EXPECT_FALSE(Busy()->IsBusy());
    EXPECT_FALSE(save->ShortTutorialVisited());
    dialogue->running = false;
    // The save still says that the introduction wasn't seen, so the same visit without the other
    // dialogue starts it.
    OpenController();
    EXPECT_EQ(dialogue->started, std::vector<std::string>{"Woodlands_FirstVisit"});

    // The node is seen (its script ran): its end is marked as it would have been.
    dialogue->started.clear();
    // The flag is put back to false, so the check at the end can only pass if this visit sets it,
    // although no end event is raised.
    save->SetShortTutorialVisited(false);
    dialogue->seen = "Woodlands_FirstVisit";
    OpenController();
    Advance(0.1);
    EXPECT_FALSE(Busy()->IsBusy());
    EXPECT_TRUE(save->ShortTutorialVisited());
}

// The tent hides the scene's figure of Fern while the dialogue runs and shows it again at the end.
// The reference is filled by `build`, so after each opening it points at the figure of the newest
// scene.
TEST_F(WoodlandsScene, FernsTentPlaysHerFirstWordsOnceWithHerFigureHiddenMeanwhile) {
    Engine::Ref<Engine::GameObject> fern;
    auto build = [&fern](Engine::Scene& scene, Engine::GameObject&, Engine::SceneContext&) {
        auto& tent = scene.CreateGameObject("Tent");
        auto& figure = scene.CreateGameObject("Fern");
        fern = Engine::Ref<Engine::GameObject>(&figure);
        tent.AddComponent<Woodlands::FernsTentController>().fernInScene = &figure;
    };
    Open(build);
    EXPECT_EQ(dialogue->started, std::vector<std::string>{"FernsTent_FirstVisit"});
    EXPECT_FALSE(fern.Get()->ActiveSelf());
    dialogue->ended.Invoke();
    // Checked without a frame in between: showing the figure and saving the flag happen within the
    // end event itself.
    EXPECT_TRUE(fern.Get()->ActiveSelf());
    EXPECT_TRUE(save->FernsTentInitialDialogue());
    // The started list isn't cleared before this second visit, so a size of one means that the
    // visit added nothing.
    Open(build);
    EXPECT_EQ(dialogue->started.size(), 1u) << "once";

    // Refused while another dialogue runs: Fern stays, the next visit tries again.
    save->SetFernsTentInitialDialogue(false);
    dialogue->started.clear();
    dialogue->running = true;
    Open(build);
    EXPECT_TRUE(fern.Get()->ActiveSelf());
    EXPECT_FALSE(save->FernsTentInitialDialogue());
}

// The last clue came on 4 December at 8:00 and the clock stands at noon on the 5th, so a new slot
// has opened in between. The receiver hands out the clue, and the room's component beside it shows
// the popup.
TEST_F(WoodlandsScene, TheRoomHandsOutAClueWhenASlotOpensAndAnnouncesIt) {
    save->SetLongTutorialVisited(true);
    save->SetLastClue(std::string("a"));
    // The save keeps this time in UTC while the test's clock runs in local time, hence the
    // conversion.
    save->SetReceivedClueTimestamp(DateTime(2026, 12, 4, 8, 0, 0, 0, DateTimeKind::Local).ToUniversalTime());
    auto build = [](Engine::Scene& scene, Engine::GameObject&, Engine::SceneContext&) {
        auto& receivers = scene.CreateGameObject("Receivers");
        receivers.AddComponent<Clues::ClueReceiverRoom>().cluePopup =
            Orvane::Tessary::UI::Modal::Testing::Plain("NewCluePopup").Template;
        receivers.AddComponent<Clues::ClueReceiver>();
    };
    Open(build);
    ASSERT_TRUE(ClueManager()->ActiveClue());
    EXPECT_NE(ClueManager()->ActiveClue()->Data()->id, "a") << "not the previous clue";
    EXPECT_NE(Find("NewCluePopup"), nullptr) << "the new clue is announced";
    // In the same slot a second visit hands out nothing.
    const auto stamp = save->ReceivedClueTimestamp();
    Open(build);
    EXPECT_EQ(save->ReceivedClueTimestamp(), stamp);
    EXPECT_EQ(Find("NewCluePopup"), nullptr);
}

// ------------------------------------------------------------------ access, analytics, the end

TEST_F(WoodlandsScene, TheAccessPointOpensTheWoodlandsFromTheirOpeningTime) {
    // The opening time itself already counts as open. One second earlier the action shows the
    // pre-event popup and loads nothing; at exactly that time it loads the scene.
    Engine::Ref<Woodlands::WoodlandsAccessPointAction> action;
    Open([&action](Engine::Scene& scene, Engine::GameObject&, Engine::SceneContext&) {
        action = &scene.CreateGameObject("Access").AddComponent<Woodlands::WoodlandsAccessPointAction>();
    });
    clock->Set(config->root.Woodlands.OpeningTime.AddSeconds(-1).WithKind(DateTimeKind::Local));
    action.Get()->OnAction();
    EXPECT_TRUE(transition->loads.empty());
    ASSERT_FALSE(telemetry_->breadCrumbs.empty());
    EXPECT_EQ(telemetry_->breadCrumbs.back().message, "Action: Show screen: PreEventPopup");
    EXPECT_EQ(telemetry_->breadCrumbs.back().category, "Action Trigger System");
    // The breadcrumb is written within the action, but the popup is looked for only after a frame
    // has given it the chance to appear.
    Frame();
    EXPECT_NE(Find("PreEventPopup"), nullptr) << "the pre-event popup is shown";
    clock->Set(config->root.Woodlands.OpeningTime.WithKind(DateTimeKind::Local));
    action.Get()->OnAction();
    EXPECT_EQ(transition->loads, std::vector<std::string>{"Woodlands"});
}

TEST_F(WoodlandsScene, TheMapOpenRecordNamesTheSceneBeforeAndWhetherAClueOpenedIt) {
    struct Case {
        const char* name;
        std::optional<std::string> previous;
        bool fromClue;
        const char* openedFrom;
    };
    const Case rows[] = {{"from the pathword popup", "RoomScene", true, "RoomScene"},
                         {"no previous scene", std::nullopt, false, "Unknown"}};
    for (const auto& row : rows) {
        // The previous scene is set before opening, so it is in place whenever the action or its
        // scene reads it.
        transition->previous = row.previous;
        analytics->events.clear();
        Engine::Ref<Woodlands::SendOpenedWoodlandsAnalyticsAction> action;
        Open([&row, &action](Engine::Scene& scene, Engine::GameObject&, Engine::SceneContext& context) {
            // What the pathword popup's extra bindings give the scene it opens.
            struct FromClue final : Platform::DI::Installer {
                void InstallBindings(Platform::DI::Container& c) override {
                    c.Bind<Woodlands::OpenedFromClue>().FromInstance(
                        std::make_shared<Woodlands::OpenedFromClue>(Woodlands::OpenedFromClue{true}));
                }
            };
            // The second row leaves the binding out altogether instead of binding false, so it
            // also shows that a missing value is recorded as "not from a clue".
            if (row.fromClue)
                context.PlainInstallers.push_back(std::make_shared<FromClue>());
            action = &scene.CreateGameObject("Opened")
                          .AddComponent<Woodlands::SendOpenedWoodlandsAnalyticsAction>();
        });
        action.Get()->OnAction();
        ASSERT_EQ(analytics->events.size(), 1u) << row.name;
        EXPECT_EQ(analytics->events[0].name, "WoodlandMapOpen") << row.name;
        const auto* from = analytics->events[0].data.Find("OpenedFrom");
        // Asserted, not only expected: the next line reads through the pointer, which is null if
        // the record lacks the field.
        ASSERT_NE(from, nullptr) << row.name;
        EXPECT_EQ(std::get<std::string>(*from), row.openedFrom) << row.name;
        const auto* clue = analytics->events[0].data.Find("OpenedFromClue");
        ASSERT_NE(clue, nullptr) << row.name;
        EXPECT_EQ(std::get<bool>(*clue), row.fromClue) << row.name;
    }
}

// Both components compare the clock with the expedition's end, but at different points: the
// event's piece is removed at exactly the end, while the countdown is checked as hidden one tick
// after it.
TEST_F(WoodlandsScene, TheEndOfTheExpeditionRemovesItsPiecesAndStopsTheCountdown) {
    Engine::Ref<Engine::GameObject> piece, timer;
    Engine::Ref<Engine::UI::Text> text;
    auto build = [&](Engine::Scene&, Engine::GameObject& canvas, Engine::SceneContext&) {
        piece = &canvas.CreateChild("EventOnly");
        piece.Get()->AddComponent<Woodlands::SelfDestructIfEventEnded>();
        timer = &canvas.CreateChild("Timer");
        text = &timer.Get()->AddComponent<Engine::UI::Text>();
        auto& clockComponent = timer.Get()->AddComponent<Woodlands::CountdownClock>();
        clockComponent.textField = text.Get();
        clockComponent.timer = timer.Get();
    };
    const DateTime end = config->root.Woodlands.ExpeditionEnd;
    // 24 h 0 min 30 s are left. After 40 s it is 23 h 59 min 50 s, but the text is refreshed once
    // a minute at this distance and stays "01d 00h". After 21 s more, 61 s have passed, the
    // refresh is due, and 23 h 59 min 29 s reads "23h 59m".
    clock->Set(end.AddMinutes(-(24 * 60)).AddSeconds(-30).WithKind(DateTimeKind::Local));
    Open(build);
    EXPECT_NE(piece.Get(), nullptr);
    EXPECT_EQ(text.Get()->GetText(), "01d 00h");
    clock->Advance(TimeSpan::FromSeconds(40));
    Frame();
    EXPECT_EQ(text.Get()->GetText(), "01d 00h") << "a day or more left: once a minute";
    clock->Advance(TimeSpan::FromSeconds(21));
    Frame();
    EXPECT_EQ(text.Get()->GetText(), "23h 59m");
    // The jump of almost 23 hours is far longer than the refresh interval in force, so the next
    // frame writes the new text. From then on the short interval applies, and one second later the
    // text has changed again.
    clock->Set(end.AddSeconds(-(59 * 60 + 59)).WithKind(DateTimeKind::Local));
    Frame();
    EXPECT_EQ(text.Get()->GetText(), "59m 59s");
    clock->Advance(TimeSpan::FromMilliseconds(1000));
    Frame();
    EXPECT_EQ(text.Get()->GetText(), "59m 58s") << "every 100 ms in the last hour";
    clock->Set(end.AddTicks(1).WithKind(DateTimeKind::Local));
    Frame();
    EXPECT_FALSE(timer.Get()->ActiveSelf()) << "hidden after the end";
    // Setting the clock back to five hours before the end shows that hiding is final for this
    // scene; the countdown doesn't return when time is left again.
    clock->Set(end.AddHours(-5).WithKind(DateTimeKind::Local));
    Frame();
    EXPECT_FALSE(timer.Get()->ActiveSelf()) << "and stays hidden";

    // The scene is opened anew at the end itself. `build` points `piece` at the new object, and
    // the reference reads null once that object is destroyed.
    clock->Set(end.WithKind(DateTimeKind::Local));
    Open(build);
    EXPECT_EQ(piece.Get(), nullptr) << "destroyed at exactly the end";
}

// The two largest fitting units are shown and the rest is cut off, not rounded: 53 h is 2 × 24 +
// 5, so "02d 05h", and the 5 minutes in one day and 5 minutes vanish. The refresh interval follows
// the smaller unit shown: a minute for days and hours, 30 s for hours and minutes, 100 ms for
// minutes and seconds.
TEST(WoodlandsCountdown, FormatsTwoDigitFieldsByTheSpanLeft) {
    struct Case {
        const char* name;
        TimeSpan left;
        const char* text;
        TimeSpan refresh;
    };
    const Case rows[] = {
        {"2 d 5 h", TimeSpan::FromHours(53), "02d 05h", TimeSpan::FromMinutes(1)},
        {"1 d 0 h 5 min", TimeSpan::FromMinutes(24 * 60 + 5), "01d 00h", TimeSpan::FromMinutes(1)},
        {"5 h 7 min", TimeSpan::FromMinutes(5 * 60 + 7), "05h 07m", TimeSpan::FromSeconds(30)},
        {"59 min 59 s", TimeSpan::FromSeconds(59 * 60 + 59), "59m 59s", TimeSpan::FromMilliseconds(100)},
        {"7 min 9 s", TimeSpan::FromSeconds(7 * 60 + 9), "07m 09s", TimeSpan::FromMilliseconds(100)},
    };
    for (const auto& row : rows) {
        TimeSpan refresh;
        // The interval comes back through the pointer, next to the text, so one call decides both
        // and they can't belong to different ranges.
        EXPECT_EQ(Woodlands::CountdownClock::Format(row.left, &refresh), row.text) << row.name;
        EXPECT_EQ(refresh.Ticks(), row.refresh.Ticks()) << row.name;
    }
}

// ------------------------------------------------------------------ the clouds

class WoodlandsClouds : public WoodlandsScene {
protected:
    // Three clusters of two clouds; the second has no lock.
    void OpenMap() {
        Open([this](Engine::Scene&, Engine::GameObject& canvas, Engine::SceneContext& context) {
            auto& controller = context.AddInstaller<Woodlands::Map::CloudController>();
            clouds = &controller;
            for (int i = 0; i < 3; ++i) {
                auto& cluster = canvas.CreateChild("Cluster" + std::to_string(i));
                for (int c = 0; c < 2; ++c) {
                    auto& cloud = cluster.CreateChild("Cloud" + std::to_string(c));
                    auto& skeleton = cloud.AddComponent<Platform::Media::SkeletonGraphic>();
                    // The skeleton is the shipped one, so the times in the hiding tests depend on
                    // the length of its hide animation.
                    skeleton.Skeleton().SetSkeletonData("Skeletons/WoodlandsCloud");
                    skeleton.Skeleton().SetStartingAnimation("idle", true);
                }
                auto& component = cluster.AddComponent<Woodlands::Map::CloudCluster>();
                // The middle cluster keeps `lockObject` unset, so the tests that hide two or more
                // clusters also cover one without a lock.
                if (i != 1) {
                    auto& lock = cluster.CreateChild("Lock");
                    lock.AddComponent<Engine::UI::Image>();
                    component.lockObject = &lock.AddComponent<Woodlands::Map::MilestoneLock>();
                }
                // The order in this list is the order of the milestones: the first cluster added
                // is the first to go.
                controller.cloudClusters.emplace_back(&component);
            }
        });
    }
    // One value per cluster in list order, true while it is still shown. Hiding deactivates the
    // cluster's object as a whole, so its clouds aren't looked at one by one.
    std::vector<bool> Shown() {
        std::vector<bool> shown;
        for (auto& cluster : clouds.Get()->cloudClusters)
            shown.push_back(cluster.Get()->GetGameObject().ActiveSelf());
        return shown;
    }
    Engine::Ref<Woodlands::Map::CloudController> clouds;
};

// The number is a count of unlocked milestones, not an index: with 2, clusters 0 and 1 are hidden
// and cluster 2 stays. No time is advanced, since this sets the state without an animation.
TEST_F(WoodlandsClouds, VisibilityFollowsTheUnlockedMilestones) {
    OpenMap();
    clouds.Get()->SetVisibility(0);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true}));
    clouds.Get()->SetVisibility(2);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
}

// The argument is again a count from the start of the list. Each step of 0.7 s is long enough for
// one cluster but not for two, so the middle check catches the first hidden while the second still
// plays. The returned task must complete in each case, or a caller waiting for the clouds would be
// stuck.
TEST_F(WoodlandsClouds, HidingPlaysTheClustersOneAfterAnotherAndAlwaysCompletes) {
    OpenMap();
    auto two = clouds.Get()->HideClouds(2);
    EXPECT_FALSE(two.IsCompleted());
    Advance(0.7);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, true})) << "the first cluster, then the second";
    EXPECT_FALSE(two.IsCompleted());
    Advance(0.7);
    EXPECT_TRUE(two.IsCompleted());
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
    // Clusters already hidden complete at once; past the last, every cluster hides.
    auto again = clouds.Get()->HideClouds(2);
    EXPECT_TRUE(again.IsCompleted());
    // Five is more than the three clusters there are. Two of them are hidden already and take no
    // time, so a single step is enough for the one that is left.
    auto five = clouds.Get()->HideClouds(5);
    Advance(0.7);
    EXPECT_TRUE(five.IsCompleted());
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));

    // Zero names no cluster to hide. The call reports this with a message and a breadcrumb,
    // changes nothing, and still returns a completed task.
    auto none = clouds.Get()->HideClouds(0);
    EXPECT_TRUE(none.IsCompleted());
    ASSERT_FALSE(telemetry_->messages.empty());
    EXPECT_EQ(telemetry_->messages.back().message, "Woodlands: Called invalid index when hiding clouds");
    EXPECT_EQ(telemetry_->breadCrumbs.back().message, "Index called: 0, Available cloud clusters: 3");
}

TEST_F(WoodlandsClouds, AClusterWithoutItsHideAnimationCompletesAtOnce) {
    OpenMap();
    auto& cluster = *clouds.Get()->cloudClusters[0].Get();
    // The skeleton has no animation of this name, so no end of an animation could be awaited. The
    // cluster is hidden within the call, and no time is advanced before the checks.
    cluster.hideAnimation = "vanish";
    auto hide = clouds.Get()->HideClouds(1);
    EXPECT_TRUE(hide.IsCompleted());
    EXPECT_FALSE(cluster.GetGameObject().ActiveSelf());
}

// ------------------------------------------------------------------ the community bar

class WoodlandsBar : public WoodlandsScene {
protected:
    void OpenBar(bool dramatic) {
        Open([this, dramatic](Engine::Scene&, Engine::GameObject& canvas, Engine::SceneContext&) {
            auto& screen = canvas.CreateChild("EventScreen");
            // The mode sits on the screen above the bar and is set before the bar is created, so
            // the bar finds the dramatic opening already chosen when it starts.
            auto& mode = screen.AddComponent<Woodlands::EventModalController>();
            if (dramatic)
                mode.OpenFromMoment();
            auto& barObject = screen.CreateChild("Bar");
            auto& fill = barObject.CreateChild("Fill").AddComponent<Engine::UI::Image>();
            auto& controller = barObject.AddComponent<Woodlands::CommunityProgress::ProgressController>();
            controller.progressImage = &fill;
            // The start and end of each milestone's part of the bar as fractions of its fill. Each
            // part begins where the one before it ends, so the fill doesn't jump when a milestone
            // is passed.
            const Platform::Core::Vector2 ranges[] = {{0, 0.33f}, {0.33f, 0.66f}, {0.66f, 1}};
            for (int i = 0; i < 3; ++i) {
                auto& icon =
                    barObject.CreateChild("Milestone" + std::to_string(i)).AddComponent<Engine::UI::Image>();
                icon.spriteKey = "open";
                auto& reward = barObject.CreateChild("Reward" + std::to_string(i));
                Woodlands::CommunityProgress::MilestoneDisplay display;
                display.image = &icon;
                display.rewardIcon = &reward;
                // This replaces the "open" sprite once the milestone counts as reached; the
                // animation test reads the key to see the change.
                display.filledSprite = "reached";
                display.range = ranges[i];
                controller.milestones.push_back(display);
            }
            auto& markerObject = barObject.CreateChild("Marker");
            auto& marker = barObject.AddComponent<Woodlands::CommunityProgress::ProgressMarker>();
            marker.marker = &markerObject.AddComponent<Engine::UI::RectTransform>();
            // The marker's two stops lie at the ends of a path 600 units long. The list goes from
            // left to right.
            for (float x : {-300.0f, 300.0f}) {
                auto& stop = barObject.CreateChild("Stop").AddComponent<Engine::UI::RectTransform>();
                stop.SetAnchoredPosition({x, 0});
                marker.positions.emplace_back(&stop);
            }
            controller.marker = &marker;
            bar = &controller;
        });
    }
    // The milestones come from the test's configuration, so the count is measured against the same
    // thresholds that the scene uses.
    Woodlands::EventProgress ProgressAt(int32_t count) {
        return Woodlands::EventProgress(config->root.Woodlands, count);
    }
    float Fill() { return bar.Get()->progressImage.Get()->FillAmount(); }
    Engine::Ref<Woodlands::CommunityProgress::ProgressController> bar;
};

TEST_F(WoodlandsBar, TheBarFractionFollowsTheMilestoneSegments) {
    OpenBar(false);
    struct Case {
        const char* name;
        int32_t count;
        float fraction;
    };
    // Milestones 100000, 200000, 300000 by default.
    const Case rows[] = {{"index 0, a quarter", 25000, 0.0825f},
                         {"index 1, half way", 150000, 0.495f},
                         {"past the last", 300000, 1.0f}};
    for (const auto& row : rows)
        EXPECT_NEAR(bar.Get()->BarFraction(ProgressAt(row.count)), row.fraction, 1e-4f) << row.name;
    // With two displays left, 300000 still gives milestone index 3, which is now beyond them. The
    // bar reports it and returns 0 instead of reading outside the list.
    bar.Get()->milestones.pop_back();
    EXPECT_NEAR(bar.Get()->BarFraction(ProgressAt(300000)), 0.0f, 1e-6f) << "an index past the displays";
    ASSERT_FALSE(telemetry_->messages.empty());
    EXPECT_EQ(telemetry_->messages.back().message, "Current Milestone out of bounds. Returning no progress.");
    EXPECT_EQ(telemetry_->breadCrumbs.back().message, "Current milestone: 3 | Available milestones: 2");
}

// Before the reply, the bar shows what the save holds: fill 0.5 and one unlocked milestone, whose
// reward icon is gone and whose sprite is the reached one. The reply of 150000 means 0.495,
// slightly less than the saved value, so the bar also follows a step down and then saves it.
TEST_F(WoodlandsBar, TheBarStartsFromTheSavedFractionAndAnimatesToTheNewOne) {
    save->SetZuzidOzavirodorEventProgress(0.5f);
    save->SetMapUnlockState(1);
    OpenBar(false);
    ASSERT_EQ(progress->fetches.size(), 1u);
    EXPECT_NEAR(Fill(), 0.5f, 1e-6f);
    EXPECT_FALSE(bar.Get()->milestones[0].rewardIcon.Get()->ActiveSelf()) << "milestone 1 unlocked";
    EXPECT_TRUE(bar.Get()->milestones[1].rewardIcon.Get()->ActiveSelf());
    EXPECT_EQ(bar.Get()->milestones[0].image.Get()->spriteKey, "reached");
    ASSERT_EQ(progress->fetches.size(), 1u);
    progress->fetches.front().SetResult(ProgressAt(150000));
    // Longer than the bar's animation, so the fill is read at its final value.
    Advance(0.6);
    EXPECT_NEAR(Fill(), 0.495f, 1e-4f);
    EXPECT_NEAR(save->ZuzidOzavirodorEventProgress(), 0.495f, 1e-4f) << "saved for the next showing";
}

// The saved 0.5 lies in the second segment, from 0.33 to 0.66. An ordinary opening would start at
// 0.5, but this one goes back to the segment's start, leaving the way from the milestone to be
// animated.
TEST_F(WoodlandsBar, ADramaticOpeningStartsAtTheLastMilestoneReached) {
    save->SetZuzidOzavirodorEventProgress(0.5f);
    OpenBar(true);
    EXPECT_NEAR(Fill(), 0.33f, 1e-6f);
}

TEST_F(WoodlandsBar, AFailedFetchOrADamagedSavedValueLeavesTheBarWhereItWas) {
    // A value that isn't a number would survive arithmetic and comparisons unnoticed, so it has to
    // be replaced before it reaches the fill.
    save->SetZuzidOzavirodorEventProgress(std::nanf(""));
    OpenBar(false);
    EXPECT_NEAR(Fill(), 0.0f, 1e-6f) << "not finite counts as 0";
    ASSERT_EQ(progress->fetches.size(), 1u);
    progress->fetches.front().SetException(std::make_exception_ptr(std::runtime_error("offline")));
    // As much time as a successful update takes to animate; the unchanged fill then shows that the
    // failure started no movement.
    Advance(0.6);
    EXPECT_NEAR(Fill(), 0.0f, 1e-6f);
    ASSERT_FALSE(telemetry_->breadCrumbs.empty());
    EXPECT_EQ(
        telemetry_->breadCrumbs.back().message,
        "Progress bar couldn't get event progress from server. Displaying cached value. Exception: offline");
}

// ------------------------------------------------------------------ the found-clue screen

class WoodlandsFoundClue : public WoodlandsScene {
protected:
    void OpenScreen() {
        save->SetLongTutorialVisited(true);
        // The clue is handed out before the screen is built, because the popup works on the active
        // clue and asks for its pathword as soon as it opens. That is why the tests find one open
        // request right after this.
        ClueManager()->ReceiveClue();
        Open([this](Engine::Scene&, Engine::GameObject& canvas, Engine::SceneContext&) {
            auto& panel = canvas.CreateChild("FoundClue");
            auto& popup = panel.AddComponent<Clues::ReceivedPathwordPopup>();
            popup.pathwordErrorString = Platform::Localization::LocalizedString("Woodlands", "PathwordError");
            auto& success = panel.CreateChild("Success");
            auto& failure = panel.CreateChild("Failure");
            popup.successElements.emplace_back(&success);
            popup.failureElements.emplace_back(&failure);
            popup.pathwordTextmesh = &panel.CreateChild("Pathword").AddComponent<Engine::UI::Text>();
            screen = &popup;
        });
    }
    // A missing object counts as not shown. Only the object's own active state is read, not that
    // of its parents, which suffices here because the popup switches these elements directly.
    bool Shown(const char* name) {
        auto* found = Find(name);
        return found && found->ActiveSelf();
    }
    Engine::Ref<Clues::ReceivedPathwordPopup> screen;
};

// The reply solves the clue, stores the pathword with the clue's id, switches the screen to its
// success elements and sends the analytics event. Submitting then loads the woodlands and passes
// the pathword along.
TEST_F(WoodlandsFoundClue, APathwordSolvesTheClueAndIsKept) {
    OpenScreen();
    // The id is read from the manager, not assumed, as the test doesn't choose which of the three
    // clues is handed out.
    const std::string id = ClueManager()->ActiveClue()->Data()->id;
    ASSERT_EQ(expedition->pathwords.size(), 1u);
    expedition->pathwords.front().SetResult(
        Orvane::Tessary::Network::ZuzidOzavirodor::PathwordReply("Sunrise"));
    Frame();
    EXPECT_TRUE(ClueManager()->ActiveClue()->Solved());
    EXPECT_EQ(save->FoundPathwords().at("Sunrise"), id);
    EXPECT_EQ(screen.Get()->pathwordTextmesh.Get()->GetText(), "Sunrise");
    EXPECT_TRUE(Shown("Success"));
    EXPECT_FALSE(Shown("Failure"));
    const auto names = analytics->Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "ClueDiscovered"), names.end());

    screen.Get()->SubmitPathword();
    ASSERT_EQ(transition->loads, std::vector<std::string>{"Woodlands"});
    // The stored bindings are run on an empty container, so what it resolves can only come from
    // the popup: the pathword to redeem and the mark that a clue opened the map.
    auto next = Platform::DI::Container::Create();
    transition->bindings.front()(*next);
    EXPECT_EQ(next->Resolve<Woodlands::PathwordToRedeem>()->pathword, "Sunrise");
    EXPECT_TRUE(next->Resolve<Woodlands::OpenedFromClue>()->value);
}

// When the request fails, the clue stays active and unsolved and neither the pathword nor the
// clue's id is saved. The screen shows its failure elements with the localized error text in the
// pathword's place, and the error display opens as well.
TEST_F(WoodlandsFoundClue, AFailedRequestLeavesTheClueUnsolvedAndShowsTheError) {
    OpenScreen();
    ASSERT_EQ(expedition->pathwords.size(), 1u);
    expedition->pathwords.front().SetException(std::make_exception_ptr(std::runtime_error("offline")));
    Frame();
    Frame();
    EXPECT_FALSE(ClueManager()->ActiveClue()->Solved());
    EXPECT_TRUE(save->FoundPathwords().empty());
    EXPECT_TRUE(save->FoundClueIds().empty());
    EXPECT_FALSE(Shown("Success"));
    EXPECT_TRUE(Shown("Failure"));
    EXPECT_EQ(screen.Get()->pathwordTextmesh.Get()->GetText(), "No pathword");
    EXPECT_NE(Find("ErrorDisplay"), nullptr) << "the error screen is shown";
}

TEST_F(WoodlandsFoundClue, AReplyAfterTheScreenIsGoneDoesNothing) {
    OpenScreen();
    ASSERT_EQ(expedition->pathwords.size(), 1u);
    // The screen is destroyed while its request is still open, and a frame passes before the reply
    // so that the removal is complete. The late pathword must then touch neither the clue nor the
    // save, although both outlive the screen.
    screen.Get()->GetGameObject().Destroy();
    Frame();
    expedition->pathwords.front().SetResult(
        Orvane::Tessary::Network::ZuzidOzavirodor::PathwordReply("Sunrise"));
    Frame();
    EXPECT_FALSE(ClueManager()->ActiveClue()->Solved());
    EXPECT_TRUE(save->FoundPathwords().empty());
}

} // namespace
