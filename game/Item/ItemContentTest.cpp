// The shipped item content: every definition reads by its key with its class's kind, refers to pictures
// the catalogue has, and sits in the id range of its class; the catalogues hold the ids the rewards and
// the developer inventory grant.
#include "game/Item/Catalogs.h"
#include "game/Item/ItemReaders.h"

#include "platform/Async/Scheduler.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Orvane::Tessary;
using Platform::Assets::AssetKind;
using Platform::Assets::Catalogue;
using Platform::Assets::Loader;

namespace {

// A view of a whole literal, so its data() ends in a null character and can be joined to a string
// as plain text below.
constexpr std::string_view Prefix = "Data/Inventory/Item";

class ItemContent : public ::testing::Test {
protected:
    ItemContent() : loader_(Catalogue::Load(Catalogue::DefaultFolder()), nullptr, &scheduler_) {
        // The readers must be registered before the first definition is read, so this is done in
        // the constructor, ahead of each test body.
        Item::RegisterReaders(loader_);
    }
    // Declared before the loader, which gets its address: members are built in this order and
    // destroyed in reverse, so the scheduler outlives the loader.
    Platform::Async::Scheduler scheduler_{1};
    Loader loader_;
};

// Both ends belong to the range.
struct Range {
    int32_t low, high;
    ItemType kind;
};

// A pet bed is also a decoration, so it has to be tested first; otherwise 31001 would be held
// against 1 to 19999 and fail.
Range RangeOf(const ItemSO& item) {
    if (dynamic_cast<const PetBedItemSO*>(&item))
        return {31000, 39999, ItemType::DecorationItem};
    if (dynamic_cast<const DecorationItemSO*>(&item))
        return {1, 19999, ItemType::DecorationItem};
    if (dynamic_cast<const PotItemSO*>(&item))
        return {20000, 29999, ItemType::Pot};
    if (dynamic_cast<const PetItemSO*>(&item))
        return {30000, 30999, ItemType::Pet};
    // An empty range: no id is both at least 0 and at most -1, so a definition of a class not
    // listed above fails the test.
    return {0, -1, ItemType::ConsumableItem};
}

} // namespace

// Walks the whole catalogue and checks the entries under the item prefix, so a new definition is
// covered without a change here.
TEST_F(ItemContent, EveryDefinitionReadsWithItsKindForcedAndFittingPictures) {
    std::set<int32_t> ids;
    for (const auto& [key, entry] : loader_.GetCatalogue().Entries()) {
        if (!key.starts_with(Prefix))
            continue;
        SCOPED_TRACE(key);
        ASSERT_EQ(entry.Kind, AssetKind::Data);
        std::shared_ptr<const ItemSO> item;
        ASSERT_NO_THROW(item = loader_.ReadDataNow<ItemSO>(key));
        // The id must match the key's ending as text: Item20005 must hold 20005, and an ending
        // with leading zeros would not match.
        EXPECT_EQ(std::to_string(item->ID), key.substr(Prefix.size()));
        // insert reports false for an id seen before, so two definitions can't share one.
        EXPECT_TRUE(ids.insert(item->ID).second);
        const Range range = RangeOf(*item);
        EXPECT_GE(item->ID, range.low);
        EXPECT_LE(item->ID, range.high);
        EXPECT_EQ(item->TypeOfItem, range.kind);
        EXPECT_FALSE(item->Title.empty());
        EXPECT_TRUE(item->HasValidAssetReferences());
        EXPECT_TRUE(item->HasFittingItemSpritePath(loader_.GetCatalogue()));
        // An item may set the old reference, the new one or both; unset ones are skipped, and a
        // set one must name a catalogue entry.
        for (const auto* reference : {&item->itemSpriteReferenceOld, &item->itemSpriteReference}) {
            if (reference->IsSet()) {
                EXPECT_NE(loader_.GetCatalogue().Find(reference->RuntimeKey), nullptr)
                    << reference->RuntimeKey;
            }
        }
        if (auto pot = std::dynamic_pointer_cast<const PotItemSO>(item)) {
            EXPECT_NE(loader_.GetCatalogue().Find(pot->ThirstyPotSpriteReference().RuntimeKey), nullptr);
            EXPECT_NE(loader_.GetCatalogue().Find(pot->WateringPotSpriteReference().RuntimeKey), nullptr);
        }
        if (auto bed = std::dynamic_pointer_cast<const PetBedItemSO>(item)) {
            EXPECT_EQ(bed->typeOfDecoration, DecorationItemType::PetBed);
            ASSERT_NE(bed->AssignedPet, nullptr);
            // Compares pointers, not contents: the bed must refer to the same pet object that a
            // read by the pet's own key gives.
            EXPECT_EQ(bed->AssignedPet,
                      loader_.ReadDataNow<PetItemSO>(Prefix.data() + std::to_string(bed->AssignedPet->ID)));
        }
    }
    // Without a lower bound the test would pass if the prefix matched nothing and the loop checked
    // no item.
    EXPECT_GE(ids.size(), 40u);
}

