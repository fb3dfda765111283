/*
 * Checks HttpClient end to end against a TitleServer on the loopback address, with a LocalTitle
 * behind it holding the accounts and data. A test usually calls Serve, then Connect, then LogIn,
 * starts a call whose callbacks fill an Outcome, and ticks the scheduler through RunUntil until
 * the answer is in. It then looks at three places: the Outcome, the requests the server recorded,
 * and the title's own state. Faults are scripted on the server for transport trouble and on the
 * title for an error of the service itself. The last test needs none of this and feeds JSON
 * straight to Wire::Decode.
 */
#include "platform/Backend/Http/HttpClient.h"
#include "platform/Backend/Http/TestCertificates.h"
#include "platform/Backend/Http/TitleServer.h"
#include "platform/Backend/Http/Wire.h"

#include "platform/Async/Scheduler.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Core/Console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace Platform::Backend {
namespace {

// The login test's expected body spells this text out again, so the two must change together. Its
// odd spelling also makes it easy to search for in the log.
constexpr const char* LoopCustomId = "loop-secret-c1d2";

// A port nothing listens on: bound by the system, then closed.
int ClosedLoopbackPort() {
    // The zeroed address leaves the port at 0, which asks the system to pick a free one.
    // getsockname then writes the picked port back into the same struct. Since listen is never
    // called, a connection to it is refused rather than left waiting.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The port sits in the struct in network byte order, so it is turned back before going into a
    // URL.
    return ntohs(address.sin_port);
}

// Whatever an earlier run left under this name is deleted first, so the caller starts with an
// empty folder. Two tests running at once must therefore not share a name.
std::filesystem::path LoopFolder(const std::string& name) {
    const char* tmp = std::getenv("TMPDIR");
    auto folder = std::filesystem::path(tmp ? tmp : "/tmp") / ("tessary-http-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Where the callbacks of one call leave its answer. They hold it by reference, so it has to
// outlive the call or the client. With done set and error empty, the call succeeded.
struct Outcome {
    bool done = false;
    std::optional<Error> error;
    std::any customData;
};

// The title belongs to the fixture and not to the server, so accounts and data survive when a test
// replaces the server partway through.
struct HttpTransport : ::testing::Test {
    Async::Scheduler scheduler;
    std::shared_ptr<LocalTitle> title = std::make_shared<LocalTitle>();
    std::unique_ptr<TitleServer> server;
    std::unique_ptr<HttpClient> client;

    HttpTransport() { Core::Console::SetQuiet(true); }
    ~HttpTransport() override {
        // The client goes first, so that its outstanding transfers are dropped while the server
        // still stands. Both go before the console speaks again, which keeps their teardown quiet.
        client.reset();
        server.reset();
        Core::Console::SetQuiet(false);
    }

    void Serve(TitleServer::Options options = {}) {
        // Far above the 0.6 s call limit set in ClientOptions, so a stalled reply ends in the
        // client's timeout and not in a late answer. It overrides whatever the test passed in.
        options.StallSeconds = 5;
        server = std::make_unique<TitleServer>(title, options);
        // A failed ASSERT returns from this helper alone; the calling test records the failure but
        // carries on with its next line.
        ASSERT_TRUE(server->IsListening()) << server->Failure();
    }

    HttpClient::Options ClientOptions(std::string baseUrl = {}) {
        HttpClient::Options o;
        o.TitleId = "T1";
        // An explicit address wins; otherwise the running server's is used, so Serve has to come
        // before Connect. With neither, the address stays empty and the client would take its
        // default one for the title.
        o.BaseUrl = baseUrl.empty() && server ? server->BaseUrl() : baseUrl;
        o.ConnectTimeoutSeconds = 2;
        // Short because libcurl measures it in real time: a read that stalls on all three attempts
        // costs about 1.8 s.
        o.CallTimeoutSeconds = 0.6;
        return o;
    }

    // The new client is built before the assignment destroys the old one, so for a moment both
    // exist.
    void Connect(HttpClient::Options options) { client = std::make_unique<HttpClient>(std::move(options)); }
    void Connect() { Connect(ClientOptions()); }

    // Frames of a quarter second on the game's clocks, a few milliseconds apart in real time, until
    // `done` holds (at most 20 s of real time).
    bool RunUntil(const std::function<bool()>& done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            // Retry delays follow this clock while transfers need real time, hence a large step
            // with a short sleep. A 0.5 s delay passes in 2 ticks and a 2 s one in 8, about 30 ms
            // of real waiting.
            scheduler.Tick(0.25, 0.25);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        return true;
    }

    // Result appears only in the returned type, so callers must name it, as in
    // Succeed<LoginResult>(o). The error is left alone, which is how a test tells success from
    // failure.
    template <class Result>
    std::function<void(const Result&)> Succeed(Outcome& o) {
        return [&o](const Result& r) {
            o.done = true;
            o.customData = r.CustomData;
        };
    }
    // Keeps the reply itself.
    template <class Result>
    std::function<void(const Result&)> Keep(std::optional<Result>& kept, Outcome& o) {
        // Copies the reply, as the reference is good only during the callback. Unlike Succeed, it
        // does not pass on the custom data.
        return [&kept, &o](const Result& r) {
            kept = r;
            o.done = true;
        };
    }
    std::function<void(const Error&)> Fail(Outcome& o) {
        return [&o](const Error& e) {
            o.done = true;
            o.error = e;
        };
    }

    void LogIn() {
        Outcome o;
        LoginWithCustomIDRequest r;
        r.CustomId = LoopCustomId;
        // Lets the first login on an empty title succeed; later logins in the same test find the
        // same account again.
        r.CreateAccount = true;
        client->LoginWithCustomID(r, Succeed<LoginResult>(o), Fail(o));
        ASSERT_TRUE(RunUntil([&] { return o.done; }));
        ASSERT_FALSE(o.error) << o.error->GenerateErrorReport();
        ASSERT_TRUE(client->IsClientLoggedIn());
        // The login's own request is wiped here, so that counts and lists taken afterwards cover
        // just the calls under test.
        server->ClearRequests();
    }

    // Stands for the calls that may be sent again after a timeout or a 503; ChangeUserData is its
    // counterpart for those that may not.
    Outcome ReadTitleData() {
        Outcome o;
        client->GetTitleData({}, Succeed<GetTitleDataResult>(o), Fail(o));
        EXPECT_TRUE(RunUntil([&] { return o.done; }));
        return o;
    }

    Outcome ChangeUserData() {
        Outcome o;
        UpdateUserDataRequest r;
        // The log test searches for this value, so a change here has to be made there too.
        r.Data["Garden"] = "3 beds";
        client->UpdateUserData(r, Succeed<UpdateUserDataResult>(o), Fail(o));
        EXPECT_TRUE(RunUntil([&] { return o.done; }));
        return o;
    }

    const TitleServer::Received& Last(const std::string& endpoint) {
        static TitleServer::Received none;
        // Static so that the returned reference outlives the function. The next call overwrites
        // it, so a test must finish with one result before asking for another.
        static std::vector<TitleServer::Received> kept;
        kept = server->Requests();
        // Searched from the newest back, so a repeated endpoint gives its latest request. If there
        // is none, the test fails and gets a blank record instead of a dangling reference.
        for (auto it = kept.rbegin(); it != kept.rend(); ++it)
            if (it->Endpoint == endpoint)
                return *it;
        ADD_FAILURE() << "nothing reached " << endpoint;
        return none;
    }
};

TEST_F(HttpTransport, CustomIdLoginSendsTheServicesBodyAndHeadersAndAnswersOnALaterTick) {
    Serve();
    Connect();
    Outcome o;
    LoginWithCustomIDRequest r;
    r.CustomId = LoopCustomId;
    r.CreateAccount = true;
    r.InfoRequestParameters = GetPlayerCombinedInfoRequestParams{};
    r.InfoRequestParameters->GetUserAccountInfo = true;
    client->LoginWithCustomID(r, Succeed<LoginResult>(o), Fail(o), std::string("mine"));
    // No tick has run yet, so an answer here would mean that the callback was invoked from inside
    // LoginWithCustomID.
    EXPECT_FALSE(o.done) << "a reply inside the call";
    ASSERT_TRUE(RunUntil([&] { return o.done; }));
    ASSERT_FALSE(o.error) << o.error->GenerateErrorReport();
    EXPECT_EQ(std::any_cast<std::string>(o.customData), "mine");
    EXPECT_TRUE(client->IsClientLoggedIn());
    ASSERT_TRUE(client->CurrentEntity());
    EXPECT_EQ(client->CurrentEntity()->Type, "title_player_account");

    const auto& sent = Last("/Client/LoginWithCustomID");
    // Compared as text, so field order counts too. The flags the test never set must be sent as
    // false, and the key list as an empty array.
    EXPECT_EQ(sent.Body,
              R"({"TitleId":"T1","CustomId":"loop-secret-c1d2","CreateAccount":true,)"
              R"("InfoRequestParameters":{"GetUserAccountInfo":true,"GetUserData":false,)"
              R"("GetUserReadOnlyData":false,"GetUserInventory":false,"GetUserVirtualCurrency":false,)"
              R"("GetTitleData":false,"UserDataKeys":[]}})");
    EXPECT_EQ(sent.ContentType, "application/json");
    EXPECT_EQ(sent.Sdk, HttpClient::SdkName());
    // rfind with position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(sent.Sdk.rfind("tessary-", 0), 0u);
    EXPECT_FALSE(sent.Ticket);
    EXPECT_FALSE(sent.EntityToken);
    EXPECT_EQ(title->AccountCount(), 1u);
}

TEST_F(HttpTransport, ExecuteFunctionCarriesTheEntityTokenAndNoTicket) {
    Serve();
    Connect();
    title->RegisterFunction("Echo", [](LocalTitle&, const LocalTitle::FunctionCall& call) {
        return LocalTitle::FunctionReply::Ok(Json{{"echo", call.Parameter}, {"n", 12.5}});
    });
    LogIn();
    std::optional<ExecuteFunctionResult> result;
    Outcome o;
    ExecuteFunctionRequest r;
    r.FunctionName = "Echo";
    r.FunctionParameter = Json{{"Code", "ABC"}};
    r.GeneratePlayStreamEvent = false;
    client->ExecuteFunction(r, Keep(result, o), Fail(o));
    ASSERT_TRUE(RunUntil([&] { return o.done; }));
    ASSERT_TRUE(result) << o.error->GenerateErrorReport();
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    EXPECT_EQ(result->FunctionResult, (Json{{"echo", {{"Code", "ABC"}}}, {"n", 12.5}}));

    const auto& sent = Last("/CloudScript/ExecuteFunction");
    auto entity = client->CurrentEntity().value();
    // The request names no entity; the client fills in the one kept from the login. That is why
    // the expected text is built from CurrentEntity.
    EXPECT_EQ(sent.Body, R"({"Entity":{"Id":")" + entity.Id +
                             R"(","Type":"title_player_account"},"FunctionName":"Echo",)"
                             R"("FunctionParameter":{"Code":"ABC"},"GeneratePlayStreamEvent":false})");
    EXPECT_FALSE(sent.Ticket);
    ASSERT_TRUE(sent.EntityToken);
    EXPECT_FALSE(sent.EntityToken->empty());
}

