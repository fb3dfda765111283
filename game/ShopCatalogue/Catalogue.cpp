/*
 * Turns the catalogue's JSON text into tabs of loaded item and pack definitions, stopping at the
 * first thing it refuses. LoadShipped reads the text and the product ids and passes both to Parse,
 * which goes through the tabs, then the initial tab, then the destinations. A `where` text travels
 * down through the helpers so that a refusal can name its place. Refusals are exceptions, so a
 * caller gets a complete catalogue or none.
 */
#include "game/ShopCatalogue/Catalogue.h"

#include "game/Item/ItemSO.h"
#include "game/RewardService/Packs/RewardPackSO.h"
#include "platform/Assets/Catalogue.h"
#include "platform/Assets/Loader.h"
#include "platform/Core/JsonInput.h"
#include "platform/Files/Files.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Orvane::Tessary::Shop {

namespace {

using Json = nlohmann::json;
namespace Packs = RewardService::Packs;

// The text must continue the sentence begun here, as in "The shop's catalogue lists the tab "A"
// twice". Being noreturn, it lets CatalogueItem end on a refusal without returning a value.
[[noreturn]] void Refuse(const std::string& what) {
    throw std::runtime_error("The shop's catalogue " + what);
}

// A missing key gives an empty text, while a value of another type is refused. A caller that
// cannot do without the text checks for empty itself, as Parse does for a tab's key.
std::string TextOf(const Json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end())
        return {};
    if (!it->is_string())
        Refuse(where + ": \"" + key + "\" is not a text");
    return it->get<std::string>();
}

const Json& ArrayOf(const Json& object, const char* key, const std::string& where, size_t limit) {
    // The result is a reference, so a missing list needs an empty array that outlives the call. In
    // the other case the reference points into `object`, which must stay alive while the caller
    // loops over it.
    static const Json empty = Json::array();
    auto it = object.find(key);
    if (it == object.end())
        return empty;
    if (!it->is_array())
        Refuse(where + ": \"" + key + "\" is not a list");
    if (it->size() > limit)
        Refuse(where + ": \"" + key + "\" lists more than " + std::to_string(limit) + " entries");
    return *it;
}

std::shared_ptr<const ItemSO> CatalogueItem(const Json& value, Platform::Assets::Loader& loader,
                                            const std::string& where) {
    auto id = Platform::JsonInput::WholeNumber<int32_t>(value);
    if (!id)
        Refuse(where + ": an item id is not a whole number: " + value.dump());
    const auto& keys = loader.GetCatalogue();
    // The inventory key is tried before the room key, and the first one the asset catalogue knows
    // is loaded. Looking before loading lets an unknown id be refused with its number instead of
    // as a failed load.
    for (const std::string& key : {Packs::InventoryItemKey(*id), Packs::RoomKey(*id)})
        if (keys.Find(key))
            return loader.ReadDataNow<ItemSO>(key);
    Refuse(where + ": no item has the id " + std::to_string(*id));
}

void CheckProduct(const IStoreItem& entry, bool free, const std::set<std::string>& products,
                  const std::string& where) {
    // A free entry leaves before its product id is looked at, so it may have none.
    if (free)
        return;
    const std::string product = entry.StoreId();
    if (product.empty())
        Refuse(where + ": \"" + entry.StoreName() + "\" has no product id");
    if (!products.contains(product))
        Refuse(where + ": the store sells no product \"" + product + "\"");
}

CatalogueElement ReadElement(const Json& json, Platform::Assets::Loader& loader,
                             const std::set<std::string>& products, const std::string& where) {
    if (!json.is_object())
        Refuse(where + ": an element is not an object");
    CatalogueElement element;
    if (auto isNew = json.find("isNew"); isNew != json.end()) {
        if (!isNew->is_boolean())
            Refuse(where + ": \"isNew\" is not true or false");
        element.isNew = isNew->get<bool>();
    }
    const bool hasItem = json.contains("item"), hasPack = json.contains("pack");
    // The two flags are equal when both keys are present or both are absent, so one comparison
    // refuses both cases.
    if (hasItem == hasPack)
        Refuse(where + ": an element names either an \"item\" or a \"pack\"");
    if (hasItem) {
        element.item = CatalogueItem(json.at("item"), loader, where);
        CheckProduct(*element.item, false, products, where);
        return element;
    }
    const std::string key = TextOf(json, "pack", where);
    // Finding the key does not prove that it belongs to a mixed pack. If the typed read below
    // throws an AssetLoadError, Parse turns it into a refusal.
    if (!loader.GetCatalogue().Find(key))
        Refuse(where + ": no pack has the key \"" + key + "\"");
    element.pack = loader.ReadDataNow<MixedRewardPackSO>(key);
    CheckProduct(*element.pack, element.pack->IsFreeVoucher(), products, where);
    return element;
}

// A destination the file leaves out keeps an empty icon and x = 0, and so does each field missing
// from one that is present.
Destination ReadDestination(const Json& destinations, const char* name) {
    Destination destination;
    auto it = destinations.find(name);
    if (it == destinations.end())
        return destination;
    const std::string where = std::string("destination \"") + name + "\"";
    if (!it->is_object())
        Refuse(where + " is not an object");
    destination.icon = TextOf(*it, "icon", where);
    if (auto x = it->find("x"); x != it->end()) {
        auto value = Platform::JsonInput::FloatNumber(*x);
        if (!value)
            Refuse(where + ": \"x\" is not a number");
        destination.xPosition = *value;
    }
    return destination;
}

} // namespace