TEST_F(ItemContent, TheCataloguesHoldTheGrantedIdsAndShareTheDefinitions) {
    auto decorations = loader_.ReadDataNow<Item::Decoration::Catalog>("Data/Items/Decorations");
    auto pots = loader_.ReadDataNow<PotCollectionSO>("Data/Items/Pots");
    auto pets = loader_.ReadDataNow<PetCollectionSO>("Data/Items/Pets");
    // Both ends count, so this covers twelve ids.
    for (int32_t id = 233; id <= 244; ++id)
        EXPECT_TRUE(decorations->ItemsById().count(id)) << id;
    for (int32_t id : {12, 31001, 31002})
        EXPECT_TRUE(decorations->ItemsById().count(id)) << id;
    // Collects the types in use so that each placement type listed below is shown to have at least
    // one decoration.
    std::set<DecorationItemType> kinds;
    for (const auto& [id, decoration] : decorations->ItemsById())
        kinds.insert(decoration->typeOfDecoration);
    for (auto kind :
         {DecorationItemType::BenchItem, DecorationItemType::WallItem, DecorationItemType::FloorItem,
          DecorationItemType::Windowsill, DecorationItemType::Stands, DecorationItemType::Wallpaper,
          DecorationItemType::Flooring, DecorationItemType::PetBed})
        EXPECT_TRUE(kinds.count(kind)) << static_cast<int>(kind);
    EXPECT_EQ(decorations->ItemsById().at(12)->ItemSpriteReference().RuntimeKey, "Sprites/Items/VuzuPlushie");

    for (int32_t id : {20001, 20005, 20086, 20091, 20095, 20097, 20098, 20099, 20101, 20108, 20142})
        EXPECT_TRUE(pots->ItemsById().count(id)) << id;
    // Entries sharing an id would fall together in the lookup by id and make it smaller than the
    // full list.
    EXPECT_EQ(pots->ItemsById().size(), pots->AllItemData.size());
    for (int32_t id : pots->ShopPotIDs)
        EXPECT_TRUE(pots->ItemsById().count(id)) << id;
    std::set<float> shownPrices;
    // at throws for an id the catalogue lacks, so each pot to be shown must also exist. The prices
    // must include 0 and at least one other value.
    for (int32_t id : pots->PotsToShowPlayer)
        shownPrices.insert(pots->ItemsById().at(id)->Price);
    EXPECT_TRUE(shownPrices.count(0.0f));
    EXPECT_GT(shownPrices.size(), 1u);
    EXPECT_EQ(pets->AllItemData.size(), 2u);

    // One object per key: the catalogue's pot is the pot a load by its key gives.
    EXPECT_EQ(pots->ItemsById().at(20005), loader_.ReadDataNow<PotItemSO>("Data/Inventory/Item20005"));
    auto load = loader_.LoadAssetAsync("Data/Inventory/Item20005");
    // The load is asynchronous and completes on the scheduler, so one tick has to run before its
    // result is read.
    scheduler_.Tick(1.0 / 60, 1.0 / 60);
    ASSERT_TRUE(load.IsDone());
    EXPECT_EQ(load.Result()->As<PotItemSO>(), pots->ItemsById().at(20005));
    load.Release();
}