TEST_F(HttpTransport, UpdateUserDataSendsPrivatePermissionWithTheTicket) {
    Serve();
    Connect();
    LogIn();
    Outcome o;
    UpdateUserDataRequest r;
    r.Data["Garden"] = "3 beds";
    r.Permission = UserDataPermission::Private;
    client->UpdateUserData(r, Succeed<UpdateUserDataResult>(o), Fail(o));
    ASSERT_TRUE(RunUntil([&] { return o.done; }));
    ASSERT_FALSE(o.error) << o.error->GenerateErrorReport();
    const auto& sent = Last("/Client/UpdateUserData");
    // KeysToRemove was never set, yet it still goes out as an empty list.
    EXPECT_EQ(sent.Body, R"({"Data":{"Garden":"3 beds"},"KeysToRemove":[],"Permission":"Private"})");
    ASSERT_TRUE(sent.Ticket);
    EXPECT_FALSE(sent.Ticket->empty());
    EXPECT_FALSE(sent.EntityToken);
    auto id = title->PlayFabIdFor(LoopCustomId).value();
    // The server answers from this same title object, so the stored value can be read directly,
    // without trusting the client's own decoding.
    EXPECT_EQ(title->UserDataValue(id, "Garden"), "3 beds");

    // The stored record comes back with its date and permission over the wire.
    std::optional<GetUserDataResult> read;
    Outcome r2;
    client->GetUserData({}, Keep(read, r2), Fail(r2));
    ASSERT_TRUE(RunUntil([&] { return r2.done; }));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Data.count("Garden"), 1u);
    EXPECT_EQ(read->Data["Garden"].Value, "3 beds");
    EXPECT_EQ(read->Data["Garden"].Permission, UserDataPermission::Private);
    EXPECT_EQ(read->Data["Garden"].LastUpdated.Kind(), Core::DateTimeKind::Utc);
}

