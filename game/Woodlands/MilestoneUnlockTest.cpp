// The milestone unlocks on the woodlands map: a participant's live unlock (grants under their claim
// keys, one popup, the clouds behind a click blocker, Fern's words, the records, the state last), the
// non-participant's permanent rewards after the expedition, a failing step, short reward tables, and
// the room's question.
#include "game/BusyService/Manager.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/Item/Database.h"
#include "game/RewardService/IManager.h"
#include "game/RewardService/Types/Rewards.h"
#include "game/Telemetry/RecordingBackend.h"
#include "game/UI/Modal/DefaultInstaller.h"
#include "game/UI/Modal/ModalTestSupport.h"
#include "game/UI/UiSceneTestSupport.h"
#include "game/Woodlands/Installer.h"
#include "game/Woodlands/Map/Clouds.h"
#include "game/Woodlands/MilestoneUnlockController.h"
#include "game/Woodlands/WoodlandsTestSupport.h"
#include "platform/Assets/Loader.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace {

namespace Woodlands = Orvane::Tessary::Woodlands;
namespace Engine = Platform::Engine;
namespace RewardService = Orvane::Tessary::RewardService;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;

// Records grants and popups instead of performing them. A popup's task stays open until the test
// completes its entry in closes, so each test decides when the player closes it. Nonces are not
// checked for repeats: a replayed grant is listed again.
class MilestoneRewards final : public RewardService::IManager {
public:
    struct Grant {
        std::string nonce;
        size_t count;
    };
    std::vector<Grant> grants;
    std::vector<std::string> shown; // the templates' names
    std::vector<size_t> shownCounts;
    // One source per popup shown, in order, so back() is the popup on screen. A deque leaves the
    // earlier sources in place as it grows.
    std::deque<Platform::Async::CompletionSource<void>> closes;
    Task GrantAndDisplay(const RewardService::RewardList&) override { return Task::CompletedTask(); }
    Task GrantAndDisplay(const Nonce&, const RewardService::RewardList&) override {
        return Task::CompletedTask();
    }
    Task GrantAndDisplayOn(const std::optional<Nonce>&, const RewardService::RewardList&,
                           const RewardService::AnyScreenTemplate&, RewardService::ScreenCallback) override {
        return Task::CompletedTask();
    }
    Task DisplayWithoutGranting(const RewardService::RewardList&) override { return Task::CompletedTask(); }
    Task DisplayWithoutGrantingOn(const RewardService::RewardList& rewards,
                                  const RewardService::AnyScreenTemplate& screen,
                                  RewardService::ScreenCallback) override {
        shown.push_back(screen.Name());
        shownCounts.push_back(rewards.size());
        closes.emplace_back();
        return closes.back().Task();
    }
    // A grant without a nonce is listed as well, so it would show up as an extra entry in the
    // tests' nonce lists.
    void GrantWithoutDisplaying(const RewardService::RewardList& rewards) override {
        grants.push_back({"", rewards.size()});
    }
    void GrantWithoutDisplaying(const Nonce& nonce, const RewardService::RewardList& rewards) override {
        grants.push_back({nonce.Value(), rewards.size()});
    }
};

// Completes each hide at once, so the only time an unlock spends after its popup in these tests is
// the controller's own delay.
class MilestoneClouds final : public Woodlands::Map::IClouds {
public:
    std::vector<int32_t> hidden;
    Platform::Async::Task<void> HideClouds(int32_t index) override {
        hidden.push_back(index);
        return Platform::Async::Task<void>::CompletedTask();
    }
    void SetVisibility(int32_t) override {}
};

class MilestoneDialogue final : public Orvane::Tessary::Dialogue::IDialogueManager {
public:
    std::vector<std::string> started;
    std::map<std::string, std::string> variables;
    bool failing = false;
    bool SeenDialogue(const std::string&) override { return false; }
    void StartDialogue(const std::string& key) override { started.push_back(key); }
    bool TryStartDialogue(const std::string& key) override {
        started.push_back(key);
        return true;
    }
    // As a coroutine it delivers the exception through the awaited task, which is where LiveUnlock
    // catches it. The key is recorded before the throw, so a failed start still counts as started.
    Platform::Async::Task<void> StartDialogueAsync(const std::string& key) override {
        started.push_back(key);
        if (failing)
            throw std::runtime_error("the dialogue box is gone");
        co_return;
    }
    void StopDialogue() override {}
    Platform::Subscription OnLineAddedToHistory(std::function<void(const std::string&)>) override {
        return {};
    }
    using IDialogueManager::SetVariable;
    void SetVariable(const std::string& key, const std::string& value) override { variables[key] = value; }
    void SetVariable(const std::string& key, float value) override {
        // The cast drops the decimals, so 3.0f is stored as "3" and not as "3.000000".
        variables[key] = std::to_string(static_cast<int>(value));
    }
    void SetVariable(const std::string& key, bool value) override {
        variables[key] = value ? "true" : "false";
    }
    Platform::Subscription OnCurrentDialogueComplete(std::function<void()> handler) override {
        return ended.Add(std::move(handler));
    }
    void MoveToTop() override {}
    void Reset() override {}
    Platform::Event<> ended;
};

