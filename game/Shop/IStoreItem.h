#pragma once
// Shop::IStoreItem: what the shop shows of an entry it sells: name, texts, picture, product id, and the
// item definitions the entry grants.

#include "platform/Assets/Loader.h"

#include <string>
#include <vector>

class ItemSO;

namespace Orvane::Tessary::Shop {

class IStoreItem {
public:
    virtual ~IStoreItem() = default;
    virtual std::string StoreName() const = 0;
    virtual std::string StoreDescription() const = 0;
    virtual Platform::Assets::AssetReference StorePortrait() const = 0;
    virtual std::string StoreId() const = 0;
    // A new list of the definitions the entry grants.
    virtual std::vector<const ItemSO*> Items() const = 0;
};

} // namespace Orvane::Tessary::Shop
