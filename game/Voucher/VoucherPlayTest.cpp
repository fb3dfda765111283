#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Item/ItemTestSupport.h"
#include "game/Settings/SettingsScene.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>

namespace {

using Orvane::Tessary::Item::Testing::StoredCopies;

class VoucherPlay : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {};

// The seed's spring bundle typed into the settings screen's field: the received-items dialog lists its
// items and "Inventory.dat" holds them; the same code on a reopened screen is refused, granting nothing.
TEST_F(VoucherPlay, ASeedCodeRedeemedOnTheSettingsScreenGrantsItsItemsOnce) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    UseFolder();
    const int32_t before20001 = StoredCopies(20001);
    const int32_t before20003 = StoredCopies(20003);

    Begin();
    ASSERT_TRUE(AcceptEverything());
    auto run = RunShippedScript("voucher.play");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    Frame();
    for (const char* picture : {"voucher.png", "voucher-again.png"})
        EXPECT_TRUE(std::filesystem::exists(PlayFolder() / picture)) << picture;
    auto dump = Platform::Files::ReadAllText(PlayFolder() / "voucher.txt");
    ASSERT_TRUE(dump);
    EXPECT_NE(dump->find("You received"), std::string::npos) << *dump;
    Quit();

    UseFolder();
    EXPECT_EQ(StoredCopies(20001), before20001 + 1);
    EXPECT_EQ(StoredCopies(20003), before20003 + 2) << "granted once, though typed twice";
}

} // namespace
