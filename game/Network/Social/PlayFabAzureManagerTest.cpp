#include "game/Network/Social/PlayFabAzureManager.h"
#include "game/Network/Social/ClientTestSupport.h"

#include <functional>

namespace Orvane::Tessary::Network::Social {
namespace {

using Model::Social::FriendInfo;
using Model::Social::Shared::ClientPlayerStatus;
using Model::Social::Shared::SocialSettings;
using Platform::Backend::Json;
using Platform::Backend::LocalTitle;
using Testing::KindOf;
using Reply = LocalTitle::FunctionReply;

// One reply that every friends function can be read from: each reply record takes its own member.
constexpr const char* EveryMember = R"({"ErrorCode":-1,
    "Settings":{"friend_code":"OWN12345","nickname":"Fern"},
    "FriendInfo":{"friend_code":"ABCD2345","category":5},
    "FriendInfoList":[{"friend_code":"ABCD2345","category":4,"garden_spot":2}],
    "ClientPlayerStatus":{"friends":[{"friend_code":"WXYZ6789","category":1}]}})";

struct SocialClientTest : Testing::ClientFixture {
    std::shared_ptr<PlayFabAzureManager> client =
        std::make_shared<PlayFabAzureManager>(BackendClient(), Manager(), serializer, cache);

    // The cache holds a status (one "SocialGetStatus" call made).
    void PrimeStatus() {
        AnswerOk("SocialGetStatus", EveryMember);
        auto status = Finish(client->GetStatus());
        ASSERT_FALSE(status.IsFaulted()) << KindOf(status.Exception());
        ASSERT_TRUE(cache->HasEntry("SocialGetStatus"));
    }
};

// Each operation: its function, its payload as the backend receives it, what it answers, and
// whether a success drops the cached status.
TEST_F(SocialClientTest, EachOperationCallsItsFunctionWithItsPayloadAndClearsAsItShould) {
    SocialSettings settings;
    settings.FriendCode = "OWN12345";
    settings.AllowReceiveFriendRequests = true;
    settings.ClippingType = "sunflower";
    settings.TotalGardenEffects = std::vector<std::string>{"rain"};
    auto friendCodeOf = [](const std::optional<FriendInfo>& f) { return f ? f->FriendCode : "none"; };
    auto listOf = [](const std::optional<FriendList>& l) {
        return l && l->size() == 1
                   ? l->front().FriendCode + "@" + std::to_string(l->front().GardenSpot.value_or(-1))
                   : "none";
    };
    auto settingsOf = [](const std::optional<SocialSettings>& s) { return s ? *s->FriendCode : "none"; };
    struct Row {
        const char* function;
        std::function<Platform::Async::Task<std::string>(PlayFabAzureManager&)> call;
        const char* parameter;
        const char* answer;
        bool clears;
    };
    // Adapts an operation's task to the text of its answer.
    auto as = [](auto task, auto describe) -> Platform::Async::Task<std::string> {
        co_return describe(co_await std::move(task));
    };
    Row rows[] = {
        {"SocialSetSettings", [&](auto& c) { return as(c.SetSettings(settings), settingsOf); },
         R"({"Settings":{"friend_code":"OWN12345","allow_receive_friend_requests":true,)"
         R"("clipping_type":"sunflower","total_garden_effects":["rain"]}})",
         "OWN12345", true},
        {"SocialGenerateFriendCode", [&](auto& c) { return as(c.GenerateFriendCode(), settingsOf); }, "none",
         "OWN12345", true},
        {"SocialLookupFriendCode", [&](auto& c) { return as(c.LookupFriendCode("ABCD2345"), friendCodeOf); },
         R"({"FriendCode":"ABCD2345"})", "ABCD2345", false},
        {"SocialCreateFriendRequest",
         [&](auto& c) { return as(c.CreateFriendRequest("ABCD2345", 2), listOf); },
         R"({"FriendCode":"ABCD2345","GardenSpot":2})", "ABCD2345@2", true},
        {"SocialAcceptFriendRequest",
         [&](auto& c) { return as(c.AcceptFriendRequest("ABCD2345", 0), listOf); },
         R"({"FriendCode":"ABCD2345","GardenSpot":0})", "ABCD2345@2", true},
        {"SocialCancelFriendRequest", [&](auto& c) { return as(c.CancelFriendRequest("ABCD2345"), listOf); },
         R"({"FriendCode":"ABCD2345"})", "ABCD2345@2", true},
        {"SocialDenyFriendRequest",
         [&](auto& c) { return as(c.DenyFriendRequest("ABCD2345", true, false), listOf); },
         R"({"FriendCode":"ABCD2345","Block":true,"Report":false})", "ABCD2345@2", true},
        {"SocialRemoveFriend", [&](auto& c) { return as(c.RemoveFriend("ABCD2345", false, true), listOf); },
         R"({"FriendCode":"ABCD2345","Block":false,"Report":true})", "ABCD2345@2", true},
        {"SocialUnblockPerson", [&](auto& c) { return as(c.UnblockPerson("ABCD2345"), listOf); },
         R"({"FriendCode":"ABCD2345"})", "ABCD2345@2", true},
        {"SocialChangeNickname",
         [&](auto& c) { return as(c.ChangeNickname("Fern \"the\" <b>"), settingsOf); },
         R"({"Nickname":"Fern \"the\" <b>"})", "OWN12345", true},
    };
    LogIn();
    for (auto& row : rows) {
        SCOPED_TRACE(row.function);
        PrimeStatus();
        AnswerOk(row.function, EveryMember);
        auto generation = client->StatusGeneration();
        auto task = Finish(row.call(*client));
        ASSERT_FALSE(task.IsFaulted()) << KindOf(task.Exception());
        EXPECT_EQ(task.GetResult(), row.answer);
        EXPECT_EQ(ParameterOf(row.function), row.parameter);
        EXPECT_EQ(LastBodyOf(row.function)["GeneratePlayStreamEvent"], true);
        EXPECT_EQ(cache->HasEntry("SocialGetStatus"), !row.clears);
        EXPECT_EQ(client->StatusGeneration(), generation + (row.clears ? 1 : 0));
        // The next status is served from the cache exactly when the operation left it.
        int before = CallsOf("SocialGetStatus");
        (void)Finish(client->GetStatus());
        EXPECT_EQ(CallsOf("SocialGetStatus"), before + (row.clears ? 1 : 0));
        client->ClearGetStatusCache();
    }
    EXPECT_EQ(ParameterOf("SocialGetStatus"), "none");
}

