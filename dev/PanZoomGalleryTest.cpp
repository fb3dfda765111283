#include "dev/PanZoomGallery.h"

#include "game/Bootstrap/StartUp.h"
#include "platform/Engine/Application.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;

const std::filesystem::path ShippedScript =
    std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "panzoom.play";

// The shipped script, played in a folder of its own: its dumps and picture land there.
class PanZoomPlay : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("tessary-play-panzoom-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Read(const char* name) { return Platform::Files::ReadAllText(dir_ / name).value_or(""); }

    std::filesystem::path dir_;
};

bool Shows(const std::string& dump, int marker) {
    return dump.find("/Markers/Marker" + std::to_string(marker) + " Sprite") != std::string::npos;
}

TEST_F(PanZoomPlay, ADragMovesTheViewAcrossTheMarkers) {
    auto text = Platform::Files::ReadAllText(ShippedScript);
    ASSERT_TRUE(text) << ShippedScript;
    Platform::Files::WriteAllText(dir_ / "panzoom.play", *text);
    HeadlessOptions options;
    options.dataDir = dir_ / "data";
    options.play = dir_ / "panzoom.play";
    options.registerScenes = [](Platform::Engine::Application& app) {
        Orvane::Tessary::Dev::RegisterPanZoomGallery(app.Scenes());
    };
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str();

    std::string before = Read("panzoom-before.txt");
    std::string after = Read("panzoom-after.txt");
    // The camera starts over marker 3 (x = 0) and ends near x = 3, between markers 4 and 5.
    for (int m : {2, 3, 4})
        EXPECT_TRUE(Shows(before, m)) << "marker " << m << " before:\n" << before;
    EXPECT_FALSE(Shows(before, 5)) << before;
    for (int m : {4, 5})
        EXPECT_TRUE(Shows(after, m)) << "marker " << m << " after:\n" << after;
    for (int m : {2, 3})
        EXPECT_FALSE(Shows(after, m)) << "marker " << m << " after:\n" << after;
    EXPECT_TRUE(std::filesystem::exists(dir_ / "panzoom.png"));
}

} // namespace
