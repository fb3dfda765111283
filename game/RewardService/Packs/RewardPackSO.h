#pragma once
// Reward packs: item definitions bundled with the dialogue that presents them.
//   RewardPackType      the kind of a pack (stored by name or by its fixed number)
//   RewardPackSO        a pack: its kind, description, dialogue template, picture and items
//   MixedRewardPackSO   a pack of own items and sub-packs, which the shop and the gift buttons list
//
// Packs are data assets ("Kind": "Data") read by the readers "RewardPackSO" and "MixedRewardPackSO".
// A pack's file is a JSON object of its fields by name; "rewardItems" lists item ids, each read from
// the item's own data asset ("Data/Inventory/Item{id}", a room from "Data/Rooms/Room{id}"), and
// "rewardPacks" lists the sub-packs by key. "rewardTemplateReference" names a template of the
// application's templates. The readers refuse an id that names no item, a plain pack of kind MixedPack
// and a mixed pack with neither items nor sub-packs; the load's error names the pack.

#include "game/Item/ItemSO.h"
#include "game/Shop/IStoreItem.h"
#include "platform/Assets/Loader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MixedRewardPackSO;

enum class RewardPackType : int32_t {
    VisitorPack = 0,
    DecorationItemPack = 1,
    RoomPack = 2,
    UnlockSnap = 3,
    MixedPack = 4,
};

namespace RewardPackTypes {
std::optional<std::string_view> Name(RewardPackType type);
std::optional<RewardPackType> FromName(std::string_view name);
} // namespace RewardPackTypes

class RewardPackSO : public Platform::Assets::DataObject,
                     public Orvane::Tessary::AssetValidation::IAssetContainer {
public:
    RewardPackType typeOfRewardPack = RewardPackType::VisitorPack;
    std::string rewardDescription;
    Platform::Assets::AssetReference rewardTemplateReference;
    Platform::Assets::AssetReference rewardImageReference;
    std::vector<std::shared_ptr<const ItemSO>> rewardItems;
    // The key the pack was read from, for log lines.
    std::string key;

    const Platform::Assets::AssetReference& RewardTemplateReference() const {
        return rewardTemplateReference;
    }
    const Platform::Assets::AssetReference& RewardImageReference() const { return rewardImageReference; }
    bool HasValidAssetReferences() const override {
        return rewardTemplateReference.IsSet() && rewardImageReference.IsSet();
    }
    // This pack as a mixed pack, or null.
    virtual const MixedRewardPackSO* AsMixed() const { return nullptr; }
};

class MixedRewardPackSO final : public RewardPackSO, public Orvane::Tessary::Shop::IStoreItem {
public:
    std::vector<std::shared_ptr<const RewardPackSO>> rewardPacks;
    bool isFreeVoucher = false;
    std::string voucherCode;
    std::string storeId;
    std::string title;
    Platform::Assets::AssetReference storePortrait;
    std::string storeDescription;

    bool IsFreeVoucher() const { return isFreeVoucher; }
    const std::string& VoucherCode() const { return voucherCode; }
    // Whatever the asset stored, a mixed pack is of kind MixedPack once loaded.
    void OnLoaded() { typeOfRewardPack = RewardPackType::MixedPack; }
    const MixedRewardPackSO* AsMixed() const override { return this; }

    std::string StoreName() const override { return title; }
    // The store's description, or the pack's when that is empty or only white space.
    std::string StoreDescription() const override;
    Platform::Assets::AssetReference StorePortrait() const override { return storePortrait; }
    std::string StoreId() const override { return storeId; }
    // The pack's own items, then each sub-pack's own items in order (one level deep).
    std::vector<const ItemSO*> Items() const override;
};

namespace Orvane::Tessary::RewardService::Packs {

inline constexpr const char* PackReader = "RewardPackSO";
inline constexpr const char* MixedPackReader = "MixedRewardPackSO";

// The data asset key of an item id: "Data/Inventory/Item{id}", "Data/Rooms/Room{id}" for a room.
std::string InventoryItemKey(int32_t id);
std::string RoomKey(int32_t id);

// Registers "RewardPackSO" and "MixedRewardPackSO".
void RegisterReaders(Platform::Assets::Loader& loader);

} // namespace Orvane::Tessary::RewardService::Packs