TEST_F(SocialClientTest, ReplyCodesBecomeTheReplyOrOneFailure) {
    struct Row {
        const char* name;
        const char* function; // answered by the operation below
        const char* reply;
        const char* failure; // "" for the reply
    } rows[] = {
        {"success", "SocialCancelFriendRequest", R"({"ErrorCode":-1,"FriendInfoList":[]})", ""},
        {"absent", "SocialCancelFriendRequest", R"({"FriendInfoList":[]})",
         "runtime_error: Unknown errorCode '0'"},
        {"zero", "SocialCancelFriendRequest", R"({"ErrorCode":0})", "runtime_error: Unknown errorCode '0'"},
        {"undefined", "SocialCancelFriendRequest", R"({"ErrorCode":17})",
         "runtime_error: Unknown errorCode '17'"},
        {"invalid user", "SocialCancelFriendRequest", R"({"ErrorCode":1})", "InvalidUser"},
        {"invalid input", "SocialCancelFriendRequest", R"({"ErrorCode":2})", "InvalidInput"},
        {"invalid config", "SocialCancelFriendRequest", R"({"ErrorCode":3})", "InvalidConfig"},
        {"invalid code", "SocialCancelFriendRequest", R"({"ErrorCode":4})", "InvalidFriendCode"},
        {"not accepting", "SocialCancelFriendRequest", R"({"ErrorCode":5})", "NotAcceptingRequests"},
        {"blocked", "SocialCancelFriendRequest", R"({"ErrorCode":6})", "IsBlocked"},
        {"no request", "SocialCancelFriendRequest", R"({"ErrorCode":7})", "FriendRequestNotFound"},
        {"cannot befriend", "SocialCancelFriendRequest", R"({"ErrorCode":8})", "CannotBefriend"},
        {"max friends", "SocialCancelFriendRequest", R"({"ErrorCode":9})", "ReachedMaxFriends"},
        {"max incoming", "SocialCancelFriendRequest", R"({"ErrorCode":10})", "ReachedMaxIncomingRequests"},
        {"corrupted", "SocialCancelFriendRequest", R"({"ErrorCode":11})", "CorruptedData"},
        {"nickname length", "SocialCancelFriendRequest", R"({"ErrorCode":12})", "InvalidNicknameLength"},
        {"no nickname change", "SocialCancelFriendRequest", R"({"ErrorCode":13})",
         "NotAllowingNicknameChange"},
        {"same nickname", "SocialCancelFriendRequest", R"({"ErrorCode":14})", "SameNickname"},
        {"spot occupied", "SocialCancelFriendRequest", R"({"ErrorCode":15})", "GardenSpotAlreadyOccupied"},
        {"not friends", "SocialCancelFriendRequest", R"({"ErrorCode":16})", "NotFriends"},
        {"cannot befriend on lookup", "SocialLookupFriendCode", R"({"ErrorCode":8})", "bad_cast"},
        {"corrupted on lookup", "SocialLookupFriendCode", R"({"ErrorCode":11})", "bad_cast"},
        {"result null", "SocialCancelFriendRequest", "null", "InvalidResponseData: payload parsing error"},
        {"result array", "SocialCancelFriendRequest", R"([{"ErrorCode":-1}])",
         "InvalidResponseData: payload parsing error"},
        {"result text", "SocialCancelFriendRequest", R"("ok")", "InvalidResponseData: payload parsing error"},
        {"list of the wrong type", "SocialCancelFriendRequest", R"({"ErrorCode":-1,"FriendInfoList":{}})",
         "InvalidResponseData: payload parsing error"},
        {"code out of range", "SocialCancelFriendRequest", R"({"ErrorCode":4294967295})",
         "InvalidResponseData: payload parsing error"},
    };
    LogIn();
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        AnswerOk(row.function, row.reply);
        auto task = std::string(row.function) == "SocialLookupFriendCode"
                        ? Finish([&]() -> Platform::Async::Task<void> {
                              co_await client->LookupFriendCode("ABCD2345");
                          }())
                        : Finish([&]() -> Platform::Async::Task<void> {
                              co_await client->CancelFriendRequest("ABCD2345");
                          }());
        EXPECT_EQ(KindOf(task.Exception()), row.failure);
    }
    // An error text wins over the result that came with it; the result is not read.
    Answer("SocialCancelFriendRequest", Reply{Json::parse(R"({"ErrorCode":16})"), "boom", false});
    EXPECT_EQ(KindOf(Finish(client->CancelFriendRequest("ABCD2345")).Exception()),
              "ServerError: CloudScriptFunctionError");
    Answer("SocialCancelFriendRequest", Reply::TooLargeResult());
    EXPECT_EQ(KindOf(Finish(client->CancelFriendRequest("ABCD2345")).Exception()),
              "ServerError: result too large");
    // The read failure travels inside the parsing error.
    AnswerOk("SocialCancelFriendRequest", "[]");
    try {
        Finish(client->CancelFriendRequest("ABCD2345")).GetResult();
        ADD_FAILURE() << "expected a parsing error";
    } catch (const Network::Error::InvalidResponseData& e) {
        EXPECT_NE(KindOf(e.Inner()), "");
    }
}

