#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Plants/PlantCloseUpUIManager.h"
#include "game/Util/MetricsLog.h"
#include "game/Util/RecordingMetricsSink.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayRunner.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using namespace Orvane::Tessary;

class GratitudeCloseUpPlay : public Bootstrap::Testing::StartUpFolder {};

// The shipped script through the started game, from a copy in the test's folder: the close-up's
// enriched water, the chooser's gratitude card, the answer, the community messages, enrich twice:
// the close-up's enriched pouring, and the activity recorded once.
TEST_F(GratitudeCloseUpPlay, TheShippedScriptAnswersThePromptAndStartsEnrichedWatering) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    ASSERT_EQ(State().detail, "RoomScene");
    auto metrics = std::make_shared<RecordingMetricsSink>();
    MetricsLog::SetSink(metrics);

    const auto script = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "gratitude.play";
    auto text = Platform::Files::ReadAllText(script);
    ASSERT_TRUE(text) << script;
    const auto copy = folder_ / "play" / "gratitude.play";
    std::filesystem::create_directories(copy.parent_path());
    Platform::Files::WriteAllText(copy, *text);
    Platform::Play::PlayRunner::Hooks hooks;
    hooks.frame = [&] { Frame(); };
    Platform::Play::PlayRunner runner(*app_, Platform::Play::PlayScript::Load(copy), hooks);
    std::ostringstream out, err;
    ASSERT_EQ(runner.Run(out, err), 0) << err.str() << out.str();

    auto* closeUp = PlantCloseUpUIManager::instance.Get();
    ASSERT_NE(closeUp, nullptr) << "back in the close-up";
    EXPECT_TRUE(closeUp->IsEnrichedWater);
    EXPECT_EQ(closeUp->TrackWaterCanStatus, WaterCanState::Draggable) << "the pouring step";
    size_t performed = 0;
    for (const auto& event : metrics->events)
        if (event.name == "KindnessActivityPerformed")
            ++performed;
    EXPECT_EQ(performed, 1u);
    for (const auto& event : metrics->events)
        for (const auto& [key, value] : event.params)
            EXPECT_NE(value, Platform::Analytics::Value(std::string("The sun on my window this morning")))
                << "the answer is never sent";
    for (const char* picture : {"gratitude-input.png", "gratitude-enrich.png", "gratitude-watering.png"})
        EXPECT_TRUE(std::filesystem::exists(copy.parent_path() / picture)) << picture;
}

} // namespace
