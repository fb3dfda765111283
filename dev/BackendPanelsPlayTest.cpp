// The backend test panels through the program: backend-panels.play asks the offline title for the
// player's friends status and a letter, then switches to the development fakes and asks them.
#include "dev/BackendTestPanels.h"
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Network/LocalFunctions/LocalFunctions.h"
#include "game/Network/Social/ClientTestSupport.h"
#include "game/Network/Social/PlayFabAzureManager.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;
namespace PanelsNet = Orvane::Tessary::Network;

class BackendPanelsPlay : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {
protected:
    // The title file of the folder: the device's player, with a friend code and the title's functions.
    void WriteTitle() {
        Platform::Backend::PluginManager::SetSerializerPlugin(
            std::make_shared<PanelsNet::PlayFabSerializerPlugin>(), "");
        Platform::Backend::LocalTitle::Options options;
        options.FilePath = folder_ / Platform::Backend::LocalTitle::DefaultFileName;
        auto title = std::make_shared<Platform::Backend::LocalTitle>(options);
        ASSERT_TRUE(PanelsNet::LocalFunctions::Install(*title, std::filesystem::path(TESSARY_ASSETS_DIR) /
                                                                   "backend" / "TitleSeed.json"));
        title->CreateAccount(Orvane::Tessary::Bootstrap::Testing::TestCustomId);
        title->Save();
        Platform::Backend::PluginManager::SetSerializerPlugin(nullptr);
    }
};

TEST_F(BackendPanelsPlay, ThePanelsAskTheTitleThenTheFakes) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    WriteTitle();
    const auto shipped = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "backend-panels.play";
    auto text = Platform::Files::ReadAllText(shipped);
    ASSERT_TRUE(text) << shipped;
    const auto scripts = folder_ / "play";
    std::filesystem::create_directories(scripts);
    Platform::Files::WriteAllText(scripts / "backend-panels.play", *text);
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();

    HeadlessOptions options;
    options.dataDir = folder_;
    options.play = scripts / "backend-panels.play";
    options.registerScenes = [](Platform::Engine::Application& app) {
        Orvane::Tessary::Dev::RegisterBackendTestPanels(app.Scenes());
    };
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str() << out.str();
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    for (const char* picture : {"panels-title.png", "panels-fakes.png"})
        EXPECT_TRUE(std::filesystem::exists(scripts / picture)) << picture;
}

} // namespace
