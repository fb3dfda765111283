/*
 * Runs the pot and pet collections on the catalogue data and a test folder, comparing the records
 * in memory, the JSON on disk and the console lines. `Collections` supplies the catalogues and the
 * file reading, and the damaged-file and facade tests build on it. Loading into a second
 * collection shows that what one wrote another can read. The facade test adds an inventory and
 * checks that a single call fills both it and the pot collection.
 */
#include "game/Item/EquippableCollection.h"
#include "game/Item/Inventory.h"
#include "game/PlayerState/DefaultInventory.h"

#include "game/Item/ItemTestSupport.h"
#include "game/SaveSystem/Classic/DamagedClassicFiles.h"

#include <nlohmann/json.hpp>

using namespace Orvane::Tessary;
using Item::Testing::ItemTest;
using Item::Testing::Logged;
using Platform::Core::Console;

namespace {

class Collections : public ItemTest {
protected:
    // Parses the file anew at each call, so an expectation sees what was written, not what the
    // collection holds.
    nlohmann::json Stored(const char* file) const { return nlohmann::json::parse(folder_.ReadClassic(file)); }

    // The ids in the tests depend on this data: 20097 and 20098, for example, must be in
    // PotsToShowPlayer.
    std::shared_ptr<const PotCollectionSO> potData_ = loader_.ReadDataNow<PotCollectionSO>("Data/Items/Pots");
    std::shared_ptr<const PetCollectionSO> petData_ = loader_.ReadDataNow<PetCollectionSO>("Data/Items/Pets");
};

bool Shows(const PotCollection& pots, int32_t id) {
    return pots.FindPotItemByIDFromPotToShowPlayerList(id) != nullptr;
}

} // namespace

TEST_F(Collections, APotCopyIsCountedAndSavedAndLeavesTheToShowList) {
    PotCollection pots(potData_);
    pots.Load();
    EXPECT_TRUE(Shows(pots, 20097));
    // Holds while each shop id is listed once and has a definition, since shopPots is built from
    // the definitions.
    EXPECT_EQ(pots.GetPotsInShop().size(), potData_->ShopPotIDs.size());
    pots.AddItemToCollectionByID(20097);
    pots.AddItemToCollectionByID(20097);
    EXPECT_FALSE(Shows(pots, 20097));
    EXPECT_TRUE(Shows(pots, 20098));
    ASSERT_EQ(pots.GetPlayerPots().size(), 1u);
    EXPECT_EQ(pots.FindPot(20097)->FreeCopies(), 2);
    EXPECT_EQ(
        Stored(PotCollection::FileName),
        nlohmann::json::parse(
            R"([{"PotID":20097,"Amount":2,"CurrentPlantEquipped":false,"EquippedGreenhousePlantIDs":[]}])"));

    Console::StartRecording();
    pots.AddItemToCollectionByID(29999); // not in the catalogue
    auto lines = Console::StopRecording();
    EXPECT_TRUE(Logged(lines, "Could not find item ID 29999"));
    EXPECT_EQ(pots.GetPlayerPots().size(), 1u);

    // Read back, the owned pot is no longer shown either.
    PotCollection again(potData_);
    // The constructor has put 20097 on this collection's list again; Load has to take it off.
    again.Load();
    EXPECT_FALSE(Shows(again, 20097));
    ASSERT_EQ(again.GetPlayerPots().size(), 1u);
    EXPECT_EQ(again.GetPlayerPots()[0]->Amount, 2);
}

