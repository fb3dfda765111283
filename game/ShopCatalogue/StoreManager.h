#pragma once
// The newer store layer: Shop::Manager loads the backend's store "store.main", registers its products
// with the device's purchase store and starts purchases; the components of one store entry show it
// and buy it; the rewarder grants a completed purchase through the reward service.
//   IManager / Manager                 the store (a component installer binding itself)
//   ShopItem::IController / Controller one entry: validity and price once the store knows it
//   ShopItem::PurchaseButton           buys the entry; interactable while it is valid
//   ShopItem::SetTextToShopItem        its price, name or description
//   ItemRewarder                       grants and shows a completed purchase, then PurchaseRewarded
//   ErrorDisplay                       the error screen for backend failures and cancelled purchases
//   TriggerActionsOnShopItemPurchased  fires the nearest actions after a granted purchase
//   RefreshStoreCatalogAction          reloads the catalogue
// A completed purchase is granted by its product id: the entry being bought when its id matches,
// else the entry registered with the manager for that id. When none matches nothing is granted, an
// error is logged and the transaction stays open, so the store offers it again.
// The manager is a listener of the device store: never in a scene with AndroidIAP (one listener at a
// time).

#include "game/Actions/IActionHandler.h"
#include "platform/Backend/Types.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Device/PurchaseStore.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ItemSO;
class MixedRewardPackSO;
namespace Platform::Backend {
class IClient;
}
namespace Platform::Engine::UI {
class Selectable;
class Text;
} // namespace Platform::Engine::UI
namespace Orvane::Tessary::Telemetry {
class IBackend;
}
namespace Orvane::Tessary::RewardService {
class IManager;
namespace Types {
class RewardFactory;
}
} // namespace Orvane::Tessary::RewardService
namespace Orvane::Tessary::UI::Modal {
class IManager;
class IScreenTemplates;
} // namespace Orvane::Tessary::UI::Modal

namespace Orvane::Tessary::Shop {

class IStoreItem;
using StoreEntry = std::shared_ptr<const IStoreItem>;

class IManager {
public:
    virtual ~IManager() = default;
    // Throws std::runtime_error "IAP Service is not initialized!" before the store is initialised.
    virtual void Buy(const StoreEntry& item) = 0;
    virtual void UpdateItemPrices() = 0;
    virtual void DisplayPurchaseError(const Platform::Backend::Error& error) = 0;
    virtual void OnPurchaseRewarded() = 0;
    virtual bool IsInitialized() const = 0;
    virtual std::shared_ptr<Platform::Device::IStoreController> StoreController() const = 0;
    virtual Platform::Event<>& Initialized() = 0;
    virtual Platform::Event<const Platform::Backend::Error&>& GenericFailure() = 0;
    virtual Platform::Event<const StoreEntry&>& PurchaseStarted() = 0;
    virtual Platform::Event<>& PurchaseCancelled() = 0;
    virtual Platform::Event<const std::string&>& ItemPurchased() = 0;
    virtual Platform::Event<>& PurchaseRewarded() = 0;
    // The entries the scene sells, by product id (the grant of a purchase offered again).
    virtual void Register(const StoreEntry& item) = 0;
    // The entry a completed purchase of `productId` grants: `active` when its id matches, else the
    // registered one; null for none.
    virtual StoreEntry EntryFor(const std::string& productId, const StoreEntry& active) const = 0;
};

class Manager final : public Platform::Engine::ComponentInstaller, public IManager {
public:
    static constexpr const char* PlatformStoreId = "store.main";

    Manager();
    ~Manager() override;

    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(Platform::DI::Optional<Platform::Backend::IClient> client,
                            Platform::DI::Optional<Platform::Device::IPurchaseStore> store);

    void Buy(const StoreEntry& item) override;
    void UpdateItemPrices() override;
    void DisplayPurchaseError(const Platform::Backend::Error& error) override;
    void SendGeneralError(const Platform::Backend::Error& error) { DisplayPurchaseError(error); }
    void OnPurchaseRewarded() override;
    bool IsInitialized() const override;
    std::shared_ptr<Platform::Device::IStoreController> StoreController() const override {
        return controller_;
    }
    Platform::Event<>& Initialized() override { return initialized_; }
    Platform::Event<const Platform::Backend::Error&>& GenericFailure() override { return genericFailure_; }
    Platform::Event<const StoreEntry&>& PurchaseStarted() override { return purchaseStarted_; }
    Platform::Event<>& PurchaseCancelled() override { return purchaseCancelled_; }
    Platform::Event<const std::string&>& ItemPurchased() override { return itemPurchased_; }
    Platform::Event<>& PurchaseRewarded() override { return purchaseRewarded_; }
    void Register(const StoreEntry& item) override;
    StoreEntry EntryFor(const std::string& productId, const StoreEntry& active) const override;

    const std::vector<Platform::Backend::StoreItem>& Catalog() const { return catalog_; }

    // --- the device store's callbacks
    void OnInitialized(std::shared_ptr<Platform::Device::IStoreController> controller);
    void OnInitializeFailed(Platform::Device::InitializationFailureReason reason,
                            const std::optional<std::string>& message);
    Platform::Device::PurchaseProcessingResult ProcessPurchase(const Platform::Device::StoreProduct& product);
    void OnPurchaseFailed(const Platform::Device::StoreProduct& product,
                          Platform::Device::PurchaseFailureReason reason);

protected:
    void Start() override;

private:
    void InitialisePurchasing();
    void OnItemPurchased(const Platform::Device::StoreProduct& product);

