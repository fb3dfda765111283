/*
 * Exercises the crash client through its public calls: scope snapshots, the before-send callback,
 * the configuration hook, the ring of kept reports and the path filter. The tests build their own
 * Client instead of using the global one, so no state passes between them. They start the client,
 * change the scope or add breadcrumbs, capture reports, and then read the recording back.
 */
#include "platform/Crash/CrashClient.h"

#include <gtest/gtest.h>

namespace Platform::Crash {
namespace {

TEST(CrashClient, RecordsReportsWithTheScopeAtCaptureTime) {
    Client client;
    EXPECT_FALSE(client.IsStarted());
    client.Start({});
    EXPECT_TRUE(client.IsStarted());
    client.ConfigureScope([](Scope& s) { s.user.id = "u1"; });
    client.AddTrail({"one", "cat", TrailLevel::Info, std::nullopt, std::nullopt});
    // This report must carry a copy of the scope, not a view of it: it still shows u1 and one
    // breadcrumb after the user and the trail change below.
    client.ReportMessage("first", ReportLevel::Error);
    client.ConfigureScope([](Scope& s) { s.user.id = "u2"; });
    client.AddTrail({"two", std::nullopt, TrailLevel::Debug, std::nullopt, std::nullopt});
    // The exception is never thrown here, so the client has to find its type and text from the
    // pointer alone.
    client.ReportException(std::make_exception_ptr(std::logic_error("bad")));
    auto sent = client.Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].user.id, "u1");
    EXPECT_EQ(sent[0].breadcrumbs.size(), 1u);
    EXPECT_EQ(sent[1].user.id, "u2");
    EXPECT_EQ(sent[1].breadcrumbs.size(), 2u);
    EXPECT_EQ(sent[1].exceptionType, "std::logic_error");
    EXPECT_EQ(sent[1].exceptionText, "bad");
    EXPECT_EQ(sent[1].level, ReportLevel::Error);
    client.Reset();
    EXPECT_TRUE(client.Sent().empty());
    EXPECT_TRUE(client.CurrentScope().user.id.empty());
    EXPECT_FALSE(client.IsStarted());
}

TEST(CrashClient, BeforeSendMayChangeOrDropAndTrailIsCapped) {
    Client client;
    Options options;
    options.maxBreadcrumbs = 3;
    options.beforeSend = [](Report r) -> std::optional<Report> {
        // The message is optional. A report without one compares unequal to the literal and goes
        // on to value_or.
        if (r.message == "secret")
            return std::nullopt;
        r.message = "seen: " + r.message.value_or("");
        return r;
    };
    client.Start(std::move(options));
    // Five breadcrumbs against a cap of 3: "0" and "1" fall out, and "2" to "4" stay.
    for (int i = 0; i < 5; ++i)
        client.AddTrail({std::to_string(i), std::nullopt, TrailLevel::Info, std::nullopt, std::nullopt});
    client.ReportMessage("secret", ReportLevel::Info);
    client.ReportMessage("open", ReportLevel::Info);
    auto sent = client.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, "seen: open");
    EXPECT_EQ(client.DroppedCount(), 1u);
    auto crumbs = client.CurrentScope().breadcrumbs;
    ASSERT_EQ(crumbs.size(), 3u);
    EXPECT_EQ(crumbs.front().message, "2");
    EXPECT_EQ(crumbs.back().message, "4");
}

TEST(CrashClient, ConfigurationAdjustsOptionsWhileStarting) {
    struct Config : IOptionsConfiguration {
        void Configure(Options& o) override {
            ++calls;
            o.beforeSend = [](Report) -> std::optional<Report> { return std::nullopt; };
        }
        int calls = 0;
    } config;
    Client client;
    client.Start({}, &config);
    // The options passed in are empty, so the drop checked below can only come from the callback
    // that Configure installed.
    EXPECT_EQ(config.calls, 1);
    client.ReportMessage("x", ReportLevel::Debug);
    EXPECT_TRUE(client.Sent().empty());
    EXPECT_STREQ(ToString(TrailLevel::Critical), "critical");
    EXPECT_STREQ(ToString(ReportLevel::Fatal), "fatal");
    EXPECT_EQ(Client::ExceptionTypeName(nullptr), "");
}

TEST(CrashClient, KeepsOnlyTheLatestReports) {
    Client client;
    Options options;
    options.maxKeptReports = 4;
    client.Start(std::move(options));
    // Ten reports go into a ring of 4, so "0" to "5" are pushed out.
    for (int i = 0; i < 10; ++i)
        client.ReportMessage(std::to_string(i), ReportLevel::Info);
    auto sent = client.Sent();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent.front().message, "6");
    EXPECT_EQ(sent.back().message, "9");
    EXPECT_EQ(Options().maxKeptReports, 300u) << "the default ring holds a few hundred";
}

TEST(CrashClient, PathsInReportsAndBreadcrumbsAreMadeRelativeToTheDataFolder) {
    // HOME may be unset; the empty string then skips the last check.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::string data = "/srv/player/data";
    Client client;
    Options options;
    options.scrubText = Client::PathsRelativeTo(data);
    client.Start(std::move(options));
    client.AddTrail({"reading " + data + "/DialogueData.json", std::nullopt, TrailLevel::Info,
                     std::map<std::string, std::string>{{"file", data + "/Saves/Plant.json"}}, std::nullopt});
    client.ReportMessage("the folder " + data + " is full", ReportLevel::Error);
    // The second path only shares its first letters with the folder: /srv/player/database/x lies
    // beside it, so the filter has to match whole path components and leave it alone.
    client.ReportException(std::make_exception_ptr(
        std::runtime_error("cannot write " + data + "/LocalTitle.json; " + data + "base/x stays")));
    auto sent = client.Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].message, "the folder . is full");
    EXPECT_EQ(sent[1].exceptionText, "cannot write LocalTitle.json; " + data + "base/x stays");
    ASSERT_EQ(sent[1].breadcrumbs.size(), 1u);
    EXPECT_EQ(sent[1].breadcrumbs[0].message, "reading DialogueData.json");
    EXPECT_EQ(sent[1].breadcrumbs[0].data->at("file"), "Saves/Plant.json");
    // A one-character home such as "/" is skipped too, because the expected "~/elsewhere/file"
    // assumes a real folder name before the slash.
    if (home.size() > 1) {
        client.ReportMessage("outside: " + home + "/elsewhere/file", ReportLevel::Info);
        EXPECT_EQ(client.Sent().back().message, "outside: ~/elsewhere/file");
    }
}

} // namespace
} // namespace Platform::Crash
