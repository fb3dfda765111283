#pragma once
// AndroidIAP: the bridge between a shop screen and the device's purchase store. It sits beside the
// shop scene's controller (LoadShopScene) or the pot selection screen, its owner:
//   InitialisePurchasing(catalogue)  one consumable product per catalogue item, in catalogue order;
//                                    once the store knows them, each real-money button shows its
//                                    product's price and buys it
//   a completed purchase             revenue, then the owner grants it; a product no owner grants
//                                    ("No shop entry for product {0}") stays open in the store
//   a failed purchase                the owner's purchase-failed popup
// The statics (the store's controller, held weakly, and Initialized) outlive the scene and are
// cleared at a full restart.
//   AndroidIAPPurchaseService        the pot screen's purchase service: an AndroidIAP on the screen's
//                                    object, its featured-pot button the screen's real-money button

#include "game/Shop/IPurchaseService.h"
#include "platform/Backend/Types.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Device/PurchaseStore.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Tessary::Shop {
template <class Owner>
class ForwardingStoreListener;
}
namespace Platform::Engine::UI {
class Button;
class Text;
} // namespace Platform::Engine::UI

// What a shop screen beside the bridge does with the store's outcomes.
class IAndroidIAPOwner {
public:
    virtual ~IAndroidIAPOwner() = default;
    // A completed real-money purchase; false when the owner has nothing that grants the product (the
    // transaction then stays open).
    virtual bool GrantCompletedPurchase(const std::string& productId) = 0;
    virtual void ShowPurchaseFailedPopUp() = 0;
};

class AndroidIAP final : public Platform::Engine::Component {
public:
    static constexpr const char* FeaturedPotProduct = "pot.featured.gift";
    static constexpr const char* PotOneProduct = "pot.one";
    static constexpr const char* PotBundleThreeProduct = "pot.bundle.three";
    static constexpr const char* PotBundleFiveProduct = "pot.bundle.five";

    Platform::Engine::Ref<Platform::Engine::UI::Button> FeaturedPotButton;
    Platform::Engine::Ref<Platform::Engine::UI::Button> PotOneButton;
    Platform::Engine::Ref<Platform::Engine::UI::Button> PotTwoButton;
    Platform::Engine::Ref<Platform::Engine::UI::Button> PotThreeButton;
    Platform::Engine::Ref<Platform::Engine::UI::Text> OriginalPriceText;
    std::optional<std::vector<Platform::Backend::StoreItem>> Catalog;

    static std::weak_ptr<Platform::Device::IStoreController> StoreController;
    static Platform::Event<>& Initialized();
    // Forgets the controller and the Initialized subscribers (a full restart).
    static void ClearStatics();

    AndroidIAP();
    ~AndroidIAP() override;

    void InjectDependencies(Platform::DI::Optional<Platform::Device::IPurchaseStore> store);
    void SetStore(std::shared_ptr<Platform::Device::IPurchaseStore> store) { store_ = std::move(store); }
    // The screen beside it; none: completed purchases stay open and failures show nothing.
    void SetOwner(IAndroidIAPOwner* owner) { owner_ = owner; }

    bool IsInitialized() const;
    void InitialisePurchasing(const std::vector<Platform::Backend::StoreItem>& catalog);
    // Throws std::runtime_error "IAP Service is not initialized!" before initialisation.
    void BuyProductID(const std::string& productId);

    // --- the store's callbacks
    void OnInitialized(std::shared_ptr<Platform::Device::IStoreController> controller);
    void OnInitializeFailed(Platform::Device::InitializationFailureReason reason,
                            const std::optional<std::string>& message);
    Platform::Device::PurchaseProcessingResult ProcessPurchase(const Platform::Device::StoreProduct& product);
    void OnPurchaseFailed(const Platform::Device::StoreProduct& product,
                          Platform::Device::PurchaseFailureReason reason);

protected:
    void Start() override;

private:
    void Bind(Platform::Engine::UI::Button* button, const Platform::Device::StoreProduct& product);

    using Listener = Orvane::Tessary::Shop::ForwardingStoreListener<AndroidIAP>;
    std::shared_ptr<Platform::Device::IStoreListener> listener_;
    std::shared_ptr<Platform::Device::IPurchaseStore> store_;
    IAndroidIAPOwner* owner_ = nullptr;
    bool bound_ = false;
};

namespace Orvane::Tessary::Shop {

class AndroidIAPPurchaseService final : public IPurchaseService {
public:
    explicit AndroidIAPPurchaseService(std::shared_ptr<Platform::Device::IPurchaseStore> store);
    ~AndroidIAPPurchaseService() override;
    void Initialise(const std::vector<Platform::Backend::StoreItem>& storeItems,
                    IFeaturedPotPurchaseOwner& owner) override;
    void Forget(IFeaturedPotPurchaseOwner& owner) override;

    class Owner;

private:
    std::shared_ptr<Platform::Device::IPurchaseStore> store_;
    std::vector<std::unique_ptr<Owner>> owners_;
};

} // namespace Orvane::Tessary::Shop
