#pragma once
// ForwardingStoreListener<Owner>: the device store's listener for a component that handles the store's
// callbacks itself. The component holds it; the store holds it weakly, so the callbacks stop once the
// component has gone (a purchase offered to a gone owner stays open).

#include "platform/Device/PurchaseStore.h"
#include "platform/Engine/Ref.h"

#include <memory>
#include <optional>
#include <string>

namespace Orvane::Tessary::Shop {

template <class Owner>
class ForwardingStoreListener final : public Platform::Device::IStoreListener {
public:
    explicit ForwardingStoreListener(Owner& owner) : owner_(&owner) {}
    void OnInitialized(std::shared_ptr<Platform::Device::IStoreController> controller) override {
        if (auto* o = owner_.Get())
            o->OnInitialized(std::move(controller));
    }
    void OnInitializeFailed(Platform::Device::InitializationFailureReason reason,
                            std::optional<std::string> message) override {
        if (auto* o = owner_.Get())
            o->OnInitializeFailed(reason, message);
    }
    Platform::Device::PurchaseProcessingResult
    ProcessPurchase(const Platform::Device::StoreProduct& product) override {
        if (auto* o = owner_.Get())
            return o->ProcessPurchase(product);
        return Platform::Device::PurchaseProcessingResult::Pending;
    }
    void OnPurchaseFailed(const Platform::Device::StoreProduct& product,
                          Platform::Device::PurchaseFailureReason reason) override {
        if (auto* o = owner_.Get())
            o->OnPurchaseFailed(product, reason);
    }

private:
    Platform::Engine::Ref<Owner> owner_;
};

} // namespace Orvane::Tessary::Shop
