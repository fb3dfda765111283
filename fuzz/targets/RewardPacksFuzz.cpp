// reward_packs: a reward pack's data file as a damaged or hand-edited asset reaches its reader. The
// first byte picks the reader (plain or mixed pack); the rest is the pack's file, whose items and
// sub-packs are read from a folder holding a few shipped items and one plain pack. Each read either
// gives a pack that keeps the rules its users rely on or is refused with an error naming the pack.
#include "fuzz/FuzzTarget.h"

#include "game/Buildings/RoomReaders.h"
#include "game/Item/ItemReaders.h"
#include "game/RewardService/Packs/RewardPackSO.h"
#include "platform/Assets/Catalogue.h"
#include "platform/Assets/Loader.h"
#include "platform/Async/Scheduler.h"
#include "platform/Files/Files.h"

#include <string>
#include <vector>

namespace {
constexpr const char* Name = "reward_packs";
namespace Packs = Orvane::Tessary::RewardService::Packs;
using Platform::Assets::AssetKind;
using Platform::Assets::CatalogueEntry;

// The scratch folder with copies of shipped items 233 and 234, room 40001 and its layout, and one
// plain pack "Sub" of item 234.
struct PackAssets {
    TessaryFuzz::ScratchFolder folder{Name};
    std::vector<CatalogueEntry> entries;
    PackAssets() {
        const auto shipped = Platform::Assets::Catalogue::Load(Platform::Assets::Catalogue::DefaultFolder());
        for (const char* key : {"Data/Inventory/Item233", "Data/Inventory/Item234", "Data/Rooms/Room40001",
                                "Data/Rooms/Scene40001"}) {
            const CatalogueEntry* entry = shipped.Find(key);
            if (!entry)
                continue;
            std::filesystem::create_directories((folder.Path() / entry->File).parent_path());
            std::filesystem::copy_file(shipped.PathOf(*entry), folder.Path() / entry->File,
                                       std::filesystem::copy_options::overwrite_existing);
            entries.push_back(*entry);
        }
        folder.Write("sub.json", R"({"typeOfRewardPack": "DecorationItemPack", "rewardItems": [234]})");
        entries.push_back({"Sub", "sub.json", AssetKind::Data, Packs::PackReader});
    }
};

PackAssets& Assets() {
    static PackAssets assets;
    return assets;
}

} // namespace

TESSARY_FUZZ_TARGET(RewardPacks) {
    TessaryFuzz::Input in(data, size);
    const bool mixed = in.Byte() & 1;
    PackAssets& assets = Assets();
    assets.folder.Write("fuzz.json", in.RestText());
    auto entries = assets.entries;
    entries.push_back(
        {"Fuzz", "fuzz.json", AssetKind::Data, mixed ? Packs::MixedPackReader : Packs::PackReader});
    Platform::Async::Scheduler scheduler{1};
    Platform::Assets::Loader loader(Platform::Assets::Catalogue(assets.folder.Path(), entries), nullptr,
                                    &scheduler);
    Orvane::Tessary::Item::RegisterReaders(loader);
    Orvane::Tessary::Buildings::RegisterReaders(loader);
    Packs::RegisterReaders(loader);
    std::shared_ptr<const RewardPackSO> pack;
    try {
        pack = loader.ReadDataNow<RewardPackSO>("Fuzz");
    } catch (const Platform::Assets::AssetLoadError& e) {
        TessaryFuzz::Check(std::string(e.what()).find("'Fuzz'") != std::string::npos, Name,
                           "a refusal that does not name the pack");
        return 0;
    }
    TessaryFuzz::Check(pack->key == "Fuzz", Name, "the pack forgot its key");
    for (const auto& item : pack->rewardItems)
        TessaryFuzz::Check(item != nullptr, Name, "an item that is none");
    if (const MixedRewardPackSO* m = pack->AsMixed()) {
        TessaryFuzz::Check(mixed, Name, "a plain pack read as mixed");
        TessaryFuzz::Check(m->typeOfRewardPack == RewardPackType::MixedPack, Name,
                           "a mixed pack of another kind");
        TessaryFuzz::Check(!m->rewardItems.empty() || !m->rewardPacks.empty(), Name, "an empty mixed pack");
        size_t items = m->rewardItems.size();
        for (const auto& sub : m->rewardPacks) {
            TessaryFuzz::Check(sub != nullptr, Name, "a sub-pack that is none");
            items += sub->rewardItems.size();
        }
        TessaryFuzz::Check(m->Items().size() == items, Name, "the store's items are not own then sub-packs'");
        (void)m->StoreDescription();
    } else {
        TessaryFuzz::Check(!mixed, Name, "a mixed pack read as plain");
        TessaryFuzz::Check(pack->typeOfRewardPack != RewardPackType::MixedPack, Name,
                           "a plain pack of kind MixedPack");
        TessaryFuzz::Check(RewardPackTypes::Name(pack->typeOfRewardPack).has_value(), Name,
                           "a kind with no name");
    }
    return 0;
}
