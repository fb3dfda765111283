#include "dev/ErrorsGallery.h"
#include "game/Bootstrap/StartUp.h"
#include "platform/Audio/AudioSource.h"
#include "platform/Engine/Application.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;

const std::filesystem::path ShippedScript =
    std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "errors.play";

// The shipped script through the program: each failure shows its own title (the script asserts them,
// the friend code of the first befriend error gone after the second), and each regular tap in the
// whole run played one tap sound while the silent one played none.
TEST(ErrorsPlay, EachFailureShowsItsKindAndOnlyRegularTapsSound) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tessary-play-errors-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto text = Platform::Files::ReadAllText(ShippedScript);
    ASSERT_TRUE(text) << ShippedScript;
    Platform::Files::WriteAllText(dir / "errors.play", *text);
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();
    // Taps on buttons with the regular click effects: the befriend button twice, the purchase and
    // account buttons once each, the regular button twice (the error screen's close button has none).
    const long regularTaps = 2 + 1 + 1 + 2;

    HeadlessOptions options;
    options.dataDir = dir / "data";
    options.play = dir / "errors.play";
    options.registerScenes = [](Platform::Engine::Application& app) {
        Orvane::Tessary::Dev::RegisterErrorsGallery(app.Scenes());
    };
    Platform::Audio::AudioPlayLog::Clear();
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();

    const auto& plays = Platform::Audio::AudioPlayLog::Entries();
    const long tapSounds = std::count_if(plays.begin(), plays.end(), [](const auto& play) {
        return play.oneShot && play.clip.find("ButtonPress") != std::string::npos;
    });
    EXPECT_EQ(tapSounds, regularTaps);
    Platform::Audio::AudioPlayLog::Clear();
    for (const char* picture : {"errors-befriend.png", "errors-account.png"})
        EXPECT_TRUE(std::filesystem::exists(dir / picture)) << picture;

    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