    std::shared_ptr<Platform::Device::IStoreListener> listener_;
    std::shared_ptr<Platform::Backend::IClient> client_;
    std::shared_ptr<Platform::Device::IPurchaseStore> store_;
    std::vector<Platform::Backend::StoreItem> catalog_;
    std::shared_ptr<Platform::Device::IStoreController> controller_;
    StoreEntry active_;
    std::map<std::string, StoreEntry> registered_;
    Platform::Event<> initialized_;
    Platform::Event<const Platform::Backend::Error&> genericFailure_;
    Platform::Event<const StoreEntry&> purchaseStarted_;
    Platform::Event<> purchaseCancelled_;
    Platform::Event<const std::string&> itemPurchased_;
    Platform::Event<> purchaseRewarded_;
};

namespace ShopItem {

class IController {
public:
    virtual ~IController() = default;
    virtual StoreEntry StoreItem() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsValid() const = 0;
    virtual std::string Price() const = 0;
    virtual Platform::Event<>& Updated() = 0;
    virtual void Buy() = 0;
};

class Controller final : public Platform::Engine::ComponentInstaller, public IController {
public:
    enum class Mode { Item = 0, Bundle = 1 };
    static constexpr const char* MissingEntryText = "Please select an item/bundle to purchase.";
    static constexpr const char* MissingStoreIdText = "Item doesn't have a valid store id.";

    Mode mode = Mode::Item;
    std::shared_ptr<const ItemSO> item;
    std::shared_ptr<const MixedRewardPackSO> bundle;

    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(std::shared_ptr<IManager> manager,
                            Platform::DI::Optional<Telemetry::IBackend> telemetry);

    StoreEntry StoreItem() const override;
    bool IsInitialized() const override { return isInitialized_; }
    bool IsValid() const override { return isValid_; }
    std::string Price() const override { return price_; }
    Platform::Event<>& Updated() override { return updated_; }
    void Buy() override;
    void Initialize();
    // The entry for the mode missing, or its store id empty; reported when the controller starts.
    std::vector<std::string> Validate() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    std::shared_ptr<IManager> manager_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    bool isInitialized_ = false;
    bool isValid_ = false;
    std::string price_;
    Platform::Event<> updated_;
    Platform::Subscription initialized_;
};

class PurchaseButton final : public Platform::Engine::Component {
public:
    void InjectDependencies(std::shared_ptr<IController> controller);
    // A pointer click (or the button's own click).
    void OnPointerClick();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Engine::UI::Selectable* selectable_ = nullptr;
    std::shared_ptr<IController> controller_;
    Platform::Subscription updated_;
    Platform::Subscription click_;
};

class SetTextToShopItem final : public Platform::Engine::Component {
public:
    enum class Mode { Price = 0, Name = 1, Description = 2 };
    Mode mode = Mode::Price;

    void InjectDependencies(std::shared_ptr<IController> controller);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetText();
    Platform::Engine::UI::Text* textmesh_ = nullptr;
    std::string origText_;
    std::shared_ptr<IController> controller_;
    Platform::Subscription updated_;
};

} // namespace ShopItem

class ItemRewarder final : public Platform::Engine::Component {
public:
    static constexpr const char* PurchaseEvent = "PurchaseProduct";

    void InjectDependencies(std::shared_ptr<IManager> manager,
                            std::shared_ptr<RewardService::IManager> rewards,
                            std::shared_ptr<RewardService::Types::RewardFactory> factory);

    const StoreEntry& ActiveItem() const { return activeItem_; }
    std::string Id() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnItemPurchased(const std::string& productId);
    void AwardActiveItem(const StoreEntry& entry);
    void LogPurchaseEvent(const StoreEntry& entry) const;

    std::shared_ptr<IManager> manager_;
    std::shared_ptr<RewardService::IManager> rewards_;
    std::shared_ptr<RewardService::Types::RewardFactory> factory_;
    StoreEntry activeItem_;
    Platform::SubscriptionBag subscriptions_;
};

class ErrorDisplay final : public Platform::Engine::Component {
public:
    static constexpr const char* PurchaseErrorText = "Purchase error!";

    void InjectDependencies(std::shared_ptr<IManager> manager,
                            Platform::DI::Optional<Telemetry::IBackend> telemetry,
                            std::shared_ptr<UI::Modal::IManager> modals,
                            std::shared_ptr<UI::Modal::IScreenTemplates> templates);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(std::exception_ptr error);

    std::shared_ptr<IManager> manager_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<UI::Modal::IManager> modals_;
    std::shared_ptr<UI::Modal::IScreenTemplates> templates_;
    Platform::SubscriptionBag subscriptions_;
};

class TriggerActionsOnShopItemPurchased final : public Platform::Engine::Component {
public:
    void InjectDependencies(std::shared_ptr<IManager> manager);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<IManager> manager_;
    Platform::Subscription rewarded_;
};

class RefreshStoreCatalogAction final : public Platform::Engine::Component, public Actions::IActionHandler<> {
public:
    void InjectDependencies(std::shared_ptr<IManager> manager);
    void OnAction() override;

private:
    std::shared_ptr<IManager> manager_;
};

} // namespace Orvane::Tessary::Shop
