#pragma once
// BoundsExtensions: tests between two axis-aligned world boxes.

#include "platform/Core/Bounds.h"

namespace Orvane::Tessary {

class BoundsExtensions {
public:
    using Bounds = Platform::Core::Bounds;

    // True when `current` holds both the minimum and the maximum corner of `other`.
    static bool Contains(const Bounds& current, const Bounds& other) {
        return current.Contains(other.Min()) && current.Contains(other.Max());
    }
    // other's lowest y + bottomOffset <= current's lowest y <= other's highest y + topOffset.
    static bool IsWithinVerticalRange(const Bounds& current, const Bounds& other, float bottomOffset,
                                      float topOffset) {
        float y = current.Min().y;
        return other.Min().y + bottomOffset <= y && y <= other.Max().y + topOffset;
    }
};

} // namespace Orvane::Tessary
