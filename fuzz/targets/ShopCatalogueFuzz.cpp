// shop_catalogue: the shop's catalogue file as a damaged or hand-edited asset reaches its reader, over
// the shipped items, rooms and packs and a few products. Each read either gives a catalogue whose
// elements all hold an entry, whose money entries are sold by the store and whose initial tab is one
// of its tabs, or is refused with an error that names the catalogue.
#include "fuzz/FuzzTarget.h"

#include "game/Buildings/RoomReaders.h"
#include "game/Item/ItemReaders.h"
#include "game/Item/ItemSO.h"
#include "game/RewardService/Packs/RewardPackSO.h"
#include "game/ShopCatalogue/Catalogue.h"
#include "platform/Assets/Catalogue.h"
#include "platform/Assets/Loader.h"
#include "platform/Async/Scheduler.h"

#include <memory>
#include <set>
#include <string>

namespace {
constexpr const char* Name = "shop_catalogue";
} // namespace

TESSARY_FUZZ_TARGET(ShopCatalogue) {
    TessaryFuzz::Input in(data, size);
    static Platform::Async::Scheduler scheduler{1};
    static std::unique_ptr<Platform::Assets::Loader> loader = [] {
        auto made = std::make_unique<Platform::Assets::Loader>(
            Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder()), nullptr,
            &scheduler);
        Orvane::Tessary::Item::RegisterReaders(*made);
        Orvane::Tessary::Buildings::RegisterReaders(*made);
        Orvane::Tessary::RewardService::Packs::RegisterReaders(*made);
        return made;
    }();
    static const std::set<std::string> products = {"companion.pip", "room.crafty", "bundle.cosycorner"};
    Orvane::Tessary::Shop::Catalogue catalogue;
    try {
        catalogue = Orvane::Tessary::Shop::Catalogue::Parse(in.RestText(), *loader, products);
    } catch (const std::runtime_error& e) {
        TessaryFuzz::Check(std::string(e.what()).starts_with("The shop's catalogue"), Name,
                           "a refusal that does not name the catalogue");
        return 0;
    }
    TessaryFuzz::Check(catalogue.tabs.size() <= Orvane::Tessary::Shop::Catalogue::MaxTabs, Name,
                       "too many tabs");
    TessaryFuzz::Check(catalogue.initialTab.empty() || catalogue.FindTab(catalogue.initialTab), Name,
                       "an initial tab that is no tab");
    for (const auto& tab : catalogue.tabs) {
        for (const auto& decoration : tab.decorations)
            TessaryFuzz::Check(decoration && products.contains(decoration->StoreId()), Name,
                               "a decoration the store does not sell");
        for (const auto& element : tab.elements) {
            TessaryFuzz::Check((element.item != nullptr) != (element.pack != nullptr), Name,
                               "an element with no entry, or two");
            const bool free = element.pack && element.pack->IsFreeVoucher();
            TessaryFuzz::Check(free || products.contains(element.Entry().StoreId()), Name,
                               "an entry the store does not sell");
        }
    }
    return 0;
}
