/*
 * Turns pack JSON into RewardPackSO and MixedRewardPackSO objects and gives a mixed pack its store
 * view. The two registered readers share ReadPack, which reads the common fields and resolves item
 * ids through the load context; each reader then applies its own rule for the kind. A broken rule
 * ends the read with an exception.
 */
#include "game/RewardService/Packs/RewardPackSO.h"

#include "game/Item/ItemFieldReaders.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace {

// Both lookups and the check of stored numbers go through this table, so a new kind without a row
// here is refused in files, by name and by number.
constexpr std::array<std::pair<RewardPackType, const char*>, 5> PackTypeNames{{
    {RewardPackType::VisitorPack, "VisitorPack"},
    {RewardPackType::DecorationItemPack, "DecorationItemPack"},
    {RewardPackType::RoomPack, "RoomPack"},
    {RewardPackType::UnlockSnap, "UnlockSnap"},
    {RewardPackType::MixedPack, "MixedPack"},
}};

} // namespace

namespace RewardPackTypes {

std::optional<std::string_view> Name(RewardPackType type) {
    for (const auto& [value, name] : PackTypeNames)
        if (value == type)
            return name;
    return std::nullopt;
}

std::optional<RewardPackType> FromName(std::string_view name) {
    for (const auto& [value, text] : PackTypeNames)
        if (name == text)
            return value;
    return std::nullopt;
}

} // namespace RewardPackTypes

std::string MixedRewardPackSO::StoreDescription() const {
    // all_of is true for an empty string, which covers that case too. The lambda takes unsigned
    // char because isspace is undefined for negative char values.
    const bool blank = std::all_of(storeDescription.begin(), storeDescription.end(),
                                   [](unsigned char c) { return std::isspace(c) != 0; });
    return blank ? rewardDescription : storeDescription;
}

// The pointers do not own the items, so the caller must keep the pack alive while using them.
// Repeated items stay in the list.
std::vector<const ItemSO*> MixedRewardPackSO::Items() const {
    std::vector<const ItemSO*> items;
    for (const auto& item : rewardItems)
        items.push_back(item.get());
    for (const auto& pack : rewardPacks)
        if (pack)
            for (const auto& item : pack->rewardItems)
                items.push_back(item.get());
    return items;
}

namespace Orvane::Tessary::RewardService::Packs {

namespace {

using namespace Item::Fields;

// A pack without the field keeps the kind it came with, VisitorPack for a new pack.
void ReadPackKind(const Json& json, RewardPackType& out) {
    const Json* v = Member(json, "typeOfRewardPack");
    if (!v)
        return;
    if (v->is_string()) {
        auto kind = RewardPackTypes::FromName(v->get<std::string>());
        if (!kind)
            Fail("typeOfRewardPack", "names no kind: '" + v->get<std::string>() + "'");
        out = *kind;
        return;
    }
    auto n = Platform::JsonInput::WholeNumber<int32_t>(*v);
    // The enum's underlying type is int32_t, so casting a number that has no kind is still
    // defined; Name then finds no row for it. 2 becomes RoomPack, 9 fails.
    if (!n || !RewardPackTypes::Name(static_cast<RewardPackType>(*n)))
        Fail("typeOfRewardPack", "is no kind");
    out = static_cast<RewardPackType>(*n);
}

// The inventory key is tried first, so an id present under both keys gives the inventory item.
// Fail must not return, as no return statement follows it here.
std::shared_ptr<const ItemSO> ReadItemById(int32_t id, DataReadContext& context) {
    for (const std::string& key : {InventoryItemKey(id), RoomKey(id)})
        if (context.Has(key))
            return context.Read<ItemSO>(key);
    Fail("rewardItems", "names no item with the id " + std::to_string(id));
}

void ReadPack(const Json& json, RewardPackSO& pack, DataReadContext& context) {
    pack.key = context.Key();
    ReadPackKind(json, pack.typeOfRewardPack);
    ReadText(json, "rewardDescription", pack.rewardDescription);
    ReadReference(json, "rewardTemplateReference", pack.rewardTemplateReference, AssetKind::Template);
    ReadReference(json, "rewardImageReference", pack.rewardImageReference, AssetKind::Sprite);
    // Items keep the order of the file, and the first id that names nothing ends the read of the
    // whole pack.
    std::vector<int32_t> ids;
    ReadInts(json, "rewardItems", ids);
    for (int32_t id : ids)
        pack.rewardItems.push_back(ReadItemById(id, context));
}

} // namespace

std::string InventoryItemKey(int32_t id) {
    return "Data/Inventory/Item" + std::to_string(id);
}

std::string RoomKey(int32_t id) {
    return "Data/Rooms/Room" + std::to_string(id);
}

void RegisterReaders(Platform::Assets::Loader& loader) {
    Register<RewardPackSO>(loader, PackReader, [](const Json& json, RewardPackSO& pack, DataReadContext& c) {
        ReadPack(json, pack, c);
        // Kind MixedPack on a plain pack would disagree with AsMixed, which returns null for it.
        if (pack.typeOfRewardPack == RewardPackType::MixedPack)
            throw std::runtime_error("a plain pack cannot be of kind MixedPack");
    });
    Register<MixedRewardPackSO>(
        loader, MixedPackReader, [](const Json& json, MixedRewardPackSO& pack, DataReadContext& c) {
            ReadPack(json, pack, c);
            ReadLinkedList(json, "rewardPacks", c, pack.rewardPacks);
            ReadBool(json, "isFreeVoucher", pack.isFreeVoucher);
            ReadText(json, "voucherCode", pack.voucherCode);
            ReadText(json, "storeId", pack.storeId);
            ReadText(json, "title", pack.title);
            ReadReference(json, "storePortrait", pack.storePortrait);
            ReadText(json, "storeDescription", pack.storeDescription);
            // Must follow ReadPack, which writes the stored kind into the same field.
            pack.OnLoaded();
            if (pack.rewardItems.empty() && pack.rewardPacks.empty())
                throw std::runtime_error("a mixed pack holds neither items nor sub-packs");
        });
}

} // namespace Orvane::Tessary::RewardService::Packs
