#include "game/PlayerState/PlayFabExperiments.h"

#include "game/Analytics/RecordingService.h"
#include "game/Network/NetworkTestSupport.h"
#include "platform/Core/Random.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>
#include <unistd.h>

#include <set>

namespace Orvane::Tessary::PlayerState {
namespace {

namespace ErrorCodes = Platform::Backend::ErrorCodes;
using Platform::Backend::MakeError;
using Source = ExperimentVariableSource;

constexpr const char* IntroVideo = "E23_5_MP4ForIntroVideo";
constexpr const char* Linear = "E23_6_LinearProgression";
constexpr const char* FriendableNPCs = "E23_7_FriendableNPCs";

// The running test's name as one folder name (a parameterised test's name holds a '/').
std::string TestName() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

struct PlayFabExperimentsTest : Network::Testing::BackendFixture {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                (std::string("experiments-") + std::to_string(::getpid()) + "-" + TestName());
    std::shared_ptr<Analytics::RecordingService> analytics = std::make_shared<Analytics::RecordingService>();
    std::shared_ptr<PlayFabExperiments> experiments;

    PlayFabExperimentsTest() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~PlayFabExperimentsTest() override {
        experiments.reset();
        Platform::Files::SetWriteFaultForTesting(nullptr);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path FilePath() const { return dir / PlayFabExperiments::FileName; }
    PlayFabExperiments& Make() {
        experiments = std::make_shared<PlayFabExperiments>(dir, Manager(), client, analytics, telemetry);
        return *experiments;
    }
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            scheduler.Tick(1.0 / 60, 1.0 / 60);
            Settle();
            experiments->Tick();
        }
    }
    void LogInAs() {
        title->CreateAccount(Network::Testing::TestCustomId);
        auto login = Finish(Manager()->Login(false));
        ASSERT_TRUE(login.IsCompletedSuccessfully()) << FailureText(login);
    }
    nlohmann::ordered_json File() const {
        return nlohmann::ordered_json::parse(*Platform::Files::ReadAllText(FilePath()));
    }
    bool HasCrumb(const std::string& message) const {
        for (const auto& b : telemetry->breadCrumbs)
            if (b.message == message)
                return true;
        return false;
    }
    bool HasError(const std::string& message) const {
        for (const auto& m : telemetry->messages)
            if (m.message == message && m.level == Telemetry::LogLevel::Error)
                return true;
        return false;
    }
    std::vector<std::string> Variants() const {
        std::vector<std::string> out;
        for (const auto& p : analytics->UserPropertiesNamed("ExperimentVariant"))
            out.push_back(std::get<std::string>(*p.data.Find("ExperimentVariants")));
        return out;
    }
};

TEST_F(PlayFabExperimentsTest, AFreshInstallDrawsTheIntroVideoGroupAndWritesTheFileBeforeAnyLogin) {
    Make();
    EXPECT_EQ(title->CallCount("LoginWithCustomID"), 0);
    ASSERT_TRUE(Platform::Files::Exists(FilePath()));
    auto group = experiments->GroupForVariable(IntroVideo);
    EXPECT_LE(group, 1u);
    EXPECT_EQ(experiments->SourceOf(IntroVideo), Source::LocalOnly);
    EXPECT_EQ(Platform::Files::ReadAllText(FilePath()),
              "{\n  \"Sources\": {\n    \"E23_5_MP4ForIntroVideo\": \"LocalOnly\"\n  },\n"
              "  \"Groups\": {\n    \"E23_5_MP4ForIntroVideo\": " +
                  std::to_string(group) + "\n  }\n}");
    EXPECT_EQ(Variants(), std::vector<std::string>{"E23_5_MP4ForIntroVideo_Group_" + std::to_string(group) +
                                                   "_Source_LocalOnly"});
    EXPECT_FALSE(experiments->Ready());
    Frame(10);
    EXPECT_EQ(title->CallCount("GetTreatmentAssignment"), 0) << "nothing is asked before a login";
}

TEST_F(PlayFabExperimentsTest, ASecondStartKeepsTheGroupAndWritesNothing) {
    Make();
    const auto group = experiments->GroupForVariable(IntroVideo);
    const auto before = Platform::Files::ReadAllText(FilePath());
    const auto written = std::filesystem::last_write_time(FilePath());
    telemetry->breadCrumbs.clear();
    analytics->userProperties.clear();
    for (int start = 0; start < 20; ++start) {
        Make();
        EXPECT_EQ(experiments->GroupForVariable(IntroVideo), group);
    }
    EXPECT_EQ(Platform::Files::ReadAllText(FilePath()), before);
    EXPECT_EQ(std::filesystem::last_write_time(FilePath()), written);
    EXPECT_FALSE(HasCrumb("Experiment Data Save start"));
    EXPECT_EQ(Variants().size(), 20u) << "each start still reports the device's own variables";
}

TEST_F(PlayFabExperimentsTest, AnEarlyReadKeepsTheDefaultWhenTheBackendLaterDisagrees) {
    Make();
    EXPECT_EQ(experiments->GroupForVariable(Linear), 0u);
    EXPECT_EQ(experiments->SourceOf(Linear), Source::DefaultLoadedEarly);
    EXPECT_TRUE(HasCrumb("experiment system not ready when fetching E23_6_LinearProgression"));
    EXPECT_EQ(File()["Sources"][Linear], "DefaultLoadedEarly") << "fixed for good at once";

    title->SetTreatment({}, {{Linear, "1"}});
    LogInAs();
    Frame(5);
    ASSERT_TRUE(experiments->Ready());
    EXPECT_EQ(experiments->GroupForVariable(Linear), 0u);
    EXPECT_EQ(experiments->SourceOf(Linear), Source::DefaultLoadedEarly);
    EXPECT_TRUE(HasCrumb("User is in cohort 0 but server assigned 1 for variable E23_6_LinearProgression"));
    EXPECT_TRUE(HasError("User was in different cohort than the server assigned"));
}

TEST_F(PlayFabExperimentsTest, TheAnswerAssignsNamedVariablesAndDefaultsTheOthers) {
    Make();
    title->SetTreatment({"v"}, {{"E23_2_NewQuestLog", "2"},
                                {"E99_Unknown", "1"},
                                {"E23_4_ShowLockedPlants", "one"},
                                {"E23_11_ReducedFriendshipGardenFtue", "-1"},
                                {IntroVideo, "7"}});
    int readyCalls = 0;
    auto subscription = experiments->OnExperimentsReady([&] { ++readyCalls; });
    LogInAs();
    Frame(5);
    ASSERT_TRUE(experiments->Ready());
    EXPECT_EQ(title->CallCount("GetTreatmentAssignment"), 1);
    EXPECT_EQ(readyCalls, 1);

    EXPECT_EQ(experiments->GroupForVariable("E23_2_NewQuestLog"), 2u);
    EXPECT_EQ(experiments->SourceOf("E23_2_NewQuestLog"), Source::Remote);
    EXPECT_EQ(experiments->SourceOf(FriendableNPCs), Source::DefaultUnassigned);
    EXPECT_EQ(experiments->GroupForVariable(FriendableNPCs), 0u);
    EXPECT_TRUE(HasCrumb("variable E23_7_FriendableNPCs unassigned in result, assigning default"));
    EXPECT_EQ(experiments->SourceOf("E23_4_ShowLockedPlants"), Source::DefaultUnassigned) << "not a number";
    EXPECT_TRUE(HasCrumb("Tried to parse variable E23_4_ShowLockedPlants"));
    EXPECT_TRUE(HasError("Parse Failure"));
    EXPECT_EQ(experiments->SourceOf("E23_11_ReducedFriendshipGardenFtue"), Source::DefaultUnassigned);
    EXPECT_TRUE(HasCrumb("Defaults did not contain E99_Unknown - ignoring!"));
    EXPECT_FALSE(experiments->SourceOf("E99_Unknown").has_value());
    EXPECT_EQ(experiments->SourceOf(IntroVideo), Source::LocalOnly) << "the device's own variable stays";
    EXPECT_TRUE(HasCrumb("Playfab results processed! Ready!"));

    auto file = File();
    EXPECT_EQ(file["Groups"].size(), 8u) << "the local variable and the seven backend variables";
    EXPECT_EQ(file["Sources"]["E23_2_NewQuestLog"], "Remote");
    EXPECT_EQ(file.begin().key(), "Sources");
    EXPECT_EQ(Variants().size(), 8u);

    int now = 0;
    auto late = experiments->OnExperimentsReadyOrNow([&] { ++now; });
    EXPECT_EQ(now, 1);
    Frame(5);
    EXPECT_EQ(readyCalls, 1) << "the ready callbacks run once";
    EXPECT_EQ(title->CallCount("GetTreatmentAssignment"), 1);
}

TEST_F(PlayFabExperimentsTest, FourFailedRequestsGiveEveryBackendVariableItsDefault) {
    Make();
    title->FailAlways("GetTreatmentAssignment", MakeError(ErrorCodes::ServiceUnavailable, "down", 503));
    int readyCalls = 0;
    auto subscription = experiments->OnExperimentsReadyOrNow([&] { ++readyCalls; });
    LogInAs();
    analytics->userProperties.clear();
    Frame(20);
    EXPECT_EQ(title->CallCount("GetTreatmentAssignment"), 4);
    EXPECT_EQ(title->CallCount("LoginWithCustomID"), 1) << "a login that holds is not started again";
    ASSERT_TRUE(experiments->Ready());
    EXPECT_EQ(readyCalls, 1);
    for (const auto& d : PlayFabExperiments::BackendDefaults())
        EXPECT_EQ(experiments->SourceOf(d.Variable), Source::DefaultLoadFailed) << d.Variable;
    for (int attempt = 0; attempt < 3; ++attempt)
        EXPECT_TRUE(HasCrumb("Access attempt " + std::to_string(attempt) + " failed, retrying"));
    EXPECT_TRUE(HasCrumb("3 tried, bailing"));
    EXPECT_TRUE(HasError("Cannot fetch variables from PlayFab - load attempts exceeded"));
    EXPECT_TRUE(analytics->userProperties.empty()) << "no variant records for the failure's defaults";
    EXPECT_EQ(File()["Sources"][Linear], "DefaultLoadFailed");
}

TEST_F(PlayFabExperimentsTest, AFailedRequestWithALostLoginLogsInAgainWithoutCreatingAnAccount) {
    Make();
    LogInAs();
    title->SetTreatment({}, {{Linear, "2"}});
    title->FailNext("GetTreatmentAssignment", MakeError(ErrorCodes::NotAuthenticated, "expired", 401));
    title->ClearCalls();
    Frame(); // asks
    client->ForgetAllCredentials();
    Frame(10);
    EXPECT_EQ(title->CallCount("LoginWithCustomID"), 1);
    ASSERT_TRUE(experiments->Ready());
    EXPECT_EQ(experiments->GroupForVariable(Linear), 2u);
    EXPECT_EQ(experiments->SourceOf(Linear), Source::Remote);
}

TEST_F(PlayFabExperimentsTest, AFailedLoginAfterAFailedRequestCreatesNoAccountAndIsLoggedNotLeftUnobserved) {
    std::vector<std::string> unobserved;
    Platform::Async::SetUnhandledExceptionHandler(
        [&](std::exception_ptr e) { unobserved.push_back(Platform::Async::DescribeException(e)); });
    Make();
    LogInAs();
    title->FailNext("GetTreatmentAssignment", MakeError(ErrorCodes::ConnectionError, "offline", 0));
    Frame();
    client->ForgetAllCredentials();
    title->DeleteAccount(*title->PlayFabIdFor(Network::Testing::TestCustomId));
    Frame(10);
    EXPECT_EQ(title->CallCount("LoginWithCustomID"), 2) << "the start-up login and the one after the failure";
    EXPECT_EQ(title->AccountCount(), 0u) << "no account is created";
    EXPECT_EQ(telemetry->exceptions.size(), 1u);
    EXPECT_FALSE(experiments->Ready());
    experiments.reset();
    manager.reset();
    Platform::Async::SetUnhandledExceptionHandler(nullptr);
    EXPECT_TRUE(unobserved.empty()) << unobserved.front();
}

TEST_F(PlayFabExperimentsTest, AnUnknownVariableGivesZeroAndIsNeverStored) {
    Make();
    EXPECT_EQ(experiments->GroupForVariable("E00_NotAnExperiment"), 0u);
    EXPECT_TRUE(HasError("no default for value E00_NotAnExperiment returning 0"));
    EXPECT_FALSE(experiments->SourceOf("E00_NotAnExperiment").has_value());
    EXPECT_FALSE(File()["Groups"].contains("E00_NotAnExperiment"));
}

TEST_F(PlayFabExperimentsTest, AFileRoundTripKeepsEverySource) {
    Platform::Files::WriteAllText(FilePath(), R"({
  "Sources": {"E23_1_startWithExtraTreats": "DefaultLoadedEarly", "E23_2_NewQuestLog": "DefaultLoadFailed",
              "E23_4_ShowLockedPlants": "DefaultUnknown", "E23_6_LinearProgression": "Remote",
              "E23_7_FriendableNPCs": "DefaultUnassigned", "E23_5_MP4ForIntroVideo": "LocalOnly"},
  "Groups": {"E23_1_startWithExtraTreats": 0, "E23_2_NewQuestLog": 0, "E23_4_ShowLockedPlants": 3,
             "E23_6_LinearProgression": 2, "E23_7_FriendableNPCs": 0, "E23_5_MP4ForIntroVideo": 1}
})");
    Make();
    const std::map<std::string, Source> expected{{"E23_1_startWithExtraTreats", Source::DefaultLoadedEarly},
                                                 {"E23_2_NewQuestLog", Source::DefaultLoadFailed},
                                                 {"E23_4_ShowLockedPlants", Source::DefaultUnknown},
                                                 {Linear, Source::Remote},
                                                 {FriendableNPCs, Source::DefaultUnassigned},
                                                 {IntroVideo, Source::LocalOnly}};
    for (const auto& [variable, source] : expected)
        EXPECT_EQ(experiments->SourceOf(variable), source) << variable;
    EXPECT_EQ(experiments->GroupForVariable(Linear), 2u);
    EXPECT_EQ(experiments->GroupForVariable(IntroVideo), 1u);

