#include "platform/Engine/UI/Layout.h"

#include "platform/Engine/AppState.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Platform::Engine::UI {

using Core::Vector2;

namespace {

struct LayoutQueue {
    std::vector<Ref<RectTransform>> dirty; // few at a time: a linear search dedupes them
    bool rebuilding = false;
};

bool Controls(const GameObject& o) {
    return o.GetComponent<LayoutGroup>() || o.GetComponent<ContentSizeFitter>();
}

bool HasGroup(const GameObject& o) {
    auto* g = o.GetComponent<LayoutGroup>();
    return g && g->IsActiveAndEnabled();
}

float AlignFactor(TextAnchor a, int axis) {
    int i = static_cast<int>(a);
    return axis == 0 ? (i % 3) * 0.5f : (i / 3) * 0.5f; // y: 0 top, 0.5 middle, 1 bottom
}

float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

void RebuildTree(RectTransform& rt) {
    GameObject& o = rt.GetGameObject();
    if (!o.ActiveInHierarchy())
        return;
    if (auto* fitter = o.GetComponent<ContentSizeFitter>(); fitter && fitter->IsActiveAndEnabled()) {
        if (fitter->horizontalFit == ContentSizeFitter::FitMode::PreferredSize)
            rt.SetSizeWithCurrentAnchors(0, LayoutRebuilder::PreferredSize(rt, 0, true));
        if (fitter->verticalFit == ContentSizeFitter::FitMode::PreferredSize)
            rt.SetSizeWithCurrentAnchors(1, LayoutRebuilder::PreferredSize(rt, 1, true));
    }
    if (auto* group = o.GetComponent<LayoutGroup>(); group && group->IsActiveAndEnabled())
        group->Arrange();
    for (Transform* child : rt.GetTransform().Children())
        if (auto* c = child->GetGameObject().GetComponent<RectTransform>())
            RebuildTree(*c);
}

} // namespace

// ---------------------------------------------------------------- settings

void LayoutElement::SetDirty() {
    if (auto* rt = GetComponent<RectTransform>())
        LayoutRebuilder::MarkForRebuild(*rt);
}

void LayoutGroup::SetDirty() {
    if (auto* rt = GetComponent<RectTransform>())
        LayoutRebuilder::MarkForRebuild(*rt);
}

void ContentSizeFitter::SetDirty() {
    if (auto* rt = GetComponent<RectTransform>())
        LayoutRebuilder::MarkForRebuild(*rt);
}

RectTransform& LayoutGroup::Self() const {
    return *GetComponent<RectTransform>();
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* child : GetTransform().Children()) {
        GameObject& o = child->GetGameObject();
        if (!o.ActiveInHierarchy() || o.IsDestroyPending())
            continue;
        auto* rt = o.GetComponent<RectTransform>();
        if (!rt)
            continue;
        if (auto* le = o.GetComponent<LayoutElement>(); le && le->IsActiveAndEnabled() && le->ignoreLayout)
            continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::Place(RectTransform& child, float left, float top, float width, float height) {
    Vector2 pivot = child.Pivot();
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta({width, height});
    child.SetAnchoredPosition({left + width * pivot.x, -(top + height * (1 - pivot.y))});
}

// ---------------------------------------------------------------- rows and columns

Vector2 HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform& child) const {
    return {LayoutRebuilder::PreferredSize(child, 0, childControlWidth),
            LayoutRebuilder::PreferredSize(child, 1, childControlHeight)};
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    RectTransform& self = Self();
    auto children = LayoutChildren();
    Vector2 size = self.Size();
    int a = axis_, b = 1 - axis_;
    bool control[2] = {childControlWidth, childControlHeight};
    bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    float inner[2] = {size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    float start[2] = {padding.left, padding.top};

    std::vector<Vector2> sizes;
    float total = 0;
    for (RectTransform* c : children) {
        Vector2 s = ChildSize(*c);
        sizes.push_back(s);
        total += Axis(s, a);
    }
    if (!children.empty())
        total += spacing * static_cast<float>(children.size() - 1);
    float extra = inner[a] - total;
    float grow = 0;
    if (extra > 0 && control[a] && expand[a] && !children.empty()) {
        grow = extra / static_cast<float>(children.size());
        extra = 0;
    }
    float pos = start[a] + std::max(0.0f, extra) * AlignFactor(childAlignment, a);
    for (size_t i = 0; i < children.size(); ++i) {
        float s[2] = {sizes[i].x, sizes[i].y};
        s[a] += grow;
        if (control[b] && expand[b])
            s[b] = inner[b];
        float cross = start[b] + (inner[b] - s[b]) * AlignFactor(childAlignment, b);
        float at[2];
        at[a] = pos;
        at[b] = cross;
        Place(*children[i], at[0], at[1], s[0], s[1]);
        pos += s[a] + spacing;
    }
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    auto children = LayoutChildren();
    int a = axis_, b = 1 - axis_;
    float main = 0, cross = 0;
    for (RectTransform* c : children) {
        Vector2 s = ChildSize(*c);
        main += Axis(s, a);
        cross = std::max(cross, Axis(s, b));
    }
    if (!children.empty())
        main += spacing * static_cast<float>(children.size() - 1);
    float pad[2] = {padding.left + padding.right, padding.top + padding.bottom};
    float out[2];
    out[a] = main + pad[a];
    out[b] = cross + pad[b];
    return {out[0], out[1]};
}

// ---------------------------------------------------------------- grid

std::pair<int, int> GridLayoutGroup::Grid(size_t count, float width) const {
    int n = static_cast<int>(count);
    int cols = 1;
    switch (constraint) {
    case Constraint::FixedColumnCount:
        cols = std::max(1, constraintCount);
        break;
    case Constraint::FixedRowCount:
        cols = std::max(1, (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount));
        break;
    case Constraint::Flexible: {
        float inner = width - padding.left - padding.right;
        float step = cellSize.x + spacing.x;
        cols = step > 0 ? std::max(1, static_cast<int>(std::floor((inner + spacing.x) / step + 1e-4f))) : 1;
        break;
    }
    }
    cols = std::max(1, std::min(cols, std::max(1, n)));
    int rows = n > 0 ? (n + cols - 1) / cols : 0;
    return {cols, rows};
}

void GridLayoutGroup::Arrange() {
    RectTransform& self = Self();
    auto children = LayoutChildren();
    Vector2 size = self.Size();
    auto [cols, rows] = Grid(children.size(), size.x);
    float blockW = cols * cellSize.x + (cols - 1) * spacing.x;
    float blockH = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    float innerW = size.x - padding.left - padding.right, innerH = size.y - padding.top - padding.bottom;
    float x0 = padding.left + (innerW - blockW) * AlignFactor(childAlignment, 0);
    float y0 = padding.top + (innerH - blockH) * AlignFactor(childAlignment, 1);
    for (size_t i = 0; i < children.size(); ++i) {
        int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        Place(*children[i], x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y),
              cellSize.x, cellSize.y);
    }
}

