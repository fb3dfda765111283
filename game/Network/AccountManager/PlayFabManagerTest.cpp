#include "game/Network/NetworkTestSupport.h"
#include "game/Network/PlayFabWrappers/ExecuteCloudFunction.h"

namespace Orvane::Tessary::Network::AccountManager {
namespace {

using Platform::Backend::Json;
using Platform::Backend::LocalTitle;
using Testing::BackendFixture;
using Testing::TestCustomId;

using AccountManagerTest = BackendFixture;

TEST_F(AccountManagerTest, LoginWhileLoggedInMakesNoCall) {
    LogIn();
    auto t = Finish(Manager()->Login(true));
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(title->CallCount("LoginWithCustomID"), 0);
}

TEST_F(AccountManagerTest, StartUpLoginCreatesTheAccountAndTagsTelemetryWithThePlayerIdOnly) {
    auto t = Finish(Manager()->Login(true));
    ASSERT_TRUE(t.IsCompletedSuccessfully()) << FailureText(t);
    EXPECT_TRUE(Manager()->LoggedIn());
    ASSERT_TRUE(title->PlayFabIdFor(TestCustomId));
    EXPECT_EQ(telemetry->attributes["PlayFabID"], *title->PlayFabIdFor(TestCustomId));
    EXPECT_FALSE(SecretLeaked());
}

TEST_F(AccountManagerTest, EachSuccessfulLoginNamesTheBackendPlayerNeverTheCustomId) {
    std::vector<std::string> named;
    auto subscription = Manager()->OnLoggedIn().Add([&named](const std::string& id) { named.push_back(id); });
    auto failed = Finish(Manager()->Login(false)); // no account yet
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_TRUE(named.empty()) << "a failed login names nobody";

    ASSERT_TRUE(Finish(Manager()->Login(true)).IsCompletedSuccessfully());
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0], *title->PlayFabIdFor(TestCustomId));
    EXPECT_NE(named[0], TestCustomId);
}

TEST_F(AccountManagerTest, LoginFailureLogsTheMessageAndCarriesCodeAndReport) {
    auto t = Finish(Manager()->Login(false)); // no account and none may be created
    try {
        t.GetResult();
        ADD_FAILURE() << "expected a login failure";
    } catch (const Error::Base& e) {
        EXPECT_EQ(e.ErrorCode, 1001);
        EXPECT_EQ(e.ErrorReport, "/Client/LoginWithCustomID: User not found");
        EXPECT_EQ(std::string(e.what()), e.ErrorReport);
    }
    EXPECT_TRUE(Platform::Core::Console::Contains("User not found"));
    EXPECT_FALSE(Manager()->LoggedIn());
    EXPECT_EQ(telemetry->attributes.count("PlayFabID"), 0u);
    EXPECT_FALSE(SecretLeaked());
}

TEST_F(AccountManagerTest, NoticesALoginMadeElsewhereOnce) {
    auto countWarnings = [] {
        int n = 0;
        for (auto& line : Platform::Core::Console::Recorded())
            if (line.text == "Handle login from elsewhere!")
                ++n;
        return n;
    };
    // Logged in before the service exists: handled at construction.
    auto id = title->CreateAccount(TestCustomId);
    Platform::Backend::LoginWithCustomIDRequest request;
    request.CustomId = TestCustomId;
    client->LoginWithCustomID(request, nullptr, nullptr);
    Frames();
    ASSERT_TRUE(client->IsClientLoggedIn());
    std::vector<std::string> named;
    auto subscription = Manager()->OnLoggedIn().Add([&named](const std::string& n) { named.push_back(n); });
    Frames();
    EXPECT_EQ(countWarnings(), 1);
    EXPECT_EQ(named, (std::vector<std::string>{id})) << "named once the account info arrives";
    EXPECT_EQ(title->CallCount("GetAccountInfo"), 1);
    EXPECT_EQ(telemetry->attributes["PlayFabID"], id);
    for (int i = 0; i < 5; ++i)
        Manager()->Tick();
    EXPECT_EQ(countWarnings(), 1);

    // Forgetting the credentials forgets the mark too: a later login by other code, here as another
    // account, is noticed once and names that account.
    Manager()->ClearCredentials();
    EXPECT_FALSE(Manager()->LoggedIn());
    const auto other = title->CreateAccount("other-device-id-4f1a");
    Platform::Backend::LoginWithCustomIDRequest otherRequest;
    otherRequest.CustomId = "other-device-id-4f1a";
    client->LoginWithCustomID(otherRequest, nullptr, nullptr);
    Frames();
    Manager()->Tick();
    Frames();
    EXPECT_EQ(countWarnings(), 2);
    EXPECT_EQ(named, (std::vector<std::string>{id, other}));
    EXPECT_EQ(telemetry->attributes["PlayFabID"], other);
    Manager()->Tick();
    EXPECT_EQ(countWarnings(), 2);
}

