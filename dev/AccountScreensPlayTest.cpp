// The account screens' gallery through the program: account-screens.play on a player whose offline
// title account has an e-mail login (a second account beside it has another).
#include "dev/AccountScreensGallery.h"
#include "game/Bootstrap/StartUpTestSupport.h"
#include "platform/Async/Scheduler.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Core/Console.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;
using Orvane::Tessary::Bootstrap::Testing::TestCustomId;

constexpr const char* GalleryEmail = "ana@example.org";
constexpr const char* GalleryPassword = "kind words";

class AccountScreensPlay : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {
protected:
    Platform::Backend::LocalTitle::Options TitleFile() const {
        Platform::Backend::LocalTitle::Options options;
        options.FilePath = folder_ / Platform::Backend::LocalTitle::DefaultFileName;
        return options;
    }
    bool PasswordIs(const std::string& password) {
        Platform::Async::Scheduler scheduler;
        Platform::Backend::LocalTitle title(TitleFile());
        bool in = false;
        title.LoginWithEmailAddress(
            {GalleryEmail, password, std::nullopt}, [&](const auto&) { in = true; }, nullptr);
        scheduler.Tick(1.0 / 60, 1.0 / 60);
        return in;
    }
};

TEST_F(AccountScreensPlay, TheShippedScriptWalksThePromptTheAcknowledgementAndBothModes) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    WriteTitleAccount({{"PlayerName", "Ana"}});
    {
        Platform::Backend::LocalTitle title(TitleFile());
        const auto id = title.PlayFabIdFor(TestCustomId);
        ASSERT_TRUE(id);
        ASSERT_TRUE(title.SetEmailLogin(*id, GalleryEmail, GalleryPassword));
    }
    const auto shipped = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "account-screens.play";
    auto text = Platform::Files::ReadAllText(shipped);
    ASSERT_TRUE(text) << shipped;
    const auto scripts = folder_ / "play";
    std::filesystem::create_directories(scripts);
    Platform::Files::WriteAllText(scripts / "account-screens.play", *text);

    HeadlessOptions options;
    options.dataDir = folder_;
    options.play = scripts / "account-screens.play";
    options.registerScenes = [](Platform::Engine::Application& app) {
        Orvane::Tessary::Dev::RegisterAccountScreensGallery(app.Scenes());
    };
    std::ostringstream out, err;
    Platform::Core::Console::StartRecording();
    const int code = RunHeadless(options, out, err);
    std::string output = out.str() + err.str();
    for (const auto& line : Platform::Core::Console::StopRecording())
        output += line.text + "\n";
    ASSERT_EQ(code, 0) << output;
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    for (const char* picture :
         {"account-prompt.png", "account-not-now.png", "account-acknowledge.png", "account-email-link.png",
          "account-email-login.png", "account-email-error.png"})
        EXPECT_TRUE(std::filesystem::exists(scripts / picture)) << picture;

    EXPECT_NE(output.find("Executed cloud script to change password"), std::string::npos) << output;
    EXPECT_EQ(output.find("kinder words"), std::string::npos) << "a password is never written out";
    EXPECT_TRUE(PasswordIs("kinder words")) << "link mode changed the account's password";
    EXPECT_FALSE(PasswordIs(GalleryPassword));
}

} // namespace
