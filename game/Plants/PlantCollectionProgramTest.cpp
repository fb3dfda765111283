// The card collection's play scripts through the started game: the stage's shipped reward pack is
// shown and granted through the player's real state, and a restart reads it back from the files.

#include "game/Bootstrap/StartUpTestSupport.h"
#include "game/Buildings/BuildingCollection.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/UIManagementModel.h"
#include "game/Item/Inventory.h"
#include "game/Item/ItemTestSupport.h"
#include "game/Plants/PlantCardTypes.h"

namespace {

using Orvane::Tessary::Bootstrap::Testing::GameStateValues;
using Orvane::Tessary::Item::Testing::StoredCopies;

class CollectionInTheGame : public Orvane::Tessary::Bootstrap::Testing::StartUpFolder {
protected:
    // A started game whose Monstera card has these stages claimed and these waiting.
    void StartWith(std::vector<int32_t> claimed, std::vector<int32_t> waiting) {
        WriteGameState(GameStateValues{.tutorialFinished = true, .privacyAccepted = true});
        GameStateNew state = SaveAndLoadData::LoadGameState();
        PlantCardUnlockSave record;
        record.PlantID = 0;
        record.UnlockedStageIDs = std::move(claimed);
        record.UnclaimedStageIDs = std::move(waiting);
        state.PlantUnlockdAndClaimIDs = std::vector<PlantCardUnlockSave>{record};
        state.Save();
        Restart();
    }
    void Restart() {
        Begin();
        ASSERT_TRUE(Drive([&] { return Settled(); }));
        ASSERT_TRUE(Drive([&] { return app_->Scenes().ActiveSceneName() == "RoomScene"; }, 600));
    }
    static PlantCardUnlockSave StoredMonstera() {
        const auto records = SaveAndLoadData::LoadGameState().PlantUnlockdAndClaimIDs;
        for (const auto& r : records.value_or(std::vector<PlantCardUnlockSave>{}))
            if (r.PlantID == 0)
                return r;
        return {};
    }
    static UIManagementModel& Model() {
        GameManager* manager = GameManager::instance.Get();
        if (!manager || !manager->UIModel)
            throw std::logic_error("no started game");
        return *manager->UIModel;
    }
};

// Stage 0's pack is one decoration: collected, it is in "Inventory.dat" and the stage is claimed in
// "GameStateNew.dat", as the next start reads them.
TEST_F(CollectionInTheGame, TheFirstStagesPackIsGrantedAndClaimedAcrossARestart) {
    StartWith({}, {0});
    const auto run = RunShippedScript("collection.play");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    for (const char* picture : {"collection-pack.png", "collection-reward.png"})
        EXPECT_TRUE(std::filesystem::exists(PlayFolder() / picture)) << picture;
    Quit();
    UseFolder();
    EXPECT_EQ(StoredCopies(1), 1) << "the reading lamp";
    EXPECT_EQ(StoredMonstera().UnlockedStageIDs, std::vector<int32_t>{0});
    Restart();
    EXPECT_TRUE(Model().PlayerInventory()->GetItemByID(1, ItemType::DecorationItem));
}

// The special gift: its own item, a room and two decorations in three dialogues; the room is open in
// building 0 ("BuildingCollection.dat") and the card is complete.
TEST_F(CollectionInTheGame, TheSpecialGiftShowsThreeDialoguesAndOpensItsRoom) {
    StartWith({0, 1, 2, 3}, {4});
    const auto run = RunShippedScript("collection-complete.play");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    Quit();
    UseFolder();
    for (int32_t id : {241, 6, 8})
        EXPECT_EQ(StoredCopies(id), 1) << "item " << id;
    EXPECT_EQ(StoredCopies(40002), 0) << "a room is no inventory item";
    EXPECT_EQ(StoredMonstera().UnlockedStageIDs, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    Restart();
    EXPECT_TRUE(Model().Rooms()->HasRoomInDefaultBuilding(40002));
}

} // namespace
