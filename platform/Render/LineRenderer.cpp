/*
 * Converts a line's stored points to world space and boxes them. The box is built from the
 * converted points, so it follows the world-space switch too.
 */
#include "platform/Render/LineRenderer.h"

#include "platform/Engine/Transform.h"

#include <algorithm>

namespace Platform::Render {

std::vector<Core::Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace_)
        return points_;
    std::vector<Core::Vector3> out;
    out.reserve(points_.size());
    for (auto& p : points_)
        out.push_back(GetTransform().TransformPoint(p));
    return out;
}

Core::Bounds LineRenderer::Bounds() const {
    auto points = WorldPositions();
    if (points.empty())
        return {GetTransform().Position(), {}};
    Core::Bounds b(points.front(), {});
    for (auto& p : points)
        b.Encapsulate(p);
    float half = std::max(startWidth_, endWidth_) * 0.5f;
    // Widths 1 and 3 give half = 1.5, added in x and y only.
    b.extents += Core::Vector3{half, half, 0};
    return b;
}

} // namespace Platform::Render
