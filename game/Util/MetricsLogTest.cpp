/*
 * Checks what MetricsLog hands to its sink and writes to the console, and what text, level and
 * colour Log gives its lines and tags. MetricsLog keeps its sink, session counter and item
 * catalogue as static state, so the fixture installs a recording sink and a counter before a test
 * and clears them afterwards. Tests steer the counter through two fixture fields, call MetricsLog,
 * then read the sink's vectors. Console output is only seen between StartRecording and
 * StopRecording, and the latter hands back the recorded lines.
 */
#include "game/Util/MetricsLog.h"
#include "game/Util/Log.h"
#include "game/Util/RecordingMetricsSink.h"

#include "platform/Core/Console.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Platform::Core::Console;
using Platform::Core::ConsoleLevel;

// The counter given to MetricsLog captures `this`, so it must not outlive the fixture: TearDown
// removes it, or a later test's event would read a destroyed object.
class MetricsLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture keeps its own shared pointer to the sink, which lets a test read the
        // recorded calls directly.
        sink = std::make_shared<RecordingMetricsSink>();
        MetricsLog::SetSink(sink);
        // The lambda reads the fields when it is called, not when it is installed, so a test can
        // change them midway.
        MetricsLog::SetSessionCounter([this]() -> std::optional<int32_t> {
            // An empty optional means there is no session count to give; Event and SetProperty
            // then send and log nothing.
            if (!gameManagerExists)
                return std::nullopt;
            return sessions;
        });
        // The catalogue is static, so it is emptied here too and a test starts with no prices,
        // whatever ran before it.
        MetricsLog::ItemCatalogue.reset();
        Console::StartRecording();
    }
    void TearDown() override {
        Console::StopRecording();
        MetricsLog::SetSink(nullptr);
        MetricsLog::SetSessionCounter(nullptr);
        MetricsLog::ItemCatalogue.reset();
    }

    std::shared_ptr<RecordingMetricsSink> sink;
    bool gameManagerExists = true;
    int32_t sessions = 3;
};

// Runs without the fixture, so it starts and stops the recording itself.
TEST(Log, LinesCarryTheTagName) {
    Console::StartRecording();
    Log::Ostrel("Cleared!");
    Log::Tester("hello");
    Log::Debug("back", LogTags::BackButton);
    Log::Error("broken");
    // Recording stops before the first assertion: a failing ASSERT leaves the test at once and
    // would otherwise leave recording switched on.
    auto lines = Console::StopRecording();
    // Must be an ASSERT, since the checks below index up to lines[3].
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "TY: Cleared!");
    EXPECT_EQ(lines[0].level, ConsoleLevel::Log);
    EXPECT_EQ(lines[1].text, "Tester: hello");
    EXPECT_EQ(lines[2].text, "Back Button: back");
    // Called without a tag, Error writes the bare text with no "name: " prefix.
    EXPECT_EQ(lines[3].text, "broken");
    EXPECT_EQ(lines[3].level, ConsoleLevel::Error);
}

TEST(Log, TagsHoldTheirNamesAndColours) {
    struct Row {
        // A reference, so the checks read the tag object itself.
        const LogTags::Tag& tag;
        const char* name;
        LogColor color;
    };
    const Row rows[] = {
        {LogTags::Tester, "Tester", {0.47f, 0.5f, 0.67f, 1}},
        {LogTags::Amplitude, "Amplitude", {0.47f, 0.5f, 0.67f, 1}},
        {LogTags::BackButton, "Back Button", {0.56f, 0.47f, 0.67f, 1}},
        {LogTags::Support, "Helpshift", {0.49f, 0.67f, 0.67f, 1}},
        {LogTags::SpecialEvent, "Special Event", {0.67f, 0.54f, 0.51f, 1}},
        {LogTags::Ostrel, "TY", {0.47f, 0.67f, 0, 1}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.tag.name, r.name);
        // Colour channels are compared with a small float tolerance; the streamed name tells which
        // row failed.
        EXPECT_FLOAT_EQ(r.tag.color.r, r.color.r) << r.name;
        EXPECT_FLOAT_EQ(r.tag.color.g, r.color.g) << r.name;
        EXPECT_FLOAT_EQ(r.tag.color.b, r.color.b) << r.name;
        EXPECT_FLOAT_EQ(r.tag.color.a, r.color.a) << r.name;
    }
}

