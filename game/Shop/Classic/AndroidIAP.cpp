#include "game/Shop/Classic/AndroidIAP.h"

#include "game/Shop/ForwardingStoreListener.h"

#include "game/Util/Log.h"
#include "game/Util/MetricsLog.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <stdexcept>

namespace Device = Platform::Device;
namespace EngineUI = Platform::Engine::UI;

std::weak_ptr<Device::IStoreController> AndroidIAP::StoreController;

Platform::Event<>& AndroidIAP::Initialized() {
    static Platform::Event<> initialized;
    return initialized;
}

void AndroidIAP::ClearStatics() {
    StoreController.reset();
    Initialized().Clear();
}

AndroidIAP::AndroidIAP() : listener_(std::make_shared<Listener>(*this)) {}
AndroidIAP::~AndroidIAP() = default;

void AndroidIAP::InjectDependencies(Platform::DI::Optional<Device::IPurchaseStore> store) {
    if (store)
        store_ = store;
}

void AndroidIAP::Start() {
    // A bridge added beside a screen may hear of the store before its first frame.
    if (bound_)
        return;
    for (auto* button :
         {FeaturedPotButton.Get(), PotOneButton.Get(), PotTwoButton.Get(), PotThreeButton.Get()})
        if (button)
            button->SetInteractable(false);
}

bool AndroidIAP::IsInitialized() const {
    return !StoreController.expired() && Catalog.has_value();
}

void AndroidIAP::InitialisePurchasing(const std::vector<Platform::Backend::StoreItem>& catalog) {
    Catalog = catalog;
    if (IsInitialized())
        OnInitialized(StoreController.lock());
    if (!store_) {
        Log::Error("There is no purchase store: the real-money buttons stay disabled");
        return;
    }
    std::vector<std::string> products;
    for (const auto& item : catalog)
        products.push_back(item.ItemId);
    store_->Initialize(std::move(products), listener_);
}

void AndroidIAP::BuyProductID(const std::string& productId) {
    auto controller = StoreController.lock();
    if (!controller || !Catalog)
        throw std::runtime_error("IAP Service is not initialized!");
    controller->InitiatePurchase(productId);
}

void AndroidIAP::Bind(EngineUI::Button* button, const Device::StoreProduct& product) {
    if (!button)
        return;
    if (auto* text = button->GetGameObject().GetComponentInChildren<EngineUI::Text>(true))
        text->SetText(product.LocalizedPriceString);
    button->OnClick.Clear();
    Platform::Engine::Ref<AndroidIAP> self(this);
    button->OnClick
        .Add([self, id = product.Id] {
            if (auto* iap = self.Get())
                iap->BuyProductID(id);
        })
        .Detach();
    button->SetInteractable(true);
}

void AndroidIAP::OnInitialized(std::shared_ptr<Device::IStoreController> controller) {
    if (!controller)
        return;
    StoreController = controller;
    bound_ = true;
    for (const auto& product : controller->Products()) {
        if (product.Id == FeaturedPotProduct) {
            Bind(FeaturedPotButton.Get(), product);
        } else if (product.Id == PotOneProduct) {
            if (auto* original = OriginalPriceText.Get())
                original->SetText(product.LocalizedPriceString);
            Bind(PotOneButton.Get(), product);
        } else if (product.Id == PotBundleThreeProduct) {
            Bind(PotTwoButton.Get(), product);
        } else if (product.Id == PotBundleFiveProduct) {
            Bind(PotThreeButton.Get(), product);
        }
    }
    Initialized().Invoke();
}

void AndroidIAP::OnInitializeFailed(Device::InitializationFailureReason reason,
                                    const std::optional<std::string>& message) {
    if (message)
        Log::Error(std::string("OnInitializeFailed InitializationFailureReason: ") +
                   Device::ToString(reason) + " - Message: " + *message);
    else
        Log::Error(std::string("OnInitializeFailed InitializationFailureReason: ") +
                   Device::ToString(reason));
}

Device::PurchaseProcessingResult AndroidIAP::ProcessPurchase(const Device::StoreProduct& product) {
    if (!owner_ || !owner_->GrantCompletedPurchase(product.Id)) {
        Log::Error("No shop entry for product " + product.Id);
        return Device::PurchaseProcessingResult::Pending;
    }
    MetricsLog::Revenue(product.Id);
    return Device::PurchaseProcessingResult::Complete;
}

void AndroidIAP::OnPurchaseFailed(const Device::StoreProduct& product, Device::PurchaseFailureReason reason) {
    Log::Error("The purchase of " + product.Id + " failed: " + Device::ToString(reason));
    if (owner_)
        owner_->ShowPurchaseFailedPopUp();
}

// ---------------------------------------------------------------- the pot screen's service

namespace Orvane::Tessary::Shop {

// The pot screen as the bridge's owner: only the featured pot is sold beside it.
class AndroidIAPPurchaseService::Owner final : public IAndroidIAPOwner {
public:
    explicit Owner(IFeaturedPotPurchaseOwner& screen) : screen(&screen) {}
    bool GrantCompletedPurchase(const std::string& productId) override {
        if (productId != AndroidIAP::FeaturedPotProduct)
            return false;
        screen->AwaredFeaturedPotItem(true);
        return true;
    }
    void ShowPurchaseFailedPopUp() override { screen->ShowPurchaseFailedPopUp(); }

    IFeaturedPotPurchaseOwner* screen;
    Platform::Engine::Ref<AndroidIAP> bridge;
};

AndroidIAPPurchaseService::AndroidIAPPurchaseService(std::shared_ptr<Device::IPurchaseStore> store)
    : store_(std::move(store)) {}

AndroidIAPPurchaseService::~AndroidIAPPurchaseService() {
    for (auto& owner : owners_)
        if (auto* bridge = owner->bridge.Get())
            bridge->SetOwner(nullptr);
}

void AndroidIAPPurchaseService::Initialise(const std::vector<Platform::Backend::StoreItem>& storeItems,
                                           IFeaturedPotPurchaseOwner& owner) {
    auto* component = dynamic_cast<Platform::Engine::Component*>(&owner);
    if (!component) {
        Log::Error("The purchase service serves screens only");
        return;
    }
    Owner* entry = nullptr;
    for (auto& o : owners_)
        if (o->screen == &owner)
            entry = o.get();
    if (!entry) {
        owners_.push_back(std::make_unique<Owner>(owner));
        entry = owners_.back().get();
    }
    AndroidIAP* bridge = entry->bridge.Get();
    if (!bridge) {
        Platform::Engine::GameObject& object = component->GetGameObject();
        bridge = object.GetComponent<AndroidIAP>();
        if (!bridge)
            bridge = &object.AddComponent<AndroidIAP>();
        entry->bridge = bridge;
    }
    if (!bridge->FeaturedPotButton)
        bridge->FeaturedPotButton = owner.RealMoneyButton();
    bridge->SetStore(store_);
    bridge->SetOwner(entry);
    bridge->InitialisePurchasing(storeItems);
}

void AndroidIAPPurchaseService::Forget(IFeaturedPotPurchaseOwner& owner) {
    std::erase_if(owners_, [&](const std::unique_ptr<Owner>& o) {
        if (o->screen != &owner)
            return false;
        if (auto* bridge = o->bridge.Get())
            bridge->SetOwner(nullptr);
        return true;
    });
}

} // namespace Orvane::Tessary::Shop