TEST_F(Collections, EquippingAndUnequippingAPotRecordWearersAndNameEveryRefusal) {
    PotCollection pots(potData_);
    pots.AddItemToCollectionByID(20005);
    pots.AddItemToCollectionByID(20005);
    pots.SaveEquipPotToPlant(20005, "plant-a", false);
    pots.SaveEquipPotToPlant(20005, "plant-a", false); // already there: unchanged
    pots.SaveEquipPotToPlant(20005, "", true);
    auto pot = pots.FindPot(20005);
    EXPECT_EQ(pot->EquippedItemIDs, std::vector<std::string>{"plant-a"});
    EXPECT_TRUE(pot->CurrentPlantEquipped);
    // Both copies are taken: 2 - 1 for plant-a - 1 for the current plant = 0. Had the repeated
    // equip counted, this would be -1.
    EXPECT_EQ(pot->FreeCopies(), 0);
    EXPECT_EQ(Stored(PotCollection::FileName)[0]["EquippedGreenhousePlantIDs"],
              nlohmann::json::array({"plant-a"}));

    struct Refusal {
        const char* name;
        std::function<void()> act;
        std::string line;
    };
    // The cases share one collection and run in order. Only the last changes the pot: its first
    // call takes it off the current plant, and its second is the refusal.
    const std::vector<Refusal> refusals = {
        {"NotOwned", [&] { pots.SaveEquipPotToPlant(20001, "plant-b", false); },
         "Pot cannot be found in the player pot collection with ID: 20001"},
        {"NoPlant", [&] { pots.SaveEquipPotToPlant(20005, "", false); },
         "Equipped pot needs to have a non-empty plantID or currentPlant = true"},
        {"UnknownWearer", [&] { pots.SaveUnequipPotToPlant(20005, "plant-z", false); },
         "Cannot find the equippable object ID plant-z for this pot with ID: 20005"},
        {"CurrentPlantTwice",
         [&] {
             pots.SaveUnequipPotToPlant(20005, "", true);
             pots.SaveUnequipPotToPlant(20005, "", true);
         },
         "Pot 20005 was not equipped with the current plant."},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        // Removed before each act, so finding the file afterwards proves that the act wrote it.
        std::filesystem::remove(folder_.File(PotCollection::FileName));
        Console::StartRecording();
        refusal.act();
        auto lines = Console::StopRecording();
        EXPECT_TRUE(Logged(lines, refusal.line));
        EXPECT_TRUE(folder_.Has(PotCollection::FileName)); // rewritten all the same
    }
    // `pot` is the collection's own record, so it shows what the loop changed. Once plant-a is
    // taken off too, 2 - 0 - 0 = 2 copies are free.
    EXPECT_FALSE(pot->CurrentPlantEquipped);
    pots.SaveUnequipPotToPlant(20005, "plant-a", false);
    EXPECT_EQ(pot->FreeCopies(), 2);
}

TEST_F(Collections, APetIsOwnedOnceAndItsFileRewrittenAtEveryGrant) {
    PetCollection pets(petData_);
    pets.Load();
    pets.AddPetItemToCollectionByID(30001);
    std::filesystem::remove(folder_.File(PetCollection::FileName));
    // The pet is already owned, so there is still one record and its Amount stays 1, where a pot
    // would go to 2.
    pets.AddPetItemToCollectionByID(30001);
    ASSERT_EQ(pets.GetPlayerPets().size(), 1u);
    EXPECT_EQ(pets.GetPlayerPets()[0]->Amount, 1);
    EXPECT_TRUE(pets.HasPet(30001));
    EXPECT_FALSE(pets.HasPet(30002));
    pets.SaveAttachPetToPetbed(30001, "bed-1");
    EXPECT_EQ(Stored(PetCollection::FileName),
              nlohmann::json::parse(R"([{"ItemID":30001,"Amount":1,"EquippedItemIDs":["bed-1"]}])"));
    PetCollection again(petData_);
    again.Load();
    ASSERT_EQ(again.GetPlayerPets().size(), 1u);
    EXPECT_EQ(again.GetPlayerPets()[0]->EquippedItemIDs, std::vector<std::string>{"bed-1"});
}

// `kept` is the number of records that must survive the damage, and `line` is the prefix LoadFile
// puts before the reason.
struct DamagedCollection {
    const char* name;
    const char* file;
    const char* text;
    size_t kept;
    const char* line;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const DamagedCollection& c, std::ostream* os) {
    *os << c.name;
}

class DamagedCollections : public Collections, public ::testing::WithParamInterface<DamagedCollection> {};

TEST_P(DamagedCollections, AreReportedAndKeepTheRecordsReadBefore) {
    const auto& c = GetParam();
    folder_.WriteClassic(c.file, c.text);
    PotCollection pots(potData_);
    PetCollection pets(petData_);
    Console::StartRecording();
    // Only the collection that owns the file is loaded. The other stays empty, so the sum of both
    // sizes can be compared with `kept`.
    if (std::string(c.file) == PotCollection::FileName)
        pots.Load();
    else
        pets.Load();
    auto lines = Console::StopRecording();
    EXPECT_TRUE(Logged(lines, c.line));
    EXPECT_TRUE(SaveSystem::Classic::DamagedClassicFiles::Contains(c.file));
    EXPECT_EQ(pots.GetPlayerPots().size() + pets.GetPlayerPets().size(), c.kept);
}

