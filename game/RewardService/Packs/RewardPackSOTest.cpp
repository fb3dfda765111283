/*
 * Checks pack reading in two ways. The PackReading tests write small packs into a folder of their
 * own and read them back through a new loader, with good input and, in RefusedPacks, with bad. The
 * last test reads the shipped catalogue instead and follows the plant cards' stage rewards and the
 * store's gifts to their templates, pictures and items, so a change to the shipped data can call
 * for a change there.
 */
#include "game/RewardService/Packs/RewardPackSO.h"

#include "game/Plants/PlantCardCollectionSO.h"
#include "game/RewardService/Packs/RewardPackTestSupport.h"
#include "platform/Async/Scheduler.h"
#include "platform/Engine/Template.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace RewardPackTestSupport;

class PackReading : public ::testing::Test {
protected:
    void SetUp() override {
        // An id has to be listed here before a pack can name it. 99999 is absent, which the
        // UnknownItemId case relies on.
        for (int32_t id : {233, 234, 235, 40001})
            folder_.ShippedItem(id);
    }
    // Called after a test has written its packs. The loader is a temporary in these tests, and the
    // shared pointer it returns keeps the pack alive after it.
    std::shared_ptr<Platform::Assets::Loader> Loader() { return folder_.MakeLoader(&scheduler_); }

    // The folder takes the running test's name, which for a RefusedPacks case includes the case's
    // own name, so the cases do not share a folder name.
    PackFolder folder_{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    Platform::Async::Scheduler scheduler_{1};
};

// Items are read by id, rooms among them; the kind may be a name or its number.
TEST_F(PackReading, ItemsAreReadByIdAndKindsByNameOrNumber) {
    // The room comes first and 233 second, so the checks below also show that file order is kept.
    folder_.Pack("Room", R"({"typeOfRewardPack": 2, "rewardItems": [40001, 233],
                             "rewardTemplateReference": "RewardPackDialogue", "rewardImageReference": "P"})");
    auto pack = Loader()->ReadDataNow<RewardPackSO>("Room");
    EXPECT_EQ(pack->typeOfRewardPack, RewardPackType::RoomPack);
    ASSERT_EQ(pack->rewardItems.size(), 2u);
    EXPECT_EQ(pack->rewardItems[0]->TypeOfItem, ItemType::Room);
    EXPECT_EQ(pack->rewardItems[1]->ID, 233);
    EXPECT_EQ(pack->key, "Room");
    EXPECT_EQ(pack->RewardTemplateReference().RuntimeKey, "RewardPackDialogue");
    EXPECT_TRUE(pack->HasValidAssetReferences());
    EXPECT_EQ(pack->AsMixed(), nullptr);
}

// A mixed pack is MixedPack whatever it stored; its store view lists its own items, then each sub-pack's
// (one level deep), and a blank store description gives way to the pack's.
TEST_F(PackReading, AMixedPackIsMixedAndListsItsOwnThenItsSubPacksItems) {
    // Inner holds 235, two levels below Bundle, so that id turning up in the list would show that
    // Items goes too deep.
    folder_.Pack("Inner", PackJson("DecorationItemPack", {235}));
    folder_.Pack("Sub", R"({"typeOfRewardPack": "DecorationItemPack", "rewardItems": [234]})");
    folder_.Pack("SubOfSub",
                 R"({"typeOfRewardPack": "MixedPack", "rewardItems": [233], "rewardPacks": ["Inner"]})",
                 true);
    // The stored kind is VisitorPack, so the MixedPack seen below has to come from OnLoaded. The
    // raw literal leaves the escapes to the JSON parser, which makes the store description a
    // space, a line feed and a tab.
    folder_.Pack("Bundle", R"({"typeOfRewardPack": "VisitorPack", "rewardItems": [233],
                               "rewardPacks": ["Sub", "SubOfSub"], "rewardDescription": "From the pack",
                               "storeDescription": " \n\t", "title": "Bundle", "storeId": "bundle.test",
                               "isFreeVoucher": true, "voucherCode": "FREE1"})",
                 true);
    auto pack = Loader()->ReadDataNow<MixedRewardPackSO>("Bundle");
    EXPECT_EQ(pack->typeOfRewardPack, RewardPackType::MixedPack);
    std::vector<int32_t> ids;
    for (const ItemSO* item : pack->Items())
        ids.push_back(item->ID);
    // The first 233 is Bundle's own, 234 comes from Sub and the second 233 from SubOfSub, so
    // duplicates are kept.
    EXPECT_EQ(ids, (std::vector<int32_t>{233, 234, 233})) << "the sub-pack's own sub-pack is left out";
    EXPECT_EQ(pack->StoreDescription(), "From the pack");
    EXPECT_EQ(pack->StoreName(), "Bundle");
    EXPECT_EQ(pack->StoreId(), "bundle.test");
    EXPECT_TRUE(pack->IsFreeVoucher());
    EXPECT_EQ(pack->VoucherCode(), "FREE1");
}

