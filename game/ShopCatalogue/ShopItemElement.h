#pragma once
// ShopItemElement: one entry the shop sells, an item (Item mode) or a mixed pack (Mixed mode).
//   a completed purchase of its product (Shop::PurchaseFinished)   AwardItems, then "PurchaseProduct"
//   AwardItems        each item of the entry in order through AddItem, then the purchase popup with
//                     the same items, then Purchased
//   AddItem           a pot to the inventory and the pot collection, a pet to the pet collection
//                     (and the collection screen unlocked), a room to building 0, anything else to
//                     the inventory
//   ClaimFreeVoucher  a free pack's claim through the voucher service, one at a time; the in-progress
//                     flag is cleared however the redemption ends, then Purchased
// While enabled and valid it offers its product (Shop::OfferedProducts), so the scene confirms a
// completed purchase only when an element grants it.

#include "platform/Async/Task.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <memory>
#include <string>

class GameManager;
class ItemSO;
class MixedRewardPackSO;
namespace Orvane::Tessary::Voucher {
class IManager;
}

namespace Orvane::Tessary::Shop {

class IStoreItem;

// A shop item into the player's classic collections: a pot to the inventory and the pot collection, a
// pet to the pet collection (the collection screen unlocked and saved), a room to building 0, anything
// else to the inventory.
void GrantShopItem(GameManager* gameManager, const ItemSO& item);

class ShopItemElement final : public Platform::Engine::Component {
public:
    static constexpr const char* PurchaseEvent = "PurchaseProduct";
    static constexpr const char* ProductNameValue = "ProductName";
    enum class Mode { Item = 0, Mixed = 1 };

    Mode mode = Mode::Mixed;
    std::shared_ptr<const ItemSO> itemObject;
    std::shared_ptr<const MixedRewardPackSO> rewardObject;
    bool isNew = false;

    Platform::Event<> Refreshed;
    Platform::Event<> Purchased;

    void InjectDependencies(Platform::DI::Optional<GameManager> gameManager,
                            Platform::DI::Optional<Voucher::IManager> voucherManager);

    // itemObject in Item mode, rewardObject in Mixed mode (null when unset).
    const IStoreItem* Item() const;
    bool IsValid() const { return Item() != nullptr; }
    bool IsItem() const { return mode == Mode::Item; }
    const ItemSO* ItemObject() const;
    const MixedRewardPackSO* BundleObject() const;
    bool IsNew() const { return isNew; }
    bool VoucherRedemptionInProgress() const { return voucherRedemptionInProgress_; }

    void SetItem(std::shared_ptr<const ItemSO> item);
    void Refresh() { Refreshed.Invoke(); }

    void AwardItems();
    void AddItem(const ItemSO& item);
    void LogPurchaseEvent() const;
    // Completes once the redemption has ended; a second call while one runs does nothing.
    static Platform::Async::Task<void> ClaimFreeVoucher(Platform::Engine::Ref<ShopItemElement> self);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPurchaseFinished(const std::string& productId);

    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Voucher::IManager> voucherManager_;
    bool voucherRedemptionInProgress_ = false;
    Platform::Subscription finished_;
    Platform::Subscription offered_;
};

} // namespace Orvane::Tessary::Shop