TEST_F(MetricsLogTest, EventAddsTheSessionCountAndLogsTheSend) {
    MetricsLog::Event("OpenSnap");
    ASSERT_EQ(sink->events.size(), 1u);
    EXPECT_EQ(sink->events[0].name, "OpenSnap");
    // Compares the compact JSON text, so key order and the way numbers are written count as well
    // as the values.
    EXPECT_EQ(sink->events[0].params.ToJson().dump(), R"({"TotalNumberofSessions":3})");
    EXPECT_TRUE(Console::Contains("Amplitude: Event sent. Event name: OpenSnap"));

    // The counter is asked again for each event: the first one carried 3, the four below carry 4.
    sessions = 4;
    MetricsLog::Event("KindnessActivityPerformed", {{"ActivityType", "Breathing"}, {"ExitEarly", "Y"}});
    MetricsLog::Event("NewPlantTriggered", {{"SendToGreenhouse", true}});
    // An unsigned value must come out as the plain number 60.
    MetricsLog::Event("StartedBreathingActivity", {{"TimePicked", 60u}});
    // An explicitly empty Params gives the same result as leaving the argument out: the session
    // count alone.
    MetricsLog::Event("OpenGlobalSnapMessage", MetricsLog::Params{});
    ASSERT_EQ(sink->events.size(), 5u);
    EXPECT_EQ(sink->events[1].params.ToJson().dump(),
              R"({"ActivityType":"Breathing","ExitEarly":"Y","TotalNumberofSessions":4})");
    EXPECT_EQ(sink->events[2].params.ToJson().dump(),
              R"({"SendToGreenhouse":true,"TotalNumberofSessions":4})");
    EXPECT_EQ(sink->events[3].params.ToJson().dump(), R"({"TimePicked":60,"TotalNumberofSessions":4})");
    EXPECT_EQ(sink->events[4].params.ToJson().dump(), R"({"TotalNumberofSessions":4})");
    // The events never reach AppsFlyer.
    EXPECT_TRUE(sink->appsFlyerEvents.empty());
}

// Covers both ways of having no session count: a counter that returns nothing, and no counter at
// all.
TEST_F(MetricsLogTest, NothingIsSentBeforeTheGameManagerExists) {
    gameManagerExists = false;
    MetricsLog::Event("OpenSnap");
    MetricsLog::SetProperty("KindClippings_Referrals", 2);
    EXPECT_TRUE(sink->events.empty());
    EXPECT_TRUE(sink->properties.empty());
    // The "sent" line must be missing too, so that the console does not report a send that never
    // took place.
    EXPECT_TRUE(Console::Recorded().empty());
    MetricsLog::SetSessionCounter(nullptr);
    MetricsLog::Event("OpenSnap");
    EXPECT_TRUE(sink->events.empty());
}

TEST_F(MetricsLogTest, SetPropertySendsAndLogs) {
    MetricsLog::SetProperty("KindClippings_Referrals", 2);
    ASSERT_EQ(sink->properties.size(), 1u);
    EXPECT_EQ(sink->properties[0].name, "KindClippings_Referrals");
    EXPECT_EQ(sink->properties[0].value, 2);
    EXPECT_TRUE(Console::Contains("Amplitude: Property sent. Name: KindClippings_Referrals | Value: 2"));
}

