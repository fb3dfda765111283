#include "game/Network/BlossomBoosts/PlayFabAzureManager.h"
#include "game/Network/Social/ClientTestSupport.h"

namespace Orvane::Tessary::Network::BlossomBoosts {
namespace {

using Model::Shared::BlossomBoosts::ReceivedBlossomBoost;
using Platform::Backend::Json;
using Testing::KindOf;

struct BlossomBoostClientTest : Testing::ClientFixture {
    std::shared_ptr<Social::PlayFabAzureManager> social =
        std::make_shared<Social::PlayFabAzureManager>(BackendClient(), Manager(), serializer, cache);
    std::shared_ptr<PlayFabAzureManager> client = std::make_shared<PlayFabAzureManager>(social);
};

TEST_F(BlossomBoostClientTest, AWateringSendsItsPayloadAndLeavesTheFriendsStatus) {
    LogIn();
    AnswerOk("SocialGetStatus", R"({"ErrorCode":-1,"ClientPlayerStatus":{}})");
    (void)Finish(social->GetStatus());
    AnswerOk("BlossomBoostsApplyBlossomBoost", R"({"ErrorCode":-1})");

    auto plain = Finish(client->ApplyBlossomBoost("ABCD2345", "rain_morning", std::nullopt));
    ASSERT_TRUE(plain.IsCompletedSuccessfully()) << KindOf(plain.Exception());
    EXPECT_EQ(ParameterOf("BlossomBoostsApplyBlossomBoost"),
              R"({"RecipientFriendCode":"ABCD2345","GardenEffectId":"rain_morning"})");
    EXPECT_EQ(LastBodyOf("BlossomBoostsApplyBlossomBoost")["GeneratePlayStreamEvent"], true);

    auto sticker = Finish(client->ApplyBlossomBoost("ABCD2345", "rain_morning", 7));
    ASSERT_TRUE(sticker.IsCompletedSuccessfully()) << KindOf(sticker.Exception());
    EXPECT_EQ(ParameterOf("BlossomBoostsApplyBlossomBoost"),
              R"({"RecipientFriendCode":"ABCD2345","GardenEffectId":"rain_morning","StickerId":7})");

    AnswerOk("BlossomBoostsGetAndResetReceivedBlossomBoosts",
             R"({"ErrorCode":-1,"ReceivedBlossomBoosts":[]})");
    (void)Finish(client->GetAndResetReceivedBlossomBoosts());
    EXPECT_EQ(ParameterOf("BlossomBoostsGetAndResetReceivedBlossomBoosts"), "none");

    EXPECT_TRUE(cache->HasEntry("SocialGetStatus"));
    EXPECT_EQ(social->StatusGeneration(), 0u);
    EXPECT_FALSE(cache->HasEntry("BlossomBoostsApplyBlossomBoost"));
}

TEST_F(BlossomBoostClientTest, CollectingAnswersTheListOrNone) {
    LogIn();
    AnswerOk("BlossomBoostsGetAndResetReceivedBlossomBoosts", R"({"ErrorCode":-1,"ReceivedBlossomBoosts":[
        {"SenderFriendCode":"F1","GardenEffectId":"rain"},{"SenderFriendCode":"F2","GardenEffectId":"sun","StickerId":5}]})");
    auto boosts = Finish(client->GetAndResetReceivedBlossomBoosts());
    ASSERT_TRUE(boosts.IsCompletedSuccessfully()) << KindOf(boosts.Exception());
    EXPECT_EQ(boosts.GetResult(),
              (std::vector<ReceivedBlossomBoost>{{"F1", "rain", std::nullopt}, {"F2", "sun", 5}}));

    AnswerOk("BlossomBoostsGetAndResetReceivedBlossomBoosts", R"({"ErrorCode":-1})");
    auto none = Finish(client->GetAndResetReceivedBlossomBoosts());
    ASSERT_TRUE(none.IsCompletedSuccessfully()) << KindOf(none.Exception());
    EXPECT_FALSE(none.GetResult().has_value()) << "an absent list stays none, not empty";
}

TEST_F(BlossomBoostClientTest, FailuresAreTheFriendsOnes) {
    struct Row {
        const char* name;
        bool collect; // else a watering
        const char* reply;
        const char* failure;
    } rows[] = {
        {"not friends", false, R"({"ErrorCode":16})", "NotFriends"},
        {"invalid user", true, R"({"ErrorCode":1})", "InvalidUser"},
        {"cannot befriend on a watering", false, R"({"ErrorCode":8})", "bad_cast"},
        {"corrupted on a watering", false, R"({"ErrorCode":11})", "bad_cast"},
        {"corrupted on collecting", true, R"({"ErrorCode":11,"ReceivedBlossomBoosts":[]})", "bad_cast"},
        {"absent code", true, R"({"ReceivedBlossomBoosts":[]})", "runtime_error: Unknown errorCode '0'"},
        {"undefined code", false, R"({"ErrorCode":17})", "runtime_error: Unknown errorCode '17'"},
        {"array", false, "[]", "InvalidResponseData: payload parsing error"},
        {"sticker out of range", true,
         R"({"ErrorCode":-1,"ReceivedBlossomBoosts":[{"SenderFriendCode":"F","StickerId":3000000000}]})",
         "InvalidResponseData: payload parsing error"},
    };
    LogIn();
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        const char* function =
            row.collect ? "BlossomBoostsGetAndResetReceivedBlossomBoosts" : "BlossomBoostsApplyBlossomBoost";
        AnswerOk(function, row.reply);
        auto task = row.collect ? Finish([&]() -> Platform::Async::Task<void> {
            co_await client->GetAndResetReceivedBlossomBoosts();
        }())
                                : Finish(client->ApplyBlossomBoost("F", "rain", std::nullopt));
        EXPECT_EQ(KindOf(task.Exception()), row.failure);
    }
    Answer("BlossomBoostsApplyBlossomBoost", Platform::Backend::LocalTitle::FunctionReply::Failed("boom"));
    EXPECT_EQ(KindOf(Finish(client->ApplyBlossomBoost("F", "rain", 1)).Exception()),
              "ServerError: CloudScriptFunctionError");
}

} // namespace
} // namespace Orvane::Tessary::Network::BlossomBoosts
