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
    return c.IsActiveAndEnabled() && !c.IsDestroyPending() && (layerMask >> c.GetGameObject().Layer() & 1u);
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