// A scripted fault of the loopback title and what the client makes of it.
struct FaultRow {
    const char* name;
    bool read; // GetTitleData, else UpdateUserData
    TitleServer::Fault fault;
    // Three covers the first attempt and the two extra ones, so a call that is sent again cannot
    // get past the fault.
    int times;
    int code;
    // A piece of the expected message; an empty one matches any text.
    const char* message;
    // How many requests must reach the server, which is what shows whether the call was sent
    // again.
    int requests;
};

TEST_F(HttpTransport, ScriptedFaultsBecomeTheServicesErrorsAndOnlySafeCallsAreResent) {
    // The same stall gives 3 requests for a read but 1 for a change, since the change may already
    // have been carried out. The 500 with an envelope keeps the service's code 1110 and is not
    // retried, while the bare 503 is tried three times and becomes 1123. An unreadable reply did
    // arrive, so it ends the call at once.
    const FaultRow rows[] = {
        {"a read stalled past the limit", true, TitleServer::Fault::Stall, 3, 2, "", 3},
        {"a change stalled past the limit", false, TitleServer::Fault::Stall, 3, 2, "", 1},
        {"a change whose connection dropped", false, TitleServer::Fault::DropConnection, 3, 2, "", 1},
        {"503 in HTML", true, TitleServer::Fault::Html503, 3, 1123, "503", 3},
        {"500 with the envelope", true, TitleServer::Fault::Internal500, 1, 1110,
         "An internal server error occurred", 1},
        {"truncated JSON", true, TitleServer::Fault::TruncatedJson, 1, 1, "unreadable reply", 1},
        {"200 without data", false, TitleServer::Fault::OmitData, 1, 1, "unreadable reply", 1},
    };
    Serve();
    Connect();
    LogIn();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const char* endpoint = row.read ? "/Client/GetTitleData" : "/Client/UpdateUserData";
        server->ClearRequests();
        server->FailNext(endpoint, row.fault, row.times);
        Outcome o = row.read ? ReadTitleData() : ChangeUserData();
        ASSERT_TRUE(o.error);
        EXPECT_EQ(o.error->Code, row.code);
        EXPECT_NE(o.error->ErrorMessage.find(row.message), std::string::npos) << o.error->ErrorMessage;
        EXPECT_EQ(o.error->ApiEndpoint, endpoint);
        EXPECT_EQ(server->RequestCount(endpoint), row.requests);
        // These rows have an empty expected message, which the search above accepts for any text,
        // so the presence of a text is checked separately.
        if (row.code == 2) {
            EXPECT_FALSE(o.error->ErrorMessage.empty()) << "libcurl's text";
        }
        // Whatever was left of the script goes before the next row.
        RunUntil([&] { return client->CallsInFlight() == 0; });
        // A change uses up one of its three scripted faults, and the other two would hit later
        // calls. Dropping the server discards them; the new client is then made with the new
        // server's address and has to log in again.
        server = nullptr;
        Serve();
        client->ForgetAllCredentials();
        Connect();
        LogIn();
    }
}