class MilestoneProgress final : public Woodlands::IEventProgressSource {
public:
    std::optional<Woodlands::EventProgress> current;
    Platform::Event<const Woodlands::EventProgress&>& OnProgressChanged() override { return changed; }
    Platform::Async::Task<std::optional<Woodlands::EventProgress>> GetProgress(bool) override {
        co_return current;
    }
    // Stores the progress and raises the event in the same call, so the controller has already
    // reacted when this returns.
    void UseNewProgress(const Woodlands::EventProgress& progress) override {
        current = progress;
        changed.Invoke(progress);
    }
    Platform::Event<const Woodlands::EventProgress&> changed;
};

// Runs the real controller, busy manager and reward conversion against fakes for the save,
// progress, clouds, dialogue and reward manager. The fakes belong to the fixture, so what one
// visit saves or records is still there on the next.
class MilestoneUnlock : public Orvane::Tessary::UI::Testing::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        // A moment while the expedition still runs; tests that need it over set a later one.
        clock->Set(DateTime(2026, 12, 5, 12, 0, 0, 0, DateTimeKind::Local));
        // Three empty live rows: each lookup finds its row and logs nothing, and the reward counts
        // come from the permanent rows alone, which hold 1, 3 and 1.
        config->root.Woodlands.LiveMilestoneRewards.assign(3, {});
        resources->zuzidOzavirodorIntermediateMilestoneUnlockModal =
            Orvane::Tessary::UI::Modal::Testing::Plain("IntermediatePopup").Template;
        resources->zuzidOzavirodorFinalMilestoneUnlockModal =
            Orvane::Tessary::UI::Modal::Testing::Plain("FinalPopup").Template;
        resources->eventEndedPopup = Orvane::Tessary::UI::Modal::Testing::Plain("EventEndedPopup").Template;
        resources->milestoneUnlockDialogueKey = "Woodlands_Milestone";
        save->participates = true;
        save->SetLongTutorialVisited(true);
    }
    void TearDown() override {
        // Lets an unlock still waiting on its popup run on before the scene is taken down. Popups
        // a test has already closed are in the list too, which TrySetResult tolerates.
        for (auto& close : rewards->closes)
            close.TrySetResult();
        Frame();
        UiSceneTest::TearDown();
    }
    void ComposeProject(Engine::ProjectContext& context) override {
        struct Bindings final : Platform::DI::Installer {
            MilestoneUnlock* test;
            explicit Bindings(MilestoneUnlock* t) : test(t) {}
            void InstallBindings(Platform::DI::Container& c) override {
                c.Bind<Orvane::Tessary::Config::IContainer>().FromInstance(test->config);
                c.Bind<Platform::Core::IClock>().FromInstance(test->clock);
                c.Bind<Woodlands::ISaveData>().FromInstance(test->save);
                c.Bind<Orvane::Tessary::Dialogue::IDialogueManager>().FromInstance(test->dialogue);
                c.Bind<Orvane::Tessary::Analytics::IService>().FromInstance(test->analytics);
                c.Bind<Woodlands::IResources>().FromInstance(test->resources);
                c.Bind<Woodlands::IEventProgressSource>().FromInstance(test->progress);
                c.Bind<Woodlands::Map::IClouds>().FromInstance(test->clouds);
                c.Bind<RewardService::IManager>().FromInstance(test->rewards);
                c.Bind<Woodlands::ExplorationSections>().FromInstance(
                    std::make_shared<Woodlands::ExplorationSections>());
                c.Bind<RewardService::Types::BuildingCollectionSource>().FromInstance(
                    std::make_shared<RewardService::Types::BuildingCollectionSource>(nullptr));
                // The real factory, so the counted rewards are truly converted from the permanent
                // table's records.
                c.Bind<RewardService::Types::RewardConversionFactory>().AsSingle();
                c.Bind<Platform::Assets::Loader>().FromInstance(std::make_shared<Platform::Assets::Loader>(
                    Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), nullptr,
                    &test->app_->Scheduler()));
            }
        };
        context.PlainInstallers.push_back(std::make_shared<Bindings>(this));
        context.AddInstaller<Orvane::Tessary::UI::Modal::DefaultInstaller>();
        context.AddInstaller<Orvane::Tessary::Item::Database>();
    }
    // The map with the controller, the community count at `count`.
    void Visit(int32_t count) {
        // Set before the scene loads, because the controller fetches the progress as soon as it is
        // enabled.
        progress->current = Woodlands::EventProgress(config->root.Woodlands, count);
        app_->Scenes().Register("MilestoneMap", [](Engine::Scene& scene) {
            auto& context = scene.CreateGameObject("SceneContext").AddComponent<Engine::SceneContext>();
            // The busy manager is bound in the scene and not in the project, so it goes away with
            // the map. The test that leaves during the popup depends on this.
            context.AddInstaller<Orvane::Tessary::BusyService::Manager>();
            Orvane::Tessary::UI::AddSceneCanvases(scene);
            // Each visit builds a new controller with an empty progress slot, so only the save
            // carries over from the last visit.
            scene.CreateGameObject("Map").AddComponent<Woodlands::MilestoneUnlockController>();
        });
        Load("MilestoneMap");
        Frame();
    }
    // Closes the reward popup and lets the rest of the unlock run.
    void ClosePopup() {
        // Calling back() on an empty deque is undefined, so a missing popup fails here first.
        ASSERT_FALSE(rewards->closes.empty());
        rewards->closes.back().TrySetResult();
        // Longer than the 0.5 the controller waits before the clouds, so the remaining steps fit
        // into one call.
        Advance(0.7);
    }
    std::vector<std::string> Nonces() const {
        std::vector<std::string> out;
        for (const auto& g : rewards->grants)
            out.push_back(g.nonce);
        return out;
    }
    // Picks out only the milestone records, so other events the map sends do not disturb the
    // comparison.
    std::vector<int32_t> RecordedNumbers() const {
        std::vector<int32_t> out;
        for (const auto& e : analytics->events)
            if (e.name == "MilestoneRewardReedemed")
                out.push_back(std::get<int32_t>(*e.data.Find("MilestoneNo")));
        return out;
    }
    // Asks the container of the scene active now, so it answers for the map only while the map is
    // loaded.
    bool Busy() {
        return app_->Scenes()
            .ActiveScene()
            ->Context()
            ->Container()
            ->Resolve<Orvane::Tessary::BusyService::IManager>()
            ->IsBusy();
    }

    std::shared_ptr<Woodlands::Testing::WoodsConfig> config =
        std::make_shared<Woodlands::Testing::WoodsConfig>();
    std::shared_ptr<Platform::Core::ManualClock> clock = std::make_shared<Platform::Core::ManualClock>();
    std::shared_ptr<Woodlands::Testing::WoodsSave> save =
        std::make_shared<Woodlands::Testing::WoodsSave>(nullptr, config, clock);
    std::shared_ptr<MilestoneDialogue> dialogue = std::make_shared<MilestoneDialogue>();
    std::shared_ptr<Woodlands::Testing::WoodsAnalytics> analytics =
        std::make_shared<Woodlands::Testing::WoodsAnalytics>();
    std::shared_ptr<Woodlands::Installer> resources = std::make_shared<Woodlands::Installer>();
    std::shared_ptr<MilestoneProgress> progress = std::make_shared<MilestoneProgress>();
    std::shared_ptr<MilestoneClouds> clouds = std::make_shared<MilestoneClouds>();
    std::shared_ptr<MilestoneRewards> rewards = std::make_shared<MilestoneRewards>();
};

