/*
 * Checks the inventory through its public methods and the file it leaves on disk. The fixture's
 * base supplies a temporary-style save folder and a loader whose requests wait until a test
 * finishes them, so tests can look at the state between the start and the end of a load. Deleting
 * the file and asking whether it came back shows if a step saved. The parameterized cases feed
 * damaged files to Load, and the last test checks how Item answers for definitions of different
 * classes.
 */
#include "game/Item/Inventory.h"

#include "game/Item/ItemTestSupport.h"
#include "game/SaveSystem/Classic/DamagedClassicFiles.h"

#include <nlohmann/json.hpp>

using namespace Orvane::Tessary;
using Item::Testing::ItemTest;
using Item::Testing::Logged;
using Platform::Core::Console;

namespace {

constexpr const char* PotKey = "Data/Inventory/Item20005";
constexpr const char* LampKey = "Data/Inventory/Item1";

class InventoryTest : public ItemTest {
protected:
    // The stored records, as the file holds them.
    nlohmann::json Stored() const { return nlohmann::json::parse(folder_.ReadClassic(Inventory::FileName)); }
    void Store(const std::string& json) const { folder_.WriteClassic(Inventory::FileName, json); }
    // Removes the file so that a following Saved() tells whether the step in between wrote it
    // again.
    void Forget() const { std::filesystem::remove(folder_.File(Inventory::FileName)); }
    bool Saved() const { return folder_.Has(Inventory::FileName); }
    // Each call makes a new object over the lamp's definition, so adding a second one reaches the
    // match by id and not the match by object.
    std::shared_ptr<::Item> Lamp(int32_t amount = 1) {
        return std::make_shared<::Item>(loader_.ReadDataNow<ItemSO>(LampKey), amount);
    }

    // The loader belongs to the base class, so it is built before the inventory and outlives it.
    Inventory inventory_{loader_};
};

} // namespace

// The count goes from 1 to 2 by id and then to 5 with an object of Amount 3, staying one entry
// throughout.
TEST_F(InventoryTest, AnOwnedStackableGainsCopiesByIdAndByObject) {
    inventory_.Load();
    EXPECT_TRUE(inventory_.InventoryLoaded()); // no file
    inventory_.AddItem(Lamp());
    auto task = inventory_.AddItemByID(1);
    ASSERT_TRUE(task.IsCompleted()); // held already: no load
    EXPECT_TRUE(task.GetResult());
    ASSERT_EQ(inventory_.GetAllItems().size(), 1u);
    EXPECT_EQ(inventory_.GetAllItems()[0]->Amount, 2);
    EXPECT_EQ(Stored(),
              nlohmann::json::parse(R"([{"TypeOfItem":"DecorationItem","InventoryItemID":1,"Amount":2}])"));

    inventory_.AddItem(Lamp(3));
    EXPECT_EQ(inventory_.GetAllItems().size(), 1u);
    EXPECT_EQ(inventory_.GetItemByID(1, ItemType::DecorationItem)->Amount, 5);
    EXPECT_EQ(Stored()[0]["Amount"], 5);
}

TEST_F(InventoryTest, AUniqueItemIsOwnedOnceAndASecondCopyIsDroppedUnsaved) {
    for (const char* key :
         {"Data/Inventory/Item31001", "Data/Inventory/Item10"}) { // a pet bed, a player's item
        SCOPED_TRACE(key);
        auto definition = loader_.ReadDataNow<ItemSO>(key);
        inventory_.AddItem(std::make_shared<::Item>(definition));
        Forget();
        inventory_.AddItem(std::make_shared<::Item>(definition));
        EXPECT_FALSE(Saved());
        // This goes through AddItem with the held object, a different path from the second object
        // above, and must leave Amount at 1 too.
        auto again = inventory_.AddItemByID(definition->ID); // the held entry: left as it is
        EXPECT_TRUE(again.IsCompleted());
        auto held = inventory_.GetItemByID(definition->ID, ItemType::DecorationItem);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->Amount, 1);
        EXPECT_EQ(inventory_.GetAllItems().size(), 1u);
        // Clears the entry so that the next key also starts from an empty inventory and the size
        // check of 1 holds for it.
        inventory_.RemoveItemByID(definition->ID, ItemType::DecorationItem);
    }
}

// Removes two copies one at a time, so both branches run: 2 to 1 lowers the count, and 1 to none
// erases the entry from both lists.
TEST_F(InventoryTest, TheLastCopyRemovedLeavesAnEmptyGroupNotNone) {
    EXPECT_EQ(inventory_.GetItemsByType(ItemType::DecorationItem), nullptr);
    inventory_.AddItem(Lamp(2));
    inventory_.RemoveItemByID(1, ItemType::Pot); // another kind's group: nothing
    EXPECT_EQ(inventory_.GetAllItems()[0]->Amount, 2);
    inventory_.RemoveItemByID(1, ItemType::DecorationItem);
    EXPECT_EQ(inventory_.GetAllItems()[0]->Amount, 1);
    inventory_.RemoveItemByID(1, ItemType::DecorationItem);
    EXPECT_TRUE(inventory_.GetAllItems().empty());
    ASSERT_NE(inventory_.GetItemsByType(ItemType::DecorationItem), nullptr);
    EXPECT_TRUE(inventory_.GetItemsByType(ItemType::DecorationItem)->empty());
    EXPECT_EQ(Stored(), nlohmann::json::array());
    Forget();
    inventory_.RemoveItemByID(1, ItemType::DecorationItem); // not owned: no change, nothing saved
    EXPECT_FALSE(Saved());
}

