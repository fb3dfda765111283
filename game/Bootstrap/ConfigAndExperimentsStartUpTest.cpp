#include "game/Bootstrap/StartUp.h"

#include "game/Config/IContainer.h"
#include "game/PlayerState/IExperiments.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/Util/MetricsLog.h"
#include "platform/Analytics/VendorClients.h"
#include "platform/Crash/CrashClient.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

using namespace Orvane::Tessary;

namespace {

class ConfigAndExperimentsStartUp : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("tessary-config-startup-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        ClearGlobals();
    }
    void TearDown() override {
        ClearGlobals();
        SaveAndLoadData::SetDataFolderProvider(nullptr);
        std::filesystem::remove_all(folder_);
    }
    static void ClearGlobals() {
        Platform::Async::SetUnhandledExceptionHandler(nullptr);
        Platform::Crash::Client::Global().Reset();
        Platform::Analytics::AmplitudeClient::DefaultInstance().ClearRecording();
        Platform::Analytics::AppsFlyerClient::DefaultInstance().ClearRecording();
        MetricsLog::SetSink(nullptr);
        MetricsLog::SetSessionCounter(nullptr);
    }
    int RunProgram() {
        Bootstrap::HeadlessOptions options;
        options.dataDir = folder_;
        std::ostringstream out, err;
        int code = Bootstrap::RunHeadless(options, out, err);
        EXPECT_EQ(code, 0) << err.str();
        return code;
    }
    std::filesystem::path folder_;
};

} // namespace

TEST_F(ConfigAndExperimentsStartUp, TheFirstStartDrawsTheIntroVideoGroupAndTheNextKeepsItWritingNothing) {
    RunProgram();
    const auto path = folder_ / "ExperimentSaveData.json";
    auto text = Platform::Files::ReadAllText(path);
    ASSERT_TRUE(text);
    auto file = nlohmann::json::parse(*text);
    EXPECT_EQ(file["Sources"]["E23_5_MP4ForIntroVideo"], "LocalOnly");
    ASSERT_TRUE(file["Groups"]["E23_5_MP4ForIntroVideo"].is_number_unsigned());
    EXPECT_LE(file["Groups"]["E23_5_MP4ForIntroVideo"].get<unsigned>(), 1u);
    const auto written = std::filesystem::last_write_time(path);

    RunProgram();
    EXPECT_EQ(Platform::Files::ReadAllText(path), text);
    EXPECT_EQ(std::filesystem::last_write_time(path), written);
}

TEST_F(ConfigAndExperimentsStartUp, TheProjectContextServesBothAndAnOfflineLoadKeepsTheDefaults) {
    Platform::Engine::Application app(Platform::Engine::ApplicationOptions{folder_, 0});
    auto startUp = Bootstrap::StartUp::Run(app);
    for (int i = 0; i < 20000 && !startUp.IsCompleted(); ++i) {
        app.Tick(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(startUp.IsCompletedSuccessfully());
    auto container = app.ProjectContainer();
    auto experiments = container->Resolve<PlayerState::IExperiments>();
    EXPECT_FALSE(experiments->Ready());
    EXPECT_LE(experiments->GroupForVariable("E23_5_MP4ForIntroVideo"), 1u);

    auto config = container->Resolve<Config::IContainer>();
    EXPECT_EQ(config, container->Resolve<Config::IContainer>());
    auto load = config->Initialize();
    container.reset();
    for (int i = 0; i < 400 && !load.IsCompleted(); ++i)
        app.Tick(1.0 / 60.0);
    ASSERT_TRUE(load.IsCompletedSuccessfully()) << "the start-up does not log in: the login wait times out";
    EXPECT_FALSE(config->Ready());
    EXPECT_EQ(config->Config().Progression.NumLevels(), 6u);
    EXPECT_FALSE(Platform::Files::Exists(folder_ / "Config.json"));
    app.Quit();
}
