/*
 * Turns a finished purchase into things the player owns. The finished product id is compared with
 * the entry that the mode selects, the entry's items go one by one through GrantShopItem into the
 * player model, and the popup, the listeners and the metrics follow. Enabling subscribes and
 * disabling unsubscribes, so a disabled element grants nothing when a purchase finishes. A free
 * pack takes a separate path: its voucher is redeemed asynchronously, and no items are added here
 * for it.
 */
#include "game/ShopCatalogue/ShopItemElement.h"

#include "game/Buildings/BuildingCollection.h"
#include "game/Hub/GameManager.h"
#include "game/Hub/UIManagementModel.h"
#include "game/Item/EquippableCollection.h"
#include "game/Item/Inventory.h"
#include "game/Item/ItemSO.h"
#include "game/RewardService/Packs/RewardPackSO.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/Shop/PurchaseFinished.h"
#include "game/ShopCatalogue/PurchasePopup.h"
#include "game/Util/Log.h"
#include "game/Util/MetricsLog.h"
#include "game/Voucher/IManager.h"

namespace Orvane::Tessary::Shop {

void ShopItemElement::InjectDependencies(Platform::DI::Optional<GameManager> gameManager,
                                         Platform::DI::Optional<Voucher::IManager> voucherManager) {
    gameManager_ = gameManager;
    voucherManager_ = voucherManager;
}

const IStoreItem* ShopItemElement::Item() const {
    if (mode == Mode::Item)
        return itemObject.get();
    return rewardObject.get();
}

const ItemSO* ShopItemElement::ItemObject() const {
    return mode == Mode::Item ? itemObject.get() : nullptr;
}

const MixedRewardPackSO* ShopItemElement::BundleObject() const {
    return mode == Mode::Mixed ? rewardObject.get() : nullptr;
}

// Changes the entry and the offer together; writing itemObject directly on an enabled element
// would leave the old product on offer. Refreshed is raised last, so its listeners read the new
// item.
void ShopItemElement::SetItem(std::shared_ptr<const ItemSO> item) {
    mode = Mode::Item;
    itemObject = std::move(item);
    offered_.Reset();
    if (IsActiveAndEnabled() && IsValid())
        offered_ = OfferedProducts::Offer(Item()->StoreId());
    Refresh();
}

void ShopItemElement::OnEnable() {
    // The handler holds a Ref, which gives null once the element is gone, where a captured this
    // would dangle.
    Platform::Engine::Ref<ShopItemElement> self(this);
    finished_ = PurchaseFinished().Add([self](const std::string& productId) {
        if (auto* element = self.Get())
            element->OnPurchaseFinished(productId);
    });
    if (IsValid() && !Item()->StoreId().empty())
        offered_ = OfferedProducts::Offer(Item()->StoreId());
}

void ShopItemElement::OnDisable() {
    finished_.Reset();
    offered_.Reset();
}

void ShopItemElement::OnPurchaseFinished(const std::string& productId) {
    const IStoreItem* entry = Item();
    // An entry without a product id must not match an empty id, so it is turned away before the
    // comparison.
    if (!entry || entry->StoreId().empty() || entry->StoreId() != productId)
        return;
    AwardItems();
    LogPurchaseEvent();
}

void ShopItemElement::AwardItems() {
    const IStoreItem* entry = Item();
    if (!entry)
        return;
    const auto items = entry->Items();
    for (const ItemSO* item : items)
        if (item)
            AddItem(*item);
    // The popup's queue holds bare item pointers, so the shared pointer to the entry they came
    // from goes along with it.
    std::shared_ptr<const void> owner = mode == Mode::Item ? std::shared_ptr<const void>(itemObject)
                                                           : std::shared_ptr<const void>(rewardObject);
    PurchasePopup::Open({items.begin(), items.end()}, std::move(owner));
    Purchased.Invoke();
}

void GrantShopItem(GameManager* gameManager, const ItemSO& item) {
    UIManagementModel* model = gameManager ? gameManager->UIModel.get() : nullptr;
    if (!model) {
        Log::Error("The shop's item " + std::to_string(item.ID) + " finds no player state to be granted to");
        return;
    }
    switch (item.TypeOfItem) {
    case ItemType::Pot:
        model->RewardPotItemToPlayerByID(item.ID);
        break;
    case ItemType::Pet:
        if (const auto& pets = model->Pets())
            pets->AddPetItemToCollectionByID(item.ID);
        // Written for the first pet alone: once the flag is set, later pets do not set it again.
        if (GameStateNew* state = gameManager->GameStateData.get(); state && !state->CollectionUnlocked)
            state->SetGameStateValue("CollectionUnlocked", true);
        break;
    case ItemType::Room:
        if (const auto& rooms = model->Rooms())
            rooms->UnlockRoomInDefaultBuilding(item.ID);
        else
            Log::Error("The shop's room " + std::to_string(item.ID) + " finds no buildings to open in");
        break;
    default:
        if (const auto& inventory = model->PlayerInventory())
            static_cast<void>(inventory->AddItemByID(item.ID)); // a missing definition is logged there
        break;
    }
}

void ShopItemElement::AddItem(const ItemSO& item) {
    GrantShopItem(gameManager_.get(), item);
}

void ShopItemElement::LogPurchaseEvent() const {
    std::string name;
    if (const ItemSO* item = ItemObject())
        name = item->Title;
    else if (const MixedRewardPackSO* pack = BundleObject())
        name = pack->title;
    MetricsLog::Event(PurchaseEvent, {{ProductNameValue, name}});
}

// The element may be destroyed while the redemption runs, so the coroutine takes a Ref and looks
// the element up again after the wait.
Platform::Async::Task<void> ShopItemElement::ClaimFreeVoucher(Platform::Engine::Ref<ShopItemElement> self) {
    ShopItemElement* element = self.Get();
    if (!element || element->voucherRedemptionInProgress_)
        co_return;
    const MixedRewardPackSO* pack = element->BundleObject();
    if (!pack || !element->voucherManager_) {
        Log::Error("A free pack of the shop has no voucher to claim");
        co_return;
    }
    // Set before the wait, so that a second call meanwhile returns at the check above.
    element->voucherRedemptionInProgress_ = true;
    // This copy keeps the service alive through the wait even if the element goes.
    auto vouchers = element->voucherManager_;
    std::string failure;
    try {
        co_await vouchers->Redeem(pack->VoucherCode());
    } catch (const std::exception& e) {
        failure = e.what();
    }
    element = self.Get();
    if (!element)
        co_return;
    // Cleared however the redemption ended, so a failed claim never locks the pack.
    element->voucherRedemptionInProgress_ = false;
    if (!failure.empty())
        Log::Error("The free pack's voucher was not redeemed: " + failure);
    element->Purchased.Invoke();
}

} // namespace Orvane::Tessary::Shop
