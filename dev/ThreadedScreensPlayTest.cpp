#include "dev/DevScenes.h"
#include "game/Bootstrap/StartUp.h"
#include "platform/Engine/Application.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"
#include "platform/Render/ScreenRenderer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;

std::vector<std::filesystem::path> Scripts() {
    std::vector<std::filesystem::path> scripts;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(TESSARY_ASSETS_DIR) / "play"))
        if (e.path().extension() == ".play")
            scripts.push_back(e.path());
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

class ThreadedScreens : public ::testing::TestWithParam<std::filesystem::path> {};

// Every screenshot of every shipped play script is drawn both on one thread and in bands on several;
// the bytes must be the same.
TEST_P(ThreadedScreens, EveryScreenshotOfTheScriptIsTheSameOnOneThreadAndOnSeveral) {
    const std::filesystem::path& script = GetParam();
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tessary-threaded-" + script.stem().string() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto text = Platform::Files::ReadAllText(script);
    ASSERT_TRUE(text) << script;
    Platform::Files::WriteAllText(dir / script.filename(), *text);
    size_t screenshots = 0;
    for (const auto& step : Platform::Play::PlayScript::Parse(*text).steps)
        screenshots += step.kind == Platform::Play::StepKind::Screenshot;

    HeadlessOptions options;
    options.dataDir = dir / "data";
    options.play = dir / script.filename();
    options.registerScenes = Orvane::Tessary::Dev::RegisterDevScenes;
    std::ostringstream out, err;
    Platform::Render::SetCompareThreads(true);
    const auto before = Platform::Render::ThreadComparisons();
    const int code = RunHeadless(options, out, err);
    const auto after = Platform::Render::ThreadComparisons();
    Platform::Render::SetCompareThreads(false);
    EXPECT_EQ(code, 0) << err.str() << out.str();
    EXPECT_GE(after.screens - before.screens, screenshots) << "screens drawn both ways";
    EXPECT_EQ(after.differing, before.differing)
        << "screens whose bytes differ between one thread and several";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ThreadedScreens, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<std::filesystem::path>& info) {
                             std::string name;
                             for (char c : info.param.stem().string())
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
