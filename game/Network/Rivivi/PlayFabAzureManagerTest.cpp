#include "game/Network/Rivivi/PlayFabAzureManager.h"
#include "game/Network/Social/ClientTestSupport.h"
#include "platform/Core/TestTimeZone.h"

#include <functional>

namespace Orvane::Tessary::Network::Rivivi {
namespace {

using Model::Rivivi::Shared::Message;
using Model::Rivivi::Shared::MessageCategory;
using Platform::Backend::Json;
using Platform::Backend::LocalTitle;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
using Testing::KindOf;

constexpr const char* StatusReply = R"({"ErrorCode":-1,"ClientPlayerStatus":{"can_send_messages_now":true,
    "rivivi_configuration":{"enabled":true,"daily_send_limit":3,"daily_receive_limit":2,"character_limit":280}}})";

struct LettersClientTest : Testing::ClientFixture {
    Platform::Core::Testing::ScopedTimeZone zone{Platform::Core::Testing::Berlin};
    std::shared_ptr<PlayFabAzureManager> client =
        std::make_shared<PlayFabAzureManager>(BackendClient(), Manager(), serializer);
    DateTime now{2024, 6, 3, 9, 30, 0, 0, DateTimeKind::Local};

    static Message Letter() {
        Message m;
        m.Id = Platform::Core::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
        m.PaperId = 2;
        m.EnvelopeId = 3;
        m.SealId = 4;
        m.Category = MessageCategory::Encouragement;
        m.Text = "You've got this <3 \"really\"";
        return m;
    }
    // Each operation, as a task that fails as the operation does.
    std::function<Platform::Async::Task<void>()> Operation(const std::string& function) {
        if (function == "RiviviGetStatus")
            return [this]() -> Platform::Async::Task<void> { co_await client->GetStatus(now); };
        if (function == "RiviviSendMessage")
            return [this]() -> Platform::Async::Task<void> { co_await client->SendMessage(Letter(), now); };
        return [this]() -> Platform::Async::Task<void> {
            std::vector<MessageCategory> categories{MessageCategory::Comfort};
            co_await client->GetMessage(std::move(categories), now);
        };
    }
};

TEST_F(LettersClientTest, PayloadsCarryTheLocalTimeWithItsOffsetAndTheCallersOrder) {
    LogIn();
    AnswerOk("RiviviGetStatus", StatusReply);
    AnswerOk("RiviviSendMessage", R"({"ErrorCode":-1,"sent":true})");
    AnswerOk("RiviviGetMessage", R"({"ErrorCode":-1})");

    (void)Finish(client->GetStatus(now));
    EXPECT_EQ(ParameterOf("RiviviGetStatus"), R"({"ClientLocalTime":"2024-06-03T09:30:00.0000000+02:00"})");
    EXPECT_EQ(LastBodyOf("RiviviGetStatus")["GeneratePlayStreamEvent"], true);

    (void)Finish(client->GetMessage({MessageCategory::Comfort, MessageCategory::Encouragement},
                                    DateTime(2024, 1, 3, 8, 0, 0, 0, DateTimeKind::Utc)));
    EXPECT_EQ(ParameterOf("RiviviGetMessage"),
              R"({"ClientLocalTime":"2024-01-03T09:00:00.0000000+01:00","MessageTypes":[1,4]})");

    auto sent = Finish(client->SendMessage(Letter(), now));
    ASSERT_FALSE(sent.IsFaulted()) << KindOf(sent.Exception());
    auto body = Json::parse(ParameterOf("RiviviSendMessage"));
    EXPECT_EQ(body["ClientLocalTime"], "2024-06-03T09:30:00.0000000+02:00");
    EXPECT_EQ(body["Message"].dump(), Model::Json::Write(Letter()).dump());
    EXPECT_EQ(body["Message"]["text"], "You've got this <3 \"really\"") << "the text travels unchanged";
    EXPECT_EQ(body["Message"]["category"], 4);
}

TEST_F(LettersClientTest, RepliesAnswerTheirMember) {
    LogIn();
    AnswerOk("RiviviGetStatus", StatusReply);
    auto status = Finish(client->GetStatus(now));
    ASSERT_TRUE(status.IsCompletedSuccessfully()) << KindOf(status.Exception());
    ASSERT_TRUE(status.GetResult() && status.GetResult()->RiviviConfiguration);
    EXPECT_TRUE(status.GetResult()->CanSendMessagesNow);
    EXPECT_EQ(status.GetResult()->RiviviConfiguration->CharacterLimit, 280);

    AnswerOk("RiviviGetStatus", R"({"ErrorCode":-1})");
    auto noStatus = Finish(client->GetStatus(now));
    ASSERT_TRUE(noStatus.IsCompletedSuccessfully()) << KindOf(noStatus.Exception());
    EXPECT_FALSE(noStatus.GetResult());

    Answer("RiviviGetMessage",
           LocalTitle::FunctionReply::Ok({{"ErrorCode", -1}, {"message", Model::Json::Write(Letter())}}));
    auto letter = Finish(client->GetMessage({MessageCategory::Comfort}, now));
    ASSERT_TRUE(letter.IsCompletedSuccessfully()) << KindOf(letter.Exception());
    EXPECT_EQ(letter.GetResult(), Letter());

    for (const char* none : {R"({"ErrorCode":-1,"message":null})", R"({"ErrorCode":-1})"}) {
        AnswerOk("RiviviGetMessage", none);
        auto empty = Finish(client->GetMessage({MessageCategory::Comfort}, now));
        ASSERT_TRUE(empty.IsCompletedSuccessfully()) << none << ": " << KindOf(empty.Exception());
        EXPECT_FALSE(empty.GetResult()) << none;
    }
}