TEST_F(AccountManagerTest, TickNoticesALoginFromElsewhereAndSurvivesAnAccountInfoFailure) {
    Manager();
    title->CreateAccount(TestCustomId);
    title->FailNext("GetAccountInfo", Platform::Backend::MakeError(1123, "busy"));
    std::vector<std::string> unhandled;
    Platform::Async::SetUnhandledExceptionHandler(
        [&unhandled](std::exception_ptr e) { unhandled.push_back(Platform::Async::DescribeException(e)); });
    Platform::Backend::LoginWithCustomIDRequest request;
    request.CustomId = TestCustomId;
    client->LoginWithCustomID(request, nullptr, nullptr);
    Frames();
    Manager()->Tick();
    Frames();
    Platform::Async::SetUnhandledExceptionHandler(nullptr);
    EXPECT_TRUE(Platform::Core::Console::Contains("busy"));
    ASSERT_EQ(unhandled.size(), 1u);
    EXPECT_NE(unhandled[0].find("busy"), std::string::npos);
    EXPECT_TRUE(Manager()->LoggedIn());
}

TEST_F(AccountManagerTest, DeleteAccountReplies) {
    struct Case {
        const char* what;
        LocalTitle::FunctionReply reply;
        bool deleted;
    } cases[] = {
        {"confirmed", LocalTitle::FunctionReply::Ok({{"deleted", true}}), true},
        {"refused", LocalTitle::FunctionReply::Ok({{"deleted", false}}), false},
        {"empty object", LocalTitle::FunctionReply::Ok(Json::object()), false},
        {"text instead of bool", LocalTitle::FunctionReply::Ok({{"deleted", "true"}}), false},
        {"not an object", LocalTitle::FunctionReply::Ok(Json::array({true})), false},
        {"error text", LocalTitle::FunctionReply::Failed("no"), false},
        {"too large", LocalTitle::FunctionReply::TooLargeResult(), false},
    };
    LogIn();
    int events = 0;
    auto sub = Manager()->OnNetworkAccountDeleted().Add([&events] { ++events; });
    for (auto& c : cases) {
        events = 0;
        title->RegisterFunction("DeleteAccount",
                                [&c](LocalTitle&, const LocalTitle::FunctionCall&) { return c.reply; });
        auto t = Finish(Manager()->Delete());
        ASSERT_FALSE(t.IsFaulted()) << c.what << ": " << FailureText(t);
        EXPECT_EQ(t.GetResult(), c.deleted) << c.what;
        EXPECT_EQ(events, c.deleted ? 1 : 0) << c.what;
    }
    // A transport failure fails the call.
    title->FailNext("ExecuteFunction", Platform::Backend::MakeError(2, "offline"));
    auto failed = Finish(Manager()->Delete());
    EXPECT_TRUE(failed.Exception());
}

TEST_F(AccountManagerTest, DeleteLogsInFirstAndTheTitleDeletesOnlyTheCallersOwnAccount) {
    title->CreateAccount(TestCustomId);
    int events = 0;
    auto sub = Manager()->OnNetworkAccountDeleted().Add([&events] { ++events; });
    auto t = Finish(Manager()->Delete());
    ASSERT_FALSE(t.IsFaulted()) << FailureText(t);
    EXPECT_TRUE(t.GetResult());
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(title->HasAccountFor(TestCustomId));
    EXPECT_EQ(title->CallCount("LoginWithCustomID"), 1);
    EXPECT_EQ(title->AccountCount(), 0u); // logging in first never created an account

    // The payload names the account by its custom id and the device id, with declared names.
    const auto& calls = title->Calls();
    auto it =
        std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.Operation == "ExecuteFunction"; });
    ASSERT_NE(it, calls.end());
    auto body = Json::parse(it->Body);
    EXPECT_EQ(body["FunctionName"], "DeleteAccount");
    EXPECT_EQ(body["GeneratePlayStreamEvent"], true);
    // The title's call log hides the custom id; that the title deleted this very account shows the
    // payload carried it.
    EXPECT_EQ(body["FunctionParameter"]["UserId"], "<custom id>");
    EXPECT_EQ(body["FunctionParameter"]["AppsFlyerId"], "af-device-1");
    EXPECT_FALSE(SecretLeaked());

    // Another player's custom id in the payload deletes nothing.
    title->CreateAccount("someone-else");
    client->ForgetAllCredentials();
    LogIn();
    auto call = std::make_shared<PlayFabWrappers::ExecuteCloudFunction>(client);
    call->Name = "DeleteAccount";
    call->Parameter = {{"UserId", "someone-else"}, {"AppsFlyerId", ""}};
    call->Run();
    auto outcome = Finish(call->Task());
    ASSERT_TRUE(outcome.GetResult().Result);
    EXPECT_EQ(outcome.GetResult().Result->FunctionResult, Json({{"deleted", false}}));
    EXPECT_TRUE(title->HasAccountFor("someone-else"));
    EXPECT_TRUE(title->HasAccountFor(TestCustomId));
}

} // namespace
} // namespace Orvane::Tessary::Network::AccountManager
