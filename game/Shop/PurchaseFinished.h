#pragma once
// The shop scene's completed real-money purchases of products that are not its own pots.
//   PurchaseFinished   raised with the product id; the elements that sell it grant it
//   OfferedProducts    the products some enabled element sells, counted: the scene confirms a
//                      completed purchase only when one is offered, so a product nothing grants
//                      stays open in the store and is offered again
// Both are cleared at a full restart (ClearPurchaseFinished), with the statics of the shop's screens.

#include "platform/Core/Event.h"

#include <functional>
#include <string>

namespace Orvane::Tessary::Shop {

Platform::Event<const std::string&>& PurchaseFinished();

class OfferedProducts {
public:
    // Counts one more seller of the product until the subscription goes.
    static Platform::Subscription Offer(const std::string& productId);
    static bool IsOffered(const std::string& productId);
};

// Forgets the event's listeners and the offers, then runs every clearer registered (the shop
// screens' own statics).
void ClearPurchaseFinished();
// Registers a clearer for ClearPurchaseFinished; clearers stay registered.
void ClearAtRestart(std::function<void()> clear);

} // namespace Orvane::Tessary::Shop
