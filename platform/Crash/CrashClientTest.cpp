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
    client.ReportMessage("first", ReportLevel::Error);
    client.ConfigureScope([](Scope& s) { s.user.id = "u2"; });
    client.AddTrail({"two", std::nullopt, TrailLevel::Debug, std::nullopt, std::nullopt});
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
        if (r.message == "secret")
            return std::nullopt;
        r.message = "seen: " + r.message.value_or("");
        return r;
    };
    client.Start(std::move(options));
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
    EXPECT_EQ(config.calls, 1);
    client.ReportMessage("x", ReportLevel::Debug);
    EXPECT_TRUE(client.Sent().empty());
    EXPECT_STREQ(ToString(TrailLevel::Critical), "critical");
    EXPECT_STREQ(ToString(ReportLevel::Fatal), "fatal");
    EXPECT_EQ(Client::ExceptionTypeName(nullptr), "");
}

} // namespace
} // namespace Platform::Crash