// Two cases keep one record because a good one stands before the damage: 3000000000 is above the
// int32_t maximum of 2147483647, and an Amount of 0 is below 1. In the wearers case the 7 sits in
// the first record, which is dropped whole, so none is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCollections,
    ::testing::Values(DamagedCollection{"PotsNotJson", PotCollection::FileName, "[{\"PotID\"", 0,
                                        "Pot save file loading error: "},
                      DamagedCollection{"PotIdOutOfRange", PotCollection::FileName,
                                        R"([{"PotID":20005,"Amount":1},{"PotID":3000000000,"Amount":1}])", 1,
                                        "Pot save file loading error: "},
                      DamagedCollection{"PotWearersNotText", PotCollection::FileName,
                                        R"([{"PotID":20005,"Amount":1,"EquippedGreenhousePlantIDs":[7]}])", 0,
                                        "Pot save file loading error: "},
                      DamagedCollection{"PetsNotAList", PetCollection::FileName, R"({"ItemID":30001})", 0,
                                        "Pet save file loading error: "},
                      DamagedCollection{"PetAmountZero", PetCollection::FileName,
                                        R"([{"ItemID":30001,"Amount":1},{"ItemID":30002,"Amount":0}])", 1,
                                        "Pet save file loading error: "}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// The facade over an inventory, a pot collection and the shipped item database.
class FacadeTest : public Collections {
protected:
    // The database is not ready until Ready() has run, which lets a test try the facade before
    // that.
    FacadeTest() { database_->LoadCatalogs(); }
    void Ready() {
        ASSERT_TRUE(Finish(Item::Database::DecorationsKey));
        ASSERT_TRUE(database_->Ready());
    }

    std::shared_ptr<Inventory> inventory_ = std::make_shared<Inventory>(loader_);
    std::shared_ptr<PotCollection> pots_ = std::make_shared<PotCollection>(potData_);
    std::shared_ptr<Item::Database> database_ = std::make_shared<Item::Database>(loader_, potData_, nullptr);
    // Declared last, since members are built in declaration order and the facade takes the three
    // above. The shared pointers let a test inspect the very inventory and pots it fills.
    PlayerState::DefaultInventory facade_{inventory_, pots_, database_};
};

} // namespace

TEST_F(FacadeTest, APotAddedByIdEntersTheInventoryAndThePotCollectionOncePerCopy) {
    // An add that comes too early must leave both stores untouched, not just one of them.
    EXPECT_THROW(facade_.AddItem(20005, 3u), Item::DataNotReadyException);
    EXPECT_TRUE(inventory_->GetAllItems().empty());
    EXPECT_TRUE(pots_->GetPlayerPots().empty());

    int readies = 0;
    auto subscription = facade_.OnReady().Add([&] { ++readies; });
    Ready();
    EXPECT_EQ(readies, 1);
    EXPECT_TRUE(facade_.Ready());
    facade_.EnableRecentlyAdded();
    // Three copies raise Amount to 3 in both stores but make one inventory entry, so with item 1
    // there are two entries, not four.
    facade_.AddItem(20005, 3u);
    facade_.AddItem(1);
    ASSERT_EQ(inventory_->GetAllItems().size(), 2u);
    EXPECT_EQ(inventory_->GetItemByID(20005, ItemType::Pot)->Amount, 3);
    EXPECT_EQ(pots_->FindPot(20005)->Amount, 3);
    ASSERT_EQ(facade_.RecentlyAddedItems().size(), 2u);
    EXPECT_EQ(facade_.RecentlyAddedItems()[0].first->ID, 20005);
    EXPECT_EQ(facade_.RecentlyAddedItems()[0].second, 3u);

    // Disabling keeps the list: item 1 was counted once before, and the add that follows leaves
    // its count at 1.
    facade_.DisableRecentlyAdded();
    facade_.AddItem(1);
    EXPECT_EQ(facade_.RecentlyAddedItems()[1].second, 1u); // kept, no longer counting
    // With the data ready, an unknown id has its own exception, and the inventory stays at two
    // entries.
    EXPECT_THROW(facade_.AddItem(99999), PlayerState::ItemNotFoundException);
    EXPECT_EQ(inventory_->GetAllItems().size(), 2u);
}