// Revenue walks the catalogue in order and takes the first entry whose id matches and whose "RM"
// price is above zero. That price is in hundredths: 499 is sent as 4.99. One call reaches the sink
// twice, as a revenue and as an "af_purchase" event.
TEST_F(MetricsLogTest, RevenueUsesTheFirstPricedCatalogueItem) {
    MetricsLog::Revenue("pot.gold");
    EXPECT_TRUE(sink->revenues.empty()); // no catalogue yet

    MetricsLog::ItemCatalogue = std::vector<MetricsLog::CatalogItem>{
        {"pot.gold", {{"VA", 300}}},                                           // no "RM" price: skipped
        {"pot.gold", {{"RM", 0}}},                                             // zero price: skipped
        {"pot.silver", {{"RM", 199}}}, {"pot.gold", {{"RM", 499}, {"VA", 5}}}, // the one used
        {"pot.gold", {{"RM", 999}}},                                           // never reached
    };
    MetricsLog::Revenue("pot.gold");
    ASSERT_EQ(sink->revenues.size(), 1u);
    EXPECT_EQ(sink->revenues[0].productId, "pot.gold");
    EXPECT_EQ(sink->revenues[0].quantity, 1);
    EXPECT_DOUBLE_EQ(sink->revenues[0].price, 4.99);
    ASSERT_EQ(sink->appsFlyerEvents.size(), 1u);
    EXPECT_EQ(sink->appsFlyerEvents[0].name, "af_purchase");
    // The revenue and quantity are expected as text here, while the revenue record above holds
    // them as numbers.
    const MetricsLog::TextParams expected{{"af_currency", "USD"},
                                          {"af_revenue", "4.99"},
                                          {"af_quantity", "1"},
                                          {"af_content_type", "IAP"},
                                          {"af_content_id", "pot.gold"}};
    EXPECT_EQ(sink->appsFlyerEvents[0].values, expected);

    // An id that is not in the catalogue sends nothing, so both counts stay at 1 from the call
    // before.
    MetricsLog::Revenue("pot.unknown");
    EXPECT_EQ(sink->revenues.size(), 1u);
    EXPECT_EQ(sink->appsFlyerEvents.size(), 1u);
}

TEST_F(MetricsLogTest, RevenueIsSentEvenBeforeTheGameManager) {
    // Only the catalogue gates revenue.
    gameManagerExists = false;
    MetricsLog::ItemCatalogue = std::vector<MetricsLog::CatalogItem>{{"gem", {{"RM", 100}}}};
    MetricsLog::Revenue("gem");
    ASSERT_EQ(sink->revenues.size(), 1u);
    // Index 1 is "af_revenue", as in the expected list of the previous test. A price of 100
    // becomes 1.00 and is written "1", without trailing zeros.
    EXPECT_EQ(sink->appsFlyerEvents[0].values[1].second, "1");
}

// The format keeps the digits that are needed, drops trailing zeros and uses no exponent.
TEST(MetricsLogNumbers, DeviceNumberFormat) {
    EXPECT_EQ(MetricsLog::FormatDeviceNumber(4.99), "4.99");
    EXPECT_EQ(MetricsLog::FormatDeviceNumber(1.0), "1");
    EXPECT_EQ(MetricsLog::FormatDeviceNumber(0.1), "0.1");
    EXPECT_EQ(MetricsLog::FormatDeviceNumber(12345.67), "12345.67");
    // Whole amounts stay plain however many zeros they end in.
    EXPECT_EQ(MetricsLog::FormatDeviceNumber(100000.0), "100000");
    // Ten significant digits must survive; a six-digit default such as printf's %g would give
    // 4.29497e+07.
    EXPECT_EQ(MetricsLog::FormatDeviceNumber(42949672.95), "42949672.95");
}

// With a session count but no sink, Event still writes its console line, so the log alone does not
// prove that a sink received the event.
TEST(MetricsLogNoSink, SendsNowhereButStillLogs) {
    MetricsLog::SetSink(nullptr);
    MetricsLog::SetSessionCounter([]() -> std::optional<int32_t> { return 1; });
    Console::StartRecording();
    MetricsLog::Event("OpenSnap");
    auto lines = Console::StopRecording();
    // There is no TearDown here, so the counter is removed by hand, and before the ASSERT that
    // could end the test early.
    MetricsLog::SetSessionCounter(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Amplitude: Event sent. Event name: OpenSnap");
}

} // namespace
