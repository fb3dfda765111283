/*
 * Runs the composed start-up in a temporary data folder for each test and judges it by exit code,
 * printed text, files on disk and the objects in the project container. Tests either run the whole
 * program headless with its streams captured, or tick an application of their own so they can look
 * inside it while it lives. Many tests start more than once in the same folder, and the later
 * start has to cope with what the earlier one left. The crash client, the analytics clients, the
 * list of damaged files and the data folder provider are shared by the whole process, so the
 * fixture resets them around each test.
 */
#include "game/Bootstrap/StartUp.h"

#include "game/Backend/AccountManager/IManager.h"
#include "game/Config/IContainer.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/Dialogue/ISaveData.h"
#include "game/Dialogue/VariableStore.h"
#include "game/Hub/GameManager.h"
#include "game/PlayerState/IExperiments.h"
#include "game/Reset/Reset.h"
#include "game/SaveSystem/Classic/ClassicRecordReaders.h"
#include "game/SaveSystem/Classic/DamagedClassicFiles.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/SaveSystem/ISaveSystem.h"
#include "game/SaveSystem/ISaveSystemData.h"
#include "game/UI/SaveErrors/ErrorModalController.h"
#include "game/Util/MetricsLog.h"
#include "platform/Analytics/VendorClients.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Core/Console.h"
#include "platform/Crash/CrashClient.h"
#include "platform/Engine/UI/ScreenDump.h"
#include "platform/Files/Files.h"
#include "platform/Yarn/DialogueRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <sstream>
#include <thread>

using namespace Orvane::Tessary;
using Orvane::Tessary::Bootstrap::StartUp;
using Platform::Analytics::AmplitudeClient;
using Platform::Analytics::AppsFlyerClient;
using LoadState = SaveSystem::ISaveSystem::LoadState;

namespace {

// Owns the data folder and the clean-up of process-wide state. Tests that start twice rely on the
// folder staying untouched between the two runs.
class StartUpInDataFolder : public ::testing::Test {
protected:
    // The folder's name joins the process id and the test's name, so test processes running side
    // by side do not share one. A leftover of the same name is deleted first, because these tests
    // depend on a start without save files.
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("tessary-startup-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ClearGlobals();
    }
    void TearDown() override {
        ClearGlobals();
        // Some tests install a provider that captures the fixture. It has to go before the fixture
        // is destroyed, or a later load would call into a dead object.
        SaveAndLoadData::SetDataFolderProvider(nullptr);
        std::filesystem::remove_all(folder_);
    }
    // Drops handlers and sinks that may point into an application that has ended, and empties the
    // recordings so that counts and text searches see one test's output only.
    static void ClearGlobals() {
        Platform::Async::SetUnhandledExceptionHandler(nullptr);
        Platform::Crash::Client::Global().Reset();
        SaveSystem::Classic::DamagedClassicFiles::Clear();
        AmplitudeClient::DefaultInstance().ClearRecording();
        AppsFlyerClient::DefaultInstance().ClearRecording();
        AmplitudeClient::DefaultInstance().SetOutputFile(std::nullopt);
        AppsFlyerClient::DefaultInstance().SetOutputFile(std::nullopt);
        MetricsLog::SetSink(nullptr);
        MetricsLog::SetSessionCounter(nullptr);
    }

