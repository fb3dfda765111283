#pragma once
// The platform store's purchase service, as the pot selection screen reaches it (optional: without
// one the screen hides its real-money button).
//   IFeaturedPotPurchaseOwner   the screen beside the service: a completed purchase of the featured
//                               pot's store item awards it, a failed one shows the failure
//   IPurchaseService            initialised with the backend store's items, it shows the real-money
//                               price and runs the purchase; it forgets an owner that goes

#include "platform/Backend/Types.h"

#include <vector>

namespace Platform::Engine::UI {
class Button;
}

namespace Orvane::Tessary::Shop {

class IFeaturedPotPurchaseOwner {
public:
    virtual ~IFeaturedPotPurchaseOwner() = default;
    virtual void AwaredFeaturedPotItem(bool realMoney) = 0;
    virtual void ShowPurchaseFailedPopUp() = 0;
    // The button that buys the featured pot with real money (none: nothing to bind).
    virtual Platform::Engine::UI::Button* RealMoneyButton() { return nullptr; }
};

class IPurchaseService {
public:
    virtual ~IPurchaseService() = default;
    virtual void Initialise(const std::vector<Platform::Backend::StoreItem>& storeItems,
                            IFeaturedPotPurchaseOwner& owner) = 0;
    // Called by an owner that goes; nothing is called on it afterwards.
    virtual void Forget(IFeaturedPotPurchaseOwner& owner) = 0;
};

} // namespace Orvane::Tessary::Shop
