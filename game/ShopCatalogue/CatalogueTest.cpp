/*
 * Runs the catalogue reader against the real asset folder. One test loads the shipped catalogue
 * and compares what it sells with the prices and items of the backend seed. The other feeds Parse
 * small texts and looks for the culprit's name in the refusal. Both go through the fixture's
 * loader.
 */
#include "game/ShopCatalogue/Catalogue.h"

#include "game/Buildings/RoomReaders.h"
#include "game/Item/ItemReaders.h"
#include "game/Item/ItemSO.h"
#include "game/RewardService/Packs/RewardPackSO.h"
#include "platform/Assets/Catalogue.h"
#include "platform/Assets/Loader.h"
#include "platform/Async/Scheduler.h"
#include "platform/Files/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace {

using Orvane::Tessary::Shop::Catalogue;

class ShopCatalogueFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Parse loads items, rooms and packs through this loader, so all three groups of readers
        // are registered before a test body runs.
        Orvane::Tessary::Item::RegisterReaders(loader);
        Orvane::Tessary::Buildings::RegisterReaders(loader);
        Orvane::Tessary::RewardService::Packs::RegisterReaders(loader);
    }
    // The message the catalogue is refused with; empty when it reads.
    std::string RefusalOf(const std::string& text) {
        try {
            Catalogue::Parse(text, loader, products);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return {};
    }

    // Declared before the loader, which takes its address: members are built in this order and
    // destroyed in reverse, so the scheduler outlives the loader.
    Platform::Async::Scheduler frames{1};
    Platform::Assets::Loader loader{
        Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), nullptr, &frames};
    // companion.moss is left out on purpose: the row for item 30002 expects its product to be
    // refused. Adding it here would break that row.
    std::set<std::string> products = {"companion.pip", "room.crafty", "bundle.cosycorner",
                                      "decoration.bookstack"};
};

TEST_F(ShopCatalogueFile, TheShippedCatalogueSellsOnlyWhatTheStoresList) {
    const Catalogue catalogue = Catalogue::LoadShipped(loader);
    std::vector<std::string> keys;
    for (const auto& tab : catalogue.tabs)
        keys.push_back(tab.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Pots", "Decorations", "Companions", "Rooms", "Bundles"}));
    EXPECT_EQ(catalogue.initialTab, "Pots");
    EXPECT_FALSE(catalogue.house.icon.empty());
    EXPECT_FALSE(catalogue.collection.icon.empty());

    // Every product sold for money has an "RM" price in the seed's "store.main".
    auto seed = Platform::Files::ReadAllText(std::filesystem::path(TESSARY_ASSETS_DIR) / "backend" /
                                             "TitleSeed.json");
    ASSERT_TRUE(seed);
    const auto json = nlohmann::json::parse(*seed);
    std::map<std::string, int> prices;
    for (const auto& entry : json.at("Stores").at("store.main"))
        if (entry.at("VirtualCurrencyPrices").contains("RM"))
            prices[entry.at("ItemId")] = entry.at("VirtualCurrencyPrices").at("RM");
    std::set<std::string> catalogued;
    for (const auto& entry : json.at("Catalog"))
        catalogued.insert(entry.at("ItemId").get<std::string>());
    size_t sold = 0;
    for (const auto& tab : catalogue.tabs) {
        std::vector<const Orvane::Tessary::Shop::IStoreItem*> entries;
        for (const auto& decoration : tab.decorations)
            entries.push_back(decoration.get());
        // Free packs are skipped because they need no product id and so no price.
        for (const auto& element : tab.elements)
            if (!element.pack || !element.pack->IsFreeVoucher())
                entries.push_back(&element.Entry());
        for (const auto* entry : entries) {
            ++sold;
            // operator[] creates a 0 for an id without a price, so a missing price fails this
            // check with the product's name instead of throwing.
            EXPECT_GT(prices[entry->StoreId()], 0) << entry->StoreId();
            EXPECT_TRUE(catalogued.contains(entry->StoreId())) << entry->StoreId();
        }
    }
    // Without a minimum, a catalogue that sells nothing would pass, since the loop above would
    // check nothing.
    EXPECT_GE(sold, 8u);
    const auto companions = catalogue.FindTab("Companions");
    ASSERT_NE(companions, nullptr);
    ASSERT_FALSE(companions->elements.empty());
    EXPECT_EQ(companions->elements[0].item->TypeOfItem, ItemType::Pet);
    EXPECT_TRUE(companions->elements[0].isNew);
}

TEST_F(ShopCatalogueFile, AnEntryItCannotSellIsRefusedByName) {
    // `tabs` is the JSON value of the "tabs" key, and `named` is a piece of text the refusal must
    // contain.
    struct Row {
        const char* name;
        std::string tabs;
        std::string named;
    };
    // Each row should fail for its own reason alone. The pack "x" does not exist, for example, but
    // an element with both keys is refused before either is looked up.
    const Row rows[] = {
        {"unknown item id", R"([{"key": "A", "elements": [{"item": 999999}]}])", "999999"},
        {"unknown pack key", R"([{"key": "A", "elements": [{"pack": "RewardPacks/Nothing"}]}])",
         "RewardPacks/Nothing"},
        {"product the store does not sell", R"([{"key": "A", "elements": [{"item": 30002}]}])",
         "companion.moss"},
        {"item without a product", R"([{"key": "A", "elements": [{"item": 236}]}])", "Candle"},
        {"pack key of a plain pack",
         R"([{"key": "A", "elements": [{"pack": "RewardPacks/Shop_CosyCorner_Decor"}]}])",
         "RewardPacks/Shop_CosyCorner_Decor"},
        {"spawner entry that is no decoration", R"([{"key": "A", "decorations": [30001]}])", "30001"},
        {"item id with a fraction", R"([{"key": "A", "elements": [{"item": 1.5}]}])", "1.5"},
        {"element with item and pack", R"([{"key": "A", "elements": [{"item": 30001, "pack": "x"}]}])",
         "either"},
        {"tab listed twice", R"([{"key": "A"}, {"key": "A"}])", "\"A\" twice"},
    };
    for (const Row& row : rows) {
        const std::string refusal = RefusalOf(R"({"tabs": )" + row.tabs + "}");
        EXPECT_NE(refusal.find(row.named), std::string::npos) << row.name << ": " << refusal;
    }
    EXPECT_NE(RefusalOf(R"({"initialTab": "B", "tabs": [{"key": "A"}]})").find("\"B\""), std::string::npos);
    EXPECT_NE(RefusalOf("[[[").find("cannot be read"), std::string::npos);
    // These 200 nested lists are well-formed JSON. If they were parsed, the refusal would be "is
    // not a JSON object", so "cannot be read" shows that the parser itself turns down such depth.
    EXPECT_NE(RefusalOf(std::string(200, '[') + std::string(200, ']')).find("cannot be read"),
              std::string::npos);
    // The free pack needs no product.
    EXPECT_EQ(RefusalOf(R"({"tabs": [{"key": "A", "elements": [{"pack": "RewardPacks/Gift_Welcome"}]}]})"),
              "");
}

} // namespace
