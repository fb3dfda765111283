#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Item/ItemTestSupport.h"
#include "game/Network/LocalFunctions/GiftScripts.h"
#include "game/Network/LocalFunctions/LocalFunctions.h"
#include "game/PotGifts/LoadSendGiftPanel.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Orvane::Tessary::Bootstrap::Testing::TestCustomId;
using Orvane::Tessary::Item::Testing::StoredCopies;

constexpr int GiftFeaturedPot = 20142; // the seed's featured pot

class PotGiftPlay : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {
protected:
    std::string PlayerId() {
        auto id = Title().PlayFabIdFor(TestCustomId);
        return id.value_or("");
    }
};

TEST_F(PotGiftPlay, ABoughtFeaturedPotSendsTheLetterAndTagsTheGiver) {
    WriteGameState(
        {.tutorialFinished = true, .privacyAccepted = true, .dogTreatUnlocked = true, .dogTreatAmount = 400});
    Begin();
    ASSERT_TRUE(AcceptEverything());
    auto run = RunShippedScript("gift-send.play");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    for (int i = 0; i < 30; ++i)
        Frame();
    for (const char* picture : {"gift-send.png", "gift-send-warning.png", "gift-send-done.png"})
        EXPECT_TRUE(std::filesystem::exists(PlayFolder() / picture)) << picture;
    const std::string id = PlayerId();
    ASSERT_FALSE(id.empty());
    auto message = Title().UserDataValue(id, "GiftMessageText");
    ASSERT_TRUE(message);
    const auto& defaults = LoadSendGiftTopInputPanel::DefaultSendTexts;
    EXPECT_NE(std::find(defaults.begin(), defaults.end(), *message), defaults.end()) << *message;
    EXPECT_EQ(Title().UserDataValue(id, "GiftFromText"), "A Kind Stranger");
    EXPECT_EQ(Orvane::Tessary::Network::LocalFunctions::PlayerTags(Title(), id),
              (std::vector<std::string>{"GiftPlayer"}));
}

TEST_F(PotGiftPlay, AGiftFromAStrangerIsKnockedReadAndGrantedOnce) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    WriteTitleAccount({});
    {
        // Another player's letter, delivered by the title as the backend would.
        Platform::Backend::LocalTitle::Options options;
        options.FilePath = folder_ / Platform::Backend::LocalTitle::DefaultFileName;
        Platform::Backend::LocalTitle title(options);
        ASSERT_TRUE(Orvane::Tessary::Network::LocalFunctions::Install(
            title, std::filesystem::path(TESSARY_ASSETS_DIR) / "backend" / "TitleSeed.json"));
        const auto sender = title.CreateAccount("a-stranger-far-away");
        title.SetUserData(sender, "GiftMessageText", "<b>hi</b> from afar");
        title.SetUserData(sender, "GiftFromText", "A Kind Stranger");
        auto receiver = title.PlayFabIdFor(TestCustomId);
        ASSERT_TRUE(receiver);
        ASSERT_TRUE(Orvane::Tessary::Network::LocalFunctions::DeliverGift(title, sender, *receiver));
        title.Save();
    }
    UseFolder();
    const int32_t before = StoredCopies(GiftFeaturedPot);
    Begin();
    ASSERT_TRUE(AcceptEverything());
    auto run = RunShippedScript("gift-receive.play");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_TRUE(std::filesystem::exists(PlayFolder() / "gift-receive-letter.png"));
    auto dump = Platform::Files::ReadAllText(PlayFolder() / "gift-receive-letter.txt");
    ASSERT_TRUE(dump);
    EXPECT_NE(dump->find("<b>hi</b> from afar"), std::string::npos) << "the sender's words show as written";
    const std::string id = PlayerId();
    EXPECT_TRUE(Title().Inventory(id).empty()) << "the gift's instance was consumed";
    EXPECT_FALSE(Title().UserDataValue(id, "ReceiverMessageText"));
    EXPECT_FALSE(Title().UserDataValue(id, "ReceiverFromText"));
    Quit();
    UseFolder();
    EXPECT_EQ(StoredCopies(GiftFeaturedPot), before + 1) << "the pot is granted once";
}

} // namespace