TEST_F(HttpTransport, ARefusedConnectionIsAConnectionErrorAfterTwoMoreAttempts) {
    // No server is started, so the address is given outright. A refused connection cannot have
    // delivered anything, which makes another attempt allowed.
    Connect(ClientOptions("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort())));
    double before = scheduler.UnscaledTime();
    Outcome o;
    client->GetTitleData({}, Succeed<GetTitleDataResult>(o), Fail(o));
    ASSERT_TRUE(RunUntil([&] { return o.done; }));
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.error->Code, ErrorCodes::ConnectionError);
    // The first letter is left out so that both "Connect" and "connect" match.
    EXPECT_NE(o.error->ErrorMessage.find("onnect"), std::string::npos) << o.error->ErrorMessage;
    // Two more attempts, after 0.5 s and 2 s on the unscaled clock.
    EXPECT_GE(scheduler.UnscaledTime() - before, 2.5);
}

TEST_F(HttpTransport, PlainHttpToAnotherMachineIsRefusedBeforeConnecting) {
    Connect(ClientOptions("http://192.0.2.10:8080"));
    Outcome o;
    client->GetTitleData({}, Succeed<GetTitleDataResult>(o), Fail(o));
    EXPECT_FALSE(o.done);
    // One tick of 10 ms is enough because the address is turned down without a transfer, yet the
    // answer still waits for a tick.
    scheduler.Tick(0.01, 0.01);
    ASSERT_TRUE(o.done) << "refused on the next tick";
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.error->Code, ErrorCodes::ConnectionError);
    EXPECT_NE(o.error->ErrorMessage.find("plain http"), std::string::npos);
    EXPECT_EQ(client->CallsInFlight(), 0u);
}