// The failure of a finished task as E; none (and a test failure) when it is something else.
template <typename E, typename T>
std::optional<E> FailureAs(const Platform::Async::Task<T>& task) {
    try {
        std::rethrow_exception(task.Exception());
    } catch (const E& e) {
        return e;
    } catch (...) {
    }
    ADD_FAILURE() << "another failure: " << KindOf(task.Exception());
    return std::nullopt;
}

TEST_F(SocialClientTest, CarryingFailuresKeepWhatTheReplyHeld) {
    LogIn();
    struct BefriendRow {
        const char* name;
        const char* reply;
        std::optional<std::string> carried; // the friend code of the kept record
    } befriend[] = {
        {"first of the list",
         R"({"ErrorCode":8,"FriendInfoList":[{"friend_code":"B1","category":2},{"friend_code":"B2"}]})",
         "B1"},
        {"empty list", R"({"ErrorCode":8,"FriendInfoList":[]})", std::nullopt},
        {"no list", R"({"ErrorCode":8})", std::nullopt},
    };
    for (auto& row : befriend) {
        SCOPED_TRACE(row.name);
        AnswerOk("SocialCreateFriendRequest", row.reply);
        auto e = FailureAs<Error::CannotBefriend>(Finish(client->CreateFriendRequest("B1", 1)));
        ASSERT_TRUE(e);
        auto info = e->GetFriendInfo();
        EXPECT_EQ(info ? std::optional(info->FriendCode) : std::nullopt, row.carried);
        if (info) {
            EXPECT_EQ(info->Category, FriendInfo::SocialCategory::Blocked);
        }
    }

    AnswerOk("SocialGetStatus",
             R"({"ErrorCode":11,"ClientPlayerStatus":{"friends":[{"friend_code":"WXYZ6789"}]}})");
    auto status = FailureAs<Error::CorruptedData>(Finish(client->GetStatus()));
    ASSERT_TRUE(status && status->GetClientPlayerStatus());
    EXPECT_EQ(status->GetClientPlayerStatus()->Friends.at(0).FriendCode, "WXYZ6789");
    EXPECT_FALSE(status->GetSocialSettings()) << "a getter of another type answers none";

    AnswerOk("SocialChangeNickname", R"({"ErrorCode":11,"Settings":{"nickname":"Fern"}})");
    auto settings = FailureAs<Error::CorruptedData>(Finish(client->ChangeNickname("Fern")));
    ASSERT_TRUE(settings && settings->GetSocialSettings());
    EXPECT_EQ(settings->GetSocialSettings()->Nickname, "Fern");
    EXPECT_FALSE(settings->GetClientPlayerStatus());

    AnswerOk("SocialRemoveFriend", R"({"ErrorCode":11,"FriendInfoList":[{"friend_code":"F"}]})");
    auto list = FailureAs<Error::CorruptedData>(Finish(client->RemoveFriend("F", false, false)));
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->GetClientPlayerStatus());
    EXPECT_FALSE(list->GetSocialSettings());
}