    experiments->GroupForVariable("E23_12_ScrollableHistoryDialogue"); // saves
    Make();
    for (const auto& [variable, source] : expected)
        EXPECT_EQ(experiments->SourceOf(variable), source) << variable;
    EXPECT_EQ(experiments->SourceOf("E23_12_ScrollableHistoryDialogue"), Source::DefaultLoadedEarly);
    EXPECT_EQ(File()["Groups"].begin().key(), "E23_1_startWithExtraTreats") << "the file's order is kept";
}

struct DamagedCase {
    const char* name;
    const char* groups;  // the file's "Groups"
    const char* sources; // the file's "Sources"
    std::map<std::string, Source> read;
    const char* error; // the error message logged, "" for none
    size_t exceptions; // failures reported
};

// A failing row prints its name.
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

struct PlayFabExperimentsBadEntries : PlayFabExperimentsTest, ::testing::WithParamInterface<DamagedCase> {};

TEST_P(PlayFabExperimentsBadEntries, AreReportedAndTheRestIsRead) {
    const DamagedCase& c = GetParam();
    Platform::Files::WriteAllText(FilePath(), std::string(R"({"Sources":)") + c.sources + R"(,"Groups":)" +
                                                  c.groups + "}");
    Make();
    for (const auto& [variable, source] : c.read)
        EXPECT_EQ(experiments->SourceOf(variable), source) << variable;
    if (*c.error) {
        EXPECT_TRUE(HasError(c.error)) << c.error;
    }
    EXPECT_EQ(telemetry->exceptions.size(), c.exceptions);
    EXPECT_EQ(experiments->SourceOf(IntroVideo).has_value(), true);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayFabExperimentsBadEntries,
    ::testing::Values(DamagedCase{"SourceNotOneOfTheSix",
                                  R"({"E23_6_LinearProgression":1})",
                                  R"({"E23_6_LinearProgression":"Bogus"})",
                                  {{Linear, Source::DefaultUnknown}},
                                  "Could not find source for variable E23_6_LinearProgression in sources",
                                  0},
                      DamagedCase{"SourceMissing",
                                  R"({"E23_6_LinearProgression":1})",
                                  "{}",
                                  {{Linear, Source::DefaultUnknown}},
                                  "Could not find source for variable E23_6_LinearProgression in sources",
                                  0},
                      DamagedCase{"SourceAsNumber",
                                  R"({"E23_6_LinearProgression":1})",
                                  R"({"E23_6_LinearProgression":3})",
                                  {{Linear, Source::DefaultUnknown}},
                                  "Could not find source for variable E23_6_LinearProgression in sources",
                                  0},
                      DamagedCase{"SourcesNotAnObject",
                                  R"({"E23_6_LinearProgression":1})",
                                  "[]",
                                  {{Linear, Source::DefaultUnknown}},
                                  "Could not find source for variable E23_6_LinearProgression in sources",
                                  0},
                      DamagedCase{"NegativeGroupSkipped",
                                  R"({"E23_6_LinearProgression":-1,"E23_2_NewQuestLog":1})",
                                  R"({"E23_6_LinearProgression":"Remote","E23_2_NewQuestLog":"Remote"})",
                                  {{"E23_2_NewQuestLog", Source::Remote}},
                                  "",
                                  1},
                      DamagedCase{"GroupBeyond32BitsSkipped",
                                  R"({"E23_6_LinearProgression":4294967296})",
                                  R"({"E23_6_LinearProgression":"Remote"})",
                                  {},
                                  "",
                                  1},
                      DamagedCase{"GroupAsTextSkipped",
                                  R"({"E23_6_LinearProgression":"1"})",
                                  R"({"E23_6_LinearProgression":"Remote"})",
                                  {},
                                  "",
                                  1},
                      DamagedCase{"FractionalGroupSkipped",
                                  R"({"E23_6_LinearProgression":1.5})",
                                  R"({"E23_6_LinearProgression":"Remote"})",
                                  {},
                                  "",
                                  1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayFabExperimentsTest, ADamagedFileIsReportedSetAsideAndNeverStopsConstruction) {
    for (const char* damaged :
         {"{ not json", "[1, 2]", R"({"Sources":{}})", "[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]"}) {
        Platform::Files::WriteAllText(FilePath(), damaged);
        telemetry->exceptions.clear();
        Make();
        EXPECT_EQ(telemetry->exceptions.size(), 1u) << damaged;
        auto aside = FilePath();
        aside += ".unreadable";
        EXPECT_EQ(Platform::Files::ReadAllText(aside), damaged) << "kept, never written over";
        EXPECT_EQ(experiments->SourceOf(IntroVideo), Source::LocalOnly) << damaged;
        EXPECT_TRUE(File()["Groups"].contains(IntroVideo)) << "a fresh file beside it";
        std::filesystem::remove(aside);
    }
}

TEST_F(PlayFabExperimentsTest, AFileThatCannotBeWrittenIsReportedAndTheGroupsStay) {
    Platform::Files::SetWriteFaultForTesting([](const std::filesystem::path&) { return true; });
    Make();
    EXPECT_EQ(telemetry->exceptions.size(), 1u);
    EXPECT_TRUE(experiments->SourceOf(IntroVideo).has_value());
    EXPECT_FALSE(Platform::Files::Exists(FilePath()));
}

TEST_F(PlayFabExperimentsTest, AReplyAfterAFullRestartIsDropped) {
    Make();
    title->SetTreatment({}, {{Linear, "1"}});
    LogInAs();
    title->SetReplyDelay(0.5);
    Frame();
    ASSERT_EQ(title->CallCount("GetTreatmentAssignment"), 1);
    std::weak_ptr<PlayFabExperiments> weak = experiments;
    experiments.reset(); // the project context goes
    EXPECT_TRUE(weak.expired());
    auto before = Platform::Files::ReadAllText(FilePath());
    Frames(60);
    EXPECT_EQ(Platform::Files::ReadAllText(FilePath()), before) << "the reply changed nothing";
}

TEST(PlayFabExperimentsDrawTest, SeededDrawsAllFallInTheGroupsAndEachIsSeen) {
    Platform::Core::Random::InitState(20231211);
    std::set<uint32_t> seen;
    for (int i = 0; i < 10000; ++i) {
        auto group = PlayFabExperiments::DrawLocalGroup(1);
        ASSERT_LE(group, 1u) << "draw " << i;
        seen.insert(group);
    }
    EXPECT_EQ(seen, (std::set<uint32_t>{0, 1}));
    EXPECT_EQ(PlayFabExperiments::DrawLocalGroup(0), 0u);
}

} // namespace
} // namespace Orvane::Tessary::PlayerState
