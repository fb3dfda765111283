#pragma once
// Shop::Catalogue: what the shop scene sells under its tabs, read from assets/shop/Catalogue.json.
//   CatalogueElement   one element: an item (a pet, a room, a decoration or a pot) or a mixed pack,
//                      with its "new" badge
//   CatalogueTab       a tab: its key, title (a key of the "Shop" strings), icon, and either the
//                      decorations its spawner lists or its elements; the "Pots" tab lists neither
//   Destination        an icon of the purchase popup and its horizontal place
//   Catalogue          the tabs in order, the initial tab and the popup's destination icons
//
// The file:
//   {"initialTab": "Pots",
//    "tabs": [{"key": "Decorations", "title": "TabDecorations", "icon": "Sprites/Shop/TabDecorations",
//              "decorations": [237, 241]},
//             {"key": "Companions", ..., "elements": [{"item": 30001, "isNew": true}]},
//             {"key": "Bundles", ..., "elements": [{"pack": "RewardPacks/Shop_CosyCorner"}]}],
//    "destinations": {"house": {"icon": "...", "x": -300}, "collection": {...}, "inventory": {...}}}
// Items are read by id from their data assets ("Data/Inventory/Item{id}", a room from
// "Data/Rooms/Room{id}"), packs by key. Parse refuses, naming it, an id that names no item, a pack key
// that is no mixed pack, an entry sold for money whose product the store does not list, a decoration
// list entry that is no decoration, a repeated tab key and an initial tab that is no tab.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class DecorationItemSO;
class ItemSO;
class MixedRewardPackSO;
namespace Platform::Assets {
class Loader;
}
namespace Orvane::Tessary::Shop {
class IStoreItem;
}

namespace Orvane::Tessary::Shop {

struct CatalogueElement {
    std::shared_ptr<const ItemSO> item;            // set for an item element
    std::shared_ptr<const MixedRewardPackSO> pack; // set for a pack element
    bool isNew = false;

    const IStoreItem& Entry() const;
};

struct CatalogueTab {
    std::string key;
    std::string title;
    std::string icon;
    std::vector<std::shared_ptr<const DecorationItemSO>> decorations;
    std::vector<CatalogueElement> elements;
};

struct Destination {
    std::string icon;
    float xPosition = 0;
};

class Catalogue {
public:
    static constexpr size_t MaxTabs = 16;
    static constexpr size_t MaxElements = 1000;

    std::vector<CatalogueTab> tabs;
    std::string initialTab;
    Destination house, collection, inventory;

    const CatalogueTab* FindTab(std::string_view key) const;

    // Throws std::runtime_error naming what it refuses. `products`: the ids the device store sells.
    static Catalogue Parse(std::string_view text, Platform::Assets::Loader& loader,
                           const std::set<std::string>& products);
    // The product ids of a products file ({"Products": [{"Id": ...}]}); throws for a damaged file.
    static std::set<std::string> ReadProducts(const std::filesystem::path& productsFile);
    // The shipped catalogue over the shipped products; throws as Parse does.
    static Catalogue LoadShipped(Platform::Assets::Loader& loader);
    static std::filesystem::path DefaultFile();
    static std::filesystem::path DefaultProductsFile();
};

} // namespace Orvane::Tessary::Shop
