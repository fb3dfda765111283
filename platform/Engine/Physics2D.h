#pragma once
// 2D colliders and point and box queries over them.
//   Collider2D         the base: offset, trigger flag, enabled; world Bounds and OverlapPoint
//   BoxCollider2D      a box of `size` (scaled and rotated with its object)
//   CircleCollider2D   a circle of `radius` (scaled by the larger of the object's x and y scale)
//   PolygonCollider2D  a polygon of `points` (local, in order)
//   Physics2D          queries over the enabled colliders of active objects of the running application
//   ISortedRenderer    what a renderer on a collider's object tells the pointer hit test about drawing
//                      order (sorting layer, then order in layer)
// Queries take a layer mask of object layers; results come in the order the colliders were enabled.

#include "platform/Core/Rect.h"
#include "platform/Core/Vector.h"
#include "platform/Engine/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Engine {

class Application;

class ISortedRenderer {
public:
    virtual ~ISortedRenderer() = default;
    virtual const std::string& SortingLayerName() const = 0;
    virtual int SortingOrder() const = 0;
};

class Collider2D : public Component {
public:
    Core::Vector2 offset{};
    bool isTrigger = false;

    // The world axis-aligned box around the collider.
    virtual Core::Rect Bounds() const = 0;
    // Whether a world point lies inside (edges count).
    virtual bool OverlapPoint(Core::Vector2 world) const = 0;
    // Whether the collider meets a world axis-aligned box (by its bounds, circles exactly).
    virtual bool OverlapsBox(const Core::Rect& box) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class BoxCollider2D : public Collider2D {
public:
    Core::Vector2 size{1, 1};
    Core::Rect Bounds() const override;
    bool OverlapPoint(Core::Vector2 world) const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    Core::Vector2 WorldCenter() const;
    float WorldRadius() const;
    Core::Rect Bounds() const override;
    bool OverlapPoint(Core::Vector2 world) const override;
    bool OverlapsBox(const Core::Rect& box) const override;
};

class PolygonCollider2D : public Collider2D {
public:
    std::vector<Core::Vector2> points;
    Core::Rect Bounds() const override;
    bool OverlapPoint(Core::Vector2 world) const override;
};

class Physics2D {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    // The first collider containing the point, or null.
    static Collider2D* OverlapPoint(Core::Vector2 point, uint32_t layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapPointAll(Core::Vector2 point, uint32_t layerMask = AllLayers);
    // The first collider meeting the box (centre and size, not rotated), or null; and all of them.
    static Collider2D* OverlapBox(Core::Vector2 centre, Core::Vector2 size, uint32_t layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapBoxAll(Core::Vector2 centre, Core::Vector2 size,
                                                  uint32_t layerMask = AllLayers);

    // The same over one application's colliders.
    static std::vector<Collider2D*> OverlapPointAll(Application& app, Core::Vector2 point,
                                                    uint32_t layerMask);
    static std::vector<Collider2D*> OverlapBoxAll(Application& app, Core::Vector2 centre, Core::Vector2 size,
                                                  uint32_t layerMask);
};

} // namespace Platform::Engine
