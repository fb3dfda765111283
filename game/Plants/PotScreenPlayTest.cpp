/*
 * Plays the shipped pot scripts against the whole game in a folder of its own and then judges the
 * run by the files left there, not by live objects. Each test writes its game state and plant
 * first, since the game loads them at start-up; then it starts the game with one pot granted, runs
 * the script through PlayRunner, and reads plants and pots back from storage.
 */
#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/UIManagementModel.h"
#include "game/Item/EquippableCollection.h"
#include "game/Item/ItemTestSupport.h"
#include "game/LSystem/ClassicPlantSaveFile.h"
#include "game/LSystem/LSystemPlant.h"
#include "game/LSystem/PlantSpeciesData.h"
#include "game/Plants/LSystemPlantCollection.h"
#include "game/Plants/PlantCardTestSupport.h"
#include "platform/Core/Clock.h"
#include "platform/Play/PlayRunner.h"
#include "platform/Play/PlayScript.h"

#include <nlohmann/json.hpp>

#include <sstream>

namespace {

using Orvane::Tessary::Bootstrap::Testing::GameStateValues;
using Orvane::Tessary::Bootstrap::Testing::StartUpFolder;
using Orvane::Tessary::Item::Testing::StoredCopies;

constexpr int SunPot = 20005;
constexpr int FreeBowlPot = 20097;
constexpr int FeaturedPot = 20142;
// The treats the player starts with; after the purchase 100 - 60 = 40 must be left.
constexpr int32_t Held = 100;

class PotScreenPlay : public StartUpFolder {
protected:
    // A Monstera grown `growths` times with the shipped rules.
    static std::unique_ptr<LSystemPlant> GrownMonstera(int growths, std::shared_ptr<IPlantSaveFile> file) {
        // The plant is made thirsty again before each growth, so each pass counts as a watering
        // that was due. The loop ends early once FullyGrown is set, which makes the number of
        // growths an upper limit, not a promise.
        const PlantSpecies species = PlantSpeciesData::Load(PlantType::Monstera);
        auto clock = std::make_shared<Platform::Core::ManualClock>();
        auto plant =
            std::make_unique<LSystemPlant>(PlantType::Monstera, species.Config, species.Rules, std::nullopt,
                                           nullptr, LSystemPlant::Services{clock, file});
        for (int i = 0; i < growths && !plant->FullyGrown; ++i) {
            plant->Status = PlantStatus::Thirsty;
            plant->GrowPlant();
        }
        plant->Status = PlantStatus::Content;
        return plant;
    }
    // Starts the game on the folder and gives the player the sun pot.
    void StartWithTheSunPot() {
        // An ASSERT only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
        // as well. The pot is granted only after start-up has settled in the room, when the
        // manager's pots must exist.
        Begin();
        ASSERT_TRUE(Drive([&] { return Settled(); }));
        ASSERT_EQ(State().detail, "RoomScene");
        auto* manager = GameManager::instance.Get();
        ASSERT_TRUE(manager && manager->UIModel && manager->UIModel->Pots());
        manager->UIModel->RewardPotItemToPlayerByID(SunPot);
    }
    // Runs the shipped script from a copy in the folder.
    void Play(const char* name) {
        // The script is loaded from its copy, inside the folder where the test later looks for its
        // pictures.
        const auto shipped = std::filesystem::path(TESSARY_ASSETS_DIR) / "play" / name;
        auto text = Platform::Files::ReadAllText(shipped);
        ASSERT_TRUE(text) << shipped;
        Platform::Files::WriteAllText(folder_ / name, *text);
        Platform::Play::PlayRunner::Hooks hooks;
        // The runner advances the game through the fixture's own frame.
        hooks.frame = [&] { Frame(); };
        Platform::Play::PlayRunner runner(*app_, Platform::Play::PlayScript::Load(folder_ / name), hooks);
        std::ostringstream out, err;
        ASSERT_EQ(runner.Run(out, err), 0) << err.str();
    }
    std::shared_ptr<PotSaveData> StoredPot(int potID) const {
        // Nothing here is shared with the running game: a new loader and collection read the
        // definitions and the saved pots on each call. The scheduler is declared first because the
        // loader is given its address and must be destroyed before it.
        Platform::Async::Scheduler frames{1};
        Platform::Assets::Loader definitions(
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), nullptr,
            &frames);
        Orvane::Tessary::Item::RegisterReaders(definitions);
        PotCollection stored(definitions.ReadDataNow<PotCollectionSO>("Data/Items/Pots"));
        stored.Load();
        return stored.FindPot(potID);
    }
    // The featured pot's store items still waiting in the offline title's file.
    size_t WaitingInstances() const {
        auto text = Platform::Files::ReadAllText(folder_ / Platform::Backend::LocalTitle::DefaultFileName);
        // No file counts as none waiting, and an account without an inventory adds nothing; text
        // that is not JSON throws and fails the test.
        if (!text)
            return 0;
        size_t n = 0;
        const auto stored = nlohmann::json::parse(*text);
        for (const auto& account : stored.value("Accounts", nlohmann::json::array()))
            for (const auto& item : account.value("Inventory", nlohmann::json::array()))
                n += item.value("ItemId", "") == "pot.featured.gift";
        return n;
    }
};

