// Deleting the account through the program: account-delete.play in the settings scene of a player
// past the tutorial whose offline title holds the account.
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Settings/SettingsScene.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Device/LocalNotifications.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;
using Orvane::Tessary::Bootstrap::Testing::TestCustomId;

class AccountDeletePlay : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {
protected:
    // A player with a reminder scheduled on the device and the account in the title.
    void SetUpPlayer() {
        WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
        WriteTitleAccount({{"PlayerName", "Ana"}});
        Platform::Device::RecordingLocalNotifications device(
            folder_ / Platform::Device::RecordingLocalNotifications::FileName);
        device.Schedule({"Tessary", "Time for a kind moment", "",
                         Platform::Core::DateTime(2027, 1, 1, 9, 0, 0), std::nullopt},
                        "01");
        ASSERT_EQ(device.Live().size(), 1u);
    }
    // Runs `text` in the settings scene; returns the program's output.
    std::string Run(const std::string& name, const std::string& text) {
        const auto scripts = folder_ / "play";
        std::filesystem::create_directories(scripts);
        Platform::Files::WriteAllText(scripts / name, text);
        HeadlessOptions options;
        options.dataDir = folder_;
        options.scene = Orvane::Tessary::Settings::SettingsSceneName;
        options.play = scripts / name;
        std::ostringstream out, err;
        const int code = RunHeadless(options, out, err);
        const auto steps = Platform::Play::PlayScript::Parse(text).steps.size();
        EXPECT_EQ(code, 0) << err.str() << out.str();
        EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
        return out.str() + err.str();
    }
    bool TitleKnows(const std::string& customId) {
        Platform::Backend::LocalTitle::Options options;
        options.FilePath = folder_ / Platform::Backend::LocalTitle::DefaultFileName;
        Platform::Backend::LocalTitle title(options);
        return title.HasAccountFor(customId);
    }
    std::string Shipped() {
        const auto shipped = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "account-delete.play";
        auto text = Platform::Files::ReadAllText(shipped);
        EXPECT_TRUE(text) << shipped;
        return text.value_or("");
    }
};

// Up to the success screen: nothing of the player is left on the device, and the title forgot the
// account. What stays is the device's own: the title stand-in, the configuration cache, the syncer's
// state, the experiment groups (a device keeps its groups) and the notification stand-in's file.
TEST_F(AccountDeletePlay, BeforeTheRestartNoFileOrReminderOfThePlayerIsLeft) {
    SetUpPlayer();
    const std::string shipped = Shipped();
    const auto restart = shipped.find("tap DeleteSuccessButton");
    ASSERT_NE(restart, std::string::npos);
    Run("account-delete-until-success.play", shipped.substr(0, restart));
    for (const char* picture :
         {"account-delete-info.png", "account-delete-confirm.png", "account-deleted.png"})
        EXPECT_TRUE(std::filesystem::exists(folder_ / "play" / picture)) << picture;

    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        const auto name = entry.path().filename().string();
        if (entry.is_regular_file() &&
            (name.ends_with(".dat") || name.ends_with(".json.meta") ||
             (name.ends_with(".json") && name != "LocalTitle.json" && name != "Config.json" &&
              name != "SyncerState.json" && name != "ExperimentSaveData.json" &&
              name != Platform::Device::RecordingLocalNotifications::FileName)))
            left.push_back(name);
    }
    EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);
    Platform::Device::RecordingLocalNotifications device(
        folder_ / Platform::Device::RecordingLocalNotifications::FileName);
    EXPECT_TRUE(device.Live().empty()) << "the reminders are cancelled";
    EXPECT_FALSE(TitleKnows(TestCustomId)) << "the title forgot the account";
}

// The whole script: the success screen's button restarts into a first start as a new account.
TEST_F(AccountDeletePlay, TheRestartStartsANewPlayerWithANewAccount) {
    SetUpPlayer();
    const std::string output = Run("account-delete.play", Shipped());
    EXPECT_EQ(output.find(TestCustomId), std::string::npos) << "the old custom id is never shown";
    UseFolder();
    const GameAccount account = SaveAndLoadData::LoadGameAccountInfo();
    EXPECT_FALSE(account.CustomID.empty());
    EXPECT_NE(account.CustomID, TestCustomId);
    // The new player's account is made at the login, after the letter and the privacy screen.
    EXPECT_FALSE(TitleKnows(TestCustomId));
}

} // namespace