// why is a fragment that must occur in the error text. name becomes the end of the test's name, so
// it must be unique and made of letters, digits or underscores.
struct RefusedPack {
    std::string name;
    std::string json;
    bool mixed;
    std::string why;
};

class RefusedPacks : public PackReading, public ::testing::WithParamInterface<RefusedPack> {};

// Damaged packs are refused with an error that names the pack.
TEST_P(RefusedPacks, AreRefusedNamingThePack) {
    // The key is the same for all cases, which lets SubPackOfItself name itself in its own JSON.
    folder_.Pack("Packs/Damaged", GetParam().json, GetParam().mixed);
    try {
        // The pack is asked for by its base type, whichever reader it was written for.
        Loader()->ReadDataNow<RewardPackSO>("Packs/Damaged");
        FAIL() << "read";
    } catch (const Platform::Assets::AssetLoadError& e) {
        // The quotes are part of the search, so the key has to appear whole.
        EXPECT_NE(std::string(e.what()).find("'Packs/Damaged'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().why), std::string::npos) << e.what();
    }
}

// In UnknownItemId 233 resolves and 99999 is what fails. SubPackOfItself would recurse without
// end, and the expected words show that a limit on depth stops it. 4294967296 is 2 to the power
// 32, which would become 0 if cut to 32 bits, so IdOutOfRange shows that it is refused and not
// shortened.
INSTANTIATE_TEST_SUITE_P(
    Packs, RefusedPacks,
    ::testing::Values(
        RefusedPack{"UnknownItemId", R"({"rewardItems": [233, 99999]})", false, "no item with the id 99999"},
        RefusedPack{"PlainPackOfKindMixed", R"({"typeOfRewardPack": "MixedPack", "rewardItems": [233]})",
                    false, "MixedPack"},
        RefusedPack{"MixedPackWithNothing", R"({"typeOfRewardPack": "MixedPack"})", true, "neither items"},
        RefusedPack{"UnknownKind", R"({"typeOfRewardPack": 9})", false, "typeOfRewardPack"},
        RefusedPack{"SubPackOfItself", R"({"rewardPacks": ["Packs/Damaged"]})", true, "levels deep"},
        RefusedPack{"IdOutOfRange", R"({"rewardItems": [4294967296]})", false, "rewardItems"}),
    [](const auto& info) { return info.param.name; });

// Every card stage names a shipped pack that reads, whose items resolve and whose dialogue is the
// registered template; every kind ships at least once; Monstera's first stage is one decoration and
// its special gift a mixed pack of its own items and two sub-packs, one of them a room.
TEST(ShippedRewardPacks, EveryStageRewardLoadsWithItsItemsAndDialogue) {
    Platform::Async::Scheduler scheduler{1};
    Platform::Assets::Loader loader(
        Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), nullptr, &scheduler);
    // The reads below go through this one loader, so the readers are registered before the first
    // of them.
    Orvane::Tessary::Item::RegisterReaders(loader);
    Orvane::Tessary::Buildings::RegisterReaders(loader);
    Orvane::Tessary::RewardService::Packs::RegisterReaders(loader);
    Platform::Engine::TemplateRegistry templates;
    Orvane::Tessary::RewardService::Packs::RegisterRewardPackTemplates(templates);
    const auto& catalogue = loader.GetCatalogue();

    std::set<RewardPackType> kinds;
    std::vector<std::shared_ptr<const RewardPackSO>> all;
    // ASSERT_TRUE returns from the lambda alone, so a null pack is recorded as a failure and the
    // loops go on.
    auto check = [&](const std::shared_ptr<const RewardPackSO>& pack, const std::string& key) {
        ASSERT_TRUE(pack) << key;
        all.push_back(pack);
        kinds.insert(pack->typeOfRewardPack);
        EXPECT_TRUE(pack->HasValidAssetReferences()) << key;
        EXPECT_TRUE(templates.Has(pack->RewardTemplateReference().RuntimeKey)) << key;
        EXPECT_TRUE(catalogue.Find(pack->RewardImageReference().RuntimeKey)) << key;
        for (const auto& item : pack->rewardItems)
            EXPECT_TRUE(catalogue.Find(item->ItemSpriteReference().RuntimeKey))
                << key << " item " << item->ID;
    };
    int stages = 0;
    for (const auto& card : PlantCardCollectionSO::Load().allPlantCards)
        for (const auto& stage : card->plantCardStageData) {
            ++stages;
            // Declared outside the macro, which puts its statement in a block of its own. A throw
            // in the read ends the whole test.
            std::shared_ptr<const RewardPackSO> pack;
            ASSERT_NO_THROW(pack = loader.ReadDataNow<RewardPackSO>(stage.stageReward)) << stage.stageReward;
            check(pack, stage.stageReward);
            // A stage may name a plain or a mixed pack. Sub-packs are checked one level down, the
            // same depth that Items covers.
            if (const auto* mixed = pack->AsMixed())
                for (const auto& sub : mixed->rewardPacks)
                    check(sub, stage.stageReward + " sub-pack");
        }
    // A fixed count, so loops that found no cards cannot pass unnoticed; adding a stage means
    // raising it.
    EXPECT_EQ(stages, 35);
    // Mixed packs with Stage in their key are passed over here. The others must fill the store
    // view with an id, a name and a portrait.
    for (const auto& [key, entry] : catalogue.Entries())
        if (entry.Type == Orvane::Tessary::RewardService::Packs::MixedPackReader &&
            key.find("Stage") == std::string::npos) {
            auto pack = loader.ReadDataNow<MixedRewardPackSO>(key);
            EXPECT_FALSE(pack->StoreId().empty()) << key;
            EXPECT_FALSE(pack->StoreName().empty()) << key;
            EXPECT_TRUE(pack->StorePortrait().IsSet()) << key;
            check(pack, key);
        }
    // check fills the set, so kinds met in sub-packs and store gifts count as well. Five is the
    // number of enum values.
    EXPECT_EQ(kinds.size(), 5u) << "every kind ships";

    auto first = loader.ReadDataNow<RewardPackSO>("RewardPacks/Monstera_Stage0");
    EXPECT_EQ(first->typeOfRewardPack, RewardPackType::DecorationItemPack);
    // ASSERT and not EXPECT, because the next line indexes the list.
    ASSERT_EQ(first->rewardItems.size(), 1u);
    EXPECT_EQ(first->rewardItems[0]->TypeOfItem, ItemType::DecorationItem);
    auto gift = loader.ReadDataNow<MixedRewardPackSO>("RewardPacks/Monstera_Stage4");
    EXPECT_FALSE(gift->rewardItems.empty());
    ASSERT_EQ(gift->rewardPacks.size(), 2u);
    EXPECT_EQ(gift->rewardPacks[0]->typeOfRewardPack, RewardPackType::RoomPack);
    bool voucher = false;
    // This pass takes in the stage packs too. Once a voucher is found, the || skips the remaining
    // reads.
    for (const auto& [key, entry] : catalogue.Entries())
        if (entry.Type == Orvane::Tessary::RewardService::Packs::MixedPackReader)
            voucher = voucher || loader.ReadDataNow<MixedRewardPackSO>(key)->IsFreeVoucher();
    EXPECT_TRUE(voucher) << "one gift is claimed with a voucher code";
}

} // namespace