// The close-up's pot button: the free bowl pot is claimed and worn, the close-up shows it, then the
// featured pot is bought with Vor Adivis from the offline title and granted once.
TEST_F(PotScreenPlay, AFreePotIsClaimedAndWornAndTheFeaturedPotIsBought) {
    WriteGameState(GameStateValues{
        .tutorialFinished = true, .privacyAccepted = true, .dogTreatUnlocked = true, .dogTreatAmount = Held});
    UseFolder();
    auto file = std::make_shared<ClassicPlantSaveFile>();
    // Saved before the game starts, so the close-up opens on this plant.
    file->SaveLSystemPlant(*GrownMonstera(6, file));
    ASSERT_NO_FATAL_FAILURE(StartWithTheSunPot());
    const int price = 60; // the seed's "DT" price of the featured pot's store item

    ASSERT_NO_FATAL_FAILURE(Play("pots.play"));
    Frame();

    auto saved = ClassicPlantSaveFile::LoadLSystemPlant();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->EquippedPotID, FreeBowlPot) << "the close-up's plant wears the claimed pot";
    ASSERT_NE(StoredPot(FreeBowlPot), nullptr);
    EXPECT_TRUE(StoredPot(FreeBowlPot)->CurrentPlantEquipped);
    EXPECT_EQ(StoredPot(FreeBowlPot)->Amount, 1);
    // "Inventory.dat" counts only copies not worn: the claimed pot has Amount 1 but no stored
    // copy, while the sun pot and the featured pot, owned and unworn, keep one each.
    EXPECT_EQ(StoredCopies(FreeBowlPot), 0) << "\"Inventory.dat\" agrees: its one copy is worn";
    EXPECT_EQ(StoredCopies(SunPot), 1);
    ASSERT_NE(StoredPot(FeaturedPot), nullptr);
    EXPECT_EQ(StoredPot(FeaturedPot)->Amount, 1);
    EXPECT_EQ(StoredCopies(FeaturedPot), 1);
    EXPECT_EQ(WaitingInstances(), 0u) << "the bought item was consumed";
    EXPECT_EQ(SaveAndLoadData::LoadGameState().DogTreatAmount, Held - price);
    for (const char* picture :
         {"pots-screen.png", "pots-claimed.png", "pots-featured.png", "pots-featured-award.png"})
        EXPECT_TRUE(std::filesystem::exists(folder_ / picture)) << picture;
}

// A greenhouse plant's change-pot button opens the same screen; the pot chosen is recorded on the
// stored plant.
TEST_F(PotScreenPlay, AGreenhousePlantChangesItsPot) {
    WriteGameState(GameStateValues{.tutorialFinished = true, .privacyAccepted = true});
    UseFolder();
    {
        // Up to 60 growths, meant to reach the full size a greenhouse plant needs. The block ends
        // before the game starts, so only the saved file carries the plant over.
        auto grown = GrownMonstera(60, std::make_shared<PlantCardTestSupport::DiscardedPlantSaves>());
        grown->Name = "Olive";
        LSystemPlantCollection collection;
        ASSERT_TRUE(collection.AddFullyGrownPlant(*grown)); // slot 0, saved
    }
    ASSERT_NO_FATAL_FAILURE(StartWithTheSunPot());
    ASSERT_NO_FATAL_FAILURE(Play("greenhouse-pots.play"));
    Frame();

    LSystemPlantCollection stored;
    stored.Load();
    auto olive = stored.GetGreenhousePlantByIndex(0);
    ASSERT_TRUE(olive);
    EXPECT_EQ(olive->EquippedPotID, SunPot) << "\"PlantCollection.dat\" records it";
    ASSERT_NE(StoredPot(SunPot), nullptr);
    // Compared as a whole list: the pot must name this plant and no other.
    EXPECT_EQ(StoredPot(SunPot)->EquippedItemIDs, std::vector<std::string>{olive->Id.value_or("")});
    EXPECT_EQ(StoredCopies(SunPot), 0);
}

} // namespace