// Three stored records take three courses: the pot resolves first, the lamp second, and 99999
// fails but stays as an unresolved record.
TEST_F(InventoryTest, ARecordWithoutItsDefinitionIsKeptAndEverySaveWritesIt) {
    Store(R"([{"TypeOfItem":"DecorationItem","InventoryItemID":1,"Amount":2},
              {"TypeOfItem":"DecorationItem","InventoryItemID":99999,"Amount":1},
              {"TypeOfItem":"Pot","InventoryItemID":20005,"Amount":3}])");
    inventory_.Load();
    EXPECT_FALSE(inventory_.InventoryLoaded());
    EXPECT_TRUE(inventory_.GetAllItems().empty());
    // A save while the definitions load writes every record.
    inventory_.Save();
    // No Item exists yet, so these three entries come from the pending records alone.
    EXPECT_EQ(Stored().size(), 3u);

    ASSERT_TRUE(Finish(PotKey)); // completion order, not file order; the unknown key fails meanwhile
    EXPECT_FALSE(inventory_.InventoryLoaded());
    ASSERT_TRUE(Finish(LampKey));
    EXPECT_TRUE(inventory_.InventoryLoaded());
    ASSERT_EQ(inventory_.GetAllItems().size(), 2u);
    // The pot was last in the file but is first here, because entries are appended as their loads
    // complete.
    EXPECT_EQ(inventory_.GetAllItems()[0]->GetID(), 20005);
    EXPECT_EQ(inventory_.GetAllItems()[0]->Amount, 3);
    EXPECT_EQ(inventory_.GetItemByID(1, ItemType::DecorationItem)->Amount, 2);
    EXPECT_EQ(inventory_.UnresolvedCount(), 1u);

    // Raises the held lamp from 2 to 3 and thereby saves.
    inventory_.AddItem(Lamp());
    auto stored = Stored();
    ASSERT_EQ(stored.size(), 3u);
    // The pot and the lamp are held and take places 0 and 1; the unresolved record is written
    // after them, at 2.
    EXPECT_EQ(stored[2],
              nlohmann::json::parse(R"({"TypeOfItem":"DecorationItem","InventoryItemID":99999,"Amount":1})"));
}

// Both adds must be answered by the single load, and the pending amount of 2 must become the
// Amount of the one new entry.
TEST_F(InventoryTest, AddsWhileADefinitionLoadsJoinOneLoadAndARemoveTakesAPendingCopy) {
    auto first = inventory_.AddItemByID(20005);
    auto second = inventory_.AddItemByID(20005);
    EXPECT_EQ(held_->Waiting(), std::vector<std::string>{PotKey}); // one load
    EXPECT_EQ(Stored()[0]["Amount"], 2);                           // saved at once, before it resolves
    EXPECT_TRUE(inventory_.GetAllItems().empty());
    ASSERT_TRUE(Finish(PotKey));
    ASSERT_TRUE(first.IsCompleted() && second.IsCompleted());
    EXPECT_TRUE(first.GetResult() && second.GetResult());
    ASSERT_EQ(inventory_.GetAllItems().size(), 1u);
    EXPECT_EQ(inventory_.GetItemByID(20005, ItemType::Pot)->Amount, 2);
    EXPECT_EQ(Stored(),
              nlohmann::json::parse(R"([{"TypeOfItem":"Pot","InventoryItemID":20005,"Amount":2}])"));

    // An add and a remove in one frame leave nothing behind, however the load ends.
    auto lamp = inventory_.AddItemByID(1);
    // Takes the pending amount from 1 to 0, so the file is left with the pot alone even though the
    // lamp's load still runs.
    inventory_.RemoveItemByID(1, ItemType::DecorationItem);
    EXPECT_EQ(Stored().size(), 1u);
    ASSERT_TRUE(Finish(LampKey));
    // The load succeeded, yet a record with amount 0 makes no entry.
    EXPECT_EQ(inventory_.GetItemByID(1, ItemType::DecorationItem), nullptr);
    EXPECT_EQ(Stored().size(), 1u);
}