TEST_F(SocialClientTest, TheSerializerRefusesAReplyNestedTooDeep) {
    Json deep = Json::array();
    for (int i = 0; i < Platform::JsonInput::MaxDepth + 10; ++i)
        deep = Json::array({std::move(deep)});
    Json reply = {{"ErrorCode", -1}, {"x", std::move(deep)}};
    EXPECT_THROW(serializer->DeserializeObject<Response::GetClientPlayerStatus>(reply),
                 Model::Json::ReadError);
    EXPECT_THROW(serializer->DeserializeObject<Response::GetClientPlayerStatus>(Json::array()),
                 Model::Json::ReadError);
}

TEST_F(SocialClientTest, AStatusReplyWithoutItsMemberAnswersNone) {
    LogIn();
    AnswerOk("SocialGetStatus", R"({"ErrorCode":-1})");
    auto status = Finish(client->GetStatus());
    ASSERT_FALSE(status.IsFaulted()) << KindOf(status.Exception());
    EXPECT_FALSE(status.GetResult().has_value());
}

TEST_F(SocialClientTest, StatusRequestsShareOneCallAndTheCacheHoldsOnlyUsableReplies) {
    LogIn();
    AnswerOk("SocialGetStatus", EveryMember);
    // Two in one frame: one call, the same status for both.
    auto first = client->GetStatus();
    auto second = client->GetStatus();
    (void)Finish(first);
    (void)Finish(second);
    EXPECT_EQ(CallsOf("SocialGetStatus"), 1);
    ASSERT_TRUE(first.IsCompletedSuccessfully() && second.IsCompletedSuccessfully());
    EXPECT_EQ(first.GetResult(), second.GetResult());
    EXPECT_EQ(first.GetResult()->Friends.at(0).FriendCode, "WXYZ6789");

    // A lookup leaves it; a failed change leaves it; 299 s later it still serves.
    AnswerOk("SocialLookupFriendCode", EveryMember);
    (void)Finish(client->LookupFriendCode("ABCD2345"));
    AnswerOk("SocialSetSettings", R"({"ErrorCode":13})");
    EXPECT_EQ(KindOf(Finish(client->SetSettings({})).Exception()), "NotAllowingNicknameChange");
    Answer("SocialSetSettings", Reply::Failed("down"));
    EXPECT_EQ(KindOf(Finish(client->SetSettings({})).Exception()), "ServerError: CloudScriptFunctionError");
    EXPECT_EQ(client->StatusGeneration(), 0u);
    Frames(299, 1.0);
    (void)Finish(client->GetStatus());
    EXPECT_EQ(CallsOf("SocialGetStatus"), 1);
    Frames(2, 1.0);
    (void)Finish(client->GetStatus());
    EXPECT_EQ(CallsOf("SocialGetStatus"), 2);

    // A status carrying a code, or one that cannot be read, is not served again.
    struct Row {
        const char* name;
        const char* reply;
        const char* failure;
    } rows[] = {{"corrupted", R"({"ErrorCode":11})", "CorruptedData"},
                {"invalid user", R"({"ErrorCode":1})", "InvalidUser"},
                {"unreadable", R"({"ErrorCode":"x"})", "InvalidResponseData: payload parsing error"}};
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        client->ClearGetStatusCache();
        AnswerOk("SocialGetStatus", row.reply);
        auto a = client->GetStatus();
        auto joined = client->GetStatus();
        EXPECT_EQ(KindOf(Finish(a).Exception()), row.failure);
        EXPECT_EQ(KindOf(Finish(joined).Exception()), row.failure);
        EXPECT_FALSE(cache->HasEntry("SocialGetStatus"));
        AnswerOk("SocialGetStatus", EveryMember);
        int before = CallsOf("SocialGetStatus");
        auto fresh = Finish(client->GetStatus());
        EXPECT_FALSE(fresh.IsFaulted()) << KindOf(fresh.Exception());
        EXPECT_EQ(CallsOf("SocialGetStatus"), before + 1);
    }
}

