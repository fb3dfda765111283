// The composed game's woodlands: a seeded pathword redeemed through the program's own offline title,
// the redemption kept in "LocalTitle.json" across a restart, the pathwords kept from every client
// read, and the woodlands save object among what a backup carries.
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Network/Moments/IManager.h"
#include "game/RewardService/Types/Rewards.h"
#include "game/SaveSystem/Default/PlayFabSyncer.h"
#include "game/Woodlands/Moments/SpecialGuestMoment.h"

namespace Orvane::Tessary::Bootstrap::Testing {
namespace {

class WoodlandsComposition : public StartUpFolder {
protected:
    // The title's configuration opens the expedition for any clock.
    void OpenTheExpedition() {
        Platform::Backend::LocalTitle::Options options;
        options.FilePath = folder_ / Platform::Backend::LocalTitle::DefaultFileName;
        Platform::Backend::LocalTitle title(options);
        title.SetTitleData("gameConfig", R"({"woodlands":{"expedition_start":"2020-01-01T00:00:00Z",
                                                           "expedition_end":"9999-01-01T00:00:00Z"}})");
        title.Save();
    }

    std::optional<Network::Moments::PathwordSubmissionResult> Redeem(const std::string& pathword) {
        auto task = Service<Network::Moments::IManager>()->SubmitPathword(pathword, true);
        EXPECT_TRUE(Drive([&] { return task.IsCompleted(); }, 600));
        if (!task.IsCompletedSuccessfully()) {
            ADD_FAILURE() << Platform::Async::DescribeException(task.Exception());
            return std::nullopt;
        }
        return task.GetResult();
    }

    // Every text the title data and the player's data give a client.
    std::string WhatClientsRead() {
        std::string seen;
        bool title = false, mine = false, readOnly = false;
        auto& client = Title();
        auto failed = [](const Platform::Backend::Error&) { ADD_FAILURE() << "a data read failed"; };
        client.GetTitleData(
            {},
            [&](const Platform::Backend::GetTitleDataResult& r) {
                for (const auto& [key, value] : r.Data)
                    seen += key + "=" + value + "\n";
                title = true;
            },
            failed);
        auto collect = [&](bool& done) {
            return [&](const Platform::Backend::GetUserDataResult& r) {
                for (const auto& [key, record] : r.Data)
                    seen += key + "=" + record.Value + "\n";
                done = true;
            };
        };
        client.GetUserData({}, collect(mine), failed);
        client.GetUserReadOnlyData({}, collect(readOnly), failed);
        EXPECT_TRUE(Drive([&] { return title && mine && readOnly; }, 600));
        return seen;
    }
};

TEST_F(WoodlandsComposition, ARedemptionThroughTheProgramsTitleIsKeptAcrossARestart) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    WriteTitleAccount({});
    OpenTheExpedition();
    Begin();
    auto first = Redeem("Lantern");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->IsFirstTimeSubmission);
    EXPECT_TRUE(first->ZuzidOzavirodor.DidContributeToGlobalCount);
    EXPECT_EQ(first->ZuzidOzavirodor.NewProgress.GlobalCount(), 25001);
    auto* guest = dynamic_cast<Woodlands::Moments::SpecialGuestMoment*>(first->Moment.get());
    ASSERT_NE(guest, nullptr);
    ASSERT_TRUE(guest->Rewards.has_value());
    ASSERT_EQ(guest->Rewards->size(), 2u);
    EXPECT_NE(dynamic_cast<RewardService::Types::ItemsReward*>(guest->Rewards->front().get()), nullptr)
        << "the reward service's own rewards";

    Quit();
    Begin();
    auto again = Redeem("lantern");
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->IsFirstTimeSubmission) << "read back from LocalTitle.json";
    EXPECT_EQ(again->ZuzidOzavirodor.NewProgress.GlobalCount(), 25001);

    const auto seen = WhatClientsRead();
    EXPECT_NE(seen.find("gameConfig"), std::string::npos) << "the reads answered";
    for (const char* pathword : {"Lantern", "Sunrise", "Campfire"})
        EXPECT_EQ(seen.find(pathword), std::string::npos) << pathword << " in\n" << seen;
}

TEST_F(WoodlandsComposition, TheWoodlandsSaveObjectIsAmongWhatABackupCarries) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    std::vector<std::string> keys;
    for (const auto& [key, text] : Service<SaveSystem::Default::PlayFabSyncer>()->BuildUploadList())
        keys.push_back(key);
    EXPECT_NE(std::find_if(keys.begin(), keys.end(),
                           [](const std::string& key) { return key.rfind("Woodlands", 0) == 0; }),
              keys.end())
        << ::testing::PrintToString(keys);
}

} // namespace
} // namespace Orvane::Tessary::Bootstrap::Testing