TEST_F(LettersClientTest, ReplyCodesAndUnreadableRepliesBecomeOneFailure) {
    struct Row {
        const char* name;
        const char* function;
        const char* reply; // nullptr: the function returns nothing
        const char* failure;
    } rows[] = {
        {"closed", "RiviviGetStatus", R"({"ErrorCode":50})", "RiviviClosed"},
        {"too long", "RiviviSendMessage", R"({"ErrorCode":100})", "ExceededCharacterLimit"},
        {"sent too many", "RiviviSendMessage", R"({"ErrorCode":101,"sent":true})",
         "PlayerSentTooManyMessages"},
        {"received too many", "RiviviGetMessage", R"({"ErrorCode":102})", "PlayerReceivedTooManyMessages"},
        {"a friends code", "RiviviGetMessage", R"({"ErrorCode":1})", "runtime_error: Unknown errorCode '1'"},
        {"absent code", "RiviviGetStatus", R"({})", "runtime_error: Unknown errorCode '0'"},
        {"absent code on send", "RiviviSendMessage", R"({"sent":true})",
         "runtime_error: Unknown errorCode '0'"},
        {"undefined code", "RiviviGetMessage", R"({"ErrorCode":51})",
         "runtime_error: Unknown errorCode '51'"},
        {"not sent", "RiviviSendMessage", R"({"ErrorCode":-1,"sent":false})",
         "runtime_error: send failed for an unknown reason"},
        {"not sent, no member", "RiviviSendMessage", R"({"ErrorCode":-1})",
         "runtime_error: send failed for an unknown reason"},
        {"not sent, limit", "RiviviSendMessage", R"({"ErrorCode":101,"sent":false})",
         "PlayerSentTooManyMessages"},
        {"status array", "RiviviGetStatus", R"([{"ErrorCode":-1}])",
         "InvalidResponseData: payload parsing error"},
        {"status text", "RiviviGetStatus", R"("open")", "InvalidResponseData: payload parsing error"},
        {"status none", "RiviviGetStatus", nullptr, "InvalidResponseData: payload parsing error"},
        {"send none", "RiviviSendMessage", nullptr, "InvalidResponseData: payload parsing error"},
        {"fetch none", "RiviviGetMessage", nullptr, "InvalidResponseData: payload parsing error"},
        {"fetch array", "RiviviGetMessage", "[]", "InvalidResponseData: payload parsing error"},
        {"letter of the wrong shape", "RiviviGetMessage", R"({"ErrorCode":-1,"message":{"paper_id":"two"}})",
         "InvalidResponseData: payload parsing error"},
        {"limit out of range", "RiviviGetStatus",
         R"({"ErrorCode":-1,"ClientPlayerStatus":{"rivivi_configuration":{"character_limit":1e12}}})",
         "InvalidResponseData: payload parsing error"},
    };
    LogIn();
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        Answer(row.function, LocalTitle::FunctionReply::Ok(row.reply ? Json::parse(row.reply) : Json()));
        auto task = Finish(Operation(row.function)());
        EXPECT_EQ(KindOf(task.Exception()), row.failure);
    }
    // An error text of the function, whatever came with it.
    for (const char* function : {"RiviviGetStatus", "RiviviSendMessage", "RiviviGetMessage"}) {
        Answer(function,
               LocalTitle::FunctionReply{Json::parse(R"({"ErrorCode":-1,"sent":true})"), "boom", false});
        EXPECT_EQ(KindOf(Finish(Operation(function)()).Exception()), "ServerError: CloudScriptFunctionError")
            << function;
    }
    // A transport failure passes unchanged.
    title->FailNext("ExecuteFunction", Platform::Backend::MakeError(2, "offline"));
    EXPECT_EQ(KindOf(Finish(Operation("RiviviSendMessage")()).Exception()),
              "Connection: /Client/ExecuteFunction: offline");
}

TEST_F(LettersClientTest, LogsInOnlyWhenNeededAndNeverSpins) {
    AnswerOk("RiviviGetStatus", StatusReply);
    EXPECT_EQ(KindOf(Finish(client->GetStatus(now)).Exception()),
              "Base: /Client/LoginWithCustomID: User not found")
        << "no account: the login fails";
    EXPECT_EQ(CallsOf("RiviviGetStatus"), 0);

    title->CreateAccount(Testing::TestCustomId);
    title->ClearCalls();
    title->DropNextLogins(100);
    auto stuck = Finish(client->GetStatus(now));
    EXPECT_EQ(KindOf(stuck.Exception()), "Base: Not logged in to the backend after 2 login attempts");
    EXPECT_EQ(title->CallCount("LoginWithCustomID"), 2);
    EXPECT_EQ(CallsOf("RiviviGetStatus"), 0);

    title->DropNextLogins(0);
    LogIn();
    EXPECT_TRUE(Finish(client->GetStatus(now)).IsCompletedSuccessfully());
    EXPECT_EQ(title->CallCount("LoginWithCustomID"), 0);
    EXPECT_EQ(CallsOf("RiviviGetStatus"), 1);
}

} // namespace
} // namespace Orvane::Tessary::Network::Rivivi
