/*
 * Keeps the object hierarchy and converts between local and world space. Only local values are
 * stored; world position, rotation and scale are recomputed through the parents on each read, so
 * moving a parent needs no update of its children. An object without a parent is listed in its
 * scene's roots instead, and SetParent keeps those lists, the scene pointers and the active state
 * in step.
 */
#include "platform/Engine/Transform.h"

#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace Platform::Engine {

using Core::Quaternion;
using Core::Vector3;

size_t Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& list = parent_->children_;
        return static_cast<size_t>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    auto& roots = owner_->GetScene().roots_;
    return static_cast<size_t>(std::find(roots.begin(), roots.end(), owner_) - roots.begin());
}

template <typename T>
static void MoveTo(std::vector<T*>& list, T* item, size_t index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return;
    // The index counts positions after the removal, so it is the item's final place: moving A to 1
    // in A, B, C leaves B, C and then gives B, A, C.
    list.erase(it);
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), item);
}

void Transform::SetSiblingIndex(size_t index) {
    if (parent_)
        MoveTo(parent_->children_, this, index);
    else
        MoveTo(owner_->GetScene().roots_, owner_, index);
}

void Transform::SetAsLastSibling() {
    // -1 becomes the largest size_t, which MoveTo clamps to the end of the list.
    SetSiblingIndex(static_cast<size_t>(-1));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor)
            return true;
    return false;
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : children_)
        if (c->owner_->Name() == name)
            return c;
    return nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_)
        return;
    // IsChildOf is true for the transform itself too, so this one test covers both cases. It runs
    // before anything changes, and a throw leaves the hierarchy as it was.
    if (parent && parent->IsChildOf(*this))
        throw std::invalid_argument("Cannot parent '" + owner_->Name() + "' under itself or its own child");
    // Read while parent_ is still the old one, because these values are composed through it.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();

    Scene& oldScene = owner_->GetScene();
    if (parent_)
        std::erase(parent_->children_, this);
    else
        std::erase(oldScene.roots_, owner_);
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        Scene& newScene = parent->owner_->GetScene();
        // The whole subtree has to follow, as every object holds its own scene pointer.
        if (&newScene != &oldScene)
            MoveToScene(newScene);
    } else {
        oldScene.roots_.push_back(owner_);
    }

    if (worldPositionStays) {
        SetRotation(worldRot);
        SetPosition(worldPos);
        // Dividing by the new parent's scale undoes it: a world scale of 2 under a parent of scale
        // 4 gives a local 0.5.
        localScale_ = parent ? Vector3::InverseScale(worldScale, parent->LossyScale()) : worldScale;
    }
    // The new parent may be inactive, or the old one may have been, so the subtree's active state
    // is worked out again.
    bool parentActive = !parent || parent->owner_->ActiveInHierarchy();
    owner_->App().SetHierarchyActive(*owner_, parentActive && owner_->ActiveSelf());
}

void Transform::MoveToScene(Scene& scene) {
    owner_->scene_ = &scene;
    for (Transform* c : children_)
        c->MoveToScene(scene);
}

Vector3 Transform::LossyScale() const {
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

Quaternion Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    // World is parent times local, so the parent's inverse goes on the left; quaternion products
    // do not commute.
    localRotation_ = parent_ ? parent_->Rotation().Inverse() * world : world;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotation, then translation; InverseTransformPoint undoes them in the reverse
    // order.
    Vector3 p = Rotation() * Vector3::Scale(LossyScale(), local) + Position();
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return Vector3::InverseScale(Rotation().Inverse() * (world - Position()), LossyScale());
}

Vector3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

} // namespace Platform::Engine
