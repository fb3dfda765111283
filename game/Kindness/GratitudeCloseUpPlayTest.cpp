#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Plants/PlantCloseUpUIManager.h"
#include "game/Util/MetricsLog.h"
#include "game/Util/RecordingMetricsSink.h"

#include <gtest/gtest.h>

#include <filesystem>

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

    const auto run = RunShippedScript("gratitude.play");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;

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
        EXPECT_TRUE(std::filesystem::exists(PlayFolder() / picture)) << picture;
}

} // namespace
