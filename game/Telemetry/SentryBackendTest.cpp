#include "game/Telemetry/SentryBackend.h"
#include "game/Telemetry/SentryOptionsConfiguration.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Orvane::Tessary::Telemetry {
namespace {

using Platform::Crash::Client;
using Platform::Crash::ReportLevel;
using Platform::Crash::TrailLevel;

class SentryBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        SentryOptionsConfiguration config;
        client.Start({}, &config);
        backend.Initialize();
    }
    Client client;
    SentryBackend backend{client};
};

TEST_F(SentryBackendTest, InitializeSetsEnvironmentAndScopeLevel) {
    auto scope = client.CurrentScope();
    EXPECT_EQ(scope.environment, "production");
    EXPECT_EQ(scope.level, ReportLevel::Warning);
}

TEST_F(SentryBackendTest, PlayerIdAndAttributesLiveInTheScope) {
    backend.SetPlayerId("first");
    backend.SetPlayerId("custom-123");
    backend.SetPlayerAttribute("PlayFabID", "A1");
    backend.SetPlayerAttribute("PlayFabID", "B2");
    backend.SetPlayerAttribute("Other", "x");
    auto scope = client.CurrentScope();
    EXPECT_EQ(scope.user.id, "custom-123");
    EXPECT_EQ(scope.user.other, (std::map<std::string, std::string>{{"Other", "x"}, {"PlayFabID", "B2"}}));

    backend.LogMessage("hello", LogLevel::Error);
    auto sent = client.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].user.id, "custom-123");
    EXPECT_EQ(sent[0].user.other.at("PlayFabID"), "B2");
    EXPECT_EQ(sent[0].environment, "production");
}

TEST_F(SentryBackendTest, BreadcrumbsPassThroughWithConvertedLevels) {
    struct Case {
        LogLevel level;
        TrailLevel expected;
    };
    const Case cases[] = {
        {LogLevel::Debug, TrailLevel::Debug},
        {LogLevel::Warning, TrailLevel::Warning},
        {LogLevel::Info, TrailLevel::Info},
        {LogLevel::Error, TrailLevel::Error},
        {LogLevel::Fatal, TrailLevel::Critical},
        {static_cast<LogLevel>(7), TrailLevel::Info},
        {static_cast<LogLevel>(-1), TrailLevel::Info},
    };
    for (const auto& c : cases)
        backend.AddBreadCrumb("step", "SaveSystem.Default", c.level, std::nullopt, std::nullopt);
    auto crumbs = client.CurrentScope().breadcrumbs;
    ASSERT_EQ(crumbs.size(), std::size(cases));
    for (size_t i = 0; i < crumbs.size(); ++i)
        EXPECT_EQ(crumbs[i].level, cases[i].expected) << i;

    backend.AddBreadCrumb("with all", "Bootstrap.Runner", LogLevel::Info, BreadCrumbData{{"file", "a.json"}},
                          "navigation");
    backend.AddBreadCrumb("with none", std::nullopt, LogLevel::Info, std::nullopt, std::nullopt);
    crumbs = client.CurrentScope().breadcrumbs;
    const auto& full = crumbs[crumbs.size() - 2];
    EXPECT_EQ(full.message, "with all");
    EXPECT_EQ(full.category, "Bootstrap.Runner");
    EXPECT_EQ(full.data, (BreadCrumbData{{"file", "a.json"}}));
    EXPECT_EQ(full.type, "navigation");
    const auto& bare = crumbs.back();
    EXPECT_FALSE(bare.category.has_value());
    EXPECT_FALSE(bare.data.has_value());
    EXPECT_FALSE(bare.type.has_value());
    EXPECT_TRUE(client.Sent().empty()); // breadcrumbs alone send nothing
}

TEST_F(SentryBackendTest, MessagesKeepTheirOwnLevel) {
    struct Case {
        LogLevel level;
        ReportLevel expected;
    };
    const Case cases[] = {
        {LogLevel::Debug, ReportLevel::Debug}, {LogLevel::Warning, ReportLevel::Warning},
        {LogLevel::Info, ReportLevel::Info},   {LogLevel::Error, ReportLevel::Error},
        {LogLevel::Fatal, ReportLevel::Fatal}, {static_cast<LogLevel>(7), ReportLevel::Info},
    };
    backend.AddBreadCrumb("before", "Config.PlayFabContainer", LogLevel::Info, std::nullopt, std::nullopt);
    for (const auto& c : cases)
        backend.LogMessage("m", c.level);
    auto sent = client.Sent();
    ASSERT_EQ(sent.size(), std::size(cases));
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].level, cases[i].expected) << i;
        EXPECT_EQ(sent[i].message, "m");
        EXPECT_FALSE(sent[i].exception);
        ASSERT_EQ(sent[i].breadcrumbs.size(), 1u);
        EXPECT_EQ(sent[i].breadcrumbs[0].message, "before");
    }
}

struct CustomError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TEST_F(SentryBackendTest, ExceptionsAreSentExceptTheClientsOwnNotRespondingReport) {
    backend.LogException(std::make_exception_ptr(CustomError("disk full")));
    backend.LogException(
        std::make_exception_ptr(Platform::Crash::ApplicationNotRespondingException("frozen 5 s")));
    client.ReportApplicationNotResponding("frozen 6 s");
    backend.LogException(std::make_exception_ptr(42)); // not even a std::exception
    backend.LogMessage("plain", LogLevel::Warning);
    auto sent = client.Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].exceptionType, "Orvane::Tessary::Telemetry::(anonymous namespace)::CustomError");
    EXPECT_EQ(sent[0].exceptionText, "disk full");
    EXPECT_EQ(sent[1].exceptionType, "int");
    EXPECT_EQ(sent[2].message, "plain");
    EXPECT_EQ(client.DroppedCount(), 2u);
}

TEST(SentryOptionsConfiguration, FilterDropsOnlyTheNotRespondingType) {
    ASSERT_EQ(SentryOptionsConfiguration::s_filteredExceptions.size(), 1u);
    // The filtered name is the real run-time name of the client's exception.
    auto anr = std::make_exception_ptr(Platform::Crash::ApplicationNotRespondingException("x"));
    EXPECT_TRUE(SentryOptionsConfiguration::s_filteredExceptions.contains(Client::ExceptionTypeName(anr)));

    Platform::Crash::Report withAnr;
    withAnr.exception = anr;
    EXPECT_FALSE(SentryOptionsConfiguration::Filter(withAnr).has_value());

    // A subclass is a different run-time type: it is sent.
    struct Derived : Platform::Crash::ApplicationNotRespondingException {
        using ApplicationNotRespondingException::ApplicationNotRespondingException;
    };
    Platform::Crash::Report withDerived;
    withDerived.exception = std::make_exception_ptr(Derived("y"));
    EXPECT_TRUE(SentryOptionsConfiguration::Filter(withDerived).has_value());

    Platform::Crash::Report message;
    message.message = "hello";
    message.level = ReportLevel::Warning;
    auto out = SentryOptionsConfiguration::Filter(message);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->message, "hello");
    EXPECT_EQ(out->level, ReportLevel::Warning);

    Platform::Crash::Options options;
    SentryOptionsConfiguration().Configure(options);
    EXPECT_TRUE(static_cast<bool>(options.beforeSend));
}

} // namespace
} // namespace Orvane::Tessary::Telemetry
