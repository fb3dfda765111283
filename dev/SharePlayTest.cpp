#include "dev/ShareGallery.h"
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
using Orvane::Tessary::Dev::ShareGallery;

const std::filesystem::path ShippedScript = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "share.play";

// The shipped script through the program: one tap shares one picture, written into the cache folder
// under the data folder: the requested size, the sprite's colour in the middle, nothing round it.
TEST(SharePlay, TheShareButtonWritesTheSpriteAloneIntoTheCacheFolder) {
    // A folder of this process's own: runs from other checkouts may be under way at the same time.
    const auto dir =
        std::filesystem::temp_directory_path() / ("tessary-play-share-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto text = Platform::Files::ReadAllText(ShippedScript);
    ASSERT_TRUE(text) << ShippedScript;
    Platform::Files::WriteAllText(dir / "share.play", *text);
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();

    HeadlessOptions options;
    options.dataDir = dir / "data";
    options.play = dir / "share.play";
    options.registerScenes = [](Platform::Engine::Application& app) {
        Orvane::Tessary::Dev::RegisterShareGallery(app.Scenes());
    };
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    EXPECT_TRUE(std::filesystem::exists(dir / "share-gallery.png"));

    std::vector<std::filesystem::path> shared;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "data" / "cache"))
        if (entry.path().filename().string().starts_with("TY_-") &&
            entry.path().filename().string().ends_with("_sharedImage.png"))
            shared.push_back(entry.path());
    ASSERT_EQ(shared.size(), 1u);
    const auto image = Platform::Render::ReadPng(shared[0]);
    ASSERT_EQ(image.Width(), ShareGallery::CaptureSize);
    ASSERT_EQ(image.Height(), ShareGallery::CaptureSize);
    const int mid = ShareGallery::CaptureSize / 2;
    EXPECT_EQ(image.At(mid, mid), ShareGallery::SpriteColour);
    EXPECT_EQ(image.At(mid - 100, mid + 100), ShareGallery::SpriteColour);
    for (auto [x, y] : {std::pair{2, 2}, std::pair{397, 2}, std::pair{2, 397}, std::pair{397, 397}})
        EXPECT_EQ(image.At(x, y).a, 0) << x << ", " << y;

    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
