#pragma once
// Automatic layout of interface elements.
//   ILayoutElement         something with a preferred size (text, image, a layout group, LayoutElement)
//   LayoutElement          a fixed preferred size, or ignoreLayout to keep out of the parent's layout
//   HorizontalLayoutGroup  children in a row, VerticalLayoutGroup in a column: padding, spacing,
//   VerticalLayoutGroup    alignment, optional control of the children's sizes and force-expand
//   GridLayoutGroup        cells of one size, row by row from the upper left
//   ContentSizeFitter      sets its own size to its preferred size on the chosen axes
//   LayoutRebuilder        the layout pass
//
// Laid out are the active children with a RectTransform, in sibling order (ignoreLayout ones left
// out). A laid-out child is anchored at its parent's upper-left corner. Layout runs only for what
// changed: a change of a rectangle, of a child's active state, of a text, or a layout setting
// (SetDirty) marks the outermost layout above it, and the pass lays out those subtrees before input
// dispatch and at the end of the frame. ForceRebuild lays one subtree out at once, to measure it.

#include "platform/Core/Vector.h"
#include "platform/Engine/Component.h"

#include <cstddef>
#include <vector>

namespace Platform::Engine {
class Application;
}

namespace Platform::Engine::UI {

class RectTransform;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // The preferred width and height; below 0 on an axis: no preference.
    virtual Core::Vector2 PreferredSize() const = 0;
};

class LayoutElement : public Component, public ILayoutElement {
public:
    float preferredWidth = -1;
    float preferredHeight = -1;
    bool ignoreLayout = false;
    Core::Vector2 PreferredSize() const override { return {preferredWidth, preferredHeight}; }
    void SetDirty();
};

class LayoutGroup : public Component, public ILayoutElement {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Call after changing a setting.
    void SetDirty();
    // Places the children inside `self` (this group's rectangle).
    virtual void Arrange() = 0;
    std::vector<RectTransform*> LayoutChildren() const;

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    // Places a child with its upper-left corner at (left, top) from this rectangle's upper-left corner.
    static void Place(RectTransform& child, float left, float top, float width, float height);
    RectTransform& Self() const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void Arrange() override;
    Core::Vector2 PreferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}

private:
    // The size a child takes on each axis before expansion.
    Core::Vector2 ChildSize(RectTransform& child) const;
    int axis_; // 0: a row, 1: a column
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Core::Vector2 cellSize{100, 100};
    Core::Vector2 spacing{};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Arrange() override;
    Core::Vector2 PreferredSize() const override;
    // Columns and rows for `count` cells in a rectangle `width` wide.
    std::pair<int, int> Grid(size_t count, float width) const;
};

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void SetDirty();

protected:
    void OnEnable() override { SetDirty(); }
};

class LayoutRebuilder {
public:
    // Queues the outermost layout that `changed` takes part in (nothing when there is none).
    static void MarkForRebuild(RectTransform& changed);
    // Lays out `root` and everything below it now.
    static void ForceRebuild(RectTransform& root);
    // The layout pass: lays out the queued subtrees.
    static void RebuildDirty(Application& app);
    static size_t PendingCount(Application& app);

    // The size an element takes on an axis (0 x, 1 y): its current size when its size is not
    // `controlled`; else a LayoutElement's preferred value, else the largest of its other layout
    // elements' preferred values, else 0.
    static float PreferredSize(const RectTransform& element, int axis, bool controlled);
};

} // namespace Platform::Engine::UI
