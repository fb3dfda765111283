/*
 * Keeps the purchase event, the seller counts per product and the registered clearers in
 * function-local statics, each created on first use. An ending subscription takes its own count
 * back, while a restart swaps in a new count table and then runs the clearers.
 */
#include "game/Shop/PurchaseFinished.h"

#include <map>
#include <memory>
#include <vector>

namespace Orvane::Tessary::Shop {

namespace {

// Shared with each subscription, so a subscription outliving a restart's clear counts nothing.
struct OfferCounts {
    std::map<std::string, int> sellers;
};

std::shared_ptr<OfferCounts>& Offers() {
    static auto offers = std::make_shared<OfferCounts>();
    return offers;
}

std::vector<std::function<void()>>& Clearers() {
    static std::vector<std::function<void()>> clearers;
    return clearers;
}

} // namespace

Platform::Event<const std::string&>& PurchaseFinished() {
    static Platform::Event<const std::string&> finished;
    return finished;
}

Platform::Subscription OfferedProducts::Offer(const std::string& productId) {
    std::weak_ptr<OfferCounts> counts = Offers();
    ++Offers()->sellers[productId];
    return Platform::Subscription([counts, productId] {
        auto held = counts.lock();
        if (!held)
            return;
        auto it = held->sellers.find(productId);
        // With two sellers, the first to end leaves 1 and the product stays offered; the second
        // reaches 0 and removes the entry. The removal matters because IsOffered looks for the
        // key, not the number.
        if (it != held->sellers.end() && --it->second <= 0)
            held->sellers.erase(it);
    });
}

bool OfferedProducts::IsOffered(const std::string& productId) {
    return Offers()->sellers.contains(productId);
}

void ClearPurchaseFinished() {
    PurchaseFinished().Clear();
    Offers() = std::make_shared<OfferCounts>();
    for (const auto& clear : Clearers())
        clear();
}

void ClearAtRestart(std::function<void()> clear) {
    Clearers().push_back(std::move(clear));
}

} // namespace Orvane::Tessary::Shop
