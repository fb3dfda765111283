#include "dev/ScreensGallery.h"
#include "game/Bootstrap/StartUp.h"
#include "platform/Engine/Application.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;

const std::filesystem::path ShippedScript =
    std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "dialogs.play";

// The shipped script through the program, in a folder of its own: every step passes, nothing is
// reported, and the last screen is the gallery with nothing left over it.
TEST(DialogsPlay, TheShippedScriptOpensAndClosesEachAndEndsOnTheGallery) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tessary-play-dialogs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto text = Platform::Files::ReadAllText(ShippedScript);
    ASSERT_TRUE(text) << ShippedScript;
    Platform::Files::WriteAllText(dir / "dialogs.play", *text);
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();

    HeadlessOptions options;
    options.dataDir = dir / "data";
    options.play = dir / "dialogs.play";
    options.registerScenes = [](Platform::Engine::Application& app) {
        Orvane::Tessary::Dev::RegisterScreensGallery(app.Scenes());
    };
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();

    auto dump = Platform::Files::ReadAllText(dir / "dialogs.txt");
    ASSERT_TRUE(dump);
    EXPECT_NE(dump->find("Screens gallery"), std::string::npos);
    EXPECT_EQ(dump->find("GenericSimpleDialog"), std::string::npos) << "the dialog is gone";
    EXPECT_EQ(dump->find("ModalClassicBackground"), std::string::npos) << "and its background";
    EXPECT_EQ(dump->find("Popup/"), std::string::npos) << "the popup is gone";
    EXPECT_EQ(dump->find("BlackPanel"), std::string::npos) << "and its panel";
    for (const char* picture : {"dialogs-classic.png", "dialogs-popup.png", "dialogs-trigger.png"})
        EXPECT_TRUE(std::filesystem::exists(dir / picture)) << picture;

    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
