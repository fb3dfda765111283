#include "dev/ScreensGallery.h"
#include "game/Bootstrap/StartUp.h"
#include "platform/Engine/Application.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"
#include "platform/Render/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;

const std::filesystem::path ShippedScript =
    std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "screens.play";

// How bright the picture is on average, 0 (black) to 255.
double Brightness(const Platform::Render::Image& image) {
    double sum = 0;
    for (const auto& p : image.Pixels())
        sum += (p.r + p.g + p.b) / 3.0;
    return sum / static_cast<double>(image.Pixels().size());
}

// The shipped script through the program, in a folder of its own (what it writes stays there).
TEST(ScreensPlay, TheShippedScriptTapsThroughTheScreensAndWritesItsPictures) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tessary-play-screens-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto text = Platform::Files::ReadAllText(ShippedScript);
    ASSERT_TRUE(text) << ShippedScript;
    Platform::Files::WriteAllText(dir / "screens.play", *text);
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();

    HeadlessOptions options;
    options.dataDir = dir / "data";
    options.play = dir / "screens.play";
    options.registerScenes = [](Platform::Engine::Application& app) {
        Orvane::Tessary::Dev::RegisterScreensGallery(app.Scenes());
    };
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();

    // The cover: part way at half a second, black at one, gone after.
    const double gallery = Brightness(Platform::Render::ReadPng(dir / "screens-back.png"));
    const double midFade = Brightness(Platform::Render::ReadPng(dir / "screens-transition-mid-fade.png"));
    const double black = Brightness(Platform::Render::ReadPng(dir / "screens-transition-black.png"));
    const double after = Brightness(Platform::Render::ReadPng(dir / "screens-transition-after.png"));
    EXPECT_LT(black, 1);
    EXPECT_GT(midFade, black);
    EXPECT_GT(after, midFade);
    EXPECT_NEAR(after, gallery, 1) << "nothing is left over the gallery";
    for (const char* picture :
         {"screens-loading.png", "screens-chain-step3.png", "screens-arrived.png", "screens.txt"})
        EXPECT_TRUE(std::filesystem::exists(dir / picture)) << picture;

    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
