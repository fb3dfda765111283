#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Plants/PlantCloseUpUIManager.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "game/Util/MetricsLog.h"
#include "game/Util/RecordingMetricsSink.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace Orvane::Tessary;

class EmotionalNamingPlay : public Bootstrap::Testing::StartUpFolder {};

// The shipped script through the started game, from a copy in the test's folder: the close-up's
// enriched water, the chooser, "EmotionalNaming", "Joy", "Happy", pour, start watering; back in the
// close-up's enriched pouring, the watering is recorded as enriched, and the jar on disk holds the word.
TEST_F(EmotionalNamingPlay, TheShippedScriptNamesAFeelingAndStartsEnrichedWatering) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    ASSERT_EQ(State().detail, "RoomScene");
    auto metrics = std::make_shared<RecordingMetricsSink>();
    MetricsLog::SetSink(metrics);

    const auto run = RunShippedScript("emotional-naming.play");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;

    auto* closeUp = PlantCloseUpUIManager::instance.Get();
    ASSERT_NE(closeUp, nullptr) << "back in the close-up";
    EXPECT_TRUE(closeUp->IsEnrichedWater);
    size_t enriched = 0;
    for (const auto& event : metrics->events)
        if (event.name == "WaterPlant" &&
            *event.params.Find("IsEnrichedWater") == Platform::Analytics::Value(true))
            ++enriched;
    EXPECT_EQ(enriched, 1u) << "the enriched watering is recorded once";
    UseFolder();
    EXPECT_TRUE(SaveAndLoadData::LoadSandJarInfo(false).starts_with("Happy|"))
        << SaveAndLoadData::LoadSandJarInfo(false);
    for (const char* picture :
         {"naming-chooser.png", "naming-grid.png", "naming-bowl.png", "naming-start-watering.png"})
        EXPECT_TRUE(std::filesystem::exists(PlayFolder() / picture)) << picture;
}

} // namespace