TEST_F(SocialClientTest, AChangeWhileAStatusIsInFlightKeepsTheLateReplyOutOfTheCache) {
    LogIn();
    AnswerOk("SocialGetStatus", EveryMember);
    AnswerOk("SocialAcceptFriendRequest", EveryMember);
    title->SetReplyDelay(1.0);
    auto accept = client->AcceptFriendRequest("ABCD2345", 1);
    Frames(30);
    auto generationAtFetch = client->StatusGeneration();
    auto status = client->GetStatus();
    (void)Finish(accept);
    ASSERT_TRUE(accept.IsCompletedSuccessfully()) << KindOf(accept.Exception());
    EXPECT_FALSE(status.IsCompleted()) << "the status must still be in flight when the accept lands";
    (void)Finish(status);
    ASSERT_TRUE(status.IsCompletedSuccessfully()) << KindOf(status.Exception());
    EXPECT_NE(client->StatusGeneration(), generationAtFetch) << "the caller can tell the reply is older";
    EXPECT_FALSE(cache->HasEntry("SocialGetStatus"));
    (void)Finish(client->GetStatus());
    EXPECT_EQ(CallsOf("SocialGetStatus"), 2);
}

TEST_F(SocialClientTest, LogsInOnlyWhenNeededAndNeverSpins) {
    AnswerOk("SocialGetStatus", EveryMember);
    // No account: the login fails and no function is called.
    auto noAccount = Finish(client->GetStatus());
    EXPECT_EQ(KindOf(noAccount.Exception()), "Base: /Client/LoginWithCustomID: User not found");
    EXPECT_EQ(CallsOf("SocialGetStatus"), 0);

    // Logins that leave the client logged out: two, then the account failure.
    title->CreateAccount(Testing::TestCustomId);
    title->ClearCalls();
    title->DropNextLogins(100);
    auto stuck = Finish(client->GetStatus());
    try {
        stuck.GetResult();
        ADD_FAILURE() << "expected the account failure";
    } catch (const AccountManager::Error::Base& e) {
        EXPECT_EQ(e.ErrorCode, 1);
    }
    EXPECT_EQ(title->CallCount("LoginWithCustomID"), 2);
    EXPECT_EQ(CallsOf("SocialGetStatus"), 0);

    // Logged in: no login call.
    title->DropNextLogins(0);
    LogIn();
    auto ok = Finish(client->GetStatus());
    EXPECT_FALSE(ok.IsFaulted()) << KindOf(ok.Exception());
    EXPECT_EQ(title->CallCount("LoginWithCustomID"), 0);
    EXPECT_EQ(CallsOf("SocialGetStatus"), 1);
}

} // namespace
} // namespace Orvane::Tessary::Network::Social
