#pragma once
// 2D colliders and point and box queries over them.
//   Collider2D         the base: offset, trigger flag, enabled; world Bounds and OverlapPoint
//   BoxCollider2D      a box of `size` (scaled and rotated with its object)
//   CircleCollider2D   a circle of `radius` (scaled by the larger of the object's x and y scale)
//   PolygonCollider2D  a polygon of `points` (local, in order), or the outline of a sprite's picture
//   CompositeCollider2D  the union of the colliders of its object and its descendants marked
//                      `usedByComposite` (those then count only through it)
//   Shape2D            a collider's world outline (a polygon, or a circle) for shape contact tests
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

namespace Platform::Render {
struct Sprite;
}

namespace Platform::Engine {

class Application;

class ISortedRenderer {
public:
    virtual ~ISortedRenderer() = default;
    virtual const std::string& SortingLayerName() const = 0;
    virtual int SortingOrder() const = 0;
};

// One convex-or-not piece of a collider in world space: a closed outline, or a circle.
struct Shape2D {
    std::vector<Core::Vector2> outline;
    Core::Vector2 centre{};
    float radius = -1; // >= 0 for a circle
    bool IsCircle() const { return radius >= 0; }
};

class Collider2D : public Component {
public:
    Core::Vector2 offset{};
    bool isTrigger = false;
    // Counted only through the composite collider of its object or of a parent.
    bool usedByComposite = false;

    // The world axis-aligned box around the collider.
    virtual Core::Rect Bounds() const = 0;
    // Whether a world point lies inside (edges count).
    virtual bool OverlapPoint(Core::Vector2 world) const = 0;
    // Whether the collider meets a world axis-aligned box (by its bounds, circles exactly).
    virtual bool OverlapsBox(const Core::Rect& box) const;
    // The collider's pieces in world space (a composite gives the pieces of its parts).
    virtual std::vector<Shape2D> Shapes() const = 0;
    // Whether the two colliders' shapes meet: an edge of one crosses an edge of the other, or one
    // holds the other (a point of it lies inside). Bounds alone never make a contact.
    static bool ShapesOverlap(const Collider2D& a, const Collider2D& b);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class BoxCollider2D : public Collider2D {
public:
    Core::Vector2 size{1, 1};
    Core::Rect Bounds() const override;
    bool OverlapPoint(Core::Vector2 world) const override;
    std::vector<Shape2D> Shapes() const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    Core::Vector2 WorldCenter() const;
    float WorldRadius() const;
    Core::Rect Bounds() const override;
    bool OverlapPoint(Core::Vector2 world) const override;
    bool OverlapsBox(const Core::Rect& box) const override;
    std::vector<Shape2D> Shapes() const override;
};

class PolygonCollider2D : public Collider2D {
public:
    static constexpr float SpriteOutlineTolerance = 0.3f;

    std::vector<Core::Vector2> points;

    // The outline of the largest patch of the sprite's opaque pixels (alpha at least one half), in the
    // sprite's local units with its pivot at 0, simplified so that no dropped point lies farther than
    // `tolerance` from it; the sprite's rectangle when it has no pixels, none opaque, or too few points.
    static std::vector<Core::Vector2> SpriteOutline(const Render::Sprite& sprite,
                                                    float tolerance = SpriteOutlineTolerance);
    // Takes the sprite's outline as its points.
    void FromSprite(const Render::Sprite& sprite, float tolerance = SpriteOutlineTolerance) {
        points = SpriteOutline(sprite, tolerance);
    }
    Core::Rect Bounds() const override;
    bool OverlapPoint(Core::Vector2 world) const override;
    std::vector<Shape2D> Shapes() const override;
};

class CompositeCollider2D : public Collider2D {
public:
    // The enabled parts: colliders marked `usedByComposite` on this object and its descendants.
    std::vector<Collider2D*> Parts() const;
    // The box round every part (empty at the object's position when it has none).
    Core::Rect Bounds() const override;
    bool OverlapPoint(Core::Vector2 world) const override;
    std::vector<Shape2D> Shapes() const override;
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
