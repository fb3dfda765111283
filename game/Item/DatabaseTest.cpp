#include "game/Item/Database.h"
#include "game/Item/ItemReaders.h"
#include "game/Item/ItemTestSupport.h"

#include "platform/Async/Scheduler.h"
#include "platform/Core/Console.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Orvane::Tessary;
using Platform::Assets::AssetKind;
using Platform::Assets::Catalogue;
using Platform::Assets::Loader;
using Platform::Core::Console;

namespace {

using Item::Testing::Logged;

// A small item folder: two decorations (id 5 also a room), a pot, a pet bed stored as a floor item, a
// definition whose stored kind is wrong, a character, and a catalogue that lists id 5 twice.
class ItemDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("tessary-items-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        Write("5.json",
              R"({"ID": 5, "Title": "Lamp", "Description": "Warm", "typeOfDecoration": "BenchItem"})");
        Write("5b.json", R"({"ID": 5, "Title": "Second lamp"})");
        Write("6.json", R"({"ID": 6, "Title": "Rug", "TypeOfItem": "Pot", "storeDescription": "On sale"})");
        Write("pot.json",
              R"({"ID": 20001, "Title": "Clay pot", "TypeOfItem": 4, "PlantStartPos": [0.5, 1]})");
        Write("pet.json", R"({"ID": 30001, "Title": "Pip"})");
        Write("bed.json",
              R"({"ID": 31001, "typeOfDecoration": "FloorItem", "AssignedPet": "Data/Inventory/Item30001"})");
        Write("npc.json", R"({"ID": 1, "Title": "Fern", "StoryDeliveryMaxPlantGrowthCount": -1,
                              "favouritePlantSpriteReferencesOld": ["Sprites/A"],
                              "favouritePlantSpriteReferences": [], "letters": ["Data/Letter"]})");
        Write("letter.json", R"({"ID": 3, "Title": "Hello", "PromptQuestionText": "How are you?"})");
        Write(
            "decorations.json",
            R"({"items": ["Data/Inventory/Item5", "Data/Second5", "Data/Inventory/Item6", "Data/Inventory/Item31001"]})");
        Write("pots.json", R"({"AllItemData": ["Data/Inventory/Item20001"], "ShopPotIDs": [20001]})");
        loader_ = std::make_unique<Loader>(
            Catalogue(folder_,
                      {
                          {"Data/Inventory/Item5", "5.json", AssetKind::Data, "DecorationItemSO"},
                          {"Data/Second5", "5b.json", AssetKind::Data, "DecorationItemSO"},
                          {"Data/Inventory/Item6", "6.json", AssetKind::Data, "DecorationItemSO"},
                          {"Data/Inventory/Item20001", "pot.json", AssetKind::Data, "PotItemSO"},
                          {"Data/Inventory/Item30001", "pet.json", AssetKind::Data, "PetItemSO"},
                          {"Data/Inventory/Item31001", "bed.json", AssetKind::Data, "PetBedItemSO"},
                          {"Data/Npc", "npc.json", AssetKind::Data, "NPCSO"},
                          {"Data/Letter", "letter.json", AssetKind::Data, "StoryPieceItemSO"},
                          {"Data/Items/Decorations", "decorations.json", AssetKind::Data,
                           "Item.Decoration.Catalog"},
                          {"Data/Items/Pots", "pots.json", AssetKind::Data, "PotCollectionSO"},
                          {"Data/Broken", "missing.json", AssetKind::Data, "Item.Decoration.Catalog"},
                          {"Data/NotACatalog", "pet.json", AssetKind::Data, "PetItemSO"},
                      }),
            nullptr, &scheduler_);
        Item::RegisterReaders(*loader_);
        rooms_ = std::make_shared<RoomCollectionSO>();
        auto room = std::make_shared<RoomSO>();
        room->ID = 5;
        room->ForceKind();
        rooms_->RoomsById.emplace(5, room);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void Write(const char* name, const char* text) { Platform::Files::WriteAllText(folder_ / name, text); }
    void Frame() { scheduler_.Tick(1.0 / 60, 1.0 / 60); }
    std::unique_ptr<Item::Database> MakeDatabase(const char* decorations = Item::Database::DecorationsKey) {
        return std::make_unique<Item::Database>(
            *loader_, loader_->ReadDataNow<PotCollectionSO>("Data/Items/Pots"), rooms_,
            Platform::Assets::AssetReference{decorations, AssetKind::Data});
    }

    std::filesystem::path folder_;
    Platform::Async::Scheduler scheduler_{1};
    std::unique_ptr<Loader> loader_;
    std::shared_ptr<RoomCollectionSO> rooms_;
};

} // namespace