TEST_F(MilestoneUnlock, TheFirstMilestoneGrantsItsRowShowsThePopupPartsTheCloudsAndHasNoDialogue) {
    Visit(100000);
    // A count of 100000 reaches index 1. From state 0 that leaves only milestone 0 pending, so
    // there is one group and one nonce.
    ASSERT_EQ(Nonces(), std::vector<std::string>{"woodlands_exploration_0"});
    EXPECT_EQ(rewards->grants[0].count, 1u) << "section 1";
    EXPECT_EQ(rewards->shown, std::vector<std::string>{"IntermediatePopup"});
    EXPECT_TRUE(Busy());
    EXPECT_TRUE(clouds->hidden.empty()) << "the clouds wait for the popup";
    ClosePopup();
    EXPECT_EQ(clouds->hidden, std::vector<int32_t>{1});
    // Index 1 is the case LiveUnlock leaves without a dialogue.
    EXPECT_TRUE(dialogue->started.empty());
    EXPECT_EQ(save->MapUnlockState(), 1);
    EXPECT_EQ(RecordedNumbers(), std::vector<int32_t>{1});
    Advance(0.1);
    EXPECT_FALSE(Busy());
    // The next visit has nothing pending.
    Visit(100000);
    // State and index are both 1 now, so nothing is pending and the list keeps its single grant.
    EXPECT_EQ(rewards->grants.size(), 1u);
}