    // The start-up on the given application, driven until it settled: its next scene, a screen
    // waiting for the player (a first start), or a failure (the save load writes on the thread pool,
    // so frames leave it time).
    static Platform::Async::Task<void> RunStartUp(Platform::Engine::Application& app) {
        // The task is returned instead of checked here: it completes once "Bootstrap" is loaded,
        // while the loop goes on until Observe reports something other than Running.
        auto startUp = StartUp::Run(app);
        // The bound stops a hung start-up. 20000 frames are about 333 seconds of game time, but
        // with the 200 microsecond sleep they guarantee the thread pool at least 4 seconds of real
        // time. When it runs out, the unsettled task is returned and the caller's assertion has to
        // catch it.
        for (int i = 0;
             i < 20000 && StartUp::Observe(app, startUp).kind == Bootstrap::StartUpState::Kind::Running;
             ++i) {
            app.Tick(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return startUp;
    }

    // The program; a first start goes through the letter and the privacy screen unless told not to.
    // With dumpScreen, the screen dump at exit follows on `out`.
    int RunProgram(std::string& out, std::string& err, bool recordAnalytics = false,
                   bool acceptPrivacy = true, bool dumpScreen = false) {
        // No frame count is set, so the run lasts until the start-up has finished, waits for the
        // player or fails. Accepting the privacy screens is on by default here, unlike in
        // HeadlessOptions.
        Bootstrap::HeadlessOptions options;
        options.dataDir = folder_;
        options.recordAnalytics = recordAnalytics;
        options.acceptPrivacy = acceptPrivacy;
        if (dumpScreen)
            options.dumpScreen = "-";
        std::ostringstream o, e;
        // The streams are local and copied out afterwards, so a test that passes the same strings
        // twice sees only the latest run.
        int code = Bootstrap::RunHeadless(options, o, e);
        out = o.str();
        err = e.str();
        return code;
    }

    // A missing file reads as an empty string, so a test can compare contents before and after
    // without first asking whether the file exists.
    std::string Bytes(const char* name) const {
        auto text = Platform::Files::ReadAllText(folder_ / name);
        return text ? *text : std::string();
    }

    // Everything the crash client holds: the scope and every report that went out.
    static std::string TelemetryContents() {
        // Flattens everything into one string, so a test can prove that a secret or a path is
        // absent with a single search. A new field in the reports has to be added here, or such a
        // search will miss it.
        auto& client = Platform::Crash::Client::Global();
        std::string all;
        // Shared by the current scope and the sent reports, as both carry a user and a trail of
        // breadcrumbs.
        auto add = [&all](const Platform::Crash::User& user,
                          const std::vector<Platform::Crash::Breadcrumb>& trail) {
            all += user.id + "\n";
            for (const auto& [k, v] : user.other)
                all += k + "=" + v + "\n";
            for (const auto& b : trail) {
                all += b.message + "|" + b.category.value_or("") + "|" + b.type.value_or("") + "\n";
                if (b.data)
                    for (const auto& [k, v] : *b.data)
                        all += k + "=" + v + "\n";
            }
        };
        // The scope is included as well as the reports: data waiting there has not been sent yet
        // but would go out with the next report.
        auto scope = client.CurrentScope();
        add(scope.user, scope.breadcrumbs);
        for (const auto& report : client.Sent()) {
            all += report.message.value_or("") + "|" + report.exceptionText + "\n";
            add(report.user, report.breadcrumbs);
        }
        return all;
    }

    // Also captured by the data folder providers that some tests install, so it must outlive them.
    std::filesystem::path folder_;
};

} // namespace

// The first start runs as the whole program and the second in an application the test holds, so
// the files can be compared byte for byte and the composed objects inspected.
TEST_F(StartUpInDataFolder, AFreshInstallWritesItsSaveFilesAndTheNextStartUpLoadsThem) {
    // Left by a write of a killed earlier run, before its rename.
    Platform::Files::WriteAllText(folder_ / ".AccountInfo.dat.4242.0.tmp", "encrypted copy");
    std::string out, err;
    ASSERT_EQ(RunProgram(out, err), 0) << err;
    EXPECT_FALSE(Platform::Files::Exists(folder_ / ".AccountInfo.dat.4242.0.tmp"));
    EXPECT_NE(out.find(StartUp::FinishedMessage), std::string::npos) << out;
    for (const char* name : {"SyncerState.json", "SyncerState.json.meta", "AccountInfo.dat"})
        EXPECT_TRUE(Platform::Files::Exists(folder_ / name)) << name;

    // The crash client was started with the filter that drops its own not-responding reports.
    auto& crash = Platform::Crash::Client::Global();
    EXPECT_TRUE(crash.IsStarted());
    // Compared as a difference, because the start-up itself may already have dropped reports.
    const size_t dropped = crash.DroppedCount();
    crash.ReportApplicationNotResponding("main thread stalled");
    EXPECT_EQ(crash.DroppedCount(), dropped + 1);

    // The test sets no provider of its own, so this load depends on the data folder that the
    // start-up cached.
    const std::string customId = SaveAndLoadData::LoadGameAccountInfo().CustomID;
    ASSERT_FALSE(customId.empty());
    // Taken between the two starts, to show later that the second one left the save as it was.
    const std::string syncer = Bytes("SyncerState.json");
    const std::string syncerMeta = Bytes("SyncerState.json.meta");

    {
        Platform::Engine::Application app(Platform::Engine::ApplicationOptions{folder_, 0});
        auto startUp = RunStartUp(app);
        ASSERT_TRUE(startUp.IsCompletedSuccessfully())
            << (startUp.IsFaulted() ? Platform::Async::DescribeException(startUp.Exception())
                                    : "still running");
        auto container = app.ProjectContainer();
        EXPECT_EQ(container->Resolve<SaveSystem::ISaveSystem>()->LocalLoadState(), LoadState::Ready);
        // Loaded, not made again: a new save would have written new bytes under a new random vector.
        EXPECT_EQ(Bytes("SyncerState.json"), syncer);
        EXPECT_EQ(Bytes("SyncerState.json.meta"), syncerMeta);

        // The composed context: the same account, the offline title, the backend road and dialogue.
        auto records = container->Resolve<GameManager>();
        // Code that uses the static instance and code that resolves from the container must reach
        // the same game manager.
        EXPECT_EQ(GameManager::instance.Get(), records.get());
        EXPECT_EQ(records->Account().CustomID, customId);
        // Compares addresses, not contents: an equal copy would pass at first and then miss later
        // changes to the account.
        EXPECT_EQ(&container->Resolve<Network::AccountManager::IGameAccountSource>()->Account(),
                  &records->Account());
        EXPECT_NE(std::dynamic_pointer_cast<Platform::Backend::LocalTitle>(
                      container->Resolve<Platform::Backend::IClient>()),
                  nullptr);
        EXPECT_NE(container->TryResolve<Network::AccountManager::IManager>(), nullptr);
        EXPECT_NE(container->TryResolve<Dialogue::IDialogueManager>(), nullptr);
        EXPECT_GE(container->ResolveAll<SaveSystem::ISaveSystemData>().size(), 2u);

        // MetricsLog goes to the vendor clients with the live game manager's session count.
        AmplitudeClient::DefaultInstance().ClearRecording();
        AppsFlyerClient::DefaultInstance().ClearRecording();
        // Changed after the start-up on purpose: the event can carry 4 only if the counter reads
        // the live state when the event is logged.
        records->GameStateData->TotalNumberOfSessions = 4;
        MetricsLog::Event("StartUpInDataFolderEvent");
        auto events = AmplitudeClient::DefaultInstance().Events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, "StartUpInDataFolderEvent");
        // The property's key has a lower-case "of", unlike the field it is taken from, so the
        // lookup has to use this spelling.
        const auto* sessions = events[0].properties.Find("TotalNumberofSessions");
        ASSERT_NE(sessions, nullptr);
        // The value has to match as a 32-bit integer, which is how it is built here.
        EXPECT_EQ(*sessions, Platform::Analytics::Value(int32_t{4}));
        MetricsLog::AppsFlyerLogRevenue("1.99", "pack");
        ASSERT_EQ(AppsFlyerClient::DefaultInstance().Calls().size(), 1u);
        EXPECT_EQ(AppsFlyerClient::DefaultInstance().Calls()[0].name, "af_purchase");
        app.Quit();
    }

