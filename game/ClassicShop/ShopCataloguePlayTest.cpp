// The shop's catalogue through the program: shop-catalogue.play on a player past the tutorial with a
// fresh offline title. A companion bought through the offline device store is in "PetCollection.dat"
// once, and the free welcome pack claimed with two quick taps is in "Inventory.dat" once.
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Item/EquippableCollection.h"
#include "game/Item/ItemReaders.h"
#include "game/Item/ItemTestSupport.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "platform/Assets/Catalogue.h"
#include "platform/Assets/Loader.h"
#include "platform/Async/Scheduler.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;
using Orvane::Tessary::Item::Testing::StoredCopies;

class ShopCataloguePlay : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {
protected:
    // Copies of the pet "PetCollection.dat" holds.
    int32_t StoredPet(int32_t petID) const {
        Platform::Async::Scheduler frames{1};
        Platform::Assets::Loader definitions(
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), nullptr,
            &frames);
        Orvane::Tessary::Item::RegisterReaders(definitions);
        PetCollection stored(definitions.ReadDataNow<PetCollectionSO>("Data/Items/Pets"));
        stored.Load();
        int32_t copies = 0;
        for (const auto& pet : stored.GetPlayerPets())
            if (pet && pet->ItemID == petID)
                copies += pet->Amount;
        return copies;
    }
};

TEST_F(ShopCataloguePlay, ACompanionBoughtAndTheFreePackClaimedOnce) {
    WriteGameState({.tutorialFinished = true, .privacyAccepted = true});
    const auto shipped = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "shop-catalogue.play";
    auto text = Platform::Files::ReadAllText(shipped);
    ASSERT_TRUE(text) << shipped;
    const auto scripts = folder_ / "play";
    std::filesystem::create_directories(scripts);
    Platform::Files::WriteAllText(scripts / "shop-catalogue.play", *text);
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();

    HeadlessOptions options;
    options.dataDir = folder_;
    options.play = scripts / "shop-catalogue.play";
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str() << out.str();
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    for (const char* picture : {"shop-companions.png", "shop-popup.png", "shop-popup-flight.png",
                                "shop-popup-after.png", "shop-free-pack.png"})
        EXPECT_TRUE(std::filesystem::exists(scripts / picture)) << picture;

    UseFolder();
    // One purchase, one grant: the element grants and nothing else in the scene does.
    EXPECT_EQ(StoredPet(30001), 1) << "\"PetCollection.dat\"";
    EXPECT_EQ(StoredPet(30002), 0);
    EXPECT_TRUE(SaveAndLoadData::LoadGameState().CollectionUnlocked);
    // The welcome voucher's items, once each: the second quick tap redeemed nothing.
    for (int item : {236, 20001, 20003})
        EXPECT_EQ(StoredCopies(item), 1) << "\"Inventory.dat\": " << item;
}

} // namespace