TEST_F(MilestoneUnlock, AReturningParticipantCatchesUpEveryMilestoneInOneUnlock) {
    // A count of 300000 reaches index 3, so milestones 0, 1 and 2 are granted under separate
    // nonces but shown together.
    Visit(300000);
    EXPECT_EQ(Nonces(), (std::vector<std::string>{"woodlands_exploration_0", "woodlands_exploration_1",
                                                  "woodlands_exploration_2"}));
    EXPECT_EQ(rewards->shown, std::vector<std::string>{"FinalPopup"});
    // Five is 1 + 3 + 1 from the permanent rows; the live rows are empty.
    EXPECT_EQ(rewards->shownCounts, std::vector<size_t>{5u}) << "the three groups in one list";
    ClosePopup();
    EXPECT_EQ(dialogue->started, std::vector<std::string>{"Woodlands_Milestone"});
    EXPECT_EQ(dialogue->variables["previousMilestone"], "0");
    EXPECT_EQ(dialogue->variables["newMilestone"], "3");
    EXPECT_EQ(dialogue->variables["eventEnded"], "false");
    EXPECT_EQ(RecordedNumbers(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(save->MapUnlockState(), 3);
}

TEST_F(MilestoneUnlock, TheLastMilestoneAfterTheExpeditionTellsFernItEnded) {
    clock->Set(DateTime(2026, 12, 22, 12, 0, 0, 0, DateTimeKind::Local));
    // State 2 with index 3 leaves only milestone 2. The player takes part, so the route for
    // non-participants declines even though the expedition is over, and the live unlock with popup
    // and dialogue runs.
    save->SetMapUnlockState(2);
    Visit(300000);
    EXPECT_EQ(Nonces(), std::vector<std::string>{"woodlands_exploration_2"});
    ClosePopup();
    EXPECT_EQ(dialogue->variables["eventEnded"], "true");
    EXPECT_EQ(dialogue->variables["previousMilestone"], "2");
    EXPECT_EQ(RecordedNumbers(), std::vector<int32_t>{3});
}

TEST_F(MilestoneUnlock, ANonParticipantGetsThePermanentRewardsOnlyAfterTheExpedition) {
    save->participates = false;
    save->SetLongTutorialVisited(false);
    // Both routes decline here: the silent one because the expedition still runs, the live one
    // because the player does not take part.
    Visit(200000);
    EXPECT_TRUE(rewards->grants.empty()) << "nothing while the expedition runs";
    clock->Set(DateTime(2026, 12, 22, 12, 0, 0, 0, DateTimeKind::Local));
    // Moving the clock triggers nothing by itself. The second visit brings the progress again, and
    // this time the silent route accepts it.
    Visit(200000);
    EXPECT_EQ(Nonces(), (std::vector<std::string>{"woodlands_exploration_0", "woodlands_exploration_1"}));
    EXPECT_EQ(rewards->grants[1].count, 3u) << "section 2, the building and its room";
    EXPECT_TRUE(rewards->shown.empty()) << "no popup";
    // One call with the index reached, not one per milestone.
    EXPECT_EQ(clouds->hidden, std::vector<int32_t>{2});
    EXPECT_EQ(save->MapUnlockState(), 2);
    EXPECT_TRUE(RecordedNumbers().empty());
}

TEST_F(MilestoneUnlock, AFailingStepReleasesEverythingAndTheNextVisitReplaysUnderTheSameKeys) {
    dialogue->failing = true;
    // Needs at least index 2, because the failing step is the dialogue and index 1 has none.
    Visit(200000);
    ClosePopup();
    Advance(0.1);
    EXPECT_FALSE(Busy()) << "the busy mark is released";
    // The dialogue comes after the grant and the clouds but before the records and the state, so a
    // failure there leaves both of these untouched.
    EXPECT_EQ(save->MapUnlockState(), 0);
    EXPECT_TRUE(RecordedNumbers().empty());
    EXPECT_TRUE(Platform::Core::Console::Contains("The milestone unlock stopped"));
    dialogue->failing = false;
    Visit(200000);
    // The state is still 0, so the second visit starts from milestone 0 again and must build the
    // same two nonces. The fake lists all four grants.
    EXPECT_EQ(Nonces(), (std::vector<std::string>{"woodlands_exploration_0", "woodlands_exploration_1",
                                                  "woodlands_exploration_0", "woodlands_exploration_1"}))
        << "the claim keys keep the second grant from giving anything";
    ClosePopup();
    EXPECT_EQ(save->MapUnlockState(), 2);
}

TEST_F(MilestoneUnlock, LeavingTheMapDuringThePopupStopsTheUnlockWithoutTouchingTheGoneScene) {
    Visit(100000);
    ASSERT_EQ(rewards->closes.size(), 1u);
    app_->Scenes().Register("Elsewhere", [](Engine::Scene& scene) {
        scene.CreateGameObject("SceneContext").AddComponent<Engine::SceneContext>();
    });
    Load("Elsewhere");
    Frame();
    // The popup closes after its scene and its busy mark went: nothing resumes into them.
    rewards->closes.back().TrySetResult();
    // The wait on the popup ends with the controller gone, so LiveUnlock throws before the clouds
    // and logs the stop. Time is advanced past the usual delay to show that no later step runs.
    Advance(0.7);
    EXPECT_TRUE(clouds->hidden.empty());
    EXPECT_EQ(save->MapUnlockState(), 0) << "the next visit plays the unlock again";
    EXPECT_TRUE(Platform::Core::Console::Contains("The milestone unlock stopped"));
}

TEST_F(MilestoneUnlock, ShortTablesAndADamagedStateNeverReadPastARow) {
    // With two live rows, milestone 2 has a permanent row but no live one. The missing row is
    // logged, while the permanent rewards are still granted.
    config->root.Woodlands.LiveMilestoneRewards.resize(2);
    // A negative state counts as 0, so all three milestones are pending and the nonces start at 0.
    save->SetMapUnlockState(-3);
    Visit(300000);
    EXPECT_EQ(Nonces(), (std::vector<std::string>{"woodlands_exploration_0", "woodlands_exploration_1",
                                                  "woodlands_exploration_2"}))
        << "groups from 0";
    EXPECT_TRUE(Platform::Core::Console::Contains("have no row for milestone 2"));
    ClosePopup();
    EXPECT_EQ(save->MapUnlockState(), 3);
}

TEST_F(MilestoneUnlock, AProgressArrivingDuringAnUnlockIsProcessedAfterIt) {
    Visit(100000);
    // The controller stores this progress, but its attempt is turned away while the first unlock
    // waits on its popup.
    progress->UseNewProgress(Woodlands::EventProgress(config->root.Woodlands, 200000));
    EXPECT_EQ(rewards->grants.size(), 1u) << "one unlock at a time";
    // Ends the first unlock with state 1. Releasing the busy mark then triggers a new attempt,
    // which finds index 2 in the slot and grants milestone 1 only.
    ClosePopup();
    Advance(0.2);
    EXPECT_EQ(Nonces(), (std::vector<std::string>{"woodlands_exploration_0", "woodlands_exploration_1"}));
    // Closes the second popup, which is now the last entry in closes.
    ClosePopup();
    EXPECT_EQ(save->MapUnlockState(), 2);
    // The first unlock reached index 1 and set no dialogue variables, so this value comes from the
    // second, which started at state 1.
    EXPECT_EQ(dialogue->variables["previousMilestone"], "1");
}

// Needs no scene or fixture, since the check is static and reads only the saved state and the
// given progress.
TEST(WoodlandsPendingUnlocks, AreThoseTheCommunityReachedBeyondTheSavedState) {
    auto config = std::make_shared<Woodlands::Testing::WoodsConfig>();
    Woodlands::Testing::WoodsSave save(nullptr, config, nullptr);
    save.SetMapUnlockState(1);
    using C = Woodlands::MilestoneUnlockController;
    EXPECT_FALSE(C::PlayerHasPendingUnlocks(save, std::nullopt));
    EXPECT_FALSE(C::PlayerHasPendingUnlocks(save, Woodlands::EventProgress(config->root.Woodlands, 150000)))
        << "index equal to the state";
    // The index is 2 against a state of 1, so one milestone is pending.
    EXPECT_TRUE(C::PlayerHasPendingUnlocks(save, Woodlands::EventProgress(config->root.Woodlands, 200000)));
}

} // namespace
