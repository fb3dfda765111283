/*
 * Runs the start-up configuration load through the installer's real bindings, with an in-process
 * backend title, a temporary data folder and frames stepped by hand. A test puts values on the
 * title, starts Initialize and steps Frame until the task ends, then checks the configuration, the
 * breadcrumbs and the cache file. The title, the client and the folder outlive a container, so
 * NewStart can play a second process start over what the first one left. The recorders are shared
 * with the container and emptied at each start, so checks see only the latest start. The last test
 * uses the disk store alone.
 */
#include "game/Network/PlayFabContainer.h"

#include "game/Analytics/RecordingService.h"
#include "game/Config/ConfigJson.h"
#include "game/Config/DefaultDiskStore.h"
#include "game/Network/NetworkTestSupport.h"
#include "game/Network/PlayFabNetworkInstaller.h"
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Constants.h"
#include "game/SaveSystem/Encryption/DefaultFactory.h"
#include "game/Util/ITimeSource.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>
#include <unistd.h>

#include <functional>
#include <map>

namespace Orvane::Tessary::Config {
namespace {

namespace ErrorCodes = Platform::Backend::ErrorCodes;
using Platform::Backend::MakeError;

// Lets a test choose how much time one frame takes. The two absolute clocks stand still at 0, so a
// wait can only end here by adding up DeltaTime.
class ManualTime final : public Util::ITimeSource {
public:
    float delta = 1.0f / 60;
    float DeltaTime() const override { return delta; }
    double Time() const override { return 0; }
    double TimeSinceLevelLoad() const override { return 0; }
};

// One process start: the network installer's bindings over the shared in-process title.
// The running test's name as one folder name (a parameterised test's name holds a '/').
std::string TestName() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Left in, the '/' would split the name into nested folders when `dir` joins it to a path.
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

struct PlayFabContainerTest : Network::Testing::BackendFixture {
    // Process id and test name together keep test programs that run side by side out of each
    // other's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        (std::string("config-container-") + std::to_string(::getpid()) + "-" + TestName());
    std::shared_ptr<ManualTime> time = std::make_shared<ManualTime>();
    std::shared_ptr<Analytics::RecordingService> analytics = std::make_shared<Analytics::RecordingService>();
    std::shared_ptr<Platform::DI::Container> container;

    // The folder is emptied first, as an earlier process with the same id may have left a cache
    // there. Constants::Init comes before NewStart so that the disk store the container builds
    // works in this folder.
    PlayFabContainerTest() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SaveSystem::Constants::Init(dir);
        NewStart();
    }
    // The container goes while its folder still exists. The serializer plug-in and the write fault
    // are static settings that outlive the fixture, so they are reset here or they would reach the
    // next test.
    ~PlayFabContainerTest() override {
        container.reset();
        Platform::Backend::PluginManager::SetSerializerPlugin(nullptr);
        Platform::Files::SetWriteFaultForTesting(nullptr);
        std::filesystem::remove_all(dir);
    }