TEST_F(ItemDatabase, DefinitionsForceTheirKindAndAnswerTheirAccessors) {
    auto rug = loader_->ReadDataNow<DecorationItemSO>("Data/Inventory/Item6");
    EXPECT_EQ(rug->TypeOfItem, ItemType::DecorationItem); // stored as a pot
    EXPECT_EQ(rug->StoreDescription(), "On sale");
    auto lamp = loader_->ReadDataNow<DecorationItemSO>("Data/Inventory/Item5");
    EXPECT_EQ(lamp->StoreDescription(), "Warm"); // no shop text of its own
    ASSERT_EQ(lamp->Items().size(), 1u);
    EXPECT_EQ(lamp->Items()[0], lamp.get());

    auto pot = loader_->ReadDataNow<PotItemSO>("Data/Inventory/Item20001");
    EXPECT_EQ(pot->TypeOfItem, ItemType::Pot); // stored as 4, a pet
    EXPECT_EQ(pot->PlantStartPos.x, 0.5f);
    EXPECT_EQ(pot->PlantStartPos.y, 1.0f);

    auto bed = loader_->ReadDataNow<PetBedItemSO>("Data/Inventory/Item31001");
    EXPECT_EQ(bed->typeOfDecoration, DecorationItemType::PetBed); // stored as a floor item
    EXPECT_EQ(bed->AssignedPet, loader_->ReadDataNow<PetItemSO>("Data/Inventory/Item30001"));
    EXPECT_EQ(bed->AssignedPet->TypeOfItem, ItemType::Pet);

    auto fern = loader_->ReadDataNow<NPCSO>("Data/Npc");
    EXPECT_EQ(fern->MaxPlantGrowthsBetweenLetters(), 5);
    ASSERT_EQ(fern->FavouritePlantSpriteReferences().size(), 1u); // the atlased list is empty
    EXPECT_EQ(fern->FavouritePlantSpriteReferences()[0].RuntimeKey, "Sprites/A");
    ASSERT_NE(fern->GetLetter(3), nullptr);
    EXPECT_EQ(fern->GetLetter(3)->PromptQuestionText, "How are you?");
    EXPECT_EQ(fern->GetLetter(3)->TypeOfItem, ItemType::StoryPiece);
    EXPECT_EQ(fern->GetLetter(4), nullptr);
}

TEST_F(ItemDatabase, APictureReferenceFitsItsPathOnlyWhenBothNameOneListedKey) {
    DecorationItemSO item;
    item.ItemSpritePath = "Sprites/A";
    EXPECT_FALSE(item.HasFittingItemSpritePath(loader_->GetCatalogue())); // no reference
    item.itemSpriteReferenceOld = {"Sprites/A", AssetKind::Sprite};
    EXPECT_FALSE(item.HasFittingItemSpritePath(loader_->GetCatalogue())); // not listed
    item.ItemSpritePath = item.itemSpriteReferenceOld.RuntimeKey = "Data/Letter";
    EXPECT_TRUE(item.HasFittingItemSpritePath(loader_->GetCatalogue()));
    item.itemSpriteReference = {"Data/Npc", AssetKind::Sprite}; // the atlased reference wins, and differs
    EXPECT_FALSE(item.HasFittingItemSpritePath(loader_->GetCatalogue()));
}

