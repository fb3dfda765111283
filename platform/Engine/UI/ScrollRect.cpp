/*
 * Moves a content rectangle behind a viewport by dragging, wheel, gliding or a normalized
 * position. These routes end in SetContentPosition, which holds disabled axes still, applies the
 * clamping and raises OnValueChanged only on a real move. Positions and bounds are compared in the
 * space of the content's parent, so content and viewport may sit at different places in the
 * hierarchy. A drag records its start in OnBeginDrag, measures speed in OnDrag and hands it to
 * Update through OnEndDrag.
 */
#include "platform/Engine/UI/ScrollRect.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Layout.h"
#include "platform/Engine/UI/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Platform::Engine::UI {

using Core::Rect;
using Core::Vector2;
using Core::Vector3;

RectTransform* ScrollRect::Viewport() const {
    if (auto* v = viewport.Get())
        return v;
    return GetComponent<RectTransform>();
}

// Position plus scaled local rectangle; rotation is not considered. With position 50, a local left
// edge of -100, width 200 and scale 0.5, the result starts at 50 - 50 = 0 and is 100 wide.
Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content.Get();
    if (!c)
        return {};
    Rect r = c->LocalRect();
    Vector3 p = c->GetTransform().LocalPosition();
    Vector3 s = c->GetTransform().LocalScale();
    return {p.x + r.x * s.x, p.y + r.y * s.y, r.width * s.x, r.height * s.y};
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* c = content.Get();
    RectTransform* v = Viewport();
    if (!c || !v)
        return {};
    Transform* parent = c->GetTransform().Parent();
    // The viewport can have another parent or scale than the content, so its corners go through
    // world space and the box around them is taken.
    auto corners = v->GetWorldCorners();
    Vector2 min{1e30f, 1e30f}, max{-1e30f, -1e30f};
    for (Vector3 w : corners) {
        Vector2 p = parent ? parent->InverseTransformPoint(w).XY() : w.XY();
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    return Rect::MinMax(min, max);
}

// Measured in the parent's space and not the content's own, because the content moves under the
// pointer during a drag and would shift the reading.
Vector2 ScrollRect::PointerInContentParent(Vector2 screen) const {
    Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    RectTransform* c = content.Get();
    if (!canvas || !c)
        return screen;
    Vector3 world = canvas->RootCanvas().ScreenToCanvasWorld(screen);
    Transform* parent = c->GetTransform().Parent();
    return parent ? parent->InverseTransformPoint(world).XY() : world.XY();
}

// Example with content 0..300 and view 0..100: a delta of 20 opens a gap at the left, so the
// offset is -20. A delta of -250 puts the content at -250..50, so the offset is 50 and the net
// move -200.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    if (movementType == MovementType::Unrestricted)
        return {};
    Rect content = ContentBounds();
    content.x += delta.x;
    content.y += delta.y;
    Rect view = ViewBounds();
    Vector2 offset{};
    if (horizontal) {
        if (content.width <= view.width || content.XMin() > view.XMin())
            offset.x = view.XMin() - content.XMin();
        else if (content.XMax() < view.XMax())
            offset.x = view.XMax() - content.XMax();
    }
    if (vertical) {
        // The top edge is tested first, the reverse of the horizontal case, so that content too
        // short for the view rests at its top.
        if (content.height <= view.height || content.YMax() < view.YMax())
            offset.y = view.YMax() - content.YMax();
        else if (content.YMin() > view.YMin())
            offset.y = view.YMin() - content.YMin();
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c)
        return;
    Vector2 current = c->AnchoredPosition();
    if (!horizontal)
        position.x = current.x;
    if (!vertical)
        position.y = current.y;
    // The bounds are still those before the move, so the correction is worked out for the intended
    // shift and added before anything is written.
    Vector2 offset = CalculateOffset(position - current);
    position += offset;
    // A push against an edge ends here, without an event.
    if (position == current)
        return;
    c->SetAnchoredPosition(position);
    OnValueChanged.Invoke(NormalizedPosition());
}

