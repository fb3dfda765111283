// The moments client: its replies into results (the moment, the first-time flag, the progress from the
// count), its failures, the payload as it goes out, and the development fake.
#include "game/Config/ConfigRoot.h"
#include "game/Config/IContainer.h"
#include "game/Network/Moments/MockManager.h"
#include "game/Network/Moments/MomentsTestSupport.h"
#include "game/Network/Moments/PlayFabAzureManager.h"
#include "game/Network/Social/ClientTestSupport.h"

#include <gtest/gtest.h>

namespace Orvane::Tessary::Network::Moments {
namespace {

using Network::Testing::KindOf;
namespace Game = Woodlands::Moments;

struct MomentsClientTest : Network::Testing::ClientFixture {
    Testing::MomentConversion conversion;
    std::shared_ptr<Testing::UnreadyConfig> config = std::make_shared<Testing::UnreadyConfig>();
    std::shared_ptr<PlayFabAzureManager> client =
        std::make_shared<PlayFabAzureManager>(BackendClient(), Manager(), config, conversion.converter);
};

TEST_F(MomentsClientTest, APlayerMomentReplyGivesTheMomentAndTheProgressOfItsCount) {
    LogIn();
    AnswerOk("MomentsSubmitPathword",
             R"({"ErrorCode":-1,"IsFirstTimeSubmission":true,
                 "Moment":{"type":1,"pathword":"Sunrise","image_id":7,"body_text":"Morning light","author":"Mira"},
                 "ZuzidOzavirodor":{"DidContributeToGlobalCount":true,"GlobalCount":150000}})");
    auto task = Finish(client->SubmitPathword("Sunrise", true));
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << KindOf(task.Exception());
    const auto& result = task.GetResult();
    auto* moment = dynamic_cast<Game::PlayerMoment*>(result.Moment.get());
    ASSERT_NE(moment, nullptr);
    EXPECT_EQ(moment->Pathword(), "Sunrise");
    EXPECT_EQ(moment->ImageId(), 7);
    EXPECT_EQ(moment->BodyText(), "Morning light");
    EXPECT_EQ(moment->Author(), "Mira");
    EXPECT_TRUE(result.IsFirstTimeSubmission);
    EXPECT_TRUE(result.ZuzidOzavirodor.DidContributeToGlobalCount);
    EXPECT_EQ(result.ZuzidOzavirodor.NewProgress.GlobalCount(), 150000);
    EXPECT_EQ(result.ZuzidOzavirodor.NewProgress.CurrentUnlockedMilestoneIndex(), 1)
        << "the defaults' milestones";
    EXPECT_FLOAT_EQ(result.ZuzidOzavirodor.NewProgress.ProgressToNextMilestone(), 0.5f);
}

TEST_F(MomentsClientTest, TheProgressUsesTheConfigurationAsItStandsWhenTheReplyArrives) {
    LogIn();
    AnswerOk("MomentsSubmitPathword",
             R"({"ErrorCode":-1,"Moment":{"type":1,"pathword":"Sunrise"},
                 "ZuzidOzavirodor":{"DidContributeToGlobalCount":false,"GlobalCount":30}})");
    auto task = client->SubmitPathword("Sunrise", true);
    config->root.Woodlands.ExplorationMilestones = {10, 20, 40};
    task = Finish(std::move(task));
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << KindOf(task.Exception());
    EXPECT_EQ(task.GetResult().ZuzidOzavirodor.NewProgress.CurrentUnlockedMilestoneIndex(), 2);
    EXPECT_FALSE(task.GetResult().IsFirstTimeSubmission);
}

TEST_F(MomentsClientTest, ThePayloadCarriesThePathwordAsTypedAndTheParticipantFlag) {
    LogIn();
    AnswerOk("MomentsSubmitPathword", R"({"ErrorCode":404})");
    (void)Finish(client->SubmitPathword(" Hello ", false));
    EXPECT_EQ(ParameterOf("MomentsSubmitPathword"),
              R"({"Pathword":" Hello ","IsZuzidOzavirodorParticipant":false})");
    EXPECT_EQ(LastBodyOf("MomentsSubmitPathword")["GeneratePlayStreamEvent"], true);
}

struct FailedReplyCase {
    const char* name;
    const char* reply;
    const char* failure; // KindOf the failure
};

class MomentsClientFailures : public MomentsClientTest,
                              public ::testing::WithParamInterface<FailedReplyCase> {};

