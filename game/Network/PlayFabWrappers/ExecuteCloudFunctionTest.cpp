#include "game/Network/PlayFabWrappers/ExecuteCloudFunction.h"
#include "game/Model/Shared/Endpoints/BlossomBoosts/BlossomBoosts.h"
#include "game/Model/Shared/Endpoints/Moments/SubmitPathword.h"
#include "game/Network/NetworkTestSupport.h"
#include "game/Network/PlayFabWrappers/Login.h"
#include "game/Network/PlayFabWrappers/PlayFabErrors.h"

namespace Orvane::Tessary::PlayFabWrappers {
namespace {

using Network::Testing::BackendFixture;
using Platform::Backend::LocalTitle;
using Platform::Core::Console;
using Reply = LocalTitle::FunctionReply;
namespace Endpoints = Model::Shared::Endpoints;

class PayloadMissing : public std::runtime_error {
public:
    PayloadMissing() : std::runtime_error("pathword not found") {}
};

struct CloudFunctionTest : BackendFixture {
    std::shared_ptr<ExecuteCloudFunction> Call(const std::string& name) {
        auto call = std::make_shared<ExecuteCloudFunction>(client);
        call->Name = name;
        call->GenerateEvent = true;
        return call;
    }
    void Answer(const std::string& name, Reply reply) {
        title->RegisterFunction(name,
                                [reply](LocalTitle&, const LocalTitle::FunctionCall&) { return reply; });
    }
    template <typename T = Endpoints::ErrorResponse>
    Platform::Async::Task<T> Common(const std::string& name,
                                    ExecuteCloudFunction::ErrorCodeMapper mapper = nullptr) {
        return Finish(
            ExecuteCloudFunction::RunWithCommonHandlers<T>(Call(name), Manager(), std::move(mapper)));
    }
};

TEST_F(CloudFunctionTest, TransportCodesChooseTheNetworkException) {
    struct Case {
        int code;
        const char* kind;
        const char* warning; // nullptr: none
    } cases[] = {{2, "Connection", nullptr},
                 {1110, "ServerError", nullptr},
                 {1123, "ServerError", nullptr},
                 {1, "Generic", nullptr},
                 {1039, "Generic", nullptr},
                 {1001, "Generic", "Unhandled PlayFab error: AccountNotFound"},
                 {1074, "Generic", "Unhandled PlayFab error: NotAuthenticated"}};
    LogIn();
    for (auto& c : cases) {
        Console::StartRecording();
        title->FailNext("ExecuteFunction", Platform::Backend::MakeError(c.code, "backend says no"));
        auto call = Call("Anything");
        call->Run();
        EXPECT_FALSE(call->Task().IsCompleted()) << "a reply never arrives inside the call";
        auto task = Finish(call->Task());
        auto loop = Finish(call->LoopTask());
        EXPECT_TRUE(call->IsError);
        std::string kind;
        try {
            std::rethrow_exception(task.Exception());
        } catch (const Network::Error::Connection&) {
            kind = "Connection";
        } catch (const Network::Error::ServerError&) {
            kind = "ServerError";
        } catch (const Network::Error::Generic& e) {
            kind = "Generic";
            EXPECT_EQ(std::string(e.what()), "/Client/ExecuteFunction: backend says no");
        }
        EXPECT_EQ(kind, c.kind) << c.code;
        EXPECT_TRUE(loop.IsFaulted());
        bool warned = false;
        for (auto& line : Console::Recorded())
            if (line.level == Platform::Core::ConsoleLevel::Warning &&
                line.text.rfind("Unhandled PlayFab error", 0) == 0) {
                warned = true;
                EXPECT_EQ(line.text, c.warning ? c.warning : "") << c.code;
            }
        EXPECT_EQ(warned, c.warning != nullptr) << c.code;
    }
}

TEST_F(CloudFunctionTest, ReplyErrorCodesBecomeSuccessOrTheRightException) {
    LogIn();
    auto mapper = [](int code) -> std::exception_ptr {
        if (code == 404)
            return std::make_exception_ptr(PayloadMissing());
        if (code == 0)
            return std::make_exception_ptr(std::invalid_argument("mapped zero"));
        return nullptr;
    };
    struct Case {
        const char* body;
        bool withMapper;
        const char* failure; // "" success; "InvalidUser"; else the message
    } cases[] = {
        {R"({"ErrorCode":-1})", false, ""},
        {R"({"ErrorCode":-7})", false, ""},
        {R"({"ErrorCode":0})", false, "Unknown errorCode '0'"},
        {R"({})", false, "Unknown errorCode '0'"}, // ErrorResponse's constructor leaves 0
        {R"({"ErrorCode":0})", true, "mapped zero"},
        {R"({"ErrorCode":1})", false, "InvalidUser"},
        {R"({"ErrorCode":1})", true, "InvalidUser"},
        {R"({"ErrorCode":404})", true, "pathword not found"},
        {R"({"ErrorCode":404})", false, "Unknown errorCode '404'"},
        {R"({"ErrorCode":12,"Error":"text"})", false, "Unknown errorCode '12'"},
    };
    for (auto& c : cases) {
        Answer("Fn", Reply::Ok(Platform::Backend::Json::parse(c.body)));
        auto task = c.withMapper ? Common("Fn", mapper) : Common("Fn");
        std::string failure;
        try {
            task.GetResult();
        } catch (const Network::Social::Error::InvalidUser&) {
            failure = "InvalidUser";
        } catch (const std::exception& e) {
            failure = e.what();
        }
        EXPECT_EQ(failure, c.failure) << c.body << (c.withMapper ? " (mapped)" : "");
    }
}

TEST_F(CloudFunctionTest, FunctionLevelFailures) {
    LogIn();
    struct Case {
        const char* what;
        Reply reply;
        const char* kind;
        const char* message;
    } cases[] = {
        {"too large", Reply::TooLargeResult(), "ServerError", "result too large"},
        {"execution error", Reply::Failed("boom"), "ServerError", "CloudScriptFunctionError"},
        {"not an object", Reply::Ok("just text"), "InvalidResponseData", "payload parsing error"},
        {"wrong member type", Reply::Ok({{"ErrorCode", "minus one"}}), "InvalidResponseData",
         "payload parsing error"},
        {"no result", Reply::Ok(nullptr), "InvalidResponseData", "payload parsing error"},
    };
    for (auto& c : cases) {
        Answer("Fn", c.reply);
        auto task = Common("Fn");
        std::string kind, message;
        try {
            task.GetResult();
        } catch (const Network::Error::ServerError& e) {
            kind = "ServerError";
            message = e.what();
        } catch (const Network::Error::InvalidResponseData& e) {
            kind = "InvalidResponseData";
            message = e.what();
            EXPECT_TRUE(e.Inner()) << c.what << ": the reader's failure is kept";
        } catch (const std::exception& e) {
            message = e.what();
        }
        EXPECT_EQ(kind, c.kind) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
    }
    // A function the title does not know answers with an execution error, as the backend does.
    auto unknown = Common("NoSuchFunction");
    EXPECT_EQ(FailureText(unknown), "CloudScriptNotFound");
}

TEST_F(CloudFunctionTest, AMissingErrorCodeKeepsTheRecordsConstructedValue) {
    LogIn();
    Answer("MomentsSubmitPathword", Reply::Ok({{"IsFirstTimeSubmission", true}}));
    auto submitted = Common<Endpoints::Moments::SubmitPathword::Response>("MomentsSubmitPathword");
    ASSERT_FALSE(submitted.IsFaulted()) << FailureText(submitted);
    EXPECT_TRUE(submitted.GetResult().IsFirstTimeSubmission);

    Answer("BlossomBoostsGetAndResetReceivedBlossomBoosts", Reply::Ok(Platform::Backend::Json::object()));
    auto boosts = Common<Endpoints::BlossomBoosts::GetAndResetReceivedBlossomBoosts::Response>(
        "BlossomBoostsGetAndResetReceivedBlossomBoosts");
    EXPECT_EQ(FailureText(boosts), "Unknown errorCode '0'");
}

TEST_F(CloudFunctionTest, PayloadTravelsWithTheCallAndTheCurrentEntity) {
    LogIn();
    LocalTitle::FunctionCall seen;
    title->RegisterFunction("Echo", [&seen](LocalTitle&, const LocalTitle::FunctionCall& call) {
        seen = call;
        return Reply::Ok({{"ErrorCode", -1}});
    });
    auto call = Call("Echo");
    call->Parameter = {{"Pathword", "oak"}};
    auto task =
        Finish(ExecuteCloudFunction::RunWithCommonHandlers<Endpoints::ErrorResponse>(call, Manager()));
    ASSERT_FALSE(task.IsFaulted()) << FailureText(task);
    EXPECT_EQ(seen.Parameter["Pathword"], "oak");
    EXPECT_TRUE(seen.GenerateEvent);
    EXPECT_EQ(seen.PlayFabId, *title->PlayFabIdFor(Network::Testing::TestCustomId));
}

TEST_F(CloudFunctionTest, LogsInFirstWithoutCreatingAnAccount) {
    Answer("Fn", Reply::Ok({{"ErrorCode", -1}}));
    // No account yet: the login fails and so does the call, with the login's exception.
    auto failed = Common("Fn");
    try {
        failed.GetResult();
        ADD_FAILURE() << "expected a login failure";
    } catch (const AccountManager::Error::Base& e) {
        EXPECT_EQ(e.ErrorCode, 1001);
    }
    EXPECT_EQ(title->AccountCount(), 0u);
    EXPECT_EQ(title->CallCount("ExecuteFunction"), 0);

    title->CreateAccount(Network::Testing::TestCustomId);
    title->ClearCalls();
    auto ok = Common("Fn");
    EXPECT_FALSE(ok.IsFaulted()) << FailureText(ok);
    EXPECT_EQ(title->CallCount("LoginWithCustomID"), 1);
    EXPECT_EQ(title->CallCount("ExecuteFunction"), 1);
}

TEST_F(CloudFunctionTest, ALoginThatDoesNotStickIsRetriedOnceThenTheCallFails) {
    title->CreateAccount(Network::Testing::TestCustomId);
    Answer("Fn", Reply::Ok({{"ErrorCode", -1}}));

    title->DropNextLogins(1);
    auto retried = Common("Fn");
    EXPECT_FALSE(retried.IsFaulted()) << FailureText(retried);
    EXPECT_EQ(title->CallCount("LoginWithCustomID"), 2);

    client->ForgetAllCredentials();
    title->ClearCalls();
    title->DropNextLogins(100);
    auto stuck = Common("Fn");
    try {
        stuck.GetResult();
        ADD_FAILURE() << "expected a login-state failure";
    } catch (const AccountManager::Error::Base& e) {
        EXPECT_EQ(e.ErrorCode, 1);
    }
    EXPECT_EQ(title->CallCount("LoginWithCustomID"), 2);
    EXPECT_EQ(title->CallCount("ExecuteFunction"), 0);
}

TEST_F(CloudFunctionTest, JoinedWrappersShareTheOutcome) {
    LogIn();
    // A transport failure of the running wrapper fails both awaitables of both wrappers alike.
    title->FailNext("ExecuteFunction", Platform::Backend::MakeError(2, "offline"));
    auto first = Call("Fn");
    auto joined = Call("Fn");
    first->Run();
    joined->UseResultFromOtherInvocation(first);
    (void)Finish(first->LoopTask());
    for (auto* w : {first.get(), joined.get()}) {
        ASSERT_TRUE(w->Task().IsCompleted());
        ASSERT_TRUE(w->LoopTask().IsCompleted());
        EXPECT_TRUE(w->IsError);
        try {
            w->LoopTask().GetResult();
            ADD_FAILURE();
        } catch (const Network::Error::Connection& e) {
            EXPECT_EQ(std::string(e.what()), "/Client/ExecuteFunction: offline");
        }
    }
    EXPECT_EQ(first->Task().Exception(), joined->Task().Exception()); // the same exception object

    // Joining a finished wrapper copies its outcome at once, error text included.
    Answer("Fn", Reply::Failed("nope"));
    auto done = Call("Fn");
    done->Run();
    (void)Finish(done->LoopTask());
    auto late = Call("Fn");
    late->UseResultFromOtherInvocation(done);
    ASSERT_TRUE(late->LoopTask().IsCompleted());
    EXPECT_TRUE(late->IsError);
    EXPECT_EQ(late->LoopTask().GetResult().Error, "CloudScriptFunctionError");
    EXPECT_EQ(title->CallCount("ExecuteFunction"), 2);
}

TEST_F(CloudFunctionTest, OlderScriptsCompleteTheirTaskWithAnErrorTextOrTheReply) {
    LogIn();
    title->RegisterScript("changePassword", [](LocalTitle&, const LocalTitle::FunctionCall& call) {
        return call.Parameter.contains("token") ? Reply::Ok({{"ok", true}}) : Reply::Failed("no token");
    });
    struct Case {
        const char* what;
        Platform::Backend::Json parameter;
        bool transportFailure;
        std::optional<std::string> error;
    } cases[] = {
        {"reply", {{"token", "t"}, {"password", "p"}}, false, std::nullopt},
        {"script error", Platform::Backend::Json::object(), false, "JavascriptException"},
        {"transport failure", Platform::Backend::Json::object(), true, "offline"},
    };
    for (auto& c : cases) {
        if (c.transportFailure)
            title->FailNext("ExecuteCloudScript", Platform::Backend::MakeError(2, "offline"));
        auto script = std::make_shared<ExecuteCloudScript>(client);
        script->Name = "changePassword";
        script->Parameter = c.parameter;
        script->Run();
        auto outcome = Finish(script->Task()).GetResult();
        EXPECT_EQ(outcome.second, c.error) << c.what;
        EXPECT_EQ(outcome.first.has_value(), !c.error) << c.what;
        EXPECT_EQ(script->IsError, c.error.has_value()) << c.what;
    }
}

TEST_F(CloudFunctionTest, AClientThatThrowsInsideTheCallFailsTheWrapperWithANetworkError) {
    LogIn();
    auto client = std::make_shared<Network::Testing::ThrowingClient>(title);
    client->throwing = {"ExecuteFunction", "ExecuteCloudScript", "LoginWithCustomID"};
    // Each wrapper kind, with the awaitable its callers wait for.
    struct Case {
        const char* wrapper;
        std::function<Platform::Async::Task<void>()> run;
    } cases[] = {
        {"ExecuteCloudFunction",
         [&]() -> Platform::Async::Task<void> {
             auto call = std::make_shared<ExecuteCloudFunction>(client);
             call->Name = "Fn";
             call->Run();
             EXPECT_TRUE(call->IsError);
             EXPECT_TRUE(call->Task().IsFaulted());
             co_await call->LoopTask();
         }},
        {"ExecuteCloudScript",
         [&]() -> Platform::Async::Task<void> {
             auto script = std::make_shared<ExecuteCloudScript>(client);
             script->Name = "addPlayTag";
             script->Run();
             EXPECT_TRUE(script->IsError);
             co_await script->Task();
         }},
        {"Login",
         [&]() -> Platform::Async::Task<void> {
             auto login = std::make_shared<Login>(client, account);
             login->Run(false, false);
             EXPECT_TRUE(login->IsError);
             co_await login->Task();
         }},
    };
    for (auto& c : cases) {
        auto task = c.run();
        ASSERT_TRUE(task.IsFaulted())
            << c.wrapper << " must end at once, not wait for a reply that never comes";
        try {
            task.GetResult();
        } catch (const Network::Error::Generic& e) {
            EXPECT_NE(std::string(e.what()).find("broke inside the call"), std::string::npos) << c.wrapper;
            EXPECT_TRUE(e.Inner()) << c.wrapper;
        } catch (...) {
            ADD_FAILURE() << c.wrapper << " failed with something other than a network error";
        }
    }
}

TEST(PlayFabErrorExceptionTest, CarriesTheErrorAndItsReport) {
    auto error = Platform::Backend::MakeError(1123, "down for maintenance");
    error.ApiEndpoint = "/Client/GetUserData";
    error.ErrorDetails["Keys"] = {"too many"};
    PlayFabErrorException e(error);
    EXPECT_EQ(e.PlayFabError.Code, 1123);
    EXPECT_EQ(std::string(e.what()), "/Client/GetUserData: down for maintenance\nKeys: too many");
}

} // namespace
} // namespace Orvane::Tessary::PlayFabWrappers
