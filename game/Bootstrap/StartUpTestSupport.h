#pragma once
// The start-up of the program in a data folder of its own, for the tests of the start-up runner and
// of the scenes it leads to: one Application per start, frames driven with a manual 1/60 s step.
//   StartUpFolder      the fixture: a fresh folder, the process-wide state cleared around each test
//   WriteGameState     a game state (and an account record with a known custom id) written before a start
//   WriteTitleAccount  the offline title's account for that id, with player data and an inventory

#include "game/Bootstrap/Runner.h"
#include "game/Bootstrap/StartUp.h"
#include "game/Buildings/BuildingCollection.h"
#include "game/SaveSystem/Classic/DamagedClassicFiles.h"
#include "game/SaveSystem/Classic/GameAccount.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/Util/MetricsLog.h"
#include "platform/Analytics/AnalyticsTools.h"
#include "platform/Analytics/VendorClients.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Core/Console.h"
#include "platform/Crash/CrashClient.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Contexts.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayRunner.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Orvane::Tessary::Bootstrap::Testing {

inline constexpr const char* TestCustomId = "6c0f5e21-startup-test-device";

struct GameStateValues {
    bool tutorialFinished = false;
    bool privacyAccepted = false;
    bool saveFileUpgraded = false;
    bool dogTreatUnlocked = false;
    int32_t dogTreatAmount = 0;
    // The starts counted so far (the next start is this + 1).
    int32_t sessions = 0;
};

class StartUpFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder_ = std::filesystem::temp_directory_path() /
                  ("tessary-runner-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ClearGlobals();
        UseFolder();
    }
    void TearDown() override {
        Quit();
        ClearGlobals();
        SaveAndLoadData::SetDataFolderProvider(nullptr);
        // TESSARY_KEEP_TEST_FOLDER keeps the folder (the play scripts' pictures) to look at.
        if (std::getenv("TESSARY_KEEP_TEST_FOLDER"))
            std::cout << "kept " << folder_.string() << "\n";
        else
            std::filesystem::remove_all(folder_);
    }
    static void ClearGlobals() {
        Platform::Async::SetUnhandledExceptionHandler(nullptr);
        Platform::Crash::Client::Global().Reset();
        SaveSystem::Classic::DamagedClassicFiles::Clear();
        Platform::Analytics::AmplitudeClient::DefaultInstance().ClearRecording();
        Platform::Analytics::AmplitudeClient::DefaultInstance().ResetSettings();
        Platform::Analytics::AppsFlyerClient::DefaultInstance().ClearRecording();
        Platform::Analytics::EngineAnalytics::Default().Reset();
        Platform::Analytics::Firebase::Reset();
        Platform::Files::SetWriteFaultForTesting(nullptr);
        Platform::Engine::SceneContext::ClearStaticHooks();
        MetricsLog::SetSink(nullptr);
        MetricsLog::SetSessionCounter(nullptr);
        // A room opened by an earlier run of the program would have its opening words shown again.
        BuildingCollection::DisplayRoomStartDialogue = false;
    }
    void UseFolder() {
        auto folder = folder_;
        SaveAndLoadData::SetDataFolderProvider([folder] { return folder; });
    }

    void WriteGameState(const GameStateValues& values) {
        UseFolder();
        GameAccount account;
        account.CustomID = TestCustomId;
        account.Save();
        GameStateNew state = SaveAndLoadData::LoadGameState();
        state.CurrentTutorialState =
            values.tutorialFinished ? TutorialState::TutorialFinished : TutorialState::TutorialStart;
        state.PrivacyBeenDisplayed = values.privacyAccepted;
        state.SaveFileUpgraded = values.saveFileUpgraded;
        state.DogTreatUnlocked = values.dogTreatUnlocked;
        state.DogTreatAmount = values.dogTreatAmount;
        if (values.sessions > 0)
            state.TotalNumberOfSessions = values.sessions;
        state.Save();
    }

    // The title's account of TestCustomId with these player-data keys and inventory items.
    void WriteTitleAccount(const std::map<std::string, std::string>& userData,
                           const std::vector<std::string>& inventory = {}) {
        const auto path = folder_ / Platform::Backend::LocalTitle::DefaultFileName;
        {
            Platform::Backend::LocalTitle::Options options;
            options.FilePath = path;
            Platform::Backend::LocalTitle title(options);
            auto id = title.CreateAccount(TestCustomId);
            for (const auto& [key, value] : userData)
                title.SetUserData(id, key, value);
            title.Save();
        }
        if (inventory.empty())
            return;
        auto json = nlohmann::json::parse(*Platform::Files::ReadAllText(path));
        for (const auto& item : inventory)
            json["Accounts"][0]["Inventory"].push_back({{"ItemId", item}, {"ItemInstanceId", "i-" + item}});
        Platform::Files::WriteAllText(path, json.dump());
    }

    // A new application over the folder with its start-up begun (the project-wide context is built).
    void Begin() {
        Quit();
        app_ =
            std::make_unique<Platform::Engine::Application>(Platform::Engine::ApplicationOptions{folder_, 0});
        run_ = StartUp::Run(*app_);
        UseFolder();
    }
    void Quit() {
        if (!app_)
            return;
        app_->Quit();
        app_.reset();
    }

    // One frame; the save system writes on the thread pool, so each frame leaves it a moment.
    void Frame() {
        app_->Tick(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    struct ScriptRun {
        int exitCode = -1;
        std::string out, err;
    };
    // Runs the shipped play script assets/play/NAME through the started game, from a copy in
    // PlayFolder() (its pictures land there).
    ScriptRun RunShippedScript(const std::string& name) {
        ScriptRun run;
        const auto text =
            Platform::Files::ReadAllText(std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / name);
        if (!text) {
            run.err = "no shipped play script " + name;
            return run;
        }
        std::filesystem::create_directories(PlayFolder());
        Platform::Files::WriteAllText(PlayFolder() / name, *text);
        Platform::Play::PlayRunner::Hooks hooks;
        hooks.frame = [&] { Frame(); };
        Platform::Play::PlayRunner runner(*app_, Platform::Play::PlayScript::Load(PlayFolder() / name),
                                          hooks);
        std::ostringstream out, err;
        run.exitCode = runner.Run(out, err);
        run.out = out.str();
        run.err = err.str();
        return run;
    }
    std::filesystem::path PlayFolder() const { return folder_ / "play"; }
    // Runs the shipped play script assets/play/NAME through the whole program on the folder (a headless
    // run of its own, from a copy in PlayFolder()); every step must pass.
    void PlayShippedHeadless(const std::string& name) {
        const auto shipped = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / name;
        auto text = Platform::Files::ReadAllText(shipped);
        ASSERT_TRUE(text) << shipped;
        std::filesystem::create_directories(PlayFolder());
        Platform::Files::WriteAllText(PlayFolder() / name, *text);
        const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();
        HeadlessOptions options;
        options.dataDir = folder_;
        options.play = PlayFolder() / name;
        std::ostringstream out, err;
        ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str() << out.str();
        EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    }
    bool Drive(const std::function<bool()>& done, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            Frame();
        return done();
    }
    StartUpState State() { return StartUp::Observe(*app_, run_); }
    bool Settled() {
        auto kind = State().kind;
        return kind != StartUpState::Kind::Running;
    }
    Runner* TheRunner() { return StartUp::FindRunner(*app_); }
    // Taps through the letter and the privacy screen until the start-up moves past them.
    bool AcceptEverything() {
        return Drive([&] {
            auto state = State();
            if (state.kind != StartUpState::Kind::WaitingForPlayer)
                return state.kind != StartUpState::Kind::Running;
            if (auto* runner = TheRunner())
                AcceptPrivacyStep(*runner);
            return false;
        });
    }
    template <typename T>
    std::shared_ptr<T> Service() {
        return app_->ProjectContainer()->Resolve<T>();
    }
    Platform::Backend::LocalTitle& Title() {
        return dynamic_cast<Platform::Backend::LocalTitle&>(*Service<Platform::Backend::IClient>());
    }

    static size_t AmplitudeEvents(const std::string& name) {
        size_t n = 0;
        for (const auto& e : Platform::Analytics::AmplitudeClient::DefaultInstance().Events())
            n += e.name == name;
        return n;
    }
    static std::vector<Platform::Crash::Breadcrumb> Breadcrumbs(const std::string& category) {
        std::vector<Platform::Crash::Breadcrumb> out;
        for (const auto& b : Platform::Crash::Client::Global().CurrentScope().breadcrumbs)
            if (b.category == category)
                out.push_back(b);
        return out;
    }

    std::filesystem::path folder_;
    std::unique_ptr<Platform::Engine::Application> app_;
    Platform::Async::Task<void> run_;
};

} // namespace Orvane::Tessary::Bootstrap::Testing