Vector2 ScrollRect::NormalizedPosition() const {
    Rect content = ContentBounds(), view = ViewBounds();
    auto axis = [](float cMin, float cSize, float vMin, float vSize) {
        float travel = cSize - vSize;
        // Content 300 wide starting at -50 in a view 0..100 has a travel of 200 and gives 50 / 200
        // = 0.25. Without travel there is nothing to divide by, so the result is 0 or 1 by which
        // side the content starts on.
        return travel <= 0 ? (vMin > cMin ? 1.0f : 0.0f) : (vMin - cMin) / travel;
    };
    return {axis(content.XMin(), content.width, view.XMin(), view.width),
            axis(content.YMin(), content.height, view.YMin(), view.height)};
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
    RectTransform* c = content.Get();
    if (!c)
        return;
    // Entries added this frame have not been laid out yet: measure the content as it will be drawn,
    // or the position is worked out from a size it no longer has.
    LayoutRebuilder::ForceRebuild(*c);
    Rect content = ContentBounds(), view = ViewBounds();
    // An axis on which the content fits keeps a zero delta. Otherwise n = 0.25 with a travel of
    // 200 aims for a left edge 50 before the view's. An n outside 0..1 is not cut here; clamping
    // in SetContentPosition pulls it back.
    Vector2 delta{};
    if (content.width > view.width)
        delta.x = (view.XMin() - n.x * (content.width - view.width)) - content.XMin();
    if (content.height > view.height)
        delta.y = (view.YMin() - n.y * (content.height - view.height)) - content.YMin();
    SetContentPosition(c->AnchoredPosition() + delta);
}

void ScrollRect::StopMovement() {
    velocity_ = {};
    SetFrameCalls(FrameCall::None);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content)
        return;
    dragging_ = true;
    // Taking hold of gliding content stops the glide at once.
    velocity_ = {};
    SetFrameCalls(FrameCall::None);
    // Starts from the press position, so the distance covered before the drag began counts as
    // well.
    pointerStart_ = PointerInContentParent(e.pressPosition);
    contentStart_ = content->AnchoredPosition();
    lastPosition_ = contentStart_;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content)
        return;
    Vector2 pointer = PointerInContentParent(e.position);
    // Worked out from the start of the drag, not added up step by step: after overshooting an
    // edge, the content moves again only when the pointer has come back to where it left the
    // range.
    SetContentPosition(contentStart_ + (pointer - pointerStart_));
    float dt = App().Time().unscaledDeltaTime;
    // Read back after clamping, so speed reflects the actual movement and drops to zero at an
    // edge.
    Vector2 now = content->AnchoredPosition();
    if (dt > 0)
        velocity_ = (now - lastPosition_) / dt;
    lastPosition_ = now;
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    if (!dragging_)
        return;
    dragging_ = false;
    // Below one unit per second a glide is not worth starting; the frame call is requested only
    // here.
    if (inertia && velocity_.Length() > 1)
        SetFrameCalls(FrameCall::Update);
    else
        velocity_ = {};
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!content || dragging_)
        return;
    Vector2 delta{e.scrollDelta.x, -e.scrollDelta.y};
    // In a view that scrolls only vertically, a sideways wheel step is used as a vertical one.
    if (vertical && !horizontal && delta.y == 0)
        delta.y = -e.scrollDelta.x;
    SetContentPosition(content->AnchoredPosition() + delta * scrollSensitivity);
}

void ScrollRect::Update() {
    float dt = App().Time().unscaledDeltaTime;
    if (dragging_ || !content || dt <= 0)
        return;
    // The power makes the slowdown independent of frame rate: at 0.135, a speed of 1000 is 135
    // after one second, however many frames that took.
    float keep = std::pow(decelerationRate, dt);
    velocity_ = velocity_ * keep;
    Vector2 before = content->AnchoredPosition();
    SetContentPosition(before + velocity_ * dt);
    Vector2 moved = content->AnchoredPosition() - before;
    // Stopped at an edge: no speed left on that axis.
    if (std::abs(moved.x) < 1e-4f)
        velocity_.x = 0;
    if (std::abs(moved.y) < 1e-4f)
        velocity_.y = 0;
    if (velocity_.Length() < 1)
        StopMovement();
}

void ScrollRect::OnDisable() {
    // A drag cut short by disabling must not resume: later OnDrag calls are ignored until a new
    // OnBeginDrag.
    dragging_ = false;
    StopMovement();
}

} // namespace Platform::Engine::UI
