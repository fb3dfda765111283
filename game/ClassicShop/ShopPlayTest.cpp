// The shop through the program: shop.play on a player with 400 Vor Adivis and a fresh offline title,
// entered from the room's shop sign. The featured pot is bought with Vor Adivis, three pots for real
// money through the offline device store; afterwards the inventory and the pot collection hold the
// four pots, the offline title holds nothing pending and the balance is 400 less the price.
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Item/EquippableCollection.h"
#include "game/Item/ItemReaders.h"
#include "game/Item/ItemTestSupport.h"
#include "game/SaveSystem/Classic/SaveAndLoadData.h"
#include "platform/Assets/Catalogue.h"
#include "platform/Assets/Loader.h"
#include "platform/Async/Scheduler.h"
#include "platform/Backend/LocalTitle.h"
#include "platform/Files/Files.h"
#include "platform/Play/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

namespace {

using Orvane::Tessary::Bootstrap::HeadlessOptions;
using Orvane::Tessary::Bootstrap::RunHeadless;
using Orvane::Tessary::Item::Testing::StoredCopies;

class ShopPlay : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {
protected:
    size_t ShopWordCount(const std::string& text, const std::string& word) const {
        size_t count = 0;
        for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
            ++count;
        return count;
    }
    // The pot's record in "PotCollection.dat".
    std::shared_ptr<PotSaveData> ShopStoredPot(int potID) const {
        Platform::Async::Scheduler frames{1};
        Platform::Assets::Loader definitions(
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), nullptr,
            &frames);
        Orvane::Tessary::Item::RegisterReaders(definitions);
        PotCollection stored(definitions.ReadDataNow<PotCollectionSO>("Data/Items/Pots"));
        stored.Load();
        return stored.FindPot(potID);
    }
    // Item instances still waiting in the offline title's file.
    size_t ShopWaitingInstances() const {
        auto text = Platform::Files::ReadAllText(folder_ / Platform::Backend::LocalTitle::DefaultFileName);
        if (!text)
            return 0;
        size_t n = 0;
        for (const auto& account : nlohmann::json::parse(*text).value("Accounts", nlohmann::json::array()))
            n += account.value("Inventory", nlohmann::json::array()).size();
        return n;
    }
};

TEST_F(ShopPlay, TheFeaturedPotForVorAdivisAndThreeChosenPotsForRealMoney) {
    constexpr int Held = 400;
    constexpr int Price = 60; // the seed's "DT" price of the featured pot
    WriteGameState({.tutorialFinished = true,
                    .privacyAccepted = true,
                    .dogTreatUnlocked = true,
                    .dogTreatAmount = Held});
    const auto shipped = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / "shop.play";
    auto text = Platform::Files::ReadAllText(shipped);
    ASSERT_TRUE(text) << shipped;
    const auto scripts = folder_ / "play";
    std::filesystem::create_directories(scripts);
    Platform::Files::WriteAllText(scripts / "shop.play", *text);
    const auto steps = Platform::Play::PlayScript::Parse(*text).steps.size();

    HeadlessOptions options;
    options.dataDir = folder_;
    options.play = scripts / "shop.play";
    options.recordAnalytics = true;
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str() << out.str();
    EXPECT_TRUE(out.str().ends_with("play: " + std::to_string(steps) + " steps passed\n")) << out.str();
    for (const char* picture :
         {"shop.png", "shop-featured-award.png", "shop-pots-chosen.png", "shop-all-pots.png"})
        EXPECT_TRUE(std::filesystem::exists(scripts / picture)) << picture;

    UseFolder();
    for (int pot : {20142, 20086, 20091, 20095}) {
        EXPECT_EQ(StoredCopies(pot), 1) << "\"Inventory.dat\": " << pot;
        auto record = ShopStoredPot(pot);
        EXPECT_TRUE(record && record->Amount == 1) << "\"PotCollection.dat\": " << pot;
    }
    EXPECT_EQ(ShopWaitingInstances(), 0u) << "every bought instance was consumed";
    const std::string analytics = Platform::Files::ReadAllText(folder_ / "analytics.jsonl").value_or("");
    EXPECT_EQ(ShopWordCount(analytics, "\"PurchasePot\""), 4u) << analytics;
    EXPECT_EQ(SaveAndLoadData::LoadGameState().DogTreatAmount, Held - Price);
}

} // namespace
