#include "platform/Engine/Physics2D.h"

#include "platform/Engine/AppState.h"
#include "platform/Engine/Application.h"

#include <algorithm>
#include <cmath>

namespace Platform::Engine {

using Core::Rect;
using Core::Vector2;
using Core::Vector3;

namespace {

struct Colliders {
    std::vector<Ref<Collider2D>> enabled;
};

Rect BoundsOf(const Transform& t, const std::vector<Vector2>& local) {
    if (local.empty())
        return {};
    Vector2 first = t.TransformPoint(local[0]).XY();
    Vector2 min = first, max = first;
    for (Vector2 p : local) {
        Vector2 w = t.TransformPoint(p).XY();
        min = {std::min(min.x, w.x), std::min(min.y, w.y)};
        max = {std::max(max.x, w.x), std::max(max.y, w.y)};
    }
    return Rect::MinMax(min, max);
}

bool Usable(const Collider2D& c, uint32_t layerMask) {
    return !c.usedByComposite && c.IsActiveAndEnabled() && !c.IsDestroyPending() &&
           (layerMask >> c.GetGameObject().Layer() & 1u);
}

std::vector<Vector2> WorldPoints(const Transform& t, const std::vector<Vector2>& local, Vector2 offset) {
    std::vector<Vector2> out;
    out.reserve(local.size());
    for (Vector2 p : local)
        out.push_back(t.TransformPoint(p + offset).XY());
    return out;
}

float Cross(Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool OnSegment(Vector2 a, Vector2 b, Vector2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Segments ab and cd meet (touching counts).
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    return (d1 == 0 && OnSegment(c, d, a)) || (d2 == 0 && OnSegment(c, d, b)) ||
           (d3 == 0 && OnSegment(a, b, c)) || (d4 == 0 && OnSegment(a, b, d));
}

bool InsideOutline(const std::vector<Vector2>& poly, Vector2 p) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        Vector2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    return Vector2::Distance(p, a + ab * t);
}

bool PiecesMeet(const Shape2D& a, const Shape2D& b) {
    if (a.IsCircle() && b.IsCircle())
        return Vector2::Distance(a.centre, b.centre) <= a.radius + b.radius;
    if (a.IsCircle() || b.IsCircle()) {
        const Shape2D& circle = a.IsCircle() ? a : b;
        const Shape2D& poly = a.IsCircle() ? b : a;
        if (poly.outline.empty())
            return false;
        if (poly.outline.size() >= 3 && InsideOutline(poly.outline, circle.centre))
            return true;
        for (size_t i = 0, j = poly.outline.size() - 1; i < poly.outline.size(); j = i++)
            if (DistanceToSegment(circle.centre, poly.outline[j], poly.outline[i]) <= circle.radius)
                return true;
        return false;
    }
    if (a.outline.empty() || b.outline.empty())
        return false;
    for (size_t i = 0, j = a.outline.size() - 1; i < a.outline.size(); j = i++)
        for (size_t k = 0, l = b.outline.size() - 1; k < b.outline.size(); l = k++)
            if (SegmentsCross(a.outline[j], a.outline[i], b.outline[l], b.outline[k]))
                return true;
    // No edges cross: they meet only when one holds the other.
    return (b.outline.size() >= 3 && InsideOutline(b.outline, a.outline[0])) ||
           (a.outline.size() >= 3 && InsideOutline(a.outline, b.outline[0]));
}

void CollectParts(const GameObject& o, std::vector<Collider2D*>& out) {
    if (!o.ActiveInHierarchy() || o.IsDestroyPending())
        return;
    for (Collider2D* c : o.GetComponents<Collider2D>())
        if (c->usedByComposite && c->IsActiveAndEnabled() && !c->IsDestroyPending())
            out.push_back(c);
    for (size_t i = 0; i < o.GetTransform().ChildCount(); ++i)
        CollectParts(o.GetTransform().GetChild(i).GetGameObject(), out);
}

} // namespace

void Collider2D::OnEnable() {
    AppState<Colliders>(App()).enabled.emplace_back(this);
}

void Collider2D::OnDisable() {
    if (auto* list = FindAppState<Colliders>(App()))
        std::erase_if(list->enabled, [this](const Ref<Collider2D>& c) { return !c || c.Get() == this; });
}

bool Collider2D::OverlapsBox(const Rect& box) const {
    return Bounds().Overlaps(box) || box.Contains(Bounds().Center());
}

bool Collider2D::ShapesOverlap(const Collider2D& a, const Collider2D& b) {
    const Rect ab = a.Bounds(), bb = b.Bounds();
    if (ab.XMax() < bb.XMin() || bb.XMax() < ab.XMin() || ab.YMax() < bb.YMin() || bb.YMax() < ab.YMin())
        return false;
    const std::vector<Shape2D> as = a.Shapes(), bs = b.Shapes();
    for (const Shape2D& x : as)
        for (const Shape2D& y : bs)
            if (PiecesMeet(x, y))
                return true;
    return false;
}

// --- box ---

Rect BoxCollider2D::Bounds() const {
    Vector2 h = size / 2;
    return BoundsOf(GetTransform(),
                    {offset - h, offset + Vector2{h.x, -h.y}, offset + h, offset + Vector2{-h.x, h.y}});
}

bool BoxCollider2D::OverlapPoint(Vector2 world) const {
    Vector3 local = GetTransform().InverseTransformPoint({world.x, world.y, GetTransform().Position().z});
    Vector2 d = local.XY() - offset;
    return std::abs(d.x) <= size.x / 2 && std::abs(d.y) <= size.y / 2;
}

std::vector<Shape2D> BoxCollider2D::Shapes() const {
    Vector2 h = size / 2;
    return {Shape2D{WorldPoints(GetTransform(), {-h, Vector2{h.x, -h.y}, h, Vector2{-h.x, h.y}}, offset)}};
}

// --- circle ---

Vector2 CircleCollider2D::WorldCenter() const {
    return GetTransform().TransformPoint(offset).XY();
}

float CircleCollider2D::WorldRadius() const {
    Vector3 s = GetTransform().LossyScale();
    return radius * std::max(std::abs(s.x), std::abs(s.y));
}

Rect CircleCollider2D::Bounds() const {
    Vector2 c = WorldCenter();
    float r = WorldRadius();
    return {c.x - r, c.y - r, 2 * r, 2 * r};
}

bool CircleCollider2D::OverlapPoint(Vector2 world) const {
    return Vector2::Distance(world, WorldCenter()) <= WorldRadius();
}

bool CircleCollider2D::OverlapsBox(const Rect& box) const {
    Vector2 c = WorldCenter();
    Vector2 nearest{std::clamp(c.x, box.XMin(), box.XMax()), std::clamp(c.y, box.YMin(), box.YMax())};
    return Vector2::Distance(nearest, c) <= WorldRadius();
}

std::vector<Shape2D> CircleCollider2D::Shapes() const {
    return {Shape2D{{}, WorldCenter(), WorldRadius()}};
}

// --- polygon ---

Rect PolygonCollider2D::Bounds() const {
    std::vector<Vector2> local;
    for (Vector2 p : points)
        local.push_back(p + offset);
    return BoundsOf(GetTransform(), local);
}

bool PolygonCollider2D::OverlapPoint(Vector2 world) const {
    if (points.size() < 3)
        return false;
    Vector2 p =
        GetTransform().InverseTransformPoint({world.x, world.y, GetTransform().Position().z}).XY() - offset;
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        Vector2 a = points[i], b = points[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

std::vector<Shape2D> PolygonCollider2D::Shapes() const {
    return {Shape2D{WorldPoints(GetTransform(), points, offset)}};
}

// --- composite ---

std::vector<Collider2D*> CompositeCollider2D::Parts() const {
    std::vector<Collider2D*> out;
    CollectParts(GetGameObject(), out);
    return out;
}

Rect CompositeCollider2D::Bounds() const {
    const std::vector<Collider2D*> parts = Parts();
    if (parts.empty()) {
        Vector2 at = GetTransform().Position().XY();
        return {at.x, at.y, 0, 0};
    }
    Rect box = parts[0]->Bounds();
    Vector2 min = box.Min(), max = box.Max();
    for (Collider2D* c : parts) {
        Rect b = c->Bounds();
        min = {std::min(min.x, b.XMin()), std::min(min.y, b.YMin())};
        max = {std::max(max.x, b.XMax()), std::max(max.y, b.YMax())};
    }
    return Rect::MinMax(min, max);
}

bool CompositeCollider2D::OverlapPoint(Vector2 world) const {
    const std::vector<Collider2D*> parts = Parts();
    return std::any_of(parts.begin(), parts.end(), [&](Collider2D* c) { return c->OverlapPoint(world); });
}

std::vector<Shape2D> CompositeCollider2D::Shapes() const {
    std::vector<Shape2D> out;
    for (Collider2D* c : Parts())
        for (Shape2D& s : c->Shapes())
            out.push_back(std::move(s));
    return out;
}

// --- queries ---

std::vector<Collider2D*> Physics2D::OverlapPointAll(Application& app, Vector2 point, uint32_t layerMask) {
    std::vector<Collider2D*> out;
    if (auto* list = FindAppState<Colliders>(app))
        for (auto& r : list->enabled)
            if (Collider2D* c = r.Get(); c && Usable(*c, layerMask) && c->OverlapPoint(point))
                out.push_back(c);
    return out;
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Application& app, Vector2 centre, Vector2 size,
                                                  uint32_t layerMask) {
    std::vector<Collider2D*> out;
    Rect box{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
    if (auto* list = FindAppState<Colliders>(app))
        for (auto& r : list->enabled)
            if (Collider2D* c = r.Get(); c && Usable(*c, layerMask) && c->OverlapsBox(box))
                out.push_back(c);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, uint32_t layerMask) {
    return OverlapPointAll(Application::Current(), point, layerMask);
}

Collider2D* Physics2D::OverlapBox(Vector2 centre, Vector2 size, uint32_t layerMask) {
    auto all = OverlapBoxAll(centre, size, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 centre, Vector2 size, uint32_t layerMask) {
    return OverlapBoxAll(Application::Current(), centre, size, layerMask);
}

} // namespace Platform::Engine