// Needs one of the two pointers to be set, which ReadElement ensures; an element built by hand
// starts with neither. The reference is good for as long as something holds that definition.
const IStoreItem& CatalogueElement::Entry() const {
    if (pack)
        return *pack;
    return *item;
}

// The pointer refers into `tabs`, so adding or removing tabs can leave it dangling. Null means
// that no tab has the key.
const CatalogueTab* Catalogue::FindTab(std::string_view key) const {
    for (const auto& tab : tabs)
        if (tab.key == key)
            return &tab;
    return nullptr;
}

Catalogue Catalogue::Parse(std::string_view text, Platform::Assets::Loader& loader,
                           const std::set<std::string>& products) {
    Json json;
    try {
        json = Platform::JsonInput::Parse(text);
    } catch (const Json::exception& e) {
        Refuse(std::string("cannot be read: ") + e.what());
    }
    if (!json.is_object())
        Refuse("is not a JSON object");
    Catalogue catalogue;
    try {
        // Counts decorations and elements over all tabs together. Two tabs of 600 entries each
        // pass the limit of 1000 on a single list, but the second brings this to 1200 and is
        // refused.
        size_t elements = 0;
        for (const Json& t : ArrayOf(json, "tabs", "file", MaxTabs)) {
            if (!t.is_object())
                Refuse("has a tab that is not an object");
            CatalogueTab tab;
            tab.key = TextOf(t, "key", "tab");
            const std::string where = "tab \"" + tab.key + "\"";
            if (tab.key.empty())
                Refuse("has a tab without a key");
            // The tab being read joins the list at the end of its turn, so a match here is an
            // earlier tab with the same key.
            if (catalogue.FindTab(tab.key))
                Refuse("lists the tab \"" + tab.key + "\" twice");
            tab.title = TextOf(t, "title", where);
            tab.icon = TextOf(t, "icon", where);
            for (const Json& id : ArrayOf(t, "decorations", where, MaxElements)) {
                auto item = CatalogueItem(id, loader, where);
                // The cast yields a second pointer and leaves `item` set, which the refusal needs
                // for the id.
                auto decoration = std::dynamic_pointer_cast<const DecorationItemSO>(item);
                if (!decoration)
                    Refuse(where + ": the item " + std::to_string(item->ID) + " is no decoration");
                CheckProduct(*decoration, false, products, where);
                tab.decorations.push_back(std::move(decoration));
            }
            for (const Json& e : ArrayOf(t, "elements", where, MaxElements))
                tab.elements.push_back(ReadElement(e, loader, products, where));
            elements += tab.decorations.size() + tab.elements.size();
            if (elements > MaxElements)
                Refuse("lists more than " + std::to_string(MaxElements) + " elements");
            catalogue.tabs.push_back(std::move(tab));
        }
        catalogue.initialTab = TextOf(json, "initialTab", "file");
        // Checked after the loop because the initial tab may be any tab of the list. Leaving it
        // out is allowed.
        if (!catalogue.initialTab.empty() && !catalogue.FindTab(catalogue.initialTab))
            Refuse("starts on the tab \"" + catalogue.initialTab + "\", which it does not list");
        if (auto d = json.find("destinations"); d != json.end()) {
            if (!d->is_object())
                Refuse("has destinations that are not an object");
            catalogue.house = ReadDestination(*d, "house");
            catalogue.collection = ReadDestination(*d, "collection");
            catalogue.inventory = ReadDestination(*d, "inventory");
        }
    } catch (const Platform::Assets::AssetLoadError& e) {
        Refuse(std::string("names an entry that does not load: ") + e.what());
    }
    return catalogue;
}

std::set<std::string> Catalogue::ReadProducts(const std::filesystem::path& productsFile) {
    auto text = Platform::Files::ReadAllText(productsFile);
    if (!text)
        throw std::runtime_error("The store's products cannot be read from " + productsFile.string());
    std::set<std::string> products;
    try {
        // A missing "Products" or "Id", or an id that is not a string, throws a Json exception
        // just as broken syntax does, so all of these end in the "damaged" message. An id listed
        // twice is kept once.
        const Json json = Platform::JsonInput::Parse(*text);
        for (const Json& product : json.at("Products"))
            products.insert(product.at("Id").get<std::string>());
    } catch (const Json::exception& e) {
        throw std::runtime_error("The store's products in " + productsFile.string() +
                                 " are damaged: " + e.what());
    }
    return products;
}

Catalogue Catalogue::LoadShipped(Platform::Assets::Loader& loader) {
    auto text = Platform::Files::ReadAllText(DefaultFile());
    if (!text)
        Refuse("cannot be read from " + DefaultFile().string());
    return Parse(*text, loader, ReadProducts(DefaultProductsFile()));
}

std::filesystem::path Catalogue::DefaultFile() {
    return std::filesystem::path(TESSARY_ASSETS_DIR) / "shop" / "Catalogue.json";
}

std::filesystem::path Catalogue::DefaultProductsFile() {
    return std::filesystem::path(TESSARY_ASSETS_DIR) / "store" / "PlatformProducts.json";
}

} // namespace Orvane::Tessary::Shop