TEST_F(HttpTransport, TlsIsVerifiedAgainstTheAddedRootAndTheName) {
    auto folder = LoopFolder("tls");
    TestAuthority trusted(folder, "trusted");
    TestAuthority stranger(folder, "stranger");
    struct Row {
        const char* name;
        CertificateFiles served;
        bool succeeds;
    };
    // Each failing row breaks one thing. The second has the right name under a root the client was
    // not given; the third has the right root but the wrong name, so it fails on the host check
    // alone.
    const Row rows[] = {
        {"a certificate of the added root for 127.0.0.1", trusted.IssueServer("127.0.0.1"), true},
        {"a root the client does not trust", stranger.IssueServer("127.0.0.1"), false},
        {"a certificate for another name", trusted.IssueServer("elsewhere.invalid"), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TitleServer::Options options;
        options.CertificateFile = row.served.Certificate;
        options.KeyFile = row.served.Key;
        server = nullptr;
        Serve(options);
        ASSERT_EQ(server->BaseUrl().rfind("https://", 0), 0u);
        auto clientOptions = ClientOptions();
        // Always the first authority's root, whichever one signed the served certificate.
        clientOptions.CaFile = trusted.CertificateFile();
        Connect(clientOptions);
        Outcome o;
        LoginWithCustomIDRequest r;
        r.CustomId = LoopCustomId;
        r.CreateAccount = true;
        // LogIn is not used here, since it asserts success and clears the request list that is
        // counted below.
        client->LoginWithCustomID(r, Succeed<LoginResult>(o), Fail(o));
        ASSERT_TRUE(RunUntil([&] { return o.done; }));
        if (row.succeeds) {
            EXPECT_FALSE(o.error) << o.error->GenerateErrorReport();
            EXPECT_EQ(server->RequestCount("/Client/LoginWithCustomID"), 1);
        } else {
            ASSERT_TRUE(o.error);
            EXPECT_EQ(o.error->Code, ErrorCodes::ConnectionError);
            // The handshake fails before any HTTP is written, so the count stays 0 however many
            // attempts are made.
            EXPECT_EQ(server->RequestCount("/Client/LoginWithCustomID"), 0) << "nothing sent";
        }
    }
}

TEST_F(HttpTransport, NotAuthenticatedForgetsTheLogin) {
    Serve();
    Connect();
    LogIn();
    // Scripted on the title, by operation name without a path, so the error travels in the
    // service's own envelope with status 401. The server's FailNext takes the full endpoint
    // instead.
    title->FailNext("GetTitleData", MakeError(ErrorCodes::NotAuthenticated, "Session expired", 401));
    Outcome o = ReadTitleData();
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.error->Code, ErrorCodes::NotAuthenticated);
    EXPECT_EQ(o.error->HttpCode, 401);
    EXPECT_EQ(o.error->ErrorMessage, "Session expired");
    EXPECT_FALSE(client->IsClientLoggedIn());

    // Without a login the service refuses the ticket-less call the same way.
    Outcome again = ReadTitleData();
    ASSERT_TRUE(again.error);
    EXPECT_EQ(again.error->Code, ErrorCodes::NotAuthenticated);
    LogIn();
    EXPECT_FALSE(ReadTitleData().error);
}

