#pragma once
// Transform: where a GameObject is. Local position, rotation and scale relative to the parent; world
// values composed through the parents; an ordered list of children (the sibling order).

#include "platform/Core/Quaternion.h"
#include "platform/Core/Vector.h"

#include <string_view>
#include <vector>

namespace Platform::Engine {

class GameObject;

class Transform {
public:
    using Vector3 = Core::Vector3;
    using Quaternion = Core::Quaternion;

    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *owner_; }

    // --- hierarchy ---
    Transform* Parent() const { return parent_; }
    // With worldPositionStays the world position, rotation and scale are kept; without it the local
    // values are kept (the object takes the new parent's space). Null makes it a root of its scene.
    // Throws std::invalid_argument when `parent` is this transform or one of its descendants.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return children_.size(); }
    Transform& GetChild(size_t index) const { return *children_.at(index); }
    const std::vector<Transform*>& Children() const { return children_; }
    // Index among the parent's children (or among the scene's roots).
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const; // true for itself too
    // The first direct child with that name, or null.
    Transform* Find(std::string_view name) const;

    // --- local values ---
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion r) { localRotation_ = r; }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { localRotation_ = Quaternion::Euler(degrees); }

    // --- world values ---
    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Quaternion Rotation() const;
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The world scale, composed component-wise (exact without rotated non-uniform parents).
    Vector3 LossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    friend class GameObject;
    friend class Application;
    void MoveToScene(class Scene& scene);

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
};

} // namespace Platform::Engine