    // Neither telemetry nor analytics ever carries the login secret.
    EXPECT_EQ(TelemetryContents().find(customId), std::string::npos);
    for (const auto& call : AmplitudeClient::DefaultInstance().Calls())
        EXPECT_EQ(call.properties.ToJson().dump().find(customId), std::string::npos) << call.name;
}

// The composed runner keeps its variables in the VariableStore: names without regard to case, and the
// disk variables saved at a dialogue's end and back after the next start.
TEST_F(StartUpInDataFolder, DialogueVariablesLiveInTheVariableStoreAndOutliveARestart) {
    // Three starts share the folder: one to get past the first-start screens, one to set and save
    // the variables, one to read them back.
    std::string out, err;
    ASSERT_EQ(RunProgram(out, err), 0) << err;
    auto started = [](Platform::Engine::Application& app) {
        auto startUp = RunStartUp(app);
        return startUp.IsCompletedSuccessfully();
    };
    // The reference for the wait below, which recognises the write by a change in these bytes.
    const std::string savedBefore = Bytes("DialogueData.json");
    {
        Platform::Engine::Application app(Platform::Engine::ApplicationOptions{folder_, 0});
        ASSERT_TRUE(started(app));
        auto container = app.ProjectContainer();
        auto runner = container->Resolve<Platform::Yarn::DialogueRunner>();
        ASSERT_NE(dynamic_cast<Dialogue::VariableStore*>(&runner->VariableStorage()), nullptr);
        runner->VariableStorage().SetValue("$Ferns_Beats_Heard", 2.0f);
        // The counterpart that must not be saved: it is readable now, but missing from the
        // dialogue data and after the restart.
        runner->VariableStorage().SetValue("$scene_only", true);
        Platform::Yarn::Value read;
        ASSERT_TRUE(runner->VariableStorage().TryGetValue("$ferns_beats_heard",
                                                          Platform::Yarn::ValueRequest::Any, read));
        EXPECT_EQ(read.AsNumber(), 2.0f);

        // The end of a dialogue hands the disk variables to the saved dialogue data.
        runner->StartDialogue("Woodlands_FirstVisit");
        runner->Stop();
        // The saved keys are lower case and without the dollar sign: "$Ferns_Beats_Heard" is
        // stored as "ferns_beats_heard".
        const auto& saved = container->Resolve<Dialogue::ISaveData>()->Variables();
        ASSERT_TRUE(saved.count("ferns_beats_heard"));
        EXPECT_FALSE(saved.count("scene_only"));

        // The call does not promise a finished file, so frames run until the bytes differ from the
        // earlier ones or the bound is reached.
        container->Resolve<SaveSystem::ISaveSystem>()->SaveASAP();
        for (int i = 0; i < 20000 && Bytes("DialogueData.json") == savedBefore; ++i) {
            app.Tick(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_NE(Bytes("DialogueData.json"), savedBefore) << "the dialogue data was not written";
        app.Quit();
    }
    {
        Platform::Engine::Application app(Platform::Engine::ApplicationOptions{folder_, 0});
        ASSERT_TRUE(started(app));
        auto runner = app.ProjectContainer()->Resolve<Platform::Yarn::DialogueRunner>();
        Platform::Yarn::Value read;
        // A third spelling, all upper case, shows that the loaded variable is also found without
        // regard to case.
        ASSERT_TRUE(runner->VariableStorage().TryGetValue("$FERNS_BEATS_HEARD",
                                                          Platform::Yarn::ValueRequest::Any, read));
        EXPECT_EQ(read.AsNumber(), 2.0f);
        EXPECT_FALSE(runner->VariableStorage().Contains("$scene_only"));
        app.Quit();
    }
}

// Plain text stands in for a damaged file. The exit code must be nonzero, the finished message
// must be absent and the error stream must name the file.
TEST_F(StartUpInDataFolder, ADamagedClassicFileFailsTheStartUpNamingTheFile) {
    Platform::Files::WriteAllText(folder_ / "GameStateNew.dat", "not a classic file");
    std::string out, err;
    EXPECT_NE(RunProgram(out, err), 0);
    EXPECT_EQ(out.find(StartUp::FinishedMessage), std::string::npos) << out;
    EXPECT_NE(err.find("Failed"), std::string::npos) << err;
    EXPECT_NE(err.find("GameStateNew.dat is damaged"), std::string::npos) << err;
}

// The classic load order runs while the context is built, before the save system's check: damage it
// met (and wrote over with defaults) still fails the check, and the account record carries the flag.
TEST_F(StartUpInDataFolder, DamageMetBeforeTheAccountRecordExistedStillFailsTheStartUp) {
    // Each file gets a fresh folder and a cleared damage list. The list belongs to the process, so
    // without the clearing the second pass could fail because of the first file's damage.
    for (const char* damaged : {"GameStateNew.dat", "EmotionalWordTexts.dat"}) {
        SCOPED_TRACE(damaged);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        SaveSystem::Classic::DamagedClassicFiles::Clear();
        Platform::Files::WriteAllText(folder_ / damaged, "not a classic file");
        std::string out, err;
        EXPECT_NE(RunProgram(out, err), 0);
        EXPECT_EQ(out.find(StartUp::FinishedMessage), std::string::npos) << out;
        EXPECT_NE(err.find("Failed"), std::string::npos) << err;
        // Set explicitly so the account record is read from this folder. The lambda captures the
        // fixture, which is why TearDown removes the provider.
        SaveAndLoadData::SetDataFolderProvider([this] { return folder_; });
        // Read back from disk after the program has ended, so the flag must have been saved and
        // not merely set in memory.
        EXPECT_TRUE(SaveAndLoadData::LoadGameAccountInfo().AreSaveFilesCorrupted);
    }
}

// What the program prints and records: the session it counted, and never the login secret.
TEST_F(StartUpInDataFolder, TheProgramCountsItsSessionsAndNeverShowsTheCustomId) {
    // Recorded across both runs, because console lines need not pass through the two streams
    // handed to the program.
    Platform::Core::Console::StartRecording();
    std::string out1, err1, out2, err2;
    // Analytics recording is switched on here, as the check below reads analytics.jsonl.
    ASSERT_EQ(RunProgram(out1, err1, true), 0) << err1;
    ASSERT_EQ(RunProgram(out2, err2, true), 0) << err2;
    auto console = Platform::Core::Console::StopRecording();
    EXPECT_NE(out1.find("Tessary: session 1."), std::string::npos) << out1;
    EXPECT_NE(out2.find("Tessary: session 2."), std::string::npos) << out2;
    // The count on disk must agree with what the second run printed.
    EXPECT_EQ(SaveAndLoadData::LoadGameState().TotalNumberOfSessions, 2);

    const std::string customId = SaveAndLoadData::LoadGameAccountInfo().CustomID;
    // An empty id would be found at position 0 of every text, which would make the searches below
    // meaningless.
    ASSERT_FALSE(customId.empty());
    const std::string analytics = Bytes("analytics.jsonl");
    EXPECT_NE(analytics.find("af_first_open"), std::string::npos) << analytics;
    EXPECT_EQ(analytics.find(customId), std::string::npos) << analytics;
    for (const auto& text : {out1, err1, out2, err2})
        EXPECT_EQ(text.find(customId), std::string::npos) << text;
    for (const auto& line : console)
        EXPECT_EQ(line.text.find(customId), std::string::npos) << line.text;
}

namespace {
// Throws on each update for as long as it lives, so a test has to destroy it after the frame it
// wants to see fail.
class ThrowsOnUpdate final : public Platform::Engine::Component {
public:
    // The component asks for the Update call itself. The text is filled in after AddComponent but
    // before the first tick, so the exception carries it.
    ThrowsOnUpdate() { SetFrameCalls(Platform::Engine::FrameCall::Update); }
    std::string text;

protected:
    void Update() override { throw std::runtime_error(text); }
};

// The text is taken by value, so the coroutine keeps its own copy across the suspension. Because
// it throws only after a frame, the exception ends up in the task and not with the caller.
Platform::Async::Task<void> FailAfterAFrame(std::string text) {
    co_await Platform::Async::NextFrame();
    throw std::runtime_error(text);
}
} // namespace

TEST_F(StartUpInDataFolder, LostTaskAndComponentExceptionsReachCrashTelemetryWithRelativePaths) {
    Platform::Engine::Application app(Platform::Engine::ApplicationOptions{folder_, 0});
    auto startUp = RunStartUp(app);
    ASSERT_TRUE(startUp.IsCompletedSuccessfully());
    auto& crash = Platform::Crash::Client::Global();
    // Marks where this test's reports begin, so those from the start-up are left out of the text
    // comparison.
    const size_t before = crash.Sent().size();

    // Fire-and-forget tasks that fail, and a component whose frame call throws.
    FailAfterAFrame("lost task").Forget();
    FailAfterAFrame("cannot write " + (folder_ / "Saves" / "Plant.json").string()).Forget();
    auto& thrower = app.CreateGameObject("Thrower").AddComponent<ThrowsOnUpdate>();
    thrower.text = "update failed in " + folder_.string();
    app.Tick(1.0 / 60.0);
    // Destroyed before the second tick, so that it does not throw again.
    thrower.Destroy();
    app.Tick(1.0 / 60.0);

    // Only the reports from the mark onwards are collected, and their texts must match in full, so
    // a path shortened wrongly fails the test.
    std::vector<std::string> texts;
    auto sent = crash.Sent();
    for (size_t i = before; i < sent.size(); ++i)
        texts.push_back(sent[i].exceptionText);
    auto has = [&](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(has("lost task"));
    EXPECT_TRUE(has("cannot write Saves/Plant.json")) << "paths are relative to the data folder";
    EXPECT_TRUE(has("update failed in .")) << "the data folder itself is \".\"";
    // The place of failure travels as a breadcrumb, apart from the exception's text, so the trails
    // are searched for it.
    bool named = false;
    for (const auto& report : sent)
        for (const auto& crumb : report.breadcrumbs)
            named = named || crumb.message.find("ThrowsOnUpdate.Update on 'Thrower'") != std::string::npos;
    EXPECT_TRUE(named) << "the component's report says where it failed";
    // The strictest check comes last: the absolute folder may not appear in any text, user field
    // or breadcrumb that TelemetryContents gathers.
    EXPECT_EQ(TelemetryContents().find(folder_.string()), std::string::npos) << TelemetryContents();
    app.Quit();
}

// One tick is enough to have a project container but usually not enough to finish the first save.
// Quitting then must still release everything.
TEST_F(StartUpInDataFolder, AStartUpCutShortLetsItsContextGo) {
    // A weak pointer, since a shared one would itself keep the container alive and spoil the
    // check.
    std::weak_ptr<Platform::DI::Container> project;
    {
        Platform::Engine::Application app(Platform::Engine::ApplicationOptions{folder_, 0});
        auto startUp = StartUp::Run(app);
        app.Tick(1.0 / 60.0);
        project = app.ProjectContainer();
        // Guards against an empty success: had there been no container yet, the final check would
        // pass without testing anything.
        ASSERT_FALSE(project.expired());
        // A fresh install's first save is usually still on the thread pool here.
        app.Quit();
    }
    // Checked after the block, when the task and the application are both destroyed. A job or
    // callback still holding the container would show up here.
    EXPECT_TRUE(project.expired());
}

// The error has to name the file for the player without giving away where the data folder lies.
TEST_F(StartUpInDataFolder, AFailedStartNamesTheFileAndTheReasonWithinTheDataFolder) {
    // A full disk: every new save file fails to be written.
    Platform::Files::SetWriteFaultForTesting(
        [](const std::filesystem::path& p) { return p.extension() == ".new"; });
    std::string out, err;
    EXPECT_NE(RunProgram(out, err), 0);
    // The fault hook applies to the whole process, so it is removed at once, before later tests
    // write files.
    Platform::Files::SetWriteFaultForTesting(nullptr);
    EXPECT_NE(err.find("the first save failed"), std::string::npos) << err;
    EXPECT_NE(err.find("write failed (injected): "), std::string::npos) << err;
    EXPECT_NE(err.find(".json.new"), std::string::npos) << err; // the file, by its name in the folder
    EXPECT_EQ(err.find(folder_.string()), std::string::npos) << err;
}

// Restarts inside one application, so the project context has to be replaced while frames keep
// running.
TEST_F(StartUpInDataFolder, AFullRestartLoadsTheNewSaveSystemAgain) {
    Platform::Engine::Application app(Platform::Engine::ApplicationOptions{folder_, 0});
    auto startUp = RunStartUp(app);
    ASSERT_TRUE(startUp.IsCompletedSuccessfully());
    // Holding the old save system also keeps its address in use, so the new one cannot be mistaken
    // for it in the comparison.
    auto before = app.ProjectContainer()->Resolve<SaveSystem::ISaveSystem>();

    Reset::ResetStateAndLoadBootstrapScene(app);
    std::shared_ptr<SaveSystem::ISaveSystem> after;
    for (int i = 0; i < 20000; ++i) {
        app.Tick(1.0 / 60.0);
        auto container = app.ProjectContainer();
        // The container can be missing for some frames during the restart, so null counts as not
        // there yet.
        after = container ? container->Resolve<SaveSystem::ISaveSystem>() : nullptr;
        // All three conditions matter: the old save system may still be the one resolved, and the
        // new one exists before its load is done.
        if (after && after != before && after->LocalLoadState() == LoadState::Ready)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->LocalLoadState(), LoadState::Ready);
    // The new game manager must have loaded its account as well, not just the save system.
    EXPECT_NE(app.ProjectContainer()->Resolve<GameManager>()->AccountInfo, nullptr);
    app.Quit();
}

namespace {

// A device whose account record holds `customId`, whose backup in the offline title holds `backup`,
// and whose game state is damaged.
void WriteDamagedDeviceWithBackup(const std::filesystem::path& folder, const std::string& customId,
                                  const std::map<std::string, std::string>& backup) {
    // Must come first, as saving the account goes through this provider. The folder is captured by
    // value, so the lambda stays valid after this function returns.
    SaveAndLoadData::SetDataFolderProvider([folder] { return folder; });
    GameAccount account;
    account.CustomID = customId;
    account.Save();
    Platform::Backend::LocalTitle::Options options;
    // The default file name inside the data folder is where the program looks when no title file
    // is given, so it finds this backup by itself.
    options.FilePath = folder / Platform::Backend::LocalTitle::DefaultFileName;
    Platform::Backend::LocalTitle title(options);
    // The account is created under the same custom id as the device's record, which is what links
    // the backup to this device.
    auto id = title.CreateAccount(customId);
    for (const auto& [key, value] : backup)
        title.SetUserData(id, key, value);
    // Writes the title to disk, since the program opens the file with an instance of its own.
    title.Save();
    Platform::Files::WriteAllText(folder / "GameStateNew.dat", "not a classic file");
}

} // namespace

// The corrupt-file screen of the program: a damaged game state fails the start-up, and the screen
// shows what the account's backup holds before the program exits.
TEST_F(StartUpInDataFolder, ADamagedGameStateShowsTheBackupSummaryOnTheCorruptFileScreen) {
    const std::string customId = "9d1c7a52-backup-owner";
    // A local time in the afternoon, so the expected text shows the conversion to a twelve-hour
    // clock: 18:30:05 appears as 6:30:05 PM.
    const auto backupTime =
        Platform::Core::DateTime(2026, 12, 24, 18, 30, 5, 0, Platform::Core::DateTimeKind::Local);
    WriteDamagedDeviceWithBackup(folder_, customId,
                                 {{"PlantSave.dat", R"({"Name":"Moss"})"},
                                  {"GameStateNew.dat", R"({"DogTreatAmount":40})"},
                                  {"LastSyncTime", backupTime.ToIsoString()}});

    Platform::Core::Console::StartRecording();
    std::string out, err;
    // The last argument adds the screen dump to the captured output, where the rows are looked up.
    // Analytics recording stays off.
    const int code = RunProgram(out, err, false, true, true);
    std::string printed;
    for (const auto& line : Platform::Core::Console::StopRecording())
        printed += line.text + "\n";

    // A failed start-up still runs some frames so the screen can fill, but the exit code has to
    // stay 1.
    EXPECT_EQ(code, 1);
    const std::string screen = "/ModalStackCanvas/InitialLoadingErrorDisplay/Panel/";
    // Each entry is joined to the prefix and gives an object's full path followed by its
    // component, as in ".../Panel/RestoreButton Image". Renaming or moving an object in that
    // screen breaks these lookups.
    for (const std::string line :
         {"PlantNameTextRow/PlantNameText Text", "DogTreatAmountRow/DogTreatAmount Text",
          "LastSyncTextRow/LastSyncText Text", "RestoreButton Image"})
        EXPECT_NE(out.find(screen + line), std::string::npos) << line << " in\n" << out;
    // The rows could exist and be empty, so the values are checked as well: the name, the treat
    // count of 40 and the backup's time.
    EXPECT_NE(out.find(R"(text="Moss")"), std::string::npos) << out;
    EXPECT_NE(out.find(R"(text="40")"), std::string::npos) << out;
    EXPECT_NE(out.find(R"(text="12/24/2026 6:30:05 PM")"), std::string::npos) << out;
    EXPECT_EQ(printed.find(customId), std::string::npos) << "the login secret is never printed";
    EXPECT_EQ(out.find(customId), std::string::npos) << "nor shown";
}

// A restore that stopped after it had decided (its commit list written) is finished by the next start
// before anything is read: the restored game state loads.
TEST_F(StartUpInDataFolder, ARestoreStoppedAfterItsCommitListIsFinishedBeforeTheLoad) {
    // The damaged file stays in place on purpose. Had the load read it before the restore was
    // finished, the start would fail as in the tests above.
    Platform::Files::WriteAllText(folder_ / "GameStateNew.dat", "not a classic file");
    const auto staging = folder_ / "RestoreStaging";
    std::filesystem::create_directories(staging);
    // The staged file is written in the classic encrypted form, because finishing the restore
    // moves it into place as it is.
    SaveAndLoadData::SaveAndEncryptFileString(staging / "GameStateNew.dat", R"({"DogTreatAmount":40})");
    // The commit list marks the restore as decided. It names one file to move and none to delete.
    Platform::Files::WriteAllText(staging / "RestoreCommit.json",
                                  R"({"Move":["GameStateNew.dat"],"Delete":[]})");
    std::string out, err;
    EXPECT_EQ(RunProgram(out, err), 0) << err;
    EXPECT_NE(out.find(StartUp::FinishedMessage), std::string::npos) << out;
    // The staging folder has to be gone afterwards, so that a later start does not find a restore
    // to finish.
    EXPECT_FALSE(std::filesystem::exists(staging));
}

// The corrupt-file screen's restore, end to end: the backup overwrites the damaged files, and the full
// restart that closing the confirmation runs starts the restored game.
TEST_F(StartUpInDataFolder, ARestoreFromTheCorruptFileScreenRestartsIntoTheRestoredGame) {
    const std::string customId = "4be07d11-restore-owner";
    // The backup's game state has the privacy screens already shown, so the restored player is not
    // a first-time player.
    WriteDamagedDeviceWithBackup(
        folder_, customId,
        {{"GameStateNew.dat", R"({"DogTreatAmount":40,"PrivacyBeenDisplayed":true})"},
         {"PlantSave.dat", R"({"Name":"Moss"})"},
         {"LastSyncTime", "2026-12-24T18:30:05.0000000+00:00"}});

    Platform::Core::Console::StartRecording();
    Platform::Engine::Application app(Platform::Engine::ApplicationOptions{folder_, 0});
    auto startUp = StartUp::Run(app);
    // Ticks until the condition holds or 20000 frames have passed. The condition is asked once
    // more at the end, so the result is right even if the last tick met it.
    auto frames = [&app](const std::function<bool()>& done) {
        for (int i = 0; i < 20000 && !done(); ++i) {
            app.Tick(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    };
    ASSERT_TRUE(frames(
        [&] { return StartUp::Observe(app, startUp).kind != Bootstrap::StartUpState::Kind::Running; }));
    const auto state = StartUp::Observe(app, startUp);
    ASSERT_EQ(state.kind, Bootstrap::StartUpState::Kind::Failed);
    EXPECT_NE(state.detail.find("GameStateNew.dat is damaged"), std::string::npos) << state.detail;
    // Kept so that the save system made after the restart can be told apart from the one that
    // failed.
    auto failed = app.ProjectContainer()->Resolve<SaveSystem::ISaveSystem>();
    auto controller = app.ProjectContainer()->Resolve<SaveSystem::Default::ErrorModalController>();
    ASSERT_TRUE(controller->CorruptFileDialogue());
    // The summary comes from the backend and arrives some frames after the screen opens, so the
    // test waits for the row and its value together.
    ASSERT_TRUE(frames([&app] {
        return Platform::Engine::UI::ScreenDump(app).find(R"(PlantNameText Text)") != std::string::npos &&
               Platform::Engine::UI::ScreenDump(app).find(R"(text="Moss")") != std::string::npos;
    }));

    controller->CorruptFileDialogue()->RestoreButtonPressed();
    // The restore runs over several frames, and the confirmation is looked for only once it is no
    // longer in progress.
    ASSERT_TRUE(frames([&] { return !controller->RestoreInProgress(); }));
    // The confirmation is the information dialogue over the corrupt-file screen.
    EXPECT_NE(Platform::Engine::UI::ScreenDump(app).find(
                  R"(text="Successfully restored the backup save! The game will now reload.")"),
              std::string::npos)
        << Platform::Engine::UI::ScreenDump(app);
    // What closing the confirmation runs.
    Reset::ResetStateAndLoadBootstrapScene(app);
    std::shared_ptr<SaveSystem::ISaveSystem> restored;
    // Waits for a different save system that is Ready, since the failed one can still be resolved
    // for a while after the reset.
    ASSERT_TRUE(frames([&] {
        auto container = app.ProjectContainer();
        restored = container ? container->Resolve<SaveSystem::ISaveSystem>() : nullptr;
        return restored && restored != failed && restored->LocalLoadState() == LoadState::Ready;
    }));
    Platform::Core::Console::StopRecording();
    auto gameManager = app.ProjectContainer()->Resolve<GameManager>();
    // The 40 exists only in the backup, so finding it proves that the restored file was loaded and
    // not a set of defaults.
    EXPECT_EQ(gameManager->GameStateData->DogTreatAmount, 40);
    EXPECT_EQ(gameManager->AccountInfo->CustomID, customId);
    // The failed start marks the account's files as corrupted, and a completed restore has to
    // clear that mark or the restored game would still count as damaged.
    EXPECT_FALSE(gameManager->AccountInfo->AreSaveFilesCorrupted);
    app.Quit();
}

// The group is drawn once and then fixed. If a later start drew again, a player could switch
// groups between sessions.
TEST_F(StartUpInDataFolder, TheFirstStartDrawsTheIntroVideoGroupAndTheNextKeepsItWritingNothing) {
    std::string out, err;
    ASSERT_EQ(RunProgram(out, err), 0) << err;
    const auto path = folder_ / "ExperimentSaveData.json";
    auto text = Platform::Files::ReadAllText(path);
    ASSERT_TRUE(text);
    auto file = nlohmann::json::parse(*text);
    EXPECT_EQ(file["Sources"]["E23_5_MP4ForIntroVideo"], "LocalOnly");
    // The type is checked before the value is read, so a missing or negative group fails here
    // instead of throwing in the next step.
    ASSERT_TRUE(file["Groups"]["E23_5_MP4ForIntroVideo"].is_number_unsigned());
    // The draw is random, so both groups, 0 and 1, are accepted.
    EXPECT_LE(file["Groups"]["E23_5_MP4ForIntroVideo"].get<unsigned>(), 1u);
    const auto written = std::filesystem::last_write_time(path);

    ASSERT_EQ(RunProgram(out, err), 0) << err;
    EXPECT_EQ(Platform::Files::ReadAllText(path), text);
    // The time is compared as well as the contents, because a rewrite with identical bytes would
    // otherwise go unnoticed.
    EXPECT_EQ(std::filesystem::last_write_time(path), written);
}

TEST_F(StartUpInDataFolder, TheProjectContextServesBothAndAnOfflineLoadKeepsTheDefaults) {
    Platform::Engine::Application app(Platform::Engine::ApplicationOptions{folder_, 0});
    auto startUp = RunStartUp(app);
    ASSERT_TRUE(startUp.IsCompletedSuccessfully());
    auto container = app.ProjectContainer();
    auto experiments = container->Resolve<PlayerState::IExperiments>();
    // Not ready means that no remote values have arrived, yet a group can already be read from the
    // local draw.
    EXPECT_FALSE(experiments->Ready());
    EXPECT_LE(experiments->GroupForVariable("E23_5_MP4ForIntroVideo"), 1u);

    auto config = container->Resolve<Config::IContainer>();
    // Resolving twice must give the same object, or one user could load a configuration that
    // another does not see.
    EXPECT_EQ(config, container->Resolve<Config::IContainer>());
    auto load = config->Initialize();
    // Gives up the test's own hold on the container while the load is still running.
    container.reset();
    // 400 frames are about 6.7 seconds of game time. There is no sleep, so the login wait has to
    // run on frame time to end within this loop.
    for (int i = 0; i < 400 && !load.IsCompleted(); ++i)
        app.Tick(1.0 / 60.0);
    ASSERT_TRUE(load.IsCompletedSuccessfully()) << "the start-up does not log in: the login wait times out";
    // The load completes without an error but leaves the configuration not ready, so callers have
    // to go by Ready and not by the task alone.
    EXPECT_FALSE(config->Ready());
    // The six levels come from the built-in defaults, and the missing file below shows that these
    // are not saved as if they had been downloaded.
    EXPECT_EQ(config->Config().Progression.NumLevels(), 6u);
    EXPECT_FALSE(Platform::Files::Exists(folder_ / "Config.json"));
    app.Quit();
}

// The composed game reads a backup's plant records with the plants' own readers (a restore refuses a
// record that would not load), as the save system cannot name them itself.
TEST_F(StartUpInDataFolder, TheComposedGameReadsABackupsPlantRecordsWithThePlantsReaders) {
    // The start-up has to run first, because composing the game is what supplies the plants'
    // readers.
    Platform::Engine::Application app(Platform::Engine::ApplicationOptions{folder_, 0});
    auto startUp = RunStartUp(app);
    ASSERT_TRUE(startUp.IsCompletedSuccessfully());
    namespace Readers = SaveSystem::Classic::ClassicRecordReaders;
    // Differs from the accepted record at the end only in "TypeOfPlant", so it is the text value
    // of that field that gets it refused.
    EXPECT_ANY_THROW(Readers::ReadAsAtStartUp("PlantSave.dat", R"({"Name":"Moss","TypeOfPlant":"Fern"})"));
    EXPECT_ANY_THROW(Readers::ReadAsAtStartUp("PlantCollection.dat", R"({"Plants":[]})"));
    EXPECT_ANY_THROW(Readers::ReadAsAtStartUp("PlantCardCondition.dat", R"({"a":1})"));
    // The counterpart to the refusals: a valid record with only a name loads, so the reader does
    // not simply reject everything.
    EXPECT_NO_THROW(Readers::ReadAsAtStartUp("PlantSave.dat", R"({"Name":"Moss"})"));
    app.Quit();
}

// A first start waits for the player on the letter; with --accept-privacy the program taps through
// both screens and reaches the intro video with a new backend account and the consent recorded.
TEST_F(StartUpInDataFolder, AFirstStartWaitsForTheLetterUnlessThePrivacyIsAccepted) {
    // Both runs share the folder. The first stops at the letter, and the second has to take up
    // from there as a first start that is still open.
    std::string out, err;
    // Waiting for the player is a normal end and exits with 0, so the printed message is what
    // tells it apart from a finished start.
    ASSERT_EQ(RunProgram(out, err, true, false), 0) << err;
    EXPECT_NE(out.find("Tessary: waiting for the player: letter from the developers."), std::string::npos)
        << out;
    // Stopping at the letter must not count as consent.
    EXPECT_FALSE(SaveAndLoadData::LoadGameState().PrivacyBeenDisplayed);

    ASSERT_EQ(RunProgram(out, err, true, true, true), 0) << err;
    EXPECT_NE(out.find("Tessary: start-up finished: IntroVideo."), std::string::npos) << out;
    // It ends on the intro video itself, not on the scene transition's cover still over it.
    EXPECT_NE(out.find(R"(text="Tap the screen to skip")"), std::string::npos) << out;
    EXPECT_EQ(out.find("SceneTransitionCover"), std::string::npos) << out;
    EXPECT_TRUE(SaveAndLoadData::LoadGameState().PrivacyBeenDisplayed);
    const std::string customId = SaveAndLoadData::LoadGameAccountInfo().CustomID;
    // Opens the title's file anew after the program has ended, so the account must have been
    // written to disk and must be under the device's own id.
    Platform::Backend::LocalTitle::Options options;
    options.FilePath = folder_ / Platform::Backend::LocalTitle::DefaultFileName;
    Platform::Backend::LocalTitle title(options);
    EXPECT_TRUE(title.HasAccountFor(customId));
    const std::string analytics = Bytes("analytics.jsonl");
    // The three events come from different moments of the first start: the consent, the install
    // date and the start of the tutorial.
    EXPECT_NE(analytics.find("AcceptPrivacyPolicy"), std::string::npos) << analytics;
    EXPECT_NE(analytics.find("InstallDate"), std::string::npos) << analytics;
    EXPECT_NE(analytics.find("NewTutorialStarted"), std::string::npos) << analytics;
}

// A player who finished the tutorial ends in the room, whose start backed up both save layers.
TEST_F(StartUpInDataFolder, AFinishedTutorialEndsInTheRoomWithItsBackup) {
    // No program has run in this folder yet, so the provider has to be set before the state is
    // loaded and saved.
    SaveAndLoadData::SetDataFolderProvider([this] { return folder_; });
    GameStateNew state = SaveAndLoadData::LoadGameState();
    // Both fields are needed to reach the room: the tutorial state selects the scene, and the
    // privacy flag keeps the first-start screens from waiting for a tap.
    state.CurrentTutorialState = TutorialState::TutorialFinished;
    state.PrivacyBeenDisplayed = true;
    state.Save();
    std::string out, err;
    // Privacy tapping is off, so the run succeeds only if the saved state alone leads past those
    // screens.
    ASSERT_EQ(RunProgram(out, err, false, false), 0) << err;
    EXPECT_NE(out.find("Tessary: start-up finished: RoomScene."), std::string::npos) << out;
    const std::string title = Bytes(Platform::Backend::LocalTitle::DefaultFileName);
    // Searches the title's file as text: the sync time shows that a backup took place, and the two
    // file names show that each save layer is in it.
    EXPECT_NE(title.find("LastSyncTime"), std::string::npos) << title;
    EXPECT_NE(title.find("GameStateNew.dat"), std::string::npos) << "the classic layer went up";
    EXPECT_NE(title.find("DialogueData.json"), std::string::npos) << "the versioned layer went up";
}

// The shipped first-start script taps Vuzu, the envelope, enter, decline and accept as a player
// would, through the screens' own buttons, and the start-up goes on to the intro video.
TEST_F(StartUpInDataFolder, TheShippedFirstStartScriptTapsThroughToTheIntroVideo) {
    // Fills the options directly, as RunProgram has no way to pass a script. Automatic privacy
    // taps stay off, so each tap comes from the script.
    Bootstrap::HeadlessOptions options;
    options.dataDir = folder_;
    // The script is read from the shipped assets, not from a copy in the test, so a change to the
    // screens that breaks it fails here.
    options.play = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "first-start.play";
    std::ostringstream out, err;
    // An exit code of 0 means that each step passed. A failed step gives 1 and an unreadable
    // script gives 2, and both streams are printed to tell which.
    ASSERT_EQ(Bootstrap::RunHeadless(options, out, err), 0) << err.str() << out.str();
    EXPECT_NE(out.str().find("Tessary: start-up finished: IntroVideo."), std::string::npos) << out.str();
    EXPECT_TRUE(SaveAndLoadData::LoadGameState().PrivacyBeenDisplayed);
}
