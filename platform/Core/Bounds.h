/*
 * Holds a box as a centre and half-size, and derives its corners on demand, so a change to either
 * field moves both Min and Max. The constructor takes the full size and halves it, and FromMinMax
 * relies on that by passing max - min. With x from 2 to 6 it passes centre 4 and size 4, which
 * leaves extents of 2.
 */
#pragma once
// Bounds: an axis-aligned box in world space, by centre and extents (half the size).

#include "platform/Core/Vector.h"

#include <algorithm>

namespace Platform::Core {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}
    static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, max - min}; }

    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr bool operator==(const Bounds&) const = default;

    // Edges count as inside.
    constexpr bool Contains(Vector3 p) const {
        Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Two boxes overlap when their ranges meet on all three axes, so a gap on one axis is enough
    // to part them. Boxes that only touch count as meeting.
    constexpr bool Intersects(const Bounds& o) const {
        Vector3 a = Min(), b = Max(), c = o.Min(), d = o.Max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    // Grows the box to hold p.
    void Encapsulate(Vector3 p) {
        // Both corners are taken before the box is rebuilt. Growing x from 2..6 to hold 9 gives
        // 2..9, so the centre moves to 5.5 and the extent becomes 3.5.
        Vector3 lo = Min(), hi = Max();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        *this = FromMinMax(lo, hi);
    }
};

} // namespace Platform::Core