TEST_F(HttpTransport, AnExpiringEntityTokenIsRenewedOnceBeforeTheEntityCall) {
    TitleServer::Options options;
    // Below the client's default renewal margin of 300 s, so the token from the login is due for
    // renewal from the start.
    options.EntityTokenLifetimeSeconds = 60;
    Serve(options);
    Connect();
    LogIn();
    Outcome o;
    client->GetTreatmentAssignment({}, Succeed<GetTreatmentAssignmentResult>(o), Fail(o));
    ASSERT_TRUE(RunUntil([&] { return o.done; }));
    ASSERT_FALSE(o.error) << o.error->GenerateErrorReport();
    auto sent = server->Requests();
    // LogIn cleared its own request, so exactly two means one renewal followed by one call, in
    // that order.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Endpoint, "/Authentication/GetEntityToken");
    EXPECT_EQ(sent[1].Endpoint, "/Experimentation/GetTreatmentAssignment");
}

TEST_F(HttpTransport, ACallOutstandingWhenTheClientGoesIsNeverAnswered) {
    Serve();
    Connect();
    LogIn();
    server->FailNext("/Client/GetTitleData", TitleServer::Fault::Stall);
    Outcome o;
    client->GetTitleData({}, Succeed<GetTitleDataResult>(o), Fail(o));
    // Some 25 ms of real time: enough to get the request going, well short of the 0.6 s limit that
    // would end the call with an error.
    for (int i = 0; i < 5; ++i) {
        scheduler.Tick(0.01, 0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(client->CallsInFlight(), 1u);
    client.reset();
    // Ten seconds on the scheduler's clocks, longer than both retry delays together, so a pump or
    // retry that outlived the client would have had its turn.
    for (int i = 0; i < 10; ++i)
        scheduler.Tick(1, 1);
    EXPECT_FALSE(o.done);
}

TEST_F(HttpTransport, ACallbackThatThrowsEndsOnlyItself) {
    Serve();
    Connect();
    LogIn();
    int reported = 0;
    // The handler is global and captures a local by reference, so it has to be taken off again
    // before the test returns.
    Async::SetUnhandledExceptionHandler([&](std::exception_ptr) { ++reported; });
    bool called = false;
    client->GetTitleData(
        {},
        [&](const GetTitleDataResult&) {
            called = true;
            throw std::runtime_error("handler bug");
        },
        nullptr);
    RunUntil([&] { return called; });
    Async::SetUnhandledExceptionHandler(nullptr);
    // RunUntil stops after the tick in which the callback ran, so the exception must have been
    // reported within that tick. The read that follows shows that the client still works.
    EXPECT_EQ(reported, 1);
    EXPECT_FALSE(ReadTitleData().error);
}

TEST_F(HttpTransport, AReplyAboveTheLimitIsUnreadable) {
    Serve();
    title->SetTitleData("Big", std::string(4096, 'x'));
    auto options = ClientOptions();
    // The 4096-character value alone exceeds this, while the login reply has to fit, or LogIn
    // would fail first.
    options.MaxReplyBytes = 1024;
    Connect(options);
    LogIn();
    Outcome o = ReadTitleData();
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.error->Code, ErrorCodes::Unknown);
}

TEST_F(HttpTransport, SecretsNeverReachTheLog) {
    // Started before the login so that the custom id's own call is recorded as well.
    Core::Console::StartRecording();
    Serve();
    Connect();
    LogIn();
    server->FailNext("/Client/UpdateUserData", TitleServer::Fault::Internal500);
    ChangeUserData();
    auto lines = Core::Console::StopRecording();
    // Without this, an empty log would pass the searches below. The scripted 500 makes sure that
    // there is a failure to be logged.
    bool sawFailure = false;
    for (const auto& line : lines) {
        EXPECT_EQ(line.text.find(LoopCustomId), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("3 beds"), std::string::npos) << line.text;
        sawFailure |= line.text.find("/Client/UpdateUserData") != std::string::npos;
    }
    EXPECT_TRUE(sawFailure) << "a failed call logs its endpoint";
}

// Replies of the wrong shape are refused where they enter.
TEST(BackendWire, RepliesOfTheWrongShapeAreRefused) {
    struct Row {
        const char* name;
        const char* data;
    };
    // Each row has one fault, so nothing else can cause the throw. The second version is 2^32, one
    // more than the largest 32-bit unsigned value, 4294967295, and would turn into 0 if it were
    // simply cut down.
    const Row rows[] = {
        {"a negative data version", R"({"Data":{},"DataVersion":-1})"},
        {"a data version beyond 32 bits", R"({"Data":{},"DataVersion":4294967296})"},
        {"a fractional data version", R"({"DataVersion":1.5})"},
        {"a record that is not an object", R"({"Data":{"k":"v"}})"},
        {"an unknown permission", R"({"Data":{"k":{"Value":"v","Permission":"Secret"}}})"},
        {"a date that is not a date", R"({"Data":{"k":{"Value":"v","LastUpdated":"yesterday"}}})"},
        {"data that is a list", R"({"Data":[]})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        GetUserDataResult r;
        EXPECT_THROW(Wire::Decode(Json::parse(row.data), r), Wire::WireError);
    }
    // The counterpart that must pass: fields the decoder does not know are ignored, and the hour
    // stays 4 as written, not shifted to local time.
    GetUserDataResult ok;
    Wire::Decode(Json::parse(R"({"Data":{"k":{"Value":"v","LastUpdated":"2026-12-28T04:05:06.000Z",)"
                             R"("Permission":"Public"}},"DataVersion":7,"Unknown":{"a":1}})"),
                 ok);
    EXPECT_EQ(ok.DataVersion, 7u);
    EXPECT_EQ(ok.Data["k"].Permission, UserDataPermission::Public);
    EXPECT_EQ(ok.Data["k"].LastUpdated.Hour(), 4);
}

} // namespace
} // namespace Platform::Backend
