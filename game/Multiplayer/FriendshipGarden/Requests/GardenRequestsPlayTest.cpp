// The garden's friend requests through the program: garden-requests.play on a player "Ana" past the
// tutorial, to whom Bea and then Cato sent friend requests on the offline title: Bea is accepted into
// spot 4, Cato rejected with a report, then Bea removed with a block and a report.
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Network/LocalFunctions/LocalFunctions.h"
#include "game/Network/Social/ClientTestSupport.h"
#include "game/Network/Social/PlayFabAzureManager.h"
#include "platform/Core/Clock.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;
namespace RequestsNet = Orvane::Tessary::Network;

// Prepares a local title file with two waiting friend requests and then lets the headless program
// play against it. The sign-ups run outside the program, so Settle has to tick scheduler_ itself
// until each task is done.
class GardenRequestsPlay : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {
protected:
    struct Player {
        std::shared_ptr<Platform::Backend::LocalTitle> client;
        std::shared_ptr<RequestsNet::AccountManager::PlayFabManager> login;
        std::shared_ptr<RequestsNet::Social::PlayFabAzureManager> social;
        std::string code;
    };

    // Ticks until the task completes or 600 ticks of 1/60, ten simulated seconds, have passed. A
    // timeout or a failed task is reported with the kind of its exception. EXPECT is used because
    // ASSERT returns without a value and so doesn't compile in a function that returns T.
    template <typename T>
    T Settle(Platform::Async::Task<T> task) {
        for (int i = 0; i < 600 && !task.IsCompleted(); ++i)
            scheduler_.Tick(1.0 / 60, 1.0 / 60);
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << RequestsNet::Testing::KindOf(task.Exception());
        return task.GetResult();
    }

    // Creates the account, then its friend code, nickname and settings, each settled before the
    // next begins. The same customId goes to the login's account source and to CreateAccount, so
    // both mean one player.
    Player SignUp(std::shared_ptr<Platform::Backend::LocalTitle> client, const std::string& customId,
                  const std::string& nickname, const std::string& flower) {
        Player p;
        p.client = client;
        p.login = std::make_shared<RequestsNet::AccountManager::PlayFabManager>(
            client, std::make_shared<RequestsNet::Testing::FakeAccountSource>(customId), telemetry_,
            std::make_shared<RequestsNet::Testing::FakeDeviceIds>());
        p.social = std::make_shared<RequestsNet::Social::PlayFabAzureManager>(
            client, p.login, serializer_,
            std::make_shared<Orvane::Tessary::CachedRequestService::DefaultManager>());
        client->CreateAccount(customId);
        auto settings = Settle(p.social->GenerateFriendCode());
        // Missing settings or a missing code become an empty string, which the test checks for Bea
        // through beaCode_.
        p.code = settings ? settings->FriendCode.value_or("") : "";
        EXPECT_TRUE(Settle(p.social->ChangeNickname(nickname)));
        Orvane::Tessary::Model::Social::Shared::SocialSettings wanted;
        wanted.ClippingType = flower;
        wanted.AllowReceiveFriendRequests = true;
        EXPECT_TRUE(Settle(p.social->SetSettings(wanted)));
        return p;
    }

    // The title file of the folder: Ana (the device's account) and the requests of Bea and Cato.
    void WriteRequests() {
        // The plugin is set for the whole process, so it is installed before the first client call
        // and cleared again at the end, before the program starts.
        Platform::Backend::PluginManager::SetSerializerPlugin(
            std::make_shared<RequestsNet::PlayFabSerializerPlugin>(), "");
        Platform::Backend::LocalTitle::Options options;
        options.FilePath = folder_ / Platform::Backend::LocalTitle::DefaultFileName;
        title_ = std::make_shared<Platform::Backend::LocalTitle>(options);
        ASSERT_TRUE(RequestsNet::LocalFunctions::Install(*title_, std::filesystem::path(TESSARY_ASSETS_DIR) /
                                                                      "backend" / "TitleSeed.json"));
        auto ana = SignUp(title_, Orvane::Tessary::Bootstrap::Testing::TestCustomId, "Ana", "rose");
        // Bea and Cato each get a client opened from title_, so their logins stay apart from Ana's
        // while the data is shared.
        auto bea = SignUp(std::shared_ptr<Platform::Backend::LocalTitle>(title_->OpenClient()),
                          "bea-garden-device", "Bea", "tulip");
        auto cato = SignUp(std::shared_ptr<Platform::Backend::LocalTitle>(title_->OpenClient()),
                           "cato-garden-device", "Cato", "daisy");
        ASSERT_TRUE(Settle(bea.social->CreateFriendRequest(ana.code, 1)));
        ASSERT_TRUE(Settle(cato.social->CreateFriendRequest(ana.code, 3)));
        beaCode_ = bea.code;
        // Writes the accounts and requests to the file in folder_, the same folder the program
        // later gets as its dataDir.
        title_->Save();
        Platform::Backend::PluginManager::SetSerializerPlugin(nullptr);
    }

    Platform::Async::Scheduler scheduler_;
    std::shared_ptr<Orvane::Tessary::Telemetry::RecordingBackend> telemetry_ =
        std::make_shared<Orvane::Tessary::Telemetry::RecordingBackend>();
    std::shared_ptr<RequestsNet::JsonSerializer> serializer_ =
        std::make_shared<RequestsNet::JsonSerializer>();
    std::shared_ptr<Platform::Backend::LocalTitle> title_;
    std::string beaCode_;
};

TEST_F(GardenRequestsPlay, ARequestIsAcceptedIntoAChosenBedAndAnotherRejectedWithAReport) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    WriteRequests();
    // A failed ASSERT inside WriteRequests leaves only that helper. beaCode_ is set after both
    // requests went through, so an empty value stops the test here; it would also make the final
    // search succeed on any text.
    ASSERT_FALSE(beaCode_.empty());
    const auto shipped = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "garden-requests.play";
    auto text = Platform::Files::ReadAllText(shipped);
    ASSERT_TRUE(text) << shipped;
    // The program plays a copy in the test's folder, and the pictures are expected beside that
    // copy.
    const auto scripts = folder_ / "play";
    std::filesystem::create_directories(scripts);
    Platform::Files::WriteAllText(scripts / "garden-requests.play", *text);
    // Counted from the script itself, so adding a step needs no change here: 12 steps must end the
    // output with "play: 12 steps passed".
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();

    HeadlessOptions options;
    options.dataDir = folder_;
    options.play = scripts / "garden-requests.play";
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str() << out.str();
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    for (const char* picture : {"garden-requests.png", "garden-requests-choose.png",
                                "garden-requests-planted.png", "garden-requests-reported.png"})
        EXPECT_TRUE(std::filesystem::exists(scripts / picture)) << picture;

    // The title afterwards knows Bea (now blocked).
    const std::string saved =
        Platform::Files::ReadAllText(folder_ / Platform::Backend::LocalTitle::DefaultFileName).value_or("");
    // Searches the raw file text for the code, without parsing the title's format.
    EXPECT_NE(saved.find(beaCode_), std::string::npos);
}

} // namespace
