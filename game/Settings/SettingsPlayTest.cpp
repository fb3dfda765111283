/*
 * Runs the shipped settings script headless and then checks its effects from several sides: the
 * program's output, the pictures and text dump beside the script, the saved game state and the
 * recorded device notifications. The run has to finish before the folder is read back, since the
 * later checks look at what it left there.
 */
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Notification/AndroidNotifications.h"
#include "game/Settings/SettingsScene.h"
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
using Platform::Core::DateTime;

class SettingsPlay : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {};

// The shipped script through the program, from a copy of its own: music off, the evening reminder at
// 9:30 PM. The game state and the device's notifications then hold it, and no output shows the
// account's custom id.
TEST_F(SettingsPlay, TheShippedScriptTurnsTheMusicOffAndSetsTheEveningReminder) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    const auto shipped = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "settings.play";
    auto text = Platform::Files::ReadAllText(shipped);
    ASSERT_TRUE(text) << shipped;
    // The pictures and the dump are looked for next to the script, so running a copy keeps them
    // out of the assets folder.
    const auto scripts = folder_ / "play";
    std::filesystem::create_directories(scripts);
    Platform::Files::WriteAllText(scripts / "settings.play", *text);
    // Counted from the same text that is run, so the expected last output line follows edits to
    // the script.
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();

    HeadlessOptions options;
    options.dataDir = folder_;
    options.scene = Orvane::Tessary::Settings::SettingsSceneName;
    options.play = scripts / "settings.play";
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str() << out.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    for (const char* picture : {"settings.png", "settings-popup.png"})
        EXPECT_TRUE(std::filesystem::exists(scripts / picture)) << picture;

    UseFolder();
    GameStateNew state = SaveAndLoadData::LoadGameState();
    EXPECT_EQ(state.MusicVolume, 0.0f);
    // Slot 1 is the evening reminder; slot 0 is checked below to show that the script left the
    // other one off.
    const ReminderSave& evening = Orvane::Tessary::Notifications::ReminderSlot(state, 1);
    EXPECT_TRUE(evening.IsOn);
    EXPECT_EQ(evening.ReminderTime, "9:30 PM");
    EXPECT_FALSE(Orvane::Tessary::Notifications::ReminderSlot(state, 0).IsOn);

    Platform::Device::RecordingLocalNotifications device(
        folder_ / Platform::Device::RecordingLocalNotifications::FileName);
    // Exactly one entry also makes the begin() below valid to dereference.
    ASSERT_EQ(device.Live().size(), 1u);
    const auto& scheduled = device.Live().begin()->second;
    EXPECT_EQ(scheduled.channelId, "01");
    // 9:30 PM on the 24-hour clock: 9 + 12 = 21.
    EXPECT_EQ(scheduled.notification.fireTime.Hour(), 21);
    EXPECT_EQ(scheduled.notification.fireTime.Minute(), 30);
    ASSERT_TRUE(scheduled.notification.repeatInterval);
    EXPECT_EQ(*scheduled.notification.repeatInterval, Platform::Core::TimeSpan::FromHours(24));

    auto dump = Platform::Files::ReadAllText(scripts / "settings.txt");
    ASSERT_TRUE(dump);
    // The screen pads the hour to two digits, while the save above holds "9:30 PM".
    EXPECT_NE(dump->find("09:30 PM"), std::string::npos);
    // The start-up logged in: the player id line holds the backend's id.
    const auto idLine = dump->find("/PlayerIdRow/PlayerID Text");
    ASSERT_NE(idLine, std::string::npos) << *dump;
    // Cuts the dump from the id's path to the end of that line, so an empty text elsewhere cannot
    // affect the check.
    const std::string line = dump->substr(idLine, dump->find('\n', idLine) - idLine);
    EXPECT_EQ(line.find("text=\"\""), std::string::npos) << line;
    for (const std::string& output : {out.str(), err.str(), *dump})
        EXPECT_EQ(output.find(TestCustomId), std::string::npos) << "the login secret never shows";
}

} // namespace