TEST_P(MomentsClientFailures, NeverGiveAResult) {
    LogIn();
    AnswerOk("MomentsSubmitPathword", GetParam().reply);
    auto task = Finish(client->SubmitPathword("Sunrise", true));
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_EQ(KindOf(task.Exception()), GetParam().failure);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MomentsClientFailures,
    ::testing::Values(
        FailedReplyCase{"UnknownPathword", R"({"ErrorCode":404})", "PathwordNotFoundException"},
        FailedReplyCase{"OtherCode", R"({"ErrorCode":2})", "runtime_error: Unknown errorCode '2'"},
        FailedReplyCase{"NoExpeditionPart", R"({"ErrorCode":-1,"Moment":{"type":1,"pathword":"Sunrise"}})",
                        "InvalidResponseData: the reply holds no expedition part"},
        FailedReplyCase{"UnknownMomentType",
                        R"({"ErrorCode":-1,"Moment":{"type":3,"pathword":"Sunrise"},
                            "ZuzidOzavirodor":{"DidContributeToGlobalCount":true,"GlobalCount":1}})",
                        "InvalidResponseData: the reply holds no moment the game knows"},
        FailedReplyCase{"NoMoment", R"({"ErrorCode":-1,"ZuzidOzavirodor":{"GlobalCount":1}})",
                        "InvalidResponseData: the reply holds no moment the game knows"},
        FailedReplyCase{"CountOutOfRange",
                        R"({"ErrorCode":-1,"Moment":{"type":1},"ZuzidOzavirodor":{"GlobalCount":1e12}})",
                        "InvalidResponseData: payload parsing error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MomentsNotFound, IsNoNetworkFailureAndCarriesNoMessage) {
    Error::PathwordNotFoundException e;
    EXPECT_EQ(dynamic_cast<const Network::Error::Base*>(static_cast<const std::exception*>(&e)), nullptr);
    EXPECT_STREQ(e.what(), "");
}

#if TESSARY_DEV_TOOLS
struct MockCase {
    const char* name;
    int32_t momentType;
    int32_t grantedItemId;
    bool special;
    size_t rewards; // for a special guest; SIZE_MAX: none at all
};

class MomentsFake : public MomentsClientTest, public ::testing::WithParamInterface<MockCase> {};

TEST_P(MomentsFake, AnswersItsSettingsMomentAfterAShortWait) {
    const auto& row = GetParam();
    ZuzidOzavirodor::MockSettings settings;
    settings.momentType = row.momentType;
    settings.momentGrantedItemId = row.grantedItemId;
    settings.newGlobalCount = 200000;
    MockManager fake(config, conversion.converter, settings);
    auto task = fake.SubmitPathword("ignored", false);
    EXPECT_FALSE(task.IsCompleted()) << "it waits at least 100 ms";
    task = Finish(std::move(task));
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << KindOf(task.Exception());
    const auto& result = task.GetResult();
    EXPECT_EQ(result.Moment->Pathword(), settings.momentPathword);
    EXPECT_EQ(result.ZuzidOzavirodor.NewProgress.CurrentUnlockedMilestoneIndex(), 2);
    EXPECT_TRUE(result.ZuzidOzavirodor.DidContributeToGlobalCount);
    auto* guest = dynamic_cast<Game::SpecialGuestMoment*>(result.Moment.get());
    ASSERT_EQ(guest != nullptr, row.special);
    if (!guest)
        return;
    EXPECT_EQ(guest->SpecialGuestUrl, settings.momentSpecialGuestUrl);
    if (row.rewards == SIZE_MAX) {
        EXPECT_FALSE(guest->Rewards.has_value()) << "absent rewards stay absent";
        return;
    }
    ASSERT_TRUE(guest->Rewards.has_value());
    ASSERT_EQ(guest->Rewards->size(), row.rewards);
    auto* held = dynamic_cast<Testing::HeldReward*>(guest->Rewards->front().get());
    ASSERT_NE(held, nullptr);
    auto* items = dynamic_cast<Model::Shared::Rewards::ItemsReward*>(held->Record.get());
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->ItemIds, std::vector<int32_t>{row.grantedItemId});
}

INSTANTIATE_TEST_SUITE_P(Table, MomentsFake,
                         ::testing::Values(MockCase{"GuestWithoutRewards", 2, -1, true, SIZE_MAX},
                                           MockCase{"GuestWithAnItem", 2, 241, true, 1},
                                           MockCase{"PlayerMoment", 1, 241, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MomentsClientTest, TheFakeFailsAsItsSettingsSay) {
    ZuzidOzavirodor::MockSettings settings;
    settings.apisShouldFail = true;
    settings.submittedPathwordIsInvalid = true;
    auto failing = Finish(MockManager(config, conversion.converter, settings).SubmitPathword("x", true));
    EXPECT_EQ(KindOf(failing.Exception()), std::string("runtime_error: ") + ZuzidOzavirodor::MockFailure)
        << "failing every call comes first";
    settings.apisShouldFail = false;
    auto unknown = Finish(MockManager(config, conversion.converter, settings).SubmitPathword("x", true));
    EXPECT_EQ(KindOf(unknown.Exception()), "PathwordNotFoundException");
}
#endif

} // namespace
} // namespace Orvane::Tessary::Network::Moments
