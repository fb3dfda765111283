// The inventory screen through the program: assets/play/inventory.play on a test-made folder.
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Item/Inventory.h"
#include "game/SaveSystem/Classic/ClassicCipher.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;
namespace Classic = Orvane::Tessary::SaveSystem::Classic;

class InventoryPlay : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {};

TEST_F(InventoryPlay, BothTabsListWhatIsOwnedWithItsDetails) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    // The state is loaded back from what was just written, changed and saved again, so the two
    // flags above are kept alongside the new values.
    GameStateNew state = SaveAndLoadData::LoadGameState();
    state.AnnouncementDisplayed = "Version1Announcement";
    state.OtherTutorialElementState.FirstPlantTutorialDisplayed = true;
    state.Save();
    // The inventory file is written in encrypted form. Item 1 has amount 2, the one case here
    // where a cell without a player name shows a number.
    Classic::ClassicCipher::EncryptTextToFile(
        folder_ / ::Inventory::FileName,
        R"([{"InventoryItemID":1,"Amount":2,"TypeOfItem":"DecorationItem"},)"
        R"({"InventoryItemID":10,"Amount":1,"TypeOfItem":"DecorationItem"},)"
        R"({"InventoryItemID":11,"Amount":1,"TypeOfItem":"DecorationItem"}])");
    const auto shipped = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "inventory.play";
    auto text = Platform::Files::ReadAllText(shipped);
    ASSERT_TRUE(text) << shipped;
    // The script runs from a copy in the test's play folder, which is also where its pictures are
    // looked for below.
    std::filesystem::create_directories(PlayFolder());
    Platform::Files::WriteAllText(PlayFolder() / "inventory.play", *text);
    // The expected number of steps comes from parsing the same text, so the script can grow
    // without a change here.
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();
    HeadlessOptions options;
    options.dataDir = folder_;
    options.play = PlayFolder() / "inventory.play";
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str() << out.str();
    // Checking the end of the output proves that the last step was reached, which the zero exit
    // code alone doesn't spell out.
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    for (const char* picture : {"inventory-decorations.png", "inventory-pots.png"})
        EXPECT_TRUE(std::filesystem::exists(PlayFolder() / picture)) << picture;
}

} // namespace
