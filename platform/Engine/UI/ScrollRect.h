#pragma once
// ScrollRect: a scroll view. Dragging inside the viewport moves the content along the enabled axes;
// with Clamped the content never leaves the viewport (content smaller than the viewport sits at its
// upper-left); with inertia the content glides on after the drag and slows down by decelerationRate
// per second. The wheel scrolls by scrollSensitivity per step. The drag handlers are public so that a
// draggable element inside the content can forward the drags it does not want.
// Only while it glides does it ask for a per-frame call.

#include "platform/Core/Event.h"
#include "platform/Core/Rect.h"
#include "platform/Core/Vector.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/UI/EventSystem.h"

namespace Platform::Engine::UI {

class RectTransform;

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Clamped };
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // its own rectangle when empty
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    Event<Core::Vector2> OnValueChanged; // the normalized position after each move

    // 0 at the left / bottom, 1 at the right / top of the content's travel.
    Core::Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Core::Vector2 n);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }
    Core::Vector2 Velocity() const { return velocity_; }
    bool IsDragging() const { return dragging_; }
    void StopMovement();

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    RectTransform* Viewport() const;
    // Content and viewport rectangles in the content's parent space.
    Core::Rect ContentBounds() const;
    Core::Rect ViewBounds() const;
    Core::Vector2 PointerInContentParent(Core::Vector2 screen) const;
    // The move that keeps the content inside after moving it by `delta`.
    Core::Vector2 CalculateOffset(Core::Vector2 delta) const;
    void SetContentPosition(Core::Vector2 position);

    bool dragging_ = false;
    Core::Vector2 pointerStart_;
    Core::Vector2 contentStart_;
    Core::Vector2 velocity_;
    Core::Vector2 lastPosition_;
};

} // namespace Platform::Engine::UI
