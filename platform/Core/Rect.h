/*
 * Holds a float rectangle as a corner plus a size and derives its far edges, centre and tests from
 * those four numbers. Nothing checks the sign of the size, so callers must keep width and height
 * at 0 or more for the edge tests to work. Contains counts the edges as inside, while Overlaps
 * needs more than a shared edge.
 */
#pragma once
// Rect: an axis-aligned rectangle by its minimum corner and size (y up).

#include "platform/Core/Vector.h"

#include <algorithm>

namespace Platform::Core {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    // `min` must not exceed `max` on either axis, or the size becomes negative and Contains is
    // false for every point.
    static constexpr Rect MinMax(Vector2 min, Vector2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool operator==(const Rect&) const = default;

    // Edges included.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax();
    }
    // Strict comparisons: rectangles covering x 0..2 and x 2..4 touch at 2 but do not overlap,
    // although Contains accepts a point on that edge for both.
    constexpr bool Overlaps(const Rect& o) const {
        return o.XMax() > x && o.x < XMax() && o.YMax() > y && o.y < YMax();
    }
    // The common part (empty, at the clamped corner, when they do not meet).
    static Rect Intersect(const Rect& a, const Rect& b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        // The far edge is held at or beyond the near one, so the size cannot go negative. For x
        // ranges 0..2 and 5..6, x0 is 5 and x1 is max(5, 2) = 5, which gives width 0.
        float x1 = std::max(x0, std::min(a.XMax(), b.XMax())),
              y1 = std::max(y0, std::min(a.YMax(), b.YMax()));
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

} // namespace Platform::Core