    // A fresh project context, as after a process start (the title and the data folder stay).
    void NewStart() {
        container = Platform::DI::Container::Create();
        // Bound as instances, so the fixture keeps hold of the same client, telemetry and
        // analytics objects that the container's services use.
        container->Bind<Platform::Backend::IClient>().FromInstance(client);
        container->Bind<Network::AccountManager::IGameAccountSource>().FromInstance(account);
        container->Bind<Telemetry::IBackend>().FromInstance(
            std::static_pointer_cast<Telemetry::IBackend>(telemetry));
        container->Bind<Util::ITimeSource>().FromInstance(std::static_pointer_cast<Util::ITimeSource>(time));
        container->Bind<Analytics::IService>().FromInstance(
            std::static_pointer_cast<Analytics::IService>(analytics));
        container->Bind<SaveSystem::Encryption::ICipherFactory>()
            .To<SaveSystem::Encryption::DefaultFactory>();
        Network::PlayFabNetworkInstaller installer;
        container->Install(installer);
        container->Start();
        // Emptied after Start, so that exact counts, such as one exception in a test, cover only
        // what the load itself reports.
        telemetry->breadCrumbs.clear();
        telemetry->exceptions.clear();
        analytics->userProperties.clear();
    }
    // The tests count on each resolve giving the same container: callbacks are queued through one
    // call, and the load is started and read through others.
    std::shared_ptr<IContainer> Config() { return container->Resolve<IContainer>(); }
    void Online() {
        title->CreateAccount(Network::Testing::TestCustomId);
        auto login = Finish(container->Resolve<Network::AccountManager::IManager>()->Login(false));
        // A failed ASSERT leaves only this helper. The test is marked as failed but runs on, so
        // later failures may just follow from this one.
        ASSERT_TRUE(login.IsCompletedSuccessfully()) << FailureText(login);
    }
    void Frame() {
        // The scheduler gets the same delta that ManualTime reports, so delayed replies and the
        // login wait advance together. The container's tickables, such as the key fetchers, run
        // last.
        scheduler.Tick(time->delta, time->delta);
        Settle();
        container->Tick();
    }
    // Runs the start-up load to its end (or `frames` frames) and gives the frames it took.
    int RunInitialize(int frames = 1000) {
        // The default 1000 frames at 1/60 s are about 16.7 s, well past the 5 s login wait, so an
        // offline load ends too. A load still running after the last frame fails the check below.
        auto task = Config()->Initialize();
        int n = 0;
        for (; n < frames && !task.IsCompleted(); ++n)
            Frame();
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << FailureText(task);
        return n;
    }
    void SetUser(const std::string& value) {
        // Needs Online first: the id is looked up by custom id and dereferenced at once, so the
        // account must exist.
        title->SetUserData(*title->PlayFabIdFor(Network::Testing::TestCustomId), "gameConfig", value, true);
    }
    // Passing nullopt picks the breadcrumbs that were recorded without a category; it does not
    // mean all of them.
    std::vector<std::string> Crumbs(const std::optional<std::string>& category) const {
        std::vector<std::string> out;
        for (const auto& b : telemetry->breadCrumbs)
            if (b.category == category)
                out.push_back(b.message);
        return out;
    }
    bool HasCrumb(const std::string& message) const {
        for (const auto& b : telemetry->breadCrumbs)
            if (b.message == message)
                return true;
        return false;
    }
    std::string Snake(const ConfigRoot& config) const {
        // Comparing the written text covers every member the writer puts out, and a failed check
        // prints both configurations.
        return ConfigJson::Write(config, ConfigJson::Names::SnakeCase).dump();
    }
    std::filesystem::path CachePath() const { return dir / DefaultDiskStore::FileName; }
};

// A value left at nullopt, or an experiment number not listed, is never set on the title. `expect`
// starts from a default ConfigRoot, so an empty function means that the defaults must come through
// unchanged.
struct MergeCase {
    const char* name;
    std::optional<std::string> titleValue;
    std::map<int, std::string> experiments; // experiment key number -> value
    std::optional<std::string> userValue;
    std::function<void(ConfigRoot& expected)> expect; // applied to the defaults
    std::vector<std::string> crumbs;                  // breadcrumbs the load must record
};

// A failing row prints its name.
void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.name;
}

struct PlayFabContainerMerge : PlayFabContainerTest, ::testing::WithParamInterface<MergeCase> {};

