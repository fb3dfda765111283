#pragma once
// AssetReferenceExtensions: whether asset references name an asset (item definitions and plant cards
// report the ones that do not).

#include "platform/Assets/Loader.h"

#include <ranges>

namespace Orvane::Tessary {

class AssetReferenceExtensions {
public:
    using AssetReference = Platform::Assets::AssetReference;

    // True when its asset identifier is not empty.
    static bool IsAssigned(const AssetReference& reference) { return !reference.RuntimeKey.empty(); }
    // True when every one is assigned (the first that is not ends the check); true for none at all.
    template <std::ranges::input_range References>
    static bool AreAssigned(const References& references) {
        for (const AssetReference& reference : references)
            if (!IsAssigned(reference))
                return false;
        return true;
    }
};

} // namespace Orvane::Tessary
