#pragma once
// RectTransform: the rectangle of an interface element, relative to its parent's rectangle.
//
//   size            = (anchorMax - anchorMin) x parent size + sizeDelta
//   anchor point    = the point of the parent's rectangle at lerp(anchorMin, anchorMax, pivot)
//   pivot position  = anchor point + anchoredPosition   (this is the Transform's local x, y)
//   offsetMin       = anchoredPosition - sizeDelta x pivot            (lower-left edge from anchorMin)
//   offsetMax       = anchoredPosition + sizeDelta x (1 - pivot)      (upper-right edge from anchorMax)
// The rectangle in its own space is (-pivot x size, size); the Transform's rotation and scale apply
// to it. Without a parent RectTransform the parent size is 0, so the size is sizeDelta.
// Every change moves the transform at once and refreshes the children whose rectangle depends on it,
// and marks the layout around it for the next layout pass.

#include "platform/Core/Rect.h"
#include "platform/Core/Vector.h"
#include "platform/Engine/Component.h"

#include <array>

namespace Platform::Engine::UI {

class RectTransform : public Component {
public:
    using Vector2 = Core::Vector2;

    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 Pivot() const { return pivot_; }
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Stretches over the whole parent (anchors 0 and 1, no offsets).
    void Stretch();
    // The size along one axis (0 x, 1 y), keeping the anchors: changes sizeDelta.
    void SetSizeWithCurrentAnchors(int axis, float size);

    Vector2 Size() const;
    Core::Rect LocalRect() const;
    // The same for a given parent size (for walks down the tree that carry it).
    Vector2 SizeIn(Vector2 parentSize) const;
    Core::Rect LocalRectIn(Vector2 parentSize) const;
    // In world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Core::Vector3, 4> GetWorldCorners() const;
    // Whether a world point, taken into this element's plane, lies inside the rectangle (edges count).
    bool ContainsWorldPoint(Core::Vector3 world) const;

    RectTransform* ParentRect() const;
    // Puts this element under `parent` (keeping its rectangle values) and marks both layouts.
    void SetParent(RectTransform* parent);

    // Moves the transform to the pivot position and refreshes the children (the layout and canvases
    // call it after driving the values).
    void Apply(bool refreshChildren = true);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed(bool sizeChanged, bool rectChanged);
    void RefreshChildren();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100, 100};
};

} // namespace Platform::Engine::UI