TEST_F(ItemDatabase, TheFirstOfAnIdWinsAndAPotCatalogueWarnsForWhatItSkips) {
    auto decorations = loader_->ReadDataNow<Item::Decoration::Catalog>("Data/Items/Decorations");
    EXPECT_EQ(decorations->ItemsById().at(5)->Title, "Lamp");
    EXPECT_EQ(decorations->ItemsById().size(), 3u);

    PotCollectionSO pots;
    auto first = std::make_shared<PotItemSO>();
    first->ID = 20001;
    auto second = std::make_shared<PotItemSO>();
    second->ID = 20001;
    auto pet = std::make_shared<PetItemSO>();
    pet->ID = 30001;
    pots.AllItemData = {first, second, pet};
    Console::StartRecording();
    pots.OnEnable("Pots");
    auto lines = Console::StopRecording();
    EXPECT_TRUE(Logged(lines, "Multiple items in collection with ID 20001"));
    EXPECT_TRUE(Logged(lines, "Non pot in collection with ID 30001"));
    ASSERT_EQ(pots.ItemsById().size(), 1u);
    EXPECT_EQ(pots.ItemsById().at(20001), first);
}

TEST_F(ItemDatabase, TurnsReadyOnceTheCatalogueLoadsAndLooksRoomsUpFirst) {
    auto database = MakeDatabase();
    int readies = 0;
    auto subscription = database->OnReady().Add([&] { ++readies; });
    database->LoadCatalogs();
    EXPECT_FALSE(database->Ready());
    Console::StartRecording();
    EXPECT_EQ(database->GetDecorationItemWithId(6), nullptr); // not loaded yet
    Frame();
    auto lines = Console::StopRecording();
    EXPECT_TRUE(Logged(lines, "Unable to find decoration with ID 6"));
    EXPECT_TRUE(database->Ready());
    EXPECT_EQ(readies, 1);

    EXPECT_EQ(database->GetItemWithId(5)->TypeOfItem, ItemType::Room);
    EXPECT_EQ(database->GetDecorationItemWithId(5)->Title, "Lamp");
    EXPECT_EQ(database->GetItemWithId(6)->Title, "Rug");
    EXPECT_EQ(database->GetItemWithId(20001), database->GetPotItemWithId(20001));
    EXPECT_EQ(database->GetItemWithId(20001)->Title, "Clay pot");
    Console::StartRecording();
    EXPECT_EQ(database->GetItemWithId(30001), nullptr); // pets are not in the database
    EXPECT_EQ(database->GetDecorationRoomWithId(6), nullptr);
    EXPECT_EQ(database->GetPotItemWithId(5), nullptr);
    lines = Console::StopRecording();
    EXPECT_TRUE(Logged(lines, "Unable to find item with ID 30001"));
    EXPECT_TRUE(Logged(lines, "Unable to find room with ID 6"));
    EXPECT_TRUE(Logged(lines, "Unable to find pot with ID 5"));
    Frame();
    EXPECT_EQ(readies, 1);
}

struct FailedCatalogue {
    const char* name;
    const char* key;
    bool loadFails;
};

void PrintTo(const FailedCatalogue& c, std::ostream* os) {
    *os << c.name;
}

class ItemDatabaseFailures : public ItemDatabase, public ::testing::WithParamInterface<FailedCatalogue> {};

TEST_P(ItemDatabaseFailures, StillTurnReadyWithNoDecorations) {
    auto database = MakeDatabase(GetParam().key);
    int readies = 0;
    auto subscription = database->OnReady().Add([&] { ++readies; });
    Console::StartRecording();
    database->LoadCatalogs();
    Frame();
    auto lines = Console::StopRecording();
    EXPECT_TRUE(database->Ready());
    EXPECT_EQ(readies, 1);
    EXPECT_EQ(Logged(lines, "Loading operation for LocalDecorations failed!"), GetParam().loadFails);
    EXPECT_TRUE(Logged(lines, "Invalid result for LocalDecorations"));
    EXPECT_EQ(database->GetDecorationItemWithId(5), nullptr);
    EXPECT_NE(database->GetPotItemWithId(20001), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemDatabaseFailures,
                         ::testing::Values(FailedCatalogue{"UnreadableFile", "Data/Broken", true},
                                           FailedCatalogue{"UnknownKey", "Data/Nowhere", true},
                                           FailedCatalogue{"NotACatalogue", "Data/NotACatalog", false}),
                         [](const auto& info) { return std::string(info.param.name); });