// The two ids fail at different points: -4 has no key and is refused at once, while 99999 starts a
// load that fails by the end of the frame.
TEST_F(InventoryTest, AnAddByIdWithoutADefinitionAnswersFalseAndKeepsNothing) {
    Console::StartRecording();
    auto unknown = inventory_.AddItemByID(99999);
    auto negative = inventory_.AddItemByID(-4);
    Frame();
    auto lines = Console::StopRecording();
    ASSERT_TRUE(unknown.IsCompleted() && negative.IsCompleted());
    EXPECT_FALSE(unknown.GetResult());
    EXPECT_FALSE(negative.GetResult());
    EXPECT_TRUE(Logged(lines, "99999"));
    EXPECT_TRUE(inventory_.GetAllItems().empty());
    EXPECT_EQ(inventory_.UnresolvedCount(), 0u);
    inventory_.Save();
    EXPECT_EQ(Stored(), nlohmann::json::array());
}

struct DamagedInventory {
    const char* name;
    const char* text;
    size_t kept; // records read before the damage
};

// GoogleTest finds this function by its name and argument type and prints the case by name instead
// of dumping its bytes.
void PrintTo(const DamagedInventory& c, std::ostream* os) {
    *os << c.name;
}

class DamagedInventoryTest : public InventoryTest, public ::testing::WithParamInterface<DamagedInventory> {};

TEST_P(DamagedInventoryTest, IsReportedSetAsideAndKeepsWhatWasReadBefore) {
    const auto& c = GetParam();
    Store(c.text);
    // The raw bytes are taken before Load, to be compared later with the copy set aside.
    const auto bytes = folder_.ReadRaw(Inventory::FileName);
    Console::StartRecording();
    inventory_.Load();
    auto lines = Console::StopRecording();
    EXPECT_TRUE(Logged(lines, "Inventory save file loading error: "));
    EXPECT_TRUE(SaveSystem::Classic::DamagedClassicFiles::Contains(Inventory::FileName));
    // Only records read before the damage start a load, so the waiting count equals kept.
    EXPECT_EQ(held_->Waiting().size(), c.kept);
    FinishAll();
    EXPECT_TRUE(inventory_.InventoryLoaded());
    EXPECT_EQ(inventory_.GetAllItems().size(), c.kept);
    // The damaged bytes were set aside before anything saved over the name.
    bool keptAside = false;
    // Looks at every other name in the folder, so the test does not depend on how the set-aside
    // file is named.
    for (const auto& file : std::filesystem::directory_iterator(folder_.Path()))
        if (file.path().filename() != Inventory::FileName && folder_.ReadRaw(file.path().filename()) == bytes)
            keptAside = true;
    EXPECT_TRUE(keptAside);
}

// 4294967297 is 2 to the power of 32 plus 1: cut to 32 bits it would pass as id 1, so it has to be
// refused, and the record before it is kept. In NoAmount the second record is sound but not read,
// because reading stops at the first damaged one. An amount of 1.5 is damage and is not rounded.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedInventoryTest,
    ::testing::Values(
        DamagedInventory{"NotJson", "[{", 0}, DamagedInventory{"NotAList", R"({"Amount": 1})", 0},
        DamagedInventory{"IdOutOfRange",
                         R"([{"InventoryItemID":1,"Amount":1},{"InventoryItemID":4294967297,"Amount":1}])",
                         1},
        DamagedInventory{"NegativeId", R"([{"InventoryItemID":-3,"Amount":1}])", 0},
        DamagedInventory{"NoAmount", R"([{"InventoryItemID":1},{"InventoryItemID":2,"Amount":1}])", 0},
        DamagedInventory{"FractionalAmount", R"([{"InventoryItemID":1,"Amount":1.5}])", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InventoryItem, DefinitionsOfOtherClassesGiveTheNeutralAnswers) {
    ::Item empty;
    EXPECT_EQ(empty.Amount, 1);
    // This definition is no decoration, pot or pet bed, so the accessors below fall back to their
    // defaults, and with no player name and BenchItem as type it counts as stackable.
    auto visitor = std::make_shared<VisitorItemSO>();
    ::Item item(visitor);
    EXPECT_EQ(item.GetTypeofDecorationItem(), DecorationItemType::BenchItem);
    EXPECT_EQ(item.GetPlantStartPos().x, 0.0f);
    EXPECT_EQ(item.GetPlantStartPos().y, 0.7f);
    EXPECT_FALSE(item.GetPotThirstySpriteReference().IsSet());
    EXPECT_EQ(item.GetAssignedPetInfo(), nullptr);
    EXPECT_TRUE(item.IsStackable());
    auto pot = std::make_shared<PotItemSO>();
    pot->ArtistName = "Noor";
    // Both references are set to show that the newer field wins over the old one.
    pot->thirstyPotSpriteReferenceOld = {"Sprites/Old", Platform::Assets::AssetKind::Sprite};
    pot->thirstyPotSpriteReference = {"Sprites/New", Platform::Assets::AssetKind::Sprite};
    EXPECT_EQ(::Item(pot).GetArtistName(), "Noor");
    EXPECT_EQ(::Item(pot).GetPotThirstySpriteReference().RuntimeKey, "Sprites/New");
}
