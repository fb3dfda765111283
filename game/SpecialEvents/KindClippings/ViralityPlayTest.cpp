// The referral event through the started game: the room's alert leads into "ViralityFeature", whose
// countdown reads the title's end date; three referrals of the player's code open three personal
// rewards, the share button shares the code, and a friend's code counts as a fourth referral.
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/SaveSystem/Classic/EventSaveData.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/PlantCardUnlockSave.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "platform/Analytics/VendorClients.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Core/Clock.h"
#include "platform/Device/DeviceServices.h"
#include "platform/Device/ShareSheet.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Files/Files.h"
#include "platform/Render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using Orvane::Tessary::Bootstrap::Testing::GameStateValues;
using Orvane::Tessary::Bootstrap::Testing::StartUpFolder;
using Orvane::Tessary::Bootstrap::Testing::TestCustomId;

// Plays the event in the whole game against a local title file. Prepare writes the save and the
// title before the game starts; the test then runs the shipped script and checks what it left
// behind in the save, the share sheet and the analytics recording.
class ViralityPlay : public StartUpFolder {
protected:
    static constexpr const char* OwnCode = "OWNCODE3";
    static constexpr const char* FriendCode = "FRIEND22";

    // A player past the tutorial whose Monstera card's first stage is claimed; the title holds the
    // event's end date three days and 30 s ahead, three redemptions of the player's referral code and
    // a friend's code.
    void Prepare() {
        // The basic save is written first and then loaded, so that the edits below extend a
        // complete state instead of replacing it.
        WriteGameState(GameStateValues{.tutorialFinished = true, .privacyAccepted = true});
        GameStateNew state = SaveAndLoadData::LoadGameState();
        state.TotalNumberOfSessions = 1;
        state.AnnouncementDisplayed = "Version1Announcement";
        PlantCardUnlockSave monstera;
        monstera.PlantID = 0;
        // Stage 0 must already be claimed, because the first personal rung answers with an error
        // popup until the Monstera's first stage is.
        monstera.UnlockedStageIDs = {0};
        state.PlantUnlockdAndClaimIDs = std::vector<PlantCardUnlockSave>{monstera};
        state.Save();

        Platform::Backend::LocalTitle::Options options;
        // The title lies in the test's own folder under the default file name, where the started
        // game is to find it.
        options.FilePath = folder_ / Platform::Backend::LocalTitle::DefaultFileName;
        Platform::Backend::LocalTitle title(options);
        const std::string player = title.CreateAccount(TestCustomId);
        const std::string friendId = title.CreateAccount("virality-friend-device");
        // The extra 30 seconds allow for start-up time: if the countdown is read 20 seconds later,
        // three days and 10 seconds remain, so it still shows three full days.
        const auto end = Platform::Core::SystemClock().UtcNow().AddDays(3).AddSeconds(30);
        title.SetTitleData("KindClippingsEvent", "{\"EndDate\": \"" + end.ToIsoString() + "\"}");
        Platform::Backend::Json vouchers = Platform::Backend::Json::array();
        // Three different redeemers make three referrals, enough for three personal rewards. The
        // friend's code below belongs to another account and starts with no redemptions, so the
        // player can redeem it.
        vouchers.push_back({{"Code", OwnCode},
                            {"Type", "ReferralCode"},
                            {"Owner", player},
                            {"NewUsersOnly", false},
                            {"Redemptions", {"referred-a", "referred-b", "referred-c"}}});
        vouchers.push_back({{"Code", FriendCode},
                            {"Type", "ReferralCode"},
                            {"Owner", friendId},
                            {"NewUsersOnly", false},
                            {"Redemptions", Platform::Backend::Json::array()}});
        title.SetTitleInternalData("Vouchers", vouchers);
        // The changes have to be in the file before Begin starts the game, so Prepare must be
        // called first.
        title.Save();
    }
    // The room's alert badge: on and opaque.
    bool AlertShown() {
        // Searches the children of each root object for the sign and then for its badge. With no
        // active scene the list is empty, and a missing object or sprite also gives false. A badge
        // still fading in, for example at alpha 0.5, does not count as shown.
        auto* scene = app_->Scenes().ActiveScene();
        for (auto* root : scene ? scene->RootObjects() : std::vector<Platform::Engine::GameObject*>{})
            if (auto* entry = root->GetTransform().Find("KindClippingsEventEntry"))
                if (auto* alert = entry->Find("KindClippingsEventAlert"))
                    if (auto* sprite =
                            alert->GetGameObject().GetComponent<Platform::Render::SpriteRenderer>())
                        return sprite->IsEnabled() && sprite->Color().a > 0.99f;
        return false;
    }
};

TEST_F(ViralityPlay, TheRoomsAlertLeadsToTheEventWhoseRewardsShareAndRedemptionWork) {
    Prepare();
    Begin();
    ASSERT_TRUE(Drive([&] { return Settled(); }));
    ASSERT_EQ(State().detail, "RoomScene");
    // The cast makes sure that the game runs with the recording share sheet; the checks at the end
    // read its requests.
    auto shareSheet = std::dynamic_pointer_cast<Platform::Device::RecordingShareSheet>(
        Platform::Device::DeviceServices::Of(*app_).shareSheet);
    ASSERT_TRUE(shareSheet);
    shareSheet->SetPrinting(false);
    // The client is a shared instance, so earlier events are dropped here to keep them out of the
    // exact count at the end.
    Platform::Analytics::AmplitudeClient::DefaultInstance().ClearRecording();
    // The room's event alert has faded in: three referrals wait for their rewards.
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_TRUE(AlertShown());

    const ScriptRun run = RunShippedScript("virality.play");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;

    // Checks only that the pictures were written, not what they show.
    for (const char* picture : {"virality-room.png", "virality.png", "virality-redeemed.png"})
        EXPECT_TRUE(std::filesystem::exists(PlayFolder() / picture)) << picture;
    EXPECT_EQ(EventSaveData::Load().kindClippingsUnlocks, (std::vector<int32_t>{3, 0, 1}));
    const GameStateNew stored = SaveAndLoadData::LoadGameState();
    ASSERT_TRUE(stored.PlantUnlockdAndClaimIDs);
    // Counts the entries instead of looking for one, so that a card stored twice fails as well.
    EXPECT_EQ(std::count_if(stored.PlantUnlockdAndClaimIDs->begin(), stored.PlantUnlockdAndClaimIDs->end(),
                            [](const auto& r) { return r.PlantID == 6; }),
              1)
        << "the HoyaKerrii card unlocked once";
    // Must be an ASSERT: the next check calls back(), which is undefined on an empty list.
    ASSERT_FALSE(shareSheet->Requests().empty());
    EXPECT_NE(shareSheet->Requests().back().text.find(OwnCode), std::string::npos)
        << shareSheet->Requests().back().text;
    const auto events = Platform::Analytics::AmplitudeClient::DefaultInstance().Events();
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const auto& e) { return e.name == "KindClippings_RewardClaimed"; }),
              3);
}

} // namespace
