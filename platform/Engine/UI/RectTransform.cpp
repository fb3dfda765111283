#include "platform/Engine/UI/RectTransform.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Layout.h"

namespace Platform::Engine::UI {

using Core::Vector2;
using Core::Vector3;

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
} // namespace

Vector2 RectTransform::OffsetMin() const {
    return anchoredPosition_ - Mul(sizeDelta_, pivot_);
}

Vector2 RectTransform::OffsetMax() const {
    return anchoredPosition_ + Mul(sizeDelta_, Vector2{1 - pivot_.x, 1 - pivot_.y});
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (v == anchorMin_)
        return;
    anchorMin_ = v;
    Changed(true, true);
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == anchorMax_)
        return;
    anchorMax_ = v;
    Changed(true, true);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin_ && max == anchorMax_)
        return;
    anchorMin_ = min;
    anchorMax_ = max;
    Changed(true, true);
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_)
        return;
    pivot_ = v;
    Changed(false, true);
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (v == anchoredPosition_)
        return;
    anchoredPosition_ = v;
    Changed(false, false);
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_)
        return;
    sizeDelta_ = v;
    Changed(true, true);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - OffsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Mul(offset, Vector2{1 - pivot_.x, 1 - pivot_.y});
    Changed(true, true);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - OffsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Mul(offset, pivot_);
    Changed(true, true);
}

void RectTransform::Stretch() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
    Changed(true, true);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* parent = ParentRect();
    Vector2 parentSize = parent ? parent->Size() : Vector2{};
    Vector2 d = sizeDelta_;
    if (axis == 0)
        d.x = size - (anchorMax_.x - anchorMin_.x) * parentSize.x;
    else
        d.y = size - (anchorMax_.y - anchorMin_.y) * parentSize.y;
    SetSizeDelta(d);
}

Vector2 RectTransform::Size() const {
    RectTransform* parent = ParentRect();
    Vector2 parentSize = parent ? parent->Size() : Vector2{};
    return Mul(anchorMax_ - anchorMin_, parentSize) + sizeDelta_;
}

Core::Rect RectTransform::LocalRect() const {
    Vector2 size = Size();
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::SizeIn(Vector2 parentSize) const {
    return Mul(anchorMax_ - anchorMin_, parentSize) + sizeDelta_;
}

Core::Rect RectTransform::LocalRectIn(Vector2 parentSize) const {
    Vector2 size = SizeIn(parentSize);
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Core::Rect r = LocalRect();
    const Transform& t = GetTransform();
    return {t.TransformPoint({r.XMin(), r.YMin(), 0}), t.TransformPoint({r.XMin(), r.YMax(), 0}),
            t.TransformPoint({r.XMax(), r.YMax(), 0}), t.TransformPoint({r.XMax(), r.YMin(), 0})};
}

bool RectTransform::ContainsWorldPoint(Vector3 world) const {
    Vector3 local = GetTransform().InverseTransformPoint(world);
    return LocalRect().Contains(local.XY());
}

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = GetTransform().Parent();
    return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

void RectTransform::SetParent(RectTransform* parent) {
    RectTransform* old = ParentRect();
    GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, false);
    if (old)
        LayoutRebuilder::MarkForRebuild(*old);
    Changed(true, true);
}

void RectTransform::Apply(bool refreshChildren) {
    Vector2 anchorPoint{};
    if (RectTransform* parent = ParentRect()) {
        Core::Rect pr = parent->LocalRect();
        Vector2 a = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
        anchorPoint = pr.Min() + Mul(a, pr.Size());
    }
    Vector3 p = GetTransform().LocalPosition();
    Vector2 target = anchorPoint + anchoredPosition_;
    GetTransform().SetLocalPosition({target.x, target.y, p.z});
    if (refreshChildren)
        RefreshChildren();
}

void RectTransform::RefreshChildren() {
    for (Transform* child : GetTransform().Children())
        if (auto* rt = child->GetGameObject().GetComponent<RectTransform>())
            rt->Apply();
}

void RectTransform::Changed(bool sizeChanged, bool rectChanged) {
    Apply(rectChanged);
    if (sizeChanged || ParentRect())
        LayoutRebuilder::MarkForRebuild(*this);
}

void RectTransform::Awake() {
    Apply();
}

void RectTransform::OnEnable() {
    LayoutRebuilder::MarkForRebuild(*this);
}

void RectTransform::OnDisable() {
    if (RectTransform* parent = ParentRect())
        LayoutRebuilder::MarkForRebuild(*parent);
}

} // namespace Platform::Engine::UI
