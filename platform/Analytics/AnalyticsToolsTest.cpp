/*
 * Exercises the recording clients, the two start-up tools and the JSON line sink, reading results
 * back from their getters, from the file written and from the recorded console. The tools are
 * process-wide, so their test resets them before and after use, while the client and the sink are
 * local objects. File tests work in the temp directory under a name that carries the process id,
 * which keeps parallel runs apart, and remove what they made.
 */
#include "platform/Analytics/AnalyticsTools.h"
#include "platform/Analytics/VendorClients.h"
#include "platform/Core/Console.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <unistd.h>

using namespace Platform::Analytics;

TEST(AmplitudeStartUp, TheRecordedLineNamesTheKeyNeverItsValueAndASecondInitializeReplacesAll) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("tessary-amplitude-start-" + std::to_string(::getpid()) + ".jsonl");
    // Lines are appended, so a file left behind under the same process id would mix its old lines
    // into the text searched below.
    std::filesystem::remove(path);
    AmplitudeClient client;
    client.SetOutputFile(path);
    const std::string key = "c3e8b1d6a9f24c7e8b5d2a6f9e1c4b73";
    client.SetServerUrl("https://first.example/");
    client.SetLogging(true);
    client.TrackSessionEvents(true);
    client.Initialize(key, std::nullopt, "production");
    EXPECT_TRUE(client.IsInitialized());
    EXPECT_EQ(client.ApiKey(), key);
    EXPECT_FALSE(client.UserId());

    client.SetUserId(std::string("PLAYER01"));
    EXPECT_EQ(client.UserId(), std::optional<std::string>("PLAYER01"));

    // A full restart in the same process: the second start-up's settings win.
    client.SetServerUrl("https://second.example/");
    client.SetLogging(false);
    // Passing no user id here is what clears PLAYER01; the server address and the logging flag
    // were replaced by the setters just before.
    client.Initialize("5f2c9a7e1b4d4e8f9a3c6b2d7e1f0a94", std::nullopt, "debug");
    EXPECT_EQ(client.ServerUrl(), "https://second.example/");
    EXPECT_FALSE(client.LoggingEnabled());
    EXPECT_FALSE(client.UserId()) << "a new start begins without the earlier user id";

    // The one file holds the lines of both start-ups, so a single read can show that neither key
    // value was written and that both key names were.
    const std::string lines = *Platform::Files::ReadAllText(path);
    EXPECT_EQ(lines.find(key), std::string::npos) << lines;
    EXPECT_EQ(lines.find("5f2c9a7e1b4d4e8f9a3c6b2d7e1f0a94"), std::string::npos) << lines;
    EXPECT_NE(lines.find(R"("key":"production")"), std::string::npos) << lines;
    EXPECT_NE(lines.find(R"("key":"debug")"), std::string::npos) << lines;
    EXPECT_NE(lines.find(R"("userId":"PLAYER01")"), std::string::npos) << lines;
    std::filesystem::remove(path);
}

TEST(AnalyticsTools, EngineAnalyticsIsHeldBackThenResumedAndFirebaseMakesItsAppOnce) {
    auto& engine = EngineAnalytics::Default();
    engine.Reset();
    engine.SetInitializeOnStartup(false);
    EXPECT_FALSE(engine.IsRunning());
    engine.Resume();
    EXPECT_TRUE(engine.IsRunning());
    EXPECT_EQ(engine.Calls(), (std::vector<std::string>{"InitializeOnStartup=false", "Resume"}));
    engine.Reset();

    Firebase::Reset();
    EXPECT_TRUE(Firebase::CreateDefaultApp());
    EXPECT_FALSE(Firebase::CreateDefaultApp()) << "the default app is made once per process";
    EXPECT_TRUE(Firebase::HasDefaultApp());
    EXPECT_EQ(Firebase::CreateCalls(), 2);
    Firebase::Reset();
}

// The offline record goes through the file layer: a line the disk refuses (a full disk, something
// that is not a plain file at the name) is dropped, the first refusal is logged once, nothing throws,
// and once the disk takes lines again they land whole.
TEST(AnalyticsRecord, ARefusedLineIsDroppedAndLoggedOnceAndNeverThrows) {
    // A folder rather than a single file, because the last part of the test needs a directory
    // standing at the file's own name.
    const auto folder =
        std::filesystem::temp_directory_path() / ("tessary-analytics-record-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto path = folder / "analytics.jsonl";
    JsonLineSink sink;
    sink.SetPath(path);
    // Counts matching warnings over the whole recording; each comparison adds 0 or 1. The count is
    // cumulative, so later checks expect the earlier refusals to be included.
    const auto refusals = [] {
        int n = 0;
        for (const auto& line : Platform::Core::Console::Recorded())
            n += line.text.find("analytics.jsonl cannot be written") != std::string::npos;
        return n;
    };

    Platform::Core::Console::StartRecording();
    // The fault hits this one path only and reports a full disk; the warning must then carry the
    // system's text for that error.
    Platform::Files::SetWriteFaultForTesting([path](const std::filesystem::path& p) { return p == path; },
                                             ENOSPC);
    EXPECT_NO_THROW(sink.Write({{"n", 1}}));
    EXPECT_NO_THROW(sink.Write({{"n", 2}}));
    EXPECT_EQ(refusals(), 1);
    EXPECT_TRUE(Platform::Core::Console::Contains(std::strerror(ENOSPC)));
    EXPECT_FALSE(std::filesystem::exists(path));
    Platform::Files::SetWriteFaultForTesting(nullptr);
    sink.Write({{"n", 3}});
    // Only the third line is there: the two refused ones are not kept back and written later.
    EXPECT_EQ(Platform::Files::ReadAllText(path), "{\"n\":3}\n");

    // A folder at the name is left as it is.
    std::filesystem::remove(path);
    std::filesystem::create_directories(path / "inside");
    // Setting the path again, even to the same value, allows one new warning. Without it the sink
    // would stay silent and the count below would remain 1 instead of reaching 2.
    sink.SetPath(path);
    EXPECT_NO_THROW(sink.Write({{"n", 4}}));
    EXPECT_NO_THROW(sink.Write({{"n", 5}}));
    EXPECT_EQ(refusals(), 2);
    EXPECT_TRUE(std::filesystem::is_directory(path / "inside"));
    Platform::Core::Console::StopRecording();
    std::filesystem::remove_all(folder);
}
