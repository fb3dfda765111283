#pragma once
// LineRenderer: a polyline through its points, with a width and a colour at each end.

#include "platform/Core/Bounds.h"
#include "platform/Core/Color.h"
#include "platform/Core/Vector.h"
#include "platform/Render/Renderer.h"

#include <vector>

namespace Platform::Render {

class LineRenderer : public Renderer {
public:
    // Points in world space, or in the object's space when not UseWorldSpace.
    bool UseWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
    size_t PositionCount() const { return points_.size(); }
    // New points are at the origin; removed ones are dropped from the end.
    void SetPositionCount(size_t count) { points_.resize(count); }
    // Throws std::out_of_range for an index past the end.
    Core::Vector3 GetPosition(size_t index) const { return points_.at(index); }
    void SetPosition(size_t index, Core::Vector3 p) { points_.at(index) = p; }
    const std::vector<Core::Vector3>& Positions() const { return points_; }
    void SetPositions(std::vector<Core::Vector3> points) { points_ = std::move(points); }

    float StartWidth() const { return startWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    float EndWidth() const { return endWidth_; }
    void SetEndWidth(float w) { endWidth_ = w; }
    Core::Color StartColor() const { return startColor_; }
    void SetStartColor(Core::Color c) { startColor_ = c; }
    Core::Color EndColor() const { return endColor_; }
    void SetEndColor(Core::Color c) { endColor_ = c; }

    std::vector<Core::Vector3> WorldPositions() const;
    // The world box round the points, grown by half the larger width.
    Core::Bounds Bounds() const;

private:
    bool useWorldSpace_ = true;
    std::vector<Core::Vector3> points_;
    float startWidth_ = 1, endWidth_ = 1;
    Core::Color startColor_ = Core::Color::White(), endColor_ = Core::Color::White();
};

} // namespace Platform::Render