// A malformed value is not a failed read: even the rows with a parse failure must end ready, with
// callbacks run and a cache written. Only a failed request or a missing login leaves the container
// not ready, as the later tests show.
TEST_P(PlayFabContainerMerge, MergesOverTheDefaultsLaterValuesWinning) {
    const MergeCase& c = GetParam();
    Online();
    if (c.titleValue)
        title->SetTitleData("gameConfig", *c.titleValue);
    for (const auto& [n, value] : c.experiments)
        title->SetTitleData("experimentConfig" + std::to_string(n), value);
    if (c.userValue)
        SetUser(*c.userValue);

    // Queued before the load starts, so a count of 1 shows that the callback was held back and
    // then run exactly once.
    int ranCallbacks = 0;
    Config()->OnReadyOrNow([&] { ++ranCallbacks; });
    RunInitialize();

    ConfigRoot expected;
    c.expect(expected);
    EXPECT_EQ(Snake(Config()->Config()), Snake(expected));
    EXPECT_TRUE(Config()->Ready());
    EXPECT_EQ(ranCallbacks, 1);
    for (const auto& crumb : c.crumbs)
        EXPECT_TRUE(HasCrumb(crumb)) << crumb;
    // A second store reads the file itself, so this checks what reached the disk and not what the
    // container holds in memory.
    auto cached = DefaultDiskStore(container->Resolve<SaveSystem::Encryption::ICipherFactory>()).Load();
    ASSERT_TRUE(cached) << "the merged configuration is cached";
    EXPECT_EQ(Snake(*cached), Snake(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayFabContainerMerge,
    ::testing::Values(
        MergeCase{"TitleTurnsOnlyOneSwitchOn",
                  R"({"features": {"linear_progression": true}})",
                  {},
                  std::nullopt,
                  [](ConfigRoot& e) { e.Features.LinearProgression = true; },
                  {}},
        MergeCase{"UserFirstLevelMergesByIndex",
                  std::nullopt,
                  {},
                  R"({"progression": {"levels": [{"xp_amount": 80}]}})",
                  [](ConfigRoot& e) {
                      // Only xp_amount was sent. Letter and 60 are the default level's own values,
                      // which must survive because arrays merge element by element and are not
                      // replaced.
                      e.Progression.Levels[0] = {80, PlayerState::IProgressionConfig::RewardType::Letter, 60};
                  },
                  {}},
        MergeCase{
            "UserWinsOverExperimentThreeWhichWinsOverTitle",
            R"({"woodlands": {"base_unlock_state": 1}})",
            {{3,
              R"({"woodlands": {"base_unlock_state": 3}, "experiments": {"E23_6_LinearProgression": "1"}})"},
             {4, R"({"woodlands": {"base_unlock_state": 4}})"}},
            R"({"woodlands": {"base_unlock_state": 9}})",
            [](ConfigRoot& e) {
                // The value goes 1 (title), 3 (experiment 3), 4 (experiment 4), 9 (user), and the
                // last one stays. The experiments entry from experiment 3 also stays, since no
                // later layer names it.
                e.Woodlands.BaseUnlockState = 9;
                e.Experiments["E23_6_LinearProgression"] = "1";
            },
            {}},
        MergeCase{"TitleNotJsonIsSkippedTheRestMerges",
                  "{ not json",
                  {{0, R"({"features": {"woodlands": true}})"}},
                  R"({"story_beats": {"storylines": {"ferns_expedition": {"current_beat": 2}}}})",
                  [](ConfigRoot& e) {
                      // The broken title value drops out alone; experiment 0 and the user value
                      // still apply. `at` throws if the defaults have no ferns_expedition, so this
                      // row depends on that default storyline.
                      e.Features.Woodlands = true;
                      e.StoryBeats.Storylines.at("ferns_expedition").CurrentBeat = 2;
                  },
                  {"Raw Parse failure for title data"}},
        MergeCase{"ExperimentNotAnObjectIsSkipped",
                  std::nullopt,
                  {{2, "[1, 2]"}, {7, R"({"features": {"woodlands": true}})"}},
                  std::nullopt,
                  [](ConfigRoot& e) { e.Features.Woodlands = true; },
                  {"Raw Parse failure for experiment 2 data"}},
        MergeCase{"WrongTypeAfterTheMergeKeepsThePreviousConfig",
                  R"({"features": {"woodlands": true}})",
                  {},
                  R"({"progression": {"levels": [{"xp_amount": -5}]}})",
                  [](ConfigRoot&) {},
                  {"Config Parse failure"}},
        MergeCase{
            "NullsAndNewStorylinesMerge",
            R"({"features": {"woodlands": null}, "story_beats": {"storylines": {"river": {"yarn_nodes_for_beats": ["R1"]}}}})",
            {},
            R"({"progression": {"levels": [{}, {}, {}, {}, {}, {}, {"xp_amount": 999, "reward": "Plant"}]}})",
            [](ConfigRoot& e) {
                // The key is new, so operator[] adds a storyline with default members. The null
                // sent for woodlands needs no line here: it must leave the default as it is.
                e.StoryBeats.Storylines["river"].YarnNodesForBeats = {"R1"};
                // Six empty objects pass over levels 0 to 5 without changing them, and the seventh
                // lands at index 6, one past the six defaults, so it is appended. Its last member
                // was not sent and is 0.
                e.Progression.Levels.emplace_back(999, PlayerState::IProgressionConfig::RewardType::Plant, 0);
            },
            {}},
        MergeCase{"TooDeepIsNotParsed",
                  std::string(100, '[') + std::string(100, ']'),
                  {},
                  std::nullopt,
                  [](ConfigRoot&) {},
                  {"Raw Parse failure for title data"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayFabContainerTest, AllReadsBeginAtOnceWithTheNamedKeys) {
    Online();
    // Cleared after the login, so that only requests made by the load are counted.
    title->ClearCalls();
    RunInitialize();
    EXPECT_EQ(title->CallCount("GetUserReadOnlyData"), 1) << "the player's read-only data";
    EXPECT_EQ(title->CallCount("GetUserData"), 0);
    EXPECT_EQ(title->CallCount("GetTitleData"), 2) << "eleven title keys, at most ten a request";
    // Failed experiment keys are the breadcrumbs without a category, so an empty list means that
    // all ten were read.
    EXPECT_TRUE(Crumbs(std::nullopt).empty());
}

// One failed request is enough to give up the whole load. The second title request and the user
// read succeed, yet nothing of them may show: the result must equal the cache.
TEST_F(PlayFabContainerTest, AFailedReadUsesTheCacheStaysNotReadyAndRunsNoCallbacks) {
    ConfigRoot cached;
    cached.Features.Woodlands = true;
    DefaultDiskStore(container->Resolve<SaveSystem::Encryption::ICipherFactory>()).Save(cached);
    Online();
    title->SetTitleData("gameConfig", R"({"features": {"linear_progression": true}})");
    // Fails only the next title request, the one with the first ten keys; experiment key 9 travels
    // in the second and must not be reported.
    title->FailNext("GetTitleData", MakeError(ErrorCodes::ServiceUnavailable, "down", 503));

    int plain = 0, withContainer = 0;
    Config()->OnReadyOrNow([&] { ++plain; });
    Config()->OnReadyOrNow([&](IContainer&) { ++withContainer; });
    RunInitialize();

    EXPECT_FALSE(Config()->Ready());
    EXPECT_EQ(Snake(Config()->Config()), Snake(cached));
    EXPECT_EQ(plain + withContainer, 0);
    EXPECT_TRUE(HasCrumb("Title Key Load Exception"));
    EXPECT_FALSE(HasCrumb("User Key Load Exception"));
    std::vector<std::string> expected;
    for (int i = 0; i < 9; ++i) // the first request held the title key and experiment keys 0 to 8
        expected.push_back("Experiment Key Load Exception for key: experimentConfig" + std::to_string(i));
    EXPECT_EQ(Crumbs(std::nullopt), expected) << "experiment-key failures carry no category";
    // Ten keys failed with the one request, but the exception may be recorded only once.
    EXPECT_EQ(telemetry->exceptions.size(), 1u);
    EXPECT_TRUE(HasCrumb("Loading Data from disk."));
    EXPECT_TRUE(HasCrumb("Loaded!"));
    EXPECT_TRUE(analytics->userProperties.empty());
}

// The opposite case: the title read succeeds and the user read fails. The title's switch must not
// show in the result, and the partial data must not be cached, or a later offline start would load
// it.
TEST_F(PlayFabContainerTest, AFailedUserReadWithoutACacheKeepsTheDefaults) {
    Online();
    title->SetTitleData("gameConfig", R"({"features": {"linear_progression": true}})");
    title->FailNext("GetUserReadOnlyData", MakeError(ErrorCodes::ConnectionError, "offline", 0));
    RunInitialize();
    EXPECT_FALSE(Config()->Ready());
    EXPECT_EQ(Snake(Config()->Config()), Snake(ConfigRoot()));
    EXPECT_TRUE(HasCrumb("User Key Load Exception"));
    EXPECT_FALSE(HasCrumb("Title Key Load Exception"));
    EXPECT_FALSE(HasCrumb("Loaded!"));
    EXPECT_FALSE(Platform::Files::Exists(CachePath()));
}

TEST_F(PlayFabContainerTest, OfflineStartsTimeOutThenUseTheCacheOfTheLastOnlineStart) {
    // First start, offline: 5 seconds of frames, then the defaults.
    auto first = Config()->Initialize();
    // 299 frames of 1/60 s are about 4.98 s, just short of the 5 s limit. Frame 300 should reach
    // it; the loop below allows up to three frames because the float sum may fall slightly short.
    for (int i = 0; i < 299; ++i)
        Frame();
    EXPECT_FALSE(first.IsCompleted()) << "still within the login timeout";
    for (int i = 0; i < 3 && !first.IsCompleted(); ++i)
        Frame();
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(HasCrumb("Login timeout reached"));
    EXPECT_FALSE(Config()->Ready());
    EXPECT_EQ(Snake(Config()->Config()), Snake(ConfigRoot()));
    // Without a login no read may even begin.
    EXPECT_EQ(title->CallCount("GetTitleData"), 0);

    // Second start, online: the backend's values are cached.
    NewStart();
    Online();
    title->SetTitleData("experimentConfig5",
                        R"({"features": {"woodlands": true}, "experiments": {"E1": "b"}})");
    RunInitialize();
    ASSERT_TRUE(Config()->Ready());
    ASSERT_TRUE(Platform::Files::Exists(CachePath()));

    // Third start, offline again: the cached values.
    client->ForgetAllCredentials();
    NewStart();
    RunInitialize();
    EXPECT_FALSE(Config()->Ready());
    EXPECT_TRUE(Config()->Config().Features.Woodlands);
    EXPECT_EQ(Config()->Config().Experiments.at("E1"), "b");
    EXPECT_TRUE(HasCrumb("Loaded!"));
}

TEST_F(PlayFabContainerTest, TheLoginWaitCountsTheFramesDeltaTime) {
    time->delta = 0.5f;
    auto load = Config()->Initialize();
    int frames = 0;
    for (; frames < 100 && !load.IsCompleted(); ++frames)
        Frame();
    // 10 frames of 0.5 s make 5 s, and 0.5 adds up exactly, so no spare frame is needed. A wait
    // that counted frames, or read the clock that stands at 0, would give another number.
    EXPECT_EQ(frames, 10);
    EXPECT_TRUE(HasCrumb("Login timeout reached"));
}

TEST_F(PlayFabContainerTest, ALoginDuringTheWaitGoesOnToTheReads) {
    auto load = Config()->Initialize();
    // One second of the 5 s wait passes before the login. The frames after it add at most one more
    // second, so the load must end through the reads and not through the timeout.
    for (int i = 0; i < 60; ++i)
        Frame();
    title->SetTitleData("gameConfig", R"({"features": {"woodlands": true}})");
    Online();
    for (int i = 0; i < 60 && !load.IsCompleted(); ++i)
        Frame();
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_TRUE(Config()->Ready());
    EXPECT_TRUE(Config()->Config().Features.Woodlands);
    EXPECT_FALSE(HasCrumb("Login timeout reached"));
}

// Plain and container callbacks sit in two lists, so "container 1", queued first, runs fourth. It
// also checks that Ready is already true inside a callback. "plain 2" throws, which must be
// reported without stopping those behind it.
TEST_F(PlayFabContainerTest, CallbacksRunPlainOnesFirstEachInQueueOrderAndAtOnceWhenReady) {
    Online();
    std::vector<std::string> order;
    Config()->OnReadyOrNow([&](IContainer& c) { order.push_back(c.Ready() ? "container 1" : "not ready"); });
    Config()->OnReadyOrNow([&] { order.push_back("plain 1"); });
    Config()->OnReadyOrNow([&](IContainer&) { order.push_back("container 2"); });
    Config()->OnReadyOrNow([&] {
        order.push_back("plain 2");
        throw std::runtime_error("a failing callback");
    });
    Config()->OnReadyOrNow([&] { order.push_back("plain 3"); });
    EXPECT_TRUE(order.empty());
    RunInitialize();
    EXPECT_EQ(order,
              (std::vector<std::string>{"plain 1", "plain 2", "plain 3", "container 1", "container 2"}));
    EXPECT_EQ(telemetry->ExceptionTexts(), std::vector<std::string>{"a failing callback"});

    // No frame runs between these two lines: once ready, the callback runs inside the call.
    Config()->OnReadyOrNow([&] { order.push_back("now"); });
    EXPECT_EQ(order.back(), "now");
}

TEST_F(PlayFabContainerTest, EveryExperimentEntryIsRecordedOnceAfterTheLoad) {
    Online();
    title->SetTitleData("gameConfig",
                        R"({"experiments": {"E23_6_LinearProgression": "1", "Onboarding": "short"}})");
    auto load = Config()->Initialize();
    // Initialize has returned but no frame has run, so the reads are still open and no experiment
    // may be recorded yet.
    EXPECT_TRUE(analytics->userProperties.empty());
    for (int i = 0; i < 100 && !load.IsCompleted(); ++i)
        Frame();
    ASSERT_TRUE(Config()->Ready());
    auto recorded = analytics->UserPropertiesNamed("ExperimentProperty");
    ASSERT_EQ(recorded.size(), 2u);
    // Each entry is an event of its own with a single pair, in the order of the JSON text.
    EXPECT_EQ(recorded[0].data, (Analytics::Data{{"E23_6_LinearProgression", std::string("1")}}));
    EXPECT_EQ(recorded[1].data, (Analytics::Data{{"Onboarding", std::string("short")}}));
}

TEST_F(PlayFabContainerTest, BreadcrumbsNameTheContainerAtInfo) {
    Online();
    // A value that cannot be parsed makes sure there is a breadcrumb; with an empty list the loop
    // below would check nothing.
    title->SetTitleData("gameConfig", "nope");
    RunInitialize();
    ASSERT_FALSE(telemetry->breadCrumbs.empty());
    for (const auto& b : telemetry->breadCrumbs) {
        EXPECT_EQ(b.category, std::optional<std::string>("Config.PlayFabContainer")) << b.message;
        EXPECT_EQ(b.level, Telemetry::LogLevel::Info) << b.message;
    }
}

TEST_F(PlayFabContainerTest, ACacheThatCannotBeWrittenIsReportedAndTheLoadGoesOn) {
    Online();
    // The fault matches the cache's file name alone, so other writes still work. The fixture's
    // destructor removes it.
    Platform::Files::SetWriteFaultForTesting(
        [](const std::filesystem::path& p) { return p.filename() == DefaultDiskStore::FileName; });
    RunInitialize();
    EXPECT_TRUE(HasCrumb("Unable to save to disk"));
    EXPECT_TRUE(Config()->Ready());
    EXPECT_FALSE(Platform::Files::Exists(CachePath()));
}

TEST_F(PlayFabContainerTest, ADamagedCacheIsReportedSetAsideAndTheDefaultsStay) {
    Platform::Files::WriteAllText(CachePath(), "not encrypted at all");
    // There is no login here, so the load first waits out the timeout and then turns to the cache
    // file.
    RunInitialize();
    EXPECT_EQ(Snake(Config()->Config()), Snake(ConfigRoot()));
    EXPECT_EQ(telemetry->exceptions.size(), 1u);
    EXPECT_FALSE(HasCrumb("Loaded!"));
    auto aside = CachePath();
    // Path += adds to the file name without a separator, giving the cache's name with .unreadable
    // at the end.
    aside += ".unreadable";
    EXPECT_EQ(Platform::Files::ReadAllText(aside), "not encrypted at all") << "kept, never written over";
}

TEST_F(PlayFabContainerTest, AReplyAfterAFullRestartIsDropped) {
    Online();
    // At 1/60 s a frame the reply takes about 30 frames. Five frames send the reads but leave them
    // unanswered when the container goes.
    title->SetReplyDelay(0.5);
    title->SetTitleData("gameConfig", R"({"features": {"woodlands": true}})");
    auto load = Config()->Initialize();
    for (int i = 0; i < 5; ++i)
        Frame();
    ASSERT_GT(title->CallCount("GetTitleData"), 0) << "the reads are on their way";
    container.reset(); // the project context goes, as in a full restart
    // Frame would use the container, which is now null, so only the scheduler is stepped. 120
    // ticks are 2 s, enough for the delayed replies to arrive and find nobody.
    for (int i = 0; i < 120; ++i)
        scheduler.Tick(time->delta, time->delta);
    EXPECT_FALSE(Platform::Files::Exists(CachePath())) << "nothing was merged or cached";
    EXPECT_FALSE(HasCrumb("Loading Data from disk."));
    NewStart();
}

TEST(DefaultDiskStoreTest, WritesTheClassicCipherOfTheNamesAsWritten) {
    auto dir = std::filesystem::temp_directory_path() / ("config-disk-store-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto factory = std::make_shared<SaveSystem::Encryption::DefaultFactory>();
    // This constructor takes the folder from a function, so the test needs neither the fixture nor
    // Constants::Init.
    DefaultDiskStore store([dir] { return dir; }, factory);
    EXPECT_FALSE(store.Load().has_value()) << "no cache yet";

    ConfigRoot config;
    config.Woodlands.LiveMilestoneRewards.push_back({nullptr});
    config.Experiments["E1"] = "a";
    store.Save(config);
    auto text = SaveSystem::Classic::ClassicCipher::DecryptFileText(dir / "Config.json");
    auto json = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(json.begin().key(), "Progression");
    EXPECT_EQ(json["Experiments"].dump(), R"({"E1":"a"})");
    // The defaults already hold three entries, so the one pushed above is at index 3. Its null
    // must be written out, or the entry would come back shorter.
    EXPECT_TRUE(json["Woodlands"]["LiveMilestoneRewards"][3][0].is_null()) << "empty members included";
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(Platform::Files::ReadAllText(dir / "Config.json")->find("Progression"), std::string::npos)
        << "encrypted on disk";

    auto loaded = store.Load();
    ASSERT_TRUE(loaded);
    // Comparing the JSON also covers the null entry and the order of the members.
    EXPECT_EQ(ConfigJson::Write(*loaded, ConfigJson::Names::AsWritten),
              ConfigJson::Write(config, ConfigJson::Names::AsWritten));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace Orvane::Tessary::Config