Vector2 GridLayoutGroup::PreferredSize() const {
    auto children = LayoutChildren();
    float width = Self().Size().x;
    if (constraint == Constraint::Flexible) {
        int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(children.size())))));
        width = padding.left + padding.right + cols * cellSize.x + (cols - 1) * spacing.x;
    }
    auto [cols, rows] = Grid(children.size(), width);
    return {padding.left + padding.right + cols * cellSize.x + (cols - 1) * spacing.x,
            padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

// ---------------------------------------------------------------- the pass

float LayoutRebuilder::PreferredSize(const RectTransform& element, int axis, bool controlled) {
    if (!controlled)
        return Axis(element.Size(), axis);
    GameObject& o = element.GetGameObject();
    float best = -1;
    bool fixed = false;
    for (auto* le : o.GetComponents<ILayoutElement>()) {
        auto* c = dynamic_cast<Component*>(le);
        if (c && !c->IsActiveAndEnabled())
            continue;
        float v = Axis(le->PreferredSize(), axis);
        if (dynamic_cast<LayoutElement*>(le)) {
            if (v >= 0) {
                best = v;
                fixed = true;
            }
            continue;
        }
        if (!fixed)
            best = std::max(best, v);
    }
    return std::max(best, 0.0f);
}

void LayoutRebuilder::MarkForRebuild(RectTransform& changed) {
    GameObject& o = changed.GetGameObject();
    if (o.IsDestroyPending())
        return;
    auto* queue = &AppState<LayoutQueue>(o.App());
    if (queue->rebuilding)
        return;
    RectTransform* root = Controls(o) ? &changed : nullptr;
    for (RectTransform* cur = &changed; RectTransform* parent = cur->ParentRect(); cur = parent) {
        if (!HasGroup(parent->GetGameObject()))
            break;
        root = parent;
    }
    if (!root)
        return;
    for (auto& r : queue->dirty)
        if (r.Get() == root)
            return;
    queue->dirty.emplace_back(root);
}

void LayoutRebuilder::ForceRebuild(RectTransform& root) {
    auto& queue = AppState<LayoutQueue>(root.App());
    bool was = queue.rebuilding;
    queue.rebuilding = true;
    try {
        RebuildTree(root);
    } catch (...) {
        queue.rebuilding = was;
        throw;
    }
    queue.rebuilding = was;
}

void LayoutRebuilder::RebuildDirty(Application& app) {
    auto* queue = FindAppState<LayoutQueue>(app);
    if (!queue || queue->dirty.empty())
        return;
    auto dirty = std::move(queue->dirty);
    queue->dirty.clear();
    for (auto& r : dirty)
        if (r && !r->IsDestroyPending())
            ForceRebuild(*r);
}

size_t LayoutRebuilder::PendingCount(Application& app) {
    auto* queue = FindAppState<LayoutQueue>(app);
    return queue ? queue->dirty.size() : 0;
}

} // namespace Platform::Engine::UI
